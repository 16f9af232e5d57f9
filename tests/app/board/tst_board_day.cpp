#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/data/neis_test_answers.h"
#include "core/logic/school_day/timeline.h"
#include "core/store/config_store.h"
#include "core/theme/fonts.h"
#include "features/events/month_events_card.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/fixtures.h"
#include "support/http_test_server.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QFile>
#include <QLineEdit>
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
    std::unique_ptr<VeltroApp> root;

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
        root = std::make_unique<VeltroApp>(AppStores{&store, nullptr, nullptr, &data, nullptr}, services);
        root->resize(1920, 1080);
        root->show();
        QObject::connect(&board(), &BoardController::viewChanged, root.get(), [this] {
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
    void click(const QString& name) {
        QWidget* widget = named(name);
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
    // once with its period, and the board's own screens come and go with the bells.
    void aSchoolDay() {
        Day day(QDateTime(kTuesday, QTime(8, 0)));
        QCOMPARE(day.board().view().today, u"20250304"_s);
        QVERIFY(day.board().data().mealsOn(u"20250304"_s).value(0).dishes.size() > 1);

        day.runTo(QTime(9, 0, 1));
        QVERIFY(std::holds_alternative<ClassStatus>(day.board().view().status));
        QCOMPARE(std::get<ClassStatus>(day.board().view().status).subject, std::optional(u"국어"_s));
        day.runTo(QTime(12, 40));
        const auto* lunch = std::get_if<BreakStatus>(&day.board().view().status);
        QVERIFY(lunch);
        QCOMPARE(lunch->kind, u"lunch"_s);
        day.runTo(QTime(16, 0));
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
        QCOMPARE(day.overlays, (QStringList{u"08:10:00 focus"_s, u"12:10:01 mealBig"_s, u"13:00:01 focus"_s,
                                            u"14:30:01 noticeBig"_s, u"15:00:01 focus"_s}));
    }

    // A subject changed on today's card by a long press is in the class file once the save is done.
    void aSubjectEditedOnTodaysCardIsSaved() {
        Day day(QDateTime(kTuesday, QTime(8, 0)));
        QWidget* row = day.named(u"today-period-2"_s);
        QVERIFY(row);
        QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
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
                                             {.id = u"sooner"_s, .text = u"수학"_s, .due = u"20250305"_s}}});
        });
        day.settle();
        QVERIFY(!day.store.config().sound.speak);
        FocusView* focus = day.openFocus();
        QVERIFY(focus);
        day.click(u"panel-homework"_s);
        QCOMPARE(day.board().view().drawerHomeworkId, std::optional(u"sooner"_s));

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
                    QVERIFY(!test::saveScreenshot(*day.root, {1920, 1080}, name).isEmpty());
                    if (t == QTime(10, 15))
                        QVERIFY(!test::saveScreenshot(*day.root, {1024, 640}, name + u"-1024"_s).isEmpty());
                    if (date == kTuesday && (t == QTime(10, 15) || t == QTime(16, 0))) {
                        QVERIFY(day.openFocus());
                        QVERIFY(!test::saveScreenshot(*day.root, {1920, 1080}, name + u"-focus"_s).isEmpty());
                        QVERIFY(!test::saveScreenshot(*day.root, {1024, 640}, name + u"-focus-1024"_s).isEmpty());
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
