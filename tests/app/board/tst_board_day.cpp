#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/data/neis_test_answers.h"
#include "app/board/board_header.h"
#include "core/logic/school_day/timeline.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/theme/fonts.h"
#include "features/attendance/attendance_card.h"
#include "features/common/long_press.h"
#include "features/homework/coupon_battery.h"
#include "features/homework/month_events_card.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/fixtures.h"
#include "support/http_test_server.h"
#include "support/temp_app_folder.h"
#include "support/ui_board.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {

using test::HttpAnswer;
using test::HttpRequest;
using test::hubPath;
using test::hubRows;

namespace {

const QDate kTuesday(2025, 3, 4);
const QDate kHoliday(2025, 3, 3); // 대체공휴일 in the events the server gives

// The week's subjects: period p of every day is the p-th of these.
const QStringList kSubjects{u"국어"_s, u"수학"_s, u"사회"_s, u"과학"_s, u"체육"_s, u"음악"_s};

HttpAnswer timetableFor(const HttpRequest& request) {
    const QDate monday = QDate::fromString(request.queryValue(u"TI_FROM_YMD"_s), u"yyyyMMdd"_s);
    QByteArray rows = "[";
    for (int d = 0; d < 5; ++d) {
        for (int p = 1; p <= kSubjects.size(); ++p) {
            if (rows.size() > 1)
                rows += ',';
            rows += "{\"ALL_TI_YMD\":\"" + monday.addDays(d).toString(u"yyyyMMdd"_s).toUtf8() + "\",\"PERIO\":\"" +
                    QByteArray::number(p) + "\",\"ITRT_CNTNT\":\"" + kSubjects.at(p - 1).toUtf8() + "\"}";
        }
    }
    return HttpAnswer::json(hubRows(u"elsTimetable"_s, rows + "]"));
}

HttpAnswer eventsFor(const HttpRequest&) {
    return HttpAnswer::json(hubRows(u"SchoolSchedule"_s, R"([
        {"AA_YMD":"20250303","EVENT_NM":"대체공휴일","SBTR_DD_SC_NM":"휴업일"},
        {"AA_YMD":"20250304","EVENT_NM":"입학식","SBTR_DD_SC_NM":"해당없음"}])"));
}

// The whole program's board on a fake clock, fed by a school-data server on the loopback, with a
// sound that only records what it was asked to play.
struct Day {
    test::TempAppFolder folder;
    test::FakeClock clock;
    test::FakeTimers timers{&clock};
    test::HttpTestServer server;
    ConfigStore store{nullptr, clock};
    BoardDataStore data{clock};
    QStringList sounds;   // "09:00:00 klass 1교시, 국어 시작합니다"
    QStringList overlays; // "09:40:01 focus" at each change of the overlay
    std::unique_ptr<BoardWindow> window;
    VeltroApp* root = nullptr;

    explicit Day(const QDateTime& at, const QString& palette = u"mint"_s) : clock(at) {
        server.setDefaultAnswer(hubPath(u"mealServiceDietInfo"_s),
                                HttpAnswer::fromFile(test::fixturePath(u"neis/meals.json"_s)));
        server.setResponder(hubPath(u"elsTimetable"_s), timetableFor);
        server.setResponder(hubPath(u"SchoolSchedule"_s), eventsFor);
        QVERIFY(server.listen());
        // A class file from an earlier run: no setup over the board.
        QFile file(folder.file(u"config.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json::dump(AppConfig{}.toJson()));
        file.close();
        store.load();
        store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
            return c.copyWith({
                .school = SchoolRef{.officeCode = u"B10"_s,
                                    .officeName = {},
                                    .schoolCode = u"7010536"_s,
                                    .schoolName = u"서울한빛초등학교"_s,
                                    .kind = u"초등학교"_s,
                                    .address = {}},
                .grade = 5,
                .classNo = u"2"_s,
                .schedule = generateSchedule({u"09:00"_s, 40, 10, 6, 4, 50}),
                .appearance = c.appearance.copyWith({.palette = palette}),
                .sound = c.sound.copyWith({.enabled = true}),
                .students = QStringList{u"1 김가람"_s, u"2 이나래"_s, u""_s, u"4 박다온"_s, u"5 최라온"_s},
                .notices = OrderedMap<QString, QString>{{kTuesday.toString(u"yyyyMMdd"_s), u"우유 급식 확인"_s}},
            });
        });
        BoardController::Services services{&clock, &timers, {}, {}};
        services.sound.ring = [this](ChimeKind kind, const QString& text, const std::optional<QString>&, bool speak,
                                     SpeechTone, double) {
            sounds << stamp() + u' ' + chimeKindName(kind) + u' ' + text + (speak ? u" (spoken)"_s : QString());
        };
        services.sync = BoardSync::stores(AppStores{&store, nullptr, nullptr, &data, nullptr}, server.baseUrl());
        window = test::showBoard({1920, 1080}, AppStores{&store, nullptr, nullptr, &data, nullptr}, services);
        root = &test::boardIn(*window);
        QObject::connect(&board(), &BoardController::viewChanged, root, [this] {
            const QString key = overlayKey(board().view().overlay);
            if (overlays.isEmpty() ? key != u"none"_s : !overlays.last().endsWith(u' ' + key))
                overlays << stamp() + u' ' + key;
        });
        QVERIFY(QTest::qWaitFor([this] { return data.lastFetched().has_value() && !data.loading(); }));
        settle();
    }

    [[nodiscard]] BoardController& board() const { return root->page()->controller(); }
    [[nodiscard]] QString stamp() const { return clock.now().time().toString(u"HH:mm:ss"_s); }
    template <class T = QWidget> [[nodiscard]] T* named(const QString& name) const { return root->findChild<T*>(name); }
    void settle() { timers.advance(0); }
    // The shown widget of that name: a screen that has just gone may still be waiting to be deleted.
    template <class T = QWidget> [[nodiscard]] T* shown(const QString& name) const {
        for (T* widget : root->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    void click(const QString& name) {
        QWidget* widget = shown(name);
        if (!widget)
            widget = named(name);
        QVERIFY2(widget, qPrintable(name));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    [[nodiscard]] FocusView* openFocus() {
        board().openOverlay(Overlay::focus);
        settle();
        return qobject_cast<FocusView*>(root->page()->layer(u"focus"_s));
    }
    void runTo(QTime t) { timers.advance(clock.now().msecsTo(QDateTime(clock.now().date(), t))); }
    // The clock jumps to `t` (as after a sleeping computer wakes) and the board ticks once; the screen
    // used before has been closed.
    void jumpTo(QTime t) {
        QCOMPARE(board().view().overlay, Overlay::none);
        clock.set(QDateTime(clock.now().date(), t));
        timers.advance(1000);
        settle();
    }
    void openTool(Overlay overlay) {
        click(u"tools-button"_s);
        auto* menu = named<QMenu>(u"tools-menu"_s);
        QVERIFY(menu);
        const auto& entries = BoardHeader::toolMenuEntries();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).overlay == overlay)
                menu->actions().at(i)->trigger();
        }
        menu->close();
        settle();
        QCOMPARE(board().view().overlay, overlay);
    }
    void type(const QString& name, const QString& text) {
        auto* field = shown<QLineEdit>(name);
        if (!field)
            field = named<QLineEdit>(name);
        QVERIFY2(field, qPrintable(name));
        field->setFocus();
        test::typeText(field, text);
    }
    // The class's document as config.json holds it once the pending save is written.
    [[nodiscard]] AppConfig saved() {
        const QFuture<void> written = store.save();
        [&] { QVERIFY(QTest::qWaitFor([&] { return written.isFinished(); }, 60000)); }();
        const Result<Json> doc = json::parse(savedDocument());
        const Json* config = doc ? json::member(*doc, "config") : nullptr;
        return config ? AppConfig::fromJson(*config) : AppConfig{};
    }
    [[nodiscard]] QByteArray savedDocument() const {
        QFile file(folder.file(u"config.json"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

class TestBoardDay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // From before school to after it: the fetched meal and subjects reach the cards, every bell rings
    // once with its period, and the board's own screens come and go with the bells. Every second of the
    // day is ticked, so the day starts shortly before school and ends with the board's last screen.
    void aSchoolDay() {
        Day day(QDateTime(kTuesday, QTime(8, 45)));
        QCOMPARE(day.board().view().today, u"20250304"_s);
        QVERIFY(day.board().data().mealsOn(u"20250304"_s).value(0).dishes.size() > 1);

        day.runTo(QTime(9, 0, 1));
        QVERIFY(std::holds_alternative<ClassStatus>(day.board().view().status));
        QCOMPARE(std::get<ClassStatus>(day.board().view().status).subject, std::optional(u"국어"_s));
        day.runTo(QTime(12, 40));
        const auto* lunch = std::get_if<BreakStatus>(&day.board().view().status);
        QVERIFY(lunch);
        QCOMPARE(lunch->kind, u"lunch"_s);
        day.runTo(QTime(15, 0, 5));
        QVERIFY(std::holds_alternative<AfterStatus>(day.board().view().status));

        QStringList classBells;
        for (const QString& sound : std::as_const(day.sounds)) {
            if (sound.contains(u" klass "_s))
                classBells << sound.left(5);
        }
        QCOMPARE(classBells, (QStringList{u"09:00"_s, u"09:50"_s, u"10:40"_s, u"11:30"_s, u"13:00"_s, u"13:50"_s}));
        QVERIFY(day.sounds.filter(u" lunch "_s).size() == 1);
        // Idle before school, the meal at lunch, the focus screen back for class, the notice after school,
        // and the idle focus screen again once the room has been quiet for ten minutes.
        QCOMPARE(day.overlays, (QStringList{u"08:55:00 focus"_s, u"12:10:01 mealBig"_s, u"13:00:01 focus"_s,
                                            u"14:30:01 noticeBig"_s, u"15:00:01 focus"_s}));
    }

    // A day of use: from the morning to the end of school the teacher works every tool on the board by
    // its buttons. Each change is in config.json after the save, and the board behind shows it.
    void aDayOfUse() {
        Day day(QDateTime(kTuesday, QTime(8, 30)));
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

    // The board's after-school notice is not taken away by the next bell while the teacher writes on it;
    // the bell puts it away once the writing is done.
    void writingOnTheChalkboardHoldsTheNextBell() {
        Day day(QDateTime(kTuesday, QTime(14, 29)));
        day.runTo(QTime(14, 30, 3));
        QCOMPARE(day.board().view().overlay, Overlay::noticeBig);
        day.click(u"notice-spotlight-edit"_s);
        day.clock.set(QDateTime(kTuesday, QTime(15, 0)));
        day.timers.advance(2000);
        QCOMPARE(day.board().view().overlay, Overlay::noticeBig);
        day.click(u"notice-spotlight-done"_s);
        QCOMPARE(day.store.config().notices.value(u"20250304"_s), u"우유 급식 확인"_s);
        day.timers.advance(1000);
        QCOMPARE(day.board().view().overlay, Overlay::none);
    }

    // A subject changed on today's card by a long press is in the class file once the save is done.
    void aSubjectEditedOnTodaysCardIsSaved() {
        Day day(QDateTime(kTuesday, QTime(8, 0)));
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
        Day day(QDateTime(kTuesday, QTime(10, 15)));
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
        Day day(QDateTime(kTuesday, QTime(10, 15)));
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
        Day day(QDateTime(kTuesday, QTime(10, 15)));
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
        Day day(QDateTime(kTuesday, QTime(10, 15)));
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

    // The board itself at four moments of a school day and of a holiday. The clock jumps to each moment
    // (as after a sleeping computer wakes) and the screen the board opened by itself is closed first.
    void pictures() {
        for (const QString& palette : {u"mint"_s, u"cocoa"_s}) {
            for (const QDate date : {kTuesday, kHoliday}) {
                Day day(QDateTime(date, QTime(8, 0)), palette);
                day.store.update([](const AppConfig& c) -> std::optional<AppConfig> {
                    return c.copyWith({
                        .homework = QList<Homework>{{.id = u"a"_s,
                                                     .text = u"수학 익힘 12쪽"_s,
                                                     .due = u"20250304"_s,
                                                     .completedBy = {u"김가람"_s}},
                                                    {.id = u"b"_s, .text = u"독서록"_s, .due = u"20250306"_s},
                                                    {.id = u"c"_s, .text = u"가정 통신문 회신"_s}},
                        .classEvents =
                            QList<ClassEvent>{
                                {.id = u"e"_s, .date = u"20250305"_s, .text = u"과학실 실험"_s, .time = u"10:40"_s}},
                    });
                });
                for (const QTime t : {QTime(8, 0), QTime(10, 15), QTime(12, 40), QTime(16, 0)}) {
                    day.clock.set(QDateTime(date, t));
                    day.timers.advance(1000);
                    day.board().closeOverlay();
                    day.settle();
                    const QString name = u"day-%1-%2-%3"_s.arg(palette, date == kTuesday ? u"school"_s : u"holiday"_s,
                                                               t.toString(u"HHmm"_s));
                    QVERIFY(!test::saveScreenshot(*day.window, {1920, 1080}, name).isEmpty());
                    if (t == QTime(10, 15))
                        QVERIFY(!test::saveScreenshot(*day.window, {1024, 640}, name + u"-1024"_s).isEmpty());
                    if (date == kTuesday && (t == QTime(10, 15) || t == QTime(16, 0))) {
                        QVERIFY(day.openFocus());
                        QVERIFY(!test::saveScreenshot(*day.window, {1920, 1080}, name + u"-focus"_s).isEmpty());
                        QVERIFY(!test::saveScreenshot(*day.window, {1024, 640}, name + u"-focus-1024"_s).isEmpty());
                        day.board().closeOverlay();
                        day.settle();
                    }
                }
            }
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBoardDay)
#include "tst_board_day.moc"
