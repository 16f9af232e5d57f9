/*
 * Qt tests of the board controller and of the plain board-value functions it uses. Most tests
 * build a test::ControllerBoard on a fake clock, optionally reshape its config or write the
 * board-data cache file, call make(), then advance the fake timers and check the view, the
 * recorded month requests and the store starts. Data-driven tests pair a _data function, which
 * adds columns and rows, with a test that fetches them by QFETCH. Some tests call functions such
 * as bandOf or breakWeatherWarning directly and build no board at all.
 */
#include "controller_board.h"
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

// Registers these types with the meta-type system so QTest data columns can hold them and QFETCH
// can read them.
Q_DECLARE_METATYPE(veltro::Overlay)
Q_DECLARE_METATYPE(veltro::BandMessages)
Q_DECLARE_METATYPE(veltro::NowStatus)

namespace {

// Tuesday 4 March 2025, the same day the fixture's clock starts on.
const QDate kTuesday(2025, 3, 4);

using Board = test::ControllerBoard;

// Writes the board-data cache file in the shape the store reads, with the given JSON object as the
// `data` value beside key fields that are all empty.
void writeBoardData(const test::TempAppFolder& folder, const QByteArray& data) {
    QFile file(folder.file(QString::fromLatin1(BoardDataStore::kCacheFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The trailing brace closes the outer object after the inserted data.
    file.write(R"({"schoolKey": "", "classKey": "", "mealThrough": "", "mealDay": "", "timetableDay": "",
                  "eventsMonth": "", "data": )" +
               data + "}");
}

} // namespace

class TestBoardController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Starting at 08:00:00.400, the first tick is due 600 ms later, on the next whole second.
    void ticksFallOnWholeSeconds() {
        Board b;
        b.clock.set(QDateTime(kTuesday, QTime(8, 0, 0, 400)));
        b.make();
        QCOMPARE(b.timers.dueTimes(), QList<qint64>{600});
        b.timers.advance(600);
        QCOMPARE(b.board->view().now, QDateTime(kTuesday, QTime(8, 0, 1)));
        // After that tick the next one is a whole 1000 ms away, so it is due at 1600 ms, counted
        // from where the fake timers began.
        QCOMPARE(b.timers.dueTimes(), QList<qint64>{1600});
    }

    void firstRunOpensTheSetupOnce_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("first run") << false;
        QTest::newRow("later run") << true;
    }
    // Even a config file holding only `{}` counts as a later run; only a missing file opens the
    // setup overlay.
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

    void nextSchoolDayAndHolidays_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("nextDay");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("holiday");
        QTest::newRow("thursday") << QDate(2025, 2, 27) << u"20250228"_s << u"내일"_s << QString();
        // The Monday holiday is in the next month's events, not in this month's.
        QTest::newRow("friday at the month's end") << QDate(2025, 2, 28) << u"20250304"_s << u"다음"_s << QString();
        QTest::newRow("holiday on a weekday") << QDate(2025, 3, 3) << u"20250304"_s << u"내일"_s << u"대체공휴일"_s;
        // On Saturday 1 March the weekend text stands in the holiday's place, not the listed
        // holiday's name.
        QTest::newRow("saturday with an event") << QDate(2025, 3, 1) << u"20250304"_s << u"다음"_s << u"주말이에요"_s;
    }
    // The word is 내일 when the next school day is the following date and 다음 when days are skipped
    // over, as from Friday 28 February to Tuesday 4 March.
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
        // load() reads the cache before make(), so the first view already knows the March
        // holidays.
        b.data.load();
        b.make();
        const BoardView& v = b.board->view();
        QCOMPARE(v.nextSchoolDay, nextDay);
        QCOMPARE(v.nextWord, word);
        QCOMPARE(v.holidayName.value_or(QString()), holiday);
        // The holiday status is checked only on rows that expect a holiday name.
        if (!holiday.isEmpty())
            QCOMPARE(std::get<HolidayStatus>(v.status).name, holiday);
    }

    // A month whose events could not be fetched is asked again by the tick after 60, 300, 900 and
    // then every 1,800 seconds; another school starts the asking afresh.
    void failedMonthsAreAskedAgainWithBackOff() {
        // Builds a setUp that points the config at a school of office B10 with the given code.
        const auto school = [](const QString& code) {
            return [code](AppConfig c) {
                return c.copyWith({.school = SchoolRef{.officeCode = u"B10"_s, .schoolCode = code}});
            };
        };
        Board b(school(u"7010001"_s), QDateTime(kTuesday, QTime(9, 0)));
        // The fixture answers each ask at once without storing the month, so every ask counts as a
        // failed fetch.
        b.make();
        QCOMPARE(b.askedMonths, QStringList{u"202503"_s});
        b.timers.advance(4000 * 1000);
        // Over 4000 s the asks add up as 0, 60, 60+300=360, 360+900=1260 and 1260+1800=3060; the
        // next would fall at 4860, past the time advanced.
        QCOMPARE(b.asks, (QList<qint64>{0, 60, 360, 1260, 3060}));

        // Only the school code changes; the zero-delay advance delivers the store's change, and
        // the board asks again at once, at 4000 s.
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
        // make(false) leaves out firstFrame(), so the board starts as though the page has not
        // painted yet.
        b.make(false);
        // The week of 31 March also reaches into April, so two months become due.
        b.board->showWeek(u"20250331"_s);
        b.timers.advance(1500);
        QVERIFY(b.askedMonths.isEmpty());
        QCOMPARE(b.storeStarts, 0);
        b.board->firstFrame();
        QCOMPARE(b.askedMonths, (QStringList{u"202503"_s, u"202504"_s}));
        // firstFrame() comes 1.5 s after the start; secsTo counts whole seconds, so both asks read
        // 1.
        QCOMPARE(b.asks, (QList<qint64>{1, 1}));
        QCOMPARE(b.storeStarts, 1);
    }

    // With answers held back every month stays in flight: paging to 31 March adds April, and going
    // back to 3 March and forward again adds nothing.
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
        // By 10:31 the fixture's last lesson of the day is over, so the card turns to Wednesday 5
        // March.
        b.runTo(QTime(10, 31));
        QCOMPARE(b.board->view().timetable.shownDay, u"20250305"_s);
        b.board->timetableToday();
        // After timetableToday() the card keeps today even as later ticks pass, as here at 11:00.
        b.runTo(QTime(11, 0));
        QCOMPARE(b.board->view().timetable.shownDay, u"20250304"_s);
        // The arrows stop at the Friday of next week.
        for (int i = 0; i < 20; ++i)
            b.board->timetableNext();
        // Twenty presses run past the limit; from Tuesday 4 March the last day reached is Friday
        // 14 March, and canNext is then false.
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
    // Each row starts its own board at that time, so the first view alone decides the lesson
    // period.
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
    // No board is built here: breakWeatherWarning is called directly with a made-up status and
    // dust step.
    void outdoorWarningOnlyInOutdoorBreaks() {
        QFETCH(NowStatus, status);
        QFETCH(int, dustStep);
        QFETCH(bool, warned);
        WeatherInfo info;
        info.dust = {.step = dustStep, .label = u"나쁨"_s};
        QCOMPARE(breakWeatherWarning(status, info).has_value(), warned);
        // With no weather at all there is no warning, for each row's status.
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
    // Whole months are returned, not just the seven days: the March event on the 12th still shows
    // for the week of 31 March, and the row with a dashed date gives nothing.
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
    // Checks the function itself and that the view takes its value from the config's notice font
    // size.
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
        // The latest starred link by usedAt wins: c at 9 beats a at 5, and b's 20 does not count
        // because b is not starred.
        QTest::newRow("latest starred") << QList<QrLink>{link(u"a"_s, true, 5), link(u"b"_s, false, 20),
                                                         link(u"c"_s, true, 9)}
                                        << u"c"_s;
        // On a tie the link earlier in the list wins.
        QTest::newRow("first of equals") << QList<QrLink>{link(u"a"_s, true, 5), link(u"b"_s, true, 5)} << u"a"_s;
    }
    // Without a shortcut the button opens the QR tool and shows no link; with one, the focus
    // overlay stays and that link is shown.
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
            // Moving the clock 5 s makes the new stamp differ from the first, so the check shows
            // that switchQr stamped the link again.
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
        // The absence list for today names student number 2, so 나래 is away and the pool is numbers
        // 1 and 3.
        Board b([](AppConfig c) {
            return c.copyWith({.students = QStringList{u"1 가온"_s, u"2 나래"_s, u"3 다솜"_s},
                               .absences = OrderedMap<QString, QList<qint64>>{{ymdOf(kTuesday), {2}}}});
        });
        b.make();
        const FocusValues& focus = b.board->view().focus;
        QCOMPARE(focus.absentNames, QStringList{u"나래"_s});
        QCOMPARE(focus.presenters.pool, (QList<qint64>{1, 3}));
        QVERIFY(!focus.presenterName);
        // Two picks use up the two present students: one is left after the first pick, and the
        // second ends the round.
        b.board->pickPresenter();
        QCOMPARE(b.board->view().focus.presenters.remaining.size(), 1);
        QVERIFY(b.board->view().focus.presenterName);
        QVERIFY(!b.board->view().focus.presenterRoundDone);
        b.board->pickPresenter();
        QVERIFY(b.board->view().focus.presenterRoundDone);
        // forgetPresenterPick() clears the name shown.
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
        // FirstView::homeworkLater builds the first view without the homework values: a coupon
        // count of 0 and no first pending homework until completeFirstView().
        BoardController later(stores, services, nullptr, BoardController::FirstView::homeworkLater);
        QCOMPARE(later.view().header.couponCount, 0);
        QVERIFY(!later.view().focus.firstPending);
        if (editMeanwhile) {
            b.store.update([](const AppConfig& c) {
                return c.copyWith({.couponTxns = c.couponTxns + QList<CouponTxn>{{.id = u"t2"_s, .delta = 5}}});
            });
        }
        later.completeFirstView();
        // A board built whole from the same stores is the reference that the late values must
        // match.
        const BoardController whole(stores, services);
        // 2 from t1 alone, or 2+5=7 when t2 was added before completeFirstView().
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
        // Showing h2 in the drawer makes drawerItems depend on it too.
        b.board->setDrawerHomework(u"h2"_s);
        QStringList seen;
        // Each check applies an edit, lets one second of timers pass for the rebuild, and compares
        // the view with the same values worked out afresh from the config; it then records a line
        // that sums them up.
        const auto check = [&](const std::function<AppConfig(const AppConfig&)>& edit) {
            b.store.update([&](const AppConfig& c) { return edit(c); });
            b.timers.advance(1000);
            const AppConfig& c = b.store.config();
            const BoardView& v = b.board->view();
            const QList<Homework> pending = pendingHomework(c);
            QCOMPARE(v.focus.firstPending, pending.isEmpty() ? std::nullopt : std::optional(pending.first().id));
            QCOMPARE(v.focus.deadlines,
                     nearbyFocusDeadlines(c.classEvents, c.homework, homeworkProgressOf(c), v.today));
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
        // This edit touches none of the parts the values read; its line is the baseline that the
        // next edit must change.
        check([](const AppConfig& c) { return c.copyWith({.noticeFontSize = 30}); });
        check([](const AppConfig& c) {
            QList<Homework> homework = c.homework;
            // Both students finish h2, so it leaves the pending list.
            homework[1].completedBy = {u"가온"_s, u"나래"_s};
            homework[1].completedAt = QDateTime(kTuesday, QTime(8, 0)).toMSecsSinceEpoch();
            return c.copyWith({.homework = homework});
        });
        check([&](const AppConfig& c) {
            return c.copyWith(
                {.attendance = QList<AttendanceEntry>{
                     {.id = u"a1"_s, .student = u"나래"_s, .kind = u"absent"_s, .from = tomorrow, .to = tomorrow}}});
        });
        check([](const AppConfig& c) { return c.copyWith({.students = c.students + QStringList{u"3 다솜"_s}}); });
        check([&](const AppConfig& c) {
            return c.copyWith({.studentJoined = OrderedMap<QString, QString>{{u"다솜"_s, tomorrow}}});
        });
        check([&](const AppConfig& c) {
            return c.copyWith(
                {.classEvents = QList<ClassEvent>{{.id = u"e1"_s, .date = tomorrow, .text = u"현장 학습"_s}}});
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
        // The view reports 2 periods while Tuesday's card shows one block, trimmed after its
        // single lesson.
        QCOMPARE(b.board->view().periods, 2);
        QCOMPARE(b.board->view().timetableBlocks.size(), 1);
        // Wednesday has two lessons, so the card shows two blocks, the last for period 2.
        b.board->timetableNext();
        QCOMPARE(b.board->view().timetableBlocks.size(), 2);
        QCOMPARE(b.board->view().timetableBlocks.last().period, std::optional<qint64>(2));
    }

    void bandTexts_data() {
        QTest::addColumn<BandMessages>("messages");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closable");
        // The retry note follows the text whenever a save error is among the messages.
        const QString retry = u"\n고쳐질 때까지 3초마다 다시 담아 봅니다. 이 띠가 사라지면 담긴 것입니다."_s;
        QTest::newRow("nothing") << BandMessages{} << QString() << false;
        // A save error alone gives a band that cannot be closed, while a backup warning alone, or
        // all four messages together, can be closed.
        QTest::newRow("save error only") << BandMessages{.saveError = u"저장 못 함"_s} << u"저장 못 함"_s + retry
                                         << false;
        // The messages join with newlines in the order load, key, backup, save.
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
        // bandOf is called directly; no board is built.
        const BandView band = bandOf(messages);
        QCOMPARE(band.text, text);
        QCOMPARE(band.closable, closable);
    }
};

// Runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestBoardController)
#include "tst_board_controller.moc"
