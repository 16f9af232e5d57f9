// A day of use on the whole program's board: the teacher's taps on its cards, tools and focus screen, and
// what they leave in the class's document.
#include "core/theme/fonts.h"
#include "features/attendance/attendance_card.h"
#include "features/common/long_press.h"
#include "features/focus/focus_view.h"
#include "features/homework/coupon_battery.h"
#include "features/homework/month_events_card.h"
#include "support/ui_board_day.h"
#include "support/ui_typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

using test::BoardDay;

namespace {

const QDate kTuesday = BoardDay::kTuesday;

} // namespace

class TestBoardDayUse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // A day of use: from the morning to the end of school the teacher works every tool on the board by
    // its buttons. Each change is in config.json after the save, and the board behind shows it.
    void aDayOfUse() {
        BoardDay day(QDateTime(kTuesday, QTime(8, 30)));
        day.store.update([](const AppConfig& c) -> std::optional<AppConfig> {
            // The board's own screens are the school day's above; here only the teacher opens screens.
            return c.copyWith({
                .autoFocus = AutoFocusConfig{.enabled = false, .afterMin = 10, .atBells = false},
                .homework = QList<Homework>{{.id = u"hw1"_s, .text = u"수학 익힘"_s, .due = u"20250304"_s}},
                .roles = QList<Assignment>{{.id = u"r1"_s, .name = u"칠판 지킴이"_s, .members = {u"이나래"_s}}},
            });
        });
        day.settle();

        // 08:30 a pass for the first student in the student manager.
        day.click(u"students-button"_s);
        day.click(u"student-card-1-give"_s);
        day.click(u"tool-shell-close"_s);

        // 08:50 the seating chart for the term.
        day.jumpTo(QTime(8, 50));
        day.openTool(Overlay::seats);
        day.click(u"seats-draw"_s);
        day.click(u"seats-confirm"_s);
        day.click(u"tool-shell-close"_s);

        // 09:20 groups from the focus screen, which comes back when the group maker closes.
        day.jumpTo(QTime(9, 20));
        day.click(u"now-card-face"_s);
        QCOMPARE(day.board().view().overlay, Overlay::focus);
        day.click(u"panel-groups"_s);
        QCOMPARE(day.board().view().overlay, Overlay::groups);
        day.click(u"groups-draw"_s);
        day.click(u"groups-confirm"_s);
        day.click(u"tool-shell-close"_s);
        QCOMPARE(day.board().view().overlay, Overlay::focus);

        // 09:30, still on the focus screen: a tick in the homework drawer, a role checked in the role
        // drawer and a class coupon from the coupon drawer.
        day.click(u"panel-homework"_s);
        QCOMPARE(day.board().view().drawerHomeworkId, std::optional(u"hw1"_s));
        day.click(u"student-card-김가람"_s);
        day.board().setDrawerHomework(std::nullopt);
        day.settle();
        day.click(u"panel-roles"_s);
        day.click(u"role-card-r1"_s);
        day.board().setSidePanel(std::nullopt);
        day.settle();
        day.click(u"panel-coupons"_s);
        day.click(u"coupon-grant"_s);
        day.board().setSidePanel(std::nullopt);
        day.settle();
        day.click(u"focus-close"_s);

        // 10:40 a presenter from the tools menu.
        day.jumpTo(QTime(10, 40));
        day.openTool(Overlay::presenter);
        day.click(u"presenter-pick-button"_s);
        day.click(u"tool-shell-close"_s);

        // 11:00 an absence from the attendance card.
        day.jumpTo(QTime(11, 0));
        auto* card = day.named<AttendanceCard>(u"attendance-card"_s);
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
        day.settle();
        QCOMPARE(day.board().view().overlay, Overlay::attendance);
        day.click(u"attendance-student-이나래"_s);
        day.click(u"attendance-add"_s);
        day.click(u"tool-shell-close"_s);

        // 12:45 a favourite from the footer.
        day.jumpTo(QTime(12, 45));
        day.click(u"favorites-empty-add"_s);
        day.type(u"favorite-address-field"_s, u"www.school.kr"_s);
        day.click(u"favorite-address-add"_s);
        day.click(u"tool-shell-close"_s);

        // 14:40 a note behind the records lock in the student manager.
        day.jumpTo(QTime(14, 40));
        day.click(u"students-button"_s);
        day.click(u"student-menu-records"_s);
        day.click(u"records-open"_s);
        day.click(u"records-add"_s);
        day.click(u"composer-student-최라온"_s);
        day.type(u"composer-text"_s, u"친구를 도움"_s);
        day.click(u"composer-save"_s);
        day.click(u"tool-shell-close"_s);

        // 16:00 next term's grade in the settings.
        day.jumpTo(QTime(16, 0));
        day.click(u"settings-button"_s);
        auto* grade = day.shown<QComboBox>(u"class-grade"_s);
        QVERIFY(grade);
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Down);
        day.click(u"tool-shell-close"_s);
        day.settle();
        QCOMPARE(day.board().view().overlay, Overlay::none);

        const AppConfig saved = day.saved();
        const QString today = u"20250304"_s;
        QCOMPARE(saved.passes.size(), 1);
        QCOMPARE(saved.passes.first().student, u"김가람"_s);
        QStringList logs;
        for (const PairingLog& log : saved.pairings)
            logs << (log.kind == PairingKind::seat ? u"seat "_s : u"group "_s) + log.ymd;
        QCOMPARE(logs, (QStringList{u"seat 20250304"_s, u"group 20250304"_s}));
        QCOMPARE(saved.presenter.pickedByDate.value(today).size(), 1);
        QCOMPARE(saved.homework.value(0).completedBy, QStringList{u"김가람"_s});
        QCOMPARE(saved.roleChecks.value(today), QStringList{u"r1"_s});
        QCOMPARE(saved.couponTxns.size(), 1);
        QCOMPARE(saved.couponTxns.first().reason, u"선생님이 줌"_s);
        QCOMPARE(saved.attendance.size(), 1);
        QCOMPARE(saved.attendance.first().student, u"이나래"_s);
        QCOMPARE(saved.attendance.first().from, today);
        QCOMPARE(saved.favorites.size(), 1);
        QCOMPARE(saved.favorites.first().path, u"https://www.school.kr"_s);
        QCOMPARE(saved.notes.size(), 1);
        QCOMPARE(saved.notes.first().student, u"최라온"_s);
        QCOMPARE(saved.notes.first().text, u"친구를 도움"_s);
        QCOMPARE(saved.grade, 6);

        // The board behind: the class line, the coupon battery, the week's homework row, today's absence
        // and the favourites bar.
        QCOMPARE(day.board().view().header.classLine, u"서울한빛초등학교 6학년 2반"_s);
        QCOMPARE(day.named<CouponBattery>(u"coupon-battery"_s)->inputs().count, 1);
        QCOMPARE(day.root->findChild<MonthEventsCard*>()->inputs().homework.value(0).completedBy,
                 QStringList{u"김가람"_s});
        QCOMPARE(card->inputs().attendance, saved.attendance);
        QVERIFY(!day.named(u"favorites-empty-add"_s)->isVisible());
        QVERIFY(day.named(u"favorites-add-more"_s)->isVisible());
    }

    // A subject changed on today's card by a long press is in the class file once the save is done.
    void aSubjectEditedOnTodaysCardIsSaved() {
        BoardDay day(QDateTime(kTuesday, QTime(8, 0)));
        QWidget* row = day.named(u"today-period-2"_s);
        QVERIFY(row);
        QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
        day.timers.advance(LongPressFilter::kHoldMs); // the hold is timed on the board's timers
        QVERIFY(QTest::qWaitFor([&] { return day.named(u"slot-dialog"_s) != nullptr; }));
        QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
        auto* field = day.named<QLineEdit>(u"timetable-subject-field"_s);
        QVERIFY(field);
        field->selectAll();
        field->del();
        test::typeText(field, u"창체"_s);
        QTest::mouseClick(day.named(u"timetable-subject-save"_s), Qt::LeftButton);
        day.settle();
        QVERIFY(day.store.config().timetableDays.contains(u"20250304"_s));
        QVERIFY(QTest::qWaitFor([&] { return day.savedDocument().contains(u"창체"_s.toUtf8()); }));
        QVERIFY(day.savedDocument().contains("\"20250304\""));
    }

    // A tick on a student of a homework row in the week's card is a change of the class's document.
    void tickingAStudentOnAHomeworkRow() {
        BoardDay day(QDateTime(kTuesday, QTime(10, 15)));
        day.store.update([](const AppConfig& c) -> std::optional<AppConfig> {
            return c.copyWith({.homework = QList<Homework>{{.id = u"hw1"_s,
                                                            .text = u"수학 익힘"_s,
                                                            .due = u"20250304"_s,
                                                            .excluded = {u"이나래"_s, u"박다온"_s}}}});
        });
        day.settle();
        day.click(u"homework-student-hw1-김가람"_s);
        QCOMPARE(day.store.config().homework.value(0).completedBy, QStringList{u"김가람"_s});
        day.click(u"homework-student-hw1-김가람"_s);
        QVERIFY(day.store.config().homework.value(0).completedBy.isEmpty());
    }

    // Edits made on the board carry the board's own clock, not the wall's: a new homework's id and
    // creation time, the time of a pass given back, and when a QR link was last shown.
    void editsAreStampedByTheBoardsClock() {
        BoardDay day(QDateTime(kTuesday, QTime(10, 15)));
        day.store.update([](const AppConfig& c) -> std::optional<AppConfig> {
            return c.copyWith({
                .qrLinks = QList<QrLink>{{.id = u"q1"_s, .content = u"https://e.example/a"_s, .starred = true}},
                .homework = QList<Homework>{{.id = u"hw1"_s,
                                             .text = u"수학 익힘"_s,
                                             .due = u"20250304"_s,
                                             .completedBy = {u"김가람"_s},
                                             .passUsedBy = {u"김가람"_s}}},
                .passes =
                    QList<PassTxn>{
                        {.id = u"p1"_s, .student = u"김가람"_s, .delta = 1, .kind = u"grant"_s},
                        {.id = u"p2"_s, .student = u"김가람"_s, .delta = -1, .kind = u"use"_s, .ref = u"hw1"_s}},
            });
        });
        day.settle();
        const qint64 boardMs = day.clock.nowMs();

        // Unticking a student who used a pass gives the pass back.
        day.click(u"homework-student-hw1-김가람"_s);
        const PassTxn refund = day.store.config().passes.last();
        QCOMPARE(refund.kind, u"refund"_s);
        QCOMPARE(refund.at, boardMs);

        day.click(u"events-add"_s);
        auto* card = day.root->findChild<MonthEventsCard*>();
        QVERIFY(card && card->addForm());
        test::typeText(card->addForm()->findChild<QLineEdit*>(), u"받아쓰기"_s);
        day.click(u"entry-kind-submit"_s);
        day.click(u"homework-form-submit"_s);
        const Homework added = day.store.config().homework.last();
        QCOMPARE(added.text, u"받아쓰기"_s);
        QCOMPARE(added.createdAt, boardMs);
        QVERIFY2(added.id.startsWith(QString::number(boardMs) + u'-'), qPrintable(added.id));

        QVERIFY(day.openFocus());
        day.click(u"panel-qr"_s);
        QCOMPARE(day.store.config().qrLinks.value(0).usedAt, boardMs);
        QVERIFY(day.root->page()->layer(u"qrSpotlight"_s));
    }

    // With a blank third roster line every named student is picked once a round, nobody twice, and
    // the blank line's number never.
    void presenterPicksSkipABlankLine() {
        BoardDay day(QDateTime(kTuesday, QTime(10, 15)));
        FocusView* focus = day.openFocus();
        QVERIFY(focus);
        day.click(u"panel-presenter"_s);
        QStringList names;
        for (int pick = 0; pick < 4; ++pick) {
            day.click(u"focus-presenter-pick"_s);
            names << focus->inputs().presenterName.value_or(QString());
            QCOMPARE(focus->inputs().presenterRoundDone, pick == 3);
            // The round's last pick starts the next round with everybody.
            QCOMPARE(focus->inputs().presenterLeft, pick == 3 ? 4 : 3 - pick);
        }
        names.sort();
        QCOMPARE(names, (QStringList{u"김가람"_s, u"박다온"_s, u"이나래"_s, u"최라온"_s}));
        QCOMPARE(day.store.config().presenter.pickedByDate.value(u"20250304"_s).size(), 4);
        QVERIFY(!day.store.config().presenter.pickedByDate.value(u"20250304"_s).contains(3));
        // Closing the screen forgets the pick on show, not the day's record.
        day.click(u"focus-close"_s);
        QCOMPARE(day.board().view().overlay, Overlay::none);
        QVERIFY(!day.openFocus()->inputs().presenterName);
    }

    // The focus screen's shortcuts: homework opens the earliest pending one (undated last), and the
    // timer's end is spoken although spoken announcements are off.
    void focusShortcuts() {
        BoardDay day(QDateTime(kTuesday, QTime(10, 15)));
        day.store.update([](const AppConfig& c) -> std::optional<AppConfig> {
            return c.copyWith(
                {.homework = QList<Homework>{{.id = u"undated"_s, .text = u"독서록"_s},
                                             {.id = u"later"_s, .text = u"일기"_s, .due = u"20250307"_s},
                                             {.id = u"sooner"_s, .text = u"수학"_s, .due = u"20250305"_s}},
                 .attendance = QList<AttendanceEntry>{{.id = u"a1"_s,
                                                       .student = u"이나래"_s,
                                                       .from = kTuesday.toString(u"yyyyMMdd"_s),
                                                       .to = kTuesday.toString(u"yyyyMMdd"_s)}}});
        });
        day.settle();
        QVERIFY(!day.store.config().sound.speak);
        FocusView* focus = day.openFocus();
        QVERIFY(focus);
        day.click(u"panel-homework"_s);
        QCOMPARE(day.board().view().drawerHomeworkId, std::optional(u"sooner"_s));
        day.board().setDrawerHomework(std::nullopt);
        day.settle();

        // The absent box opens the attendance tool over the board.
        day.click(u"panel-absent"_s);
        day.click(u"focus-absent-box"_s);
        QCOMPARE(day.board().view().overlay, Overlay::attendance);
        focus = day.openFocus();
        QVERIFY(focus);

        day.click(u"panel-timer"_s);
        day.click(u"timer-1분"_s);
        day.timers.advance(61'000);
        QCOMPARE(day.sounds.filter(u" timer "_s),
                 QStringList{u"10:16:00 timer 앞에 보세요. 시간이 다 되었어요. (spoken)"_s});
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBoardDayUse)
#include "tst_board_day_use.moc"
