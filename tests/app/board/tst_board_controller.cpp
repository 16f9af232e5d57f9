#include "app/board/board_controller.h"
#include "core/data/board_data_store.h"
#include "core/data/weather_info.h"
#include "core/logic/board/board_values.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/coupons.h"
#include "core/logic/homework/homework_progress.h"
#include "core/logic/school_day/timeline.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/temp_app_folder.h"

#include <QFile>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace veltro;

Q_DECLARE_METATYPE(veltro::Overlay)
Q_DECLARE_METATYPE(veltro::BandMessages)
Q_DECLARE_METATYPE(veltro::NowStatus)

namespace {

const QDate kTuesday(2025, 3, 4);

// A board with a recording sound and data sync, on a fake clock that the timers move.
struct Board {
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(kTuesday, QTime(8, 59))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    BoardDataStore data{clock};
    QStringList sounds;   // "09:00:00 klass 1교시, 국어 시작합니다", "09:49:40 music warn.mp3 20"
    QStringList overlays; // "09:40:01 focus" at each change of the overlay
    QList<qint64> asks;   // seconds since the start at which a month's events were asked for
    QStringList askedMonths;
    int storeStarts = 0; // the online stores asked to bring their data up to date
    bool answerAsks = true; // the store answers at once (without the month: a failed fetch)
    std::unique_ptr<BoardController> board;

    explicit Board(const std::function<AppConfig(AppConfig)>& setUp = {}, const QDateTime& at = {}) {
        if (at.isValid())
            clock.set(at);
        store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
            AppConfig next = c.copyWith({.schedule = generateSchedule({u"09:00"_s, 40, 10, 2, 0, 0}),
                                         .autoFocus = AutoFocusConfig{.enabled = false}});
            return setUp ? setUp(next) : next;
        });
    }

    // painted: the page has painted its first frame (the page calls firstFrame() then).
    void make(bool painted = true) {
        const QDateTime start = clock.now();
        BoardController::Services services{&clock, &timers, {}, {}};
        services.sound.ring = [this](ChimeKind kind, const QString& text, const std::optional<QString>&, bool,
                                     SpeechTone,
                                     double) { sounds << stamp() + u' ' + chimeKindName(kind) + u' ' + text; };
        services.sound.playMusic = [this](const std::optional<QString>& file, qint64 seconds, double) {
            sounds << stamp() + u" music "_s + file.value_or(QString()) + u' ' + QString::number(seconds);
        };
        services.sync.ensureEvents = [this, start](const SchoolRef&, const QString& month, std::function<void()> done) {
            asks << start.secsTo(clock.now());
            askedMonths << month;
            if (answerAsks && done)
                done();
        };
        services.sync.startStores = [this](const AppConfig&, const QString&) { ++storeStarts; };
        board = std::make_unique<BoardController>(AppStores{&store, nullptr, nullptr, &data, nullptr}, services);
        QObject::connect(board.get(), &BoardController::viewChanged, board.get(), [this] {
            const QString key = overlayKey(board->view().overlay);
            if (overlays.isEmpty() ? key != u"none"_s : !overlays.last().endsWith(u' ' + key))
                overlays << stamp() + u' ' + key;
        });
        board->start();
        if (painted)
            board->firstFrame();
    }

    [[nodiscard]] QString stamp() const { return clock.now().time().toString(u"HH:mm:ss"_s); }
    void runTo(QTime t) { timers.advance(clock.now().msecsTo(QDateTime(clock.now().date(), t))); }
    [[nodiscard]] Overlay overlay() const { return board->view().overlay; }
};

void writeBoardData(const test::TempAppFolder& folder, const QByteArray& data) {
    QFile file(folder.file(QString::fromLatin1(BoardDataStore::kCacheFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"schoolKey": "", "classKey": "", "mealThrough": "", "mealDay": "", "timetableDay": "",
                  "eventsMonth": "", "data": )" +
               data + "}");
}

} // namespace

class TestBoardController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ticksFallOnWholeSeconds() {
        Board b;
        b.clock.set(QDateTime(kTuesday, QTime(8, 0, 0, 400)));
        b.make();
        QCOMPARE(b.timers.dueTimes(), QList<qint64>{600});
        b.timers.advance(600);
        QCOMPARE(b.board->view().now, QDateTime(kTuesday, QTime(8, 0, 1)));
        QCOMPARE(b.timers.dueTimes(), QList<qint64>{1600});
    }

    void firstRunOpensTheSetupOnce_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("first run") << false;
        QTest::newRow("later run") << true;
    }
    void firstRunOpensTheSetupOnce() {
        QFETCH(bool, fileExists);
        Board b;
        if (fileExists) {
            QFile file(b.folder.file(u"config.json"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{}");
        }
        b.store.load();
        b.make();
        QCOMPARE(b.overlay(), fileExists ? Overlay::none : Overlay::setup);
    }

    // A whole day of six periods with lunch: chimes and spoken texts at each change, the warning
    // before each class after a short break, the lunch music once, the focus screen that the board
    // opens at the first break and closes after school.
    void aSchoolDay() {
        Board b([](AppConfig c) {
            PeriodSubjects subjects;
            const QStringList names{u"국어"_s, u"수학"_s, u"사회"_s, u"과학"_s, u"음악"_s, u"체육"_s};
            for (int i = 0; i < names.size(); ++i)
                subjects.insert(i + 1, names.at(i));
            OrderedMap<QString, PeriodSubjects> days;
            days.insert(ymdOf(kTuesday), subjects);
            MusicCue cue;
            cue.id = u"c1"_s;
            cue.block = u"lunch"_s;
            cue.file = u"lunch.mp3"_s;
            cue.atEnd = false;
            cue.min = 0;
            return c.copyWith({
                .schedule = generateSchedule(defaultSchedulePreset()),
                .timetableDays = days,
                .sound = c.sound.copyWith({.enabled = true,
                                           .speak = true,
                                           .warnFile = u"warn.mp3"_s,
                                           .warnOn = true,
                                           .warnSec = 20,
                                           .musicCues = QList<MusicCue>{cue}}),
                .autoFocus = AutoFocusConfig{.enabled = false},
            });
        });
        b.make();
        b.runTo(QTime(15, 10));
        const QStringList expected{
            u"09:00:00 klass 1교시, 국어 시작합니다"_s,
            u"09:40:00 breakTime 쉬는 시간입니다"_s,
            u"09:49:40 music warn.mp3 20"_s,
            u"09:50:00 klass 2교시, 수학 시작합니다"_s,
            u"10:30:00 breakTime 쉬는 시간입니다"_s,
            u"10:39:40 music warn.mp3 20"_s,
            u"10:40:00 klass 3교시, 사회 시작합니다"_s,
            u"11:20:00 breakTime 쉬는 시간입니다"_s,
            u"11:29:40 music warn.mp3 20"_s,
            u"11:30:00 klass 4교시, 과학 시작합니다"_s,
            u"12:10:00 lunch 점심 시간입니다"_s,
            u"12:10:00 music lunch.mp3 3000"_s,
            u"13:00:00 klass 5교시, 음악 시작합니다"_s,
            u"13:40:00 breakTime 쉬는 시간입니다"_s,
            u"13:49:40 music warn.mp3 20"_s,
            u"13:50:00 klass 6교시, 체육 시작합니다"_s,
        };
        QCOMPARE(b.sounds, expected);
        QCOMPARE(b.overlays, (QStringList{u"09:40:01 focus"_s, u"14:30:01 none"_s}));
    }

    void startingInABreakRingsNothing() {
        Board b([](AppConfig c) { return c.copyWith({.sound = c.sound.copyWith({.enabled = true})}); },
                QDateTime(kTuesday, QTime(9, 45)));
        b.make();
        b.runTo(QTime(9, 49, 59));
        QVERIFY(b.sounds.isEmpty());
        QCOMPARE(b.overlay(), Overlay::none);
        b.runTo(QTime(9, 50, 1));
        QCOMPARE(b.sounds, QStringList{u"09:50:00 klass 2교시 시작합니다"_s});
    }

    void bellScreens_data() {
        QTest::addColumn<QTime>("touchAt");
        QTest::addColumn<Overlay>("teacherOpens");
        QTest::addColumn<bool>("atBells");
        QTest::addColumn<QTime>("checkAt");
        QTest::addColumn<Overlay>("expected");
        const QTime none;
        QTest::newRow("untouched: focus at the tick after the bell")
            << none << Overlay::none << true << QTime(9, 40, 1) << Overlay::focus;
        QTest::newRow("touched 10 s before: still held 29 s after the bell")
            << QTime(9, 39, 50) << Overlay::none << true << QTime(9, 40, 19) << Overlay::none;
        QTest::newRow("touched 10 s before: opens 30 s after the touch")
            << QTime(9, 39, 50) << Overlay::none << true << QTime(9, 40, 20) << Overlay::focus;
        QTest::newRow("a tool the teacher opened stays")
            << none << Overlay::seats << true << QTime(9, 45) << Overlay::seats;
        QTest::newRow("bell screens off") << none << Overlay::none << false << QTime(9, 45) << Overlay::none;
    }
    void bellScreens() {
        QFETCH(QTime, touchAt);
        QFETCH(Overlay, teacherOpens);
        QFETCH(bool, atBells);
        QFETCH(QTime, checkAt);
        QFETCH(Overlay, expected);
        Board b([&](AppConfig c) { return c.copyWith({.autoFocus = c.autoFocus.copyWith({.atBells = atBells})}); },
                QDateTime(kTuesday, QTime(9, 30)));
        b.make();
        b.runTo(QTime(9, 39));
        if (teacherOpens != Overlay::none)
            b.board->openOverlay(teacherOpens);
        if (touchAt.isValid()) {
            b.runTo(touchAt);
            b.board->touched();
        }
        b.runTo(checkAt);
        QCOMPARE(b.overlay(), expected);
    }

    // The board once opened the focus screen by itself; the teacher then closed it and opened it
    // again by hand. After school the board closes only what it opened, so this one stays.
    void aScreenTheTeacherOpenedStaysAfterSchool() {
        Board b({}, QDateTime(kTuesday, QTime(9, 39)));
        b.make();
        b.runTo(QTime(9, 41));
        QCOMPARE(b.overlay(), Overlay::focus);
        b.board->closeOverlay();
        b.board->openOverlay(Overlay::focus);
        b.runTo(QTime(10, 35));
        QCOMPARE(b.overlay(), Overlay::focus);

        // Left to the board, the same screen closes after school.
        Board left({}, QDateTime(kTuesday, QTime(9, 39)));
        left.make();
        left.runTo(QTime(10, 35));
        QCOMPARE(left.overlay(), Overlay::none);
    }

    void focusTimerHoldsTheSwitch() {
        Board b({}, QDateTime(kTuesday, QTime(9, 39)));
        b.make();
        b.runTo(QTime(9, 41));
        QCOMPARE(b.overlay(), Overlay::focus);
        b.board->setFocusTimerBusy(true);
        b.runTo(QTime(10, 35)); // after school: the board would close its own screen
        QCOMPARE(b.overlay(), Overlay::focus);
        b.board->setFocusTimerBusy(false);
        b.runTo(QTime(10, 35, 2));
        QCOMPARE(b.overlay(), Overlay::none);
    }

    void idleFocus_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("afterMin");
        QTest::addColumn<int>("opensAfterMin");
        QTest::newRow("0 counts as 1") << true << qint64(0) << 1;
        QTest::newRow("10") << true << qint64(10) << 10;
        QTest::newRow("500 counts as 120") << true << qint64(500) << 120;
        QTest::newRow("off") << false << qint64(1) << -1;
    }
    void idleFocus() {
        QFETCH(bool, enabled);
        QFETCH(qint64, afterMin);
        QFETCH(int, opensAfterMin);
        // A Saturday: no bells, only idle time.
        Board b(
            [&](AppConfig c) {
                return c.copyWith({.autoFocus = AutoFocusConfig{.enabled = enabled, .afterMin = afterMin}});
            },
            QDateTime(QDate(2025, 3, 8), QTime(8, 0)));
        b.make();
        const int minutes = opensAfterMin > 0 ? opensAfterMin : 121;
        b.runTo(QTime(8, 0).addSecs(minutes * 60 - 1));
        QCOMPARE(b.overlay(), Overlay::none);
        // Moving the pointer over the board counts as a touch.
        b.board->touched();
        b.runTo(QTime(8, 0).addSecs(minutes * 60 + 1));
        QCOMPARE(b.overlay(), Overlay::none);
        b.runTo(QTime(8, 0).addSecs(2 * minutes * 60));
        QCOMPARE(b.overlay(), opensAfterMin > 0 ? Overlay::focus : Overlay::none);
    }

    void nextSchoolDayAndHolidays_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("nextDay");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("holiday");
        QTest::newRow("thursday") << QDate(2025, 2, 27) << u"20250228"_s << u"내일"_s << QString();
        // The Monday holiday is in the next month's events, not in this month's.
        QTest::newRow("friday at the month's end") << QDate(2025, 2, 28) << u"20250304"_s << u"다음"_s << QString();
        QTest::newRow("holiday on a weekday") << QDate(2025, 3, 3) << u"20250304"_s << u"내일"_s << u"대체공휴일"_s;
        QTest::newRow("saturday with an event") << QDate(2025, 3, 1) << u"20250304"_s << u"다음"_s << u"주말이에요"_s;
    }
    void nextSchoolDayAndHolidays() {
        QFETCH(QDate, today);
        QFETCH(QString, nextDay);
        QFETCH(QString, word);
        QFETCH(QString, holiday);
        Board b({}, QDateTime(today, QTime(10, 0)));
        writeBoardData(
            b.folder,
            R"({"mealsByDate": {}, "timetables": {}, "eventsByMonth": {"202502": [{"date": "20250214", "name": "방학식"}],
            "202503": [{"date": "20250301", "name": "삼일절", "dayKind": "공휴일"},
                       {"date": "20250303", "name": "대체공휴일", "dayKind": "공휴일"}]}})");
        b.data.load();
        b.make();
        const BoardView& v = b.board->view();
        QCOMPARE(v.nextSchoolDay, nextDay);
        QCOMPARE(v.nextWord, word);
        QCOMPARE(v.holidayName.value_or(QString()), holiday);
        if (!holiday.isEmpty())
            QCOMPARE(std::get<HolidayStatus>(v.status).name, holiday);
    }

    // A month whose events could not be fetched is asked again by the tick after 60, 300, 900 and
    // then every 1,800 seconds; another school starts the asking afresh.
    void failedMonthsAreAskedAgainWithBackOff() {
        const auto school = [](const QString& code) {
            return [code](AppConfig c) {
                return c.copyWith({.school = SchoolRef{.officeCode = u"B10"_s, .schoolCode = code}});
            };
        };
        Board b(school(u"7010001"_s), QDateTime(kTuesday, QTime(9, 0)));
        b.make();
        QCOMPARE(b.askedMonths, QStringList{u"202503"_s});
        b.timers.advance(4000 * 1000);
        QCOMPARE(b.asks, (QList<qint64>{0, 60, 360, 1260, 3060}));

        b.store.update([&](const AppConfig& c) { return school(u"7010002"_s)(c); });
        b.timers.advance(0);
        QCOMPARE(b.asks.last(), 4000);
        QCOMPARE(b.board->requestedMonths(), QSet<QString>{u"202503"_s});
    }

    // The board's first frame does not wait for the network: the months and the online stores are asked
    // for once it is painted, even when a tick comes first.
    void onlineDataIsAskedForOnceTheFirstFrameIsPainted() {
        Board b(
            [](AppConfig c) { return c.copyWith({.school = SchoolRef{.officeCode = u"B10"_s, .schoolCode = u"1"_s}}); },
            QDateTime(kTuesday, QTime(9, 0)));
        b.make(false);
        b.board->showWeek(u"20250331"_s);
        b.timers.advance(1500);
        QVERIFY(b.askedMonths.isEmpty());
        QCOMPARE(b.storeStarts, 0);
        b.board->firstFrame();
        QCOMPARE(b.askedMonths, (QStringList{u"202503"_s, u"202504"_s}));
        QCOMPARE(b.asks, (QList<qint64>{1, 1}));
        QCOMPARE(b.storeStarts, 1);
    }

    void weekPagingAsksEachMonthOnce() {
        Board b(
            [](AppConfig c) { return c.copyWith({.school = SchoolRef{.officeCode = u"B10"_s, .schoolCode = u"1"_s}}); },
            QDateTime(kTuesday, QTime(9, 0)));
        b.answerAsks = false; // still on the way
        b.make();
        b.board->showWeek(u"20250331"_s);
        b.board->showWeek(u"20250303"_s);
        b.board->showWeek(u"20250331"_s);
        QCOMPARE(b.askedMonths, (QStringList{u"202503"_s, u"202504"_s}));
    }

    void timetableDayAfterSchool() {
        Board b({}, QDateTime(kTuesday, QTime(10, 0)));
        b.make();
        QCOMPARE(b.board->view().timetable.shownDay, u"20250304"_s);
        b.runTo(QTime(10, 31));
        QCOMPARE(b.board->view().timetable.shownDay, u"20250305"_s);
        b.board->timetableToday();
        b.runTo(QTime(11, 0));
        QCOMPARE(b.board->view().timetable.shownDay, u"20250304"_s);
        // The arrows stop at the Friday of next week.
        for (int i = 0; i < 20; ++i)
            b.board->timetableNext();
        QCOMPARE(b.board->view().timetable.shownDay, u"20250314"_s);
        QVERIFY(!b.board->view().timetable.canNext);
    }

    // The focus screen's lesson plan follows the lesson running, the next one in a break, the day's
    // first one before school, and is about no lesson after school or on a day off.
    void planPeriod_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<std::optional<qint64>>("period");
        QTest::newRow("before school") << QDateTime(kTuesday, QTime(8, 30)) << std::optional<qint64>(1);
        QTest::newRow("first lesson") << QDateTime(kTuesday, QTime(9, 10)) << std::optional<qint64>(1);
        QTest::newRow("break") << QDateTime(kTuesday, QTime(9, 45)) << std::optional<qint64>(2);
        QTest::newRow("second lesson") << QDateTime(kTuesday, QTime(10, 0)) << std::optional<qint64>(2);
        QTest::newRow("after school") << QDateTime(kTuesday, QTime(11, 0)) << std::optional<qint64>();
        QTest::newRow("saturday") << QDateTime(QDate(2025, 3, 8), QTime(9, 10)) << std::optional<qint64>();
    }
    void planPeriod() {
        QFETCH(QDateTime, at);
        QFETCH(std::optional<qint64>, period);
        Board b({}, at);
        b.make();
        QCOMPARE(b.board->view().focus.lessonPeriod, period);
    }

    // Children go out in the lunch and play breaks; only then is the weather worth a warning.
    void outdoorWarningOnlyInOutdoorBreaks_data() {
        QTest::addColumn<NowStatus>("status");
        QTest::addColumn<int>("dustStep");
        QTest::addColumn<bool>("warned");
        QTest::newRow("lunch, bad air") << NowStatus(BreakStatus{.kind = u"lunch"_s}) << 3 << true;
        QTest::newRow("play, bad air") << NowStatus(BreakStatus{.kind = u"play"_s}) << 2 << true;
        QTest::newRow("lunch, clean air") << NowStatus(BreakStatus{.kind = u"lunch"_s}) << 0 << false;
        QTest::newRow("short break, bad air") << NowStatus(BreakStatus{.kind = u"break"_s}) << 3 << false;
        QTest::newRow("lesson, bad air") << NowStatus(ClassStatus{.period = 1}) << 3 << false;
    }
    void outdoorWarningOnlyInOutdoorBreaks() {
        QFETCH(NowStatus, status);
        QFETCH(int, dustStep);
        QFETCH(bool, warned);
        WeatherInfo info;
        info.dust = {.step = dustStep, .label = u"나쁨"_s};
        QCOMPARE(breakWeatherWarning(status, info).has_value(), warned);
        QVERIFY(!breakWeatherWarning(status, std::nullopt));
    }

    // The week's card gets the school's events of each month its seven days touch.
    void schoolEventsOfTheShownWeek_data() {
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("inside March") << u"20250310"_s << QStringList{u"3월 행사"_s};
        QTest::newRow("March into April") << u"20250331"_s << QStringList{u"3월 행사"_s, u"4월 행사"_s};
        QTest::newRow("not a day") << u"2025-3-31"_s << QStringList();
    }
    void schoolEventsOfTheShownWeek() {
        QFETCH(QString, monday);
        QFETCH(QStringList, names);
        BoardData data;
        data.eventsByMonth.insert(u"202502"_s, {SchoolEvent{.date = u"20250228"_s, .name = u"2월 행사"_s}});
        data.eventsByMonth.insert(u"202503"_s, {SchoolEvent{.date = u"20250312"_s, .name = u"3월 행사"_s}});
        data.eventsByMonth.insert(u"202504"_s, {SchoolEvent{.date = u"20250402"_s, .name = u"4월 행사"_s}});
        QStringList shown;
        for (const SchoolEvent& event : schoolEventsOfWeek(data, monday))
            shown << event.name;
        QCOMPARE(shown, names);
    }

    void spotlightNoticeSize_data() {
        QTest::addColumn<qint64>("chalkboard");
        QTest::addColumn<double>("spotlight");
        QTest::newRow("small, raised to the least") << qint64(20) << 36.0;
        QTest::newRow("default") << qint64(45) << 63.0;
        QTest::newRow("large, kept to the most") << qint64(90) << 110.0;
    }
    void spotlightNoticeSize() {
        QFETCH(qint64, chalkboard);
        QFETCH(double, spotlight);
        QCOMPARE(veltro::spotlightNoticeSize(chalkboard), spotlight);
        Board b([chalkboard](AppConfig c) { return c.copyWith({.noticeFontSize = chalkboard}); });
        b.make();
        QCOMPARE(b.board->view().noticeSpotlightSize, spotlight);
    }

    // The focus screen's QR button shows the starred link used last; without starred links it opens the tool.
    void qrShortcut_data() {
        QTest::addColumn<QList<QrLink>>("links");
        QTest::addColumn<QString>("shortcut"); // the link's id, empty for none
        const auto link = [](const QString& id, bool starred, qint64 usedAt) {
            return QrLink{.id = id, .content = u"https://e.example/"_s + id, .starred = starred, .usedAt = usedAt};
        };
        QTest::newRow("none starred") << QList<QrLink>{link(u"a"_s, false, 9)} << QString();
        QTest::newRow("latest starred") << QList<QrLink>{link(u"a"_s, true, 5), link(u"b"_s, false, 20),
                                                         link(u"c"_s, true, 9)}
                                        << u"c"_s;
        QTest::newRow("first of equals") << QList<QrLink>{link(u"a"_s, true, 5), link(u"b"_s, true, 5)} << u"a"_s;
    }
    void qrShortcut() {
        QFETCH(QList<QrLink>, links);
        QFETCH(QString, shortcut);
        Board b([links](AppConfig c) { return c.copyWith({.qrLinks = links}); });
        b.make();
        QCOMPARE(b.board->view().focus.qrShortcut.value_or(QrLink{}).id, shortcut);
        b.board->openOverlay(Overlay::focus);
        b.board->showQrShortcut();
        if (shortcut.isEmpty()) {
            QCOMPARE(b.overlay(), Overlay::qr);
            QVERIFY(!b.board->view().qrShown);
        } else {
            QCOMPARE(b.overlay(), Overlay::focus);
            QCOMPARE(b.board->view().qrShown.value_or(QrLink{}).content, u"https://e.example/"_s + shortcut);
            // Showing it counts as a use, stamped by the board's clock.
            QCOMPARE(b.board->view().qrShown->usedAt, b.clock.nowMs());
            // Switching to another starred link stamps it too, so the shortcut follows the teacher.
            const QrLink other = links.first();
            b.clock.advanceSeconds(5);
            b.board->switchQr(other);
            QCOMPARE(b.board->view().qrShown.value_or(QrLink{}).id, other.id);
            QCOMPARE(b.board->view().qrShown->usedAt, b.clock.nowMs());
            QCOMPARE(b.board->view().focus.qrShortcut.value_or(QrLink{}).id, other.id);
        }
    }

    // Who is away and who may present come from today's attendance and the roster; a pick leaves the
    // round and the last pick of a round says so.
    void focusPresentersAndAbsences() {
        Board b([](AppConfig c) {
            return c.copyWith({.students = QStringList{u"1 가온"_s, u"2 나래"_s, u"3 다솜"_s},
                               .absences = OrderedMap<QString, QList<qint64>>{{ymdOf(kTuesday), {2}}}});
        });
        b.make();
        const FocusValues& focus = b.board->view().focus;
        QCOMPARE(focus.absentNames, QStringList{u"나래"_s});
        QCOMPARE(focus.presenters.pool, (QList<qint64>{1, 3}));
        QVERIFY(!focus.presenterName);
        b.board->pickPresenter();
        QCOMPARE(b.board->view().focus.presenters.remaining.size(), 1);
        QVERIFY(b.board->view().focus.presenterName);
        QVERIFY(!b.board->view().focus.presenterRoundDone);
        b.board->pickPresenter();
        QVERIFY(b.board->view().focus.presenterRoundDone);
        b.board->forgetPresenterPick();
        QVERIFY(!b.board->view().focus.presenterName);
    }

    // The page has the homework values worked out while it builds itself: the first view is made without
    // them and then takes them, unless the document changed meanwhile, when they are worked out again.
    void firstViewTakesTheHomeworkValuesLater_data() {
        QTest::addColumn<bool>("editMeanwhile");
        QTest::newRow("document as it was") << false;
        QTest::newRow("document changed meanwhile") << true;
    }
    void firstViewTakesTheHomeworkValuesLater() {
        QFETCH(bool, editMeanwhile);
        const QString tomorrow = ymdOf(kTuesday.addDays(1));
        Board b([&](AppConfig c) {
            return c.copyWith(
                {.students = QStringList{u"1 가온"_s, u"2 나래"_s},
                 .homework = QList<Homework>{Homework{.id = u"h1"_s, .text = u"받아쓰기"_s, .due = tomorrow}},
                 .couponTxns = QList<CouponTxn>{{.id = u"t1"_s, .delta = 2, .reason = u"칭찬"_s}}});
        });
        const AppStores stores{&b.store, nullptr, nullptr, &b.data, nullptr};
        const BoardController::Services services{&b.clock, &b.timers, {}, {}};
        BoardController later(stores, services, nullptr, BoardController::FirstView::homeworkLater);
        QCOMPARE(later.view().header.couponCount, 0);
        QVERIFY(!later.view().focus.firstPending);
        if (editMeanwhile) {
            b.store.update([](const AppConfig& c) {
                return c.copyWith({.couponTxns = c.couponTxns + QList<CouponTxn>{{.id = u"t2"_s, .delta = 5}}});
            });
        }
        later.completeFirstView();
        const BoardController whole(stores, services);
        QCOMPARE(later.view().header.couponCount, editMeanwhile ? 7 : 2);
        QCOMPARE(later.view().header, whole.view().header);
        QCOMPARE(later.view().focus, whole.view().focus);
        QCOMPARE(later.view().focus.firstPending, std::optional(u"h1"_s));
    }

    // What the board works out from the homework is kept across other edits, and follows an edit of each
    // part of the document it reads: the homework, the roster, join days, attendance, class events, coupons.
    void homeworkValuesFollowEachPartTheyRead() {
        const QString tomorrow = ymdOf(kTuesday.addDays(1));
        Board b([&](AppConfig c) {
            return c.copyWith(
                {.students = QStringList{u"1 가온"_s, u"2 나래"_s},
                 .homework = QList<Homework>{
                     Homework{.id = u"h1"_s, .text = u"받아쓰기"_s, .due = tomorrow, .completedBy = {u"가온"_s}},
                     Homework{.id = u"h2"_s, .text = u"독서록"_s, .due = ymdOf(kTuesday), .completedBy = {}}}});
        });
        b.make();
        b.board->setDrawerHomework(u"h2"_s);
        QStringList seen;
        const auto check = [&](const std::function<AppConfig(const AppConfig&)>& edit) {
            b.store.update([&](const AppConfig& c) { return edit(c); });
            b.timers.advance(1000);
            const AppConfig& c = b.store.config();
            const BoardView& v = b.board->view();
            const QList<Homework> pending = pendingHomework(c);
            QCOMPARE(v.focus.firstPending, pending.isEmpty() ? std::nullopt : std::optional(pending.first().id));
            QCOMPARE(v.focus.deadlines, nearbyFocusDeadlines(c.classEvents, c.homework, homeworkProgressOf(c), v.today));
            QCOMPARE(v.header.couponCount,
                     couponCount(c.homework, c.students, c.studentJoined, c.couponTxns, c.attendance));
            QCOMPARE(v.drawerItems, drawerItems(c, u"h2"_s));
            QString shown = v.focus.firstPending.value_or(u"-"_s) + u' ' + QString::number(v.header.couponCount);
            for (const Homework& h : v.drawerItems)
                shown += u' ' + h.id;
            for (const FocusDeadline& d : v.focus.deadlines)
                shown += u' ' + d.text;
            seen << shown;
        };
        check([](const AppConfig& c) { return c.copyWith({.noticeFontSize = 30}); });
        check([](const AppConfig& c) {
            QList<Homework> homework = c.homework;
            homework[1].completedBy = {u"가온"_s, u"나래"_s};
            homework[1].completedAt = QDateTime(kTuesday, QTime(8, 0)).toMSecsSinceEpoch();
            return c.copyWith({.homework = homework});
        });
        check([&](const AppConfig& c) {
            return c.copyWith({.attendance = QList<AttendanceEntry>{{.id = u"a1"_s, .student = u"나래"_s,
                                                                     .kind = u"absent"_s, .from = tomorrow,
                                                                     .to = tomorrow}}});
        });
        check([](const AppConfig& c) { return c.copyWith({.students = c.students + QStringList{u"3 다솜"_s}}); });
        check([&](const AppConfig& c) {
            return c.copyWith({.studentJoined = OrderedMap<QString, QString>{{u"다솜"_s, tomorrow}}});
        });
        check([&](const AppConfig& c) {
            return c.copyWith({.classEvents = QList<ClassEvent>{{.id = u"e1"_s, .date = tomorrow, .text = u"현장 학습"_s}}});
        });
        check([](const AppConfig& c) {
            return c.copyWith({.couponTxns = QList<CouponTxn>{{.id = u"t1"_s, .delta = 3, .reason = u"칭찬"_s}}});
        });
        // Each edit of a part the values read showed on the board.
        for (qsizetype i = 1; i < seen.size(); ++i)
            QVERIFY2(seen.at(i) != seen.at(i - 1), qPrintable(seen.at(i)));
    }

    // The timetable card's lessons follow the day it shows, trimmed after the day's last lesson.
    void timetableBlocksFollowTheShownDay() {
        Board b([](AppConfig c) {
            OrderedMap<QString, PeriodSubjects> days;
            days.insert(ymdOf(kTuesday), PeriodSubjects{{1, u"국어"_s}});
            days.insert(ymdOf(kTuesday.addDays(1)), PeriodSubjects{{1, u"수학"_s}, {2, u"과학"_s}});
            return c.copyWith({.timetableDays = days});
        });
        b.make();
        QCOMPARE(b.board->view().periods, 2);
        QCOMPARE(b.board->view().timetableBlocks.size(), 1);
        b.board->timetableNext();
        QCOMPARE(b.board->view().timetableBlocks.size(), 2);
        QCOMPARE(b.board->view().timetableBlocks.last().period, std::optional<qint64>(2));
    }

    void bandTexts_data() {
        QTest::addColumn<BandMessages>("messages");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closable");
        const QString retry = u"\n고쳐질 때까지 3초마다 다시 담아 봅니다. 이 띠가 사라지면 담긴 것입니다."_s;
        QTest::newRow("nothing") << BandMessages{} << QString() << false;
        QTest::newRow("save error only") << BandMessages{.saveError = u"저장 못 함"_s} << u"저장 못 함"_s + retry
                                         << false;
        QTest::newRow("all in order") << BandMessages{.loadWarning = u"A"_s,
                                                      .keyWarning = u"B"_s,
                                                      .backupWarning = u"C"_s,
                                                      .saveError = u"E"_s}
                                      << u"A\nB\nC\nE"_s + retry << true;
        QTest::newRow("backup warning") << BandMessages{.backupWarning = u"C"_s} << u"C"_s << true;
    }
    void bandTexts() {
        QFETCH(BandMessages, messages);
        QFETCH(QString, text);
        QFETCH(bool, closable);
        const BandView band = bandOf(messages);
        QCOMPARE(band.text, text);
        QCOMPARE(band.closable, closable);
    }
};

QTEST_GUILESS_MAIN(TestBoardController)
#include "tst_board_controller.moc"
