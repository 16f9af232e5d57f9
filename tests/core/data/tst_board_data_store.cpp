/*
 * Tests BoardDataStore against a local HTTP server that answers like the NEIS hub for meals,
 * timetables and school events, using a fake clock and a temporary app folder. init() builds a
 * fresh server, client, clock and store for each test, and cleanup() tears them down. Each test
 * calls start(), ensureEvents(), refreshNow(), load() or dispose() and then waits for loading() to
 * turn false. It then checks the requests the server saw against the store's data, its error and
 * its cache file. The cases cover fetch ranges, repeated calls, dropping answers after a class or
 * school change, the retry ladder, which error is shown, and cache reading and writing.
 */
#include "core/data/board_data_store.h"

#include "support/test_files.h"
#include "neis_test_answers.h"
#include "support/fake_clock.h"
#include "support/fixtures.h"
#include "support/http_test_server.h"
#include "support/temp_app_folder.h"

#include "core/store/atomic_file.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {

using test::HttpAnswer;
using test::HttpRequest;
using test::hubPath;
using test::hubRows;

namespace {

// Hub service names. hubPath and hubRows turn them into the request path and the row envelope; the
// truncated body in retryLadder is keyed by the same meals name.
const auto kMeals = u"mealServiceDietInfo"_s;
const auto kTimetable = u"elsTimetable"_s;
const auto kEvents = u"SchoolSchedule"_s;
// These are the error texts the store reports. kFetchFailed is for bodies that do not parse, and
// kServerSilent is for HTTP error statuses, as whichFailuresAreRetried checks.
const auto kFetchFailed = u"자료를 새로 받지 못했어요"_s;
const auto kServerSilent = u"NEIS 서버가 답하지 않아요"_s;
// A Wednesday; its week runs from 20250303.
const auto kToday = u"20250305"_s;

// Passing an empty code gives a school the store treats as absent, so start and ensureEvents send
// nothing. The default code is the one oldSchoolAnswersSlowly treats as the slow first school.
SchoolRef school(const QString& code = u"7010536"_s) {
    return SchoolRef{.officeCode = u"B10"_s,
                     .officeName = {},
                     .schoolCode = code,
                     .schoolName = u"가람초"_s,
                     .kind = u"초등학교"_s,
                     .address = {}};
}

// A timetable answer whose one subject names the class and week asked for, so a test can tell
// which request an answer belongs to.
HttpAnswer timetableFor(const HttpRequest& request) {
    // CLASS_NM "1" gives the subject 반1, and the one row is dated TI_FROM_YMD at period 1.
    const QString subject = u"반"_s + request.queryValue(u"CLASS_NM"_s);
    const QString day = request.queryValue(u"TI_FROM_YMD"_s);
    const QByteArray row =
        "[{\"ALL_TI_YMD\":\"" + day.toUtf8() + "\",\"PERIO\":\"1\",\"ITRT_CNTNT\":\"" + subject.toUtf8() + "\"}]";
    // hubRows wraps the single-row array in the timetable envelope the client expects.
    return HttpAnswer::json(hubRows(kTimetable, row));
}

// Each answer is one event on 20250303 whose name tells tests which school's answer the store
// kept.
HttpAnswer eventsFor(const QString& name) {
    return HttpAnswer::json(hubRows(kEvents, "[{\"AA_YMD\":\"20250303\",\"EVENT_NM\":\"" + name.toUtf8() + "\"}]"));
}

// The first school's events come late; any other school's at once.
HttpAnswer oldSchoolAnswersSlowly(const HttpRequest& request) {
    if (request.queryValue(u"SD_SCHUL_CODE"_s) != u"7010536"_s)
        return eventsFor(u"개학식"_s);
    HttpAnswer slow = eventsFor(u"옛 학교 행사"_s);
    // 300 ms keeps this answer in flight while the test switches to another school.
    slow.delayMs = 300;
    return slow;
}

} // namespace

// The fixtures are held in unique_ptrs so init() can rebuild them for each test and cleanup() can
// destroy them in a chosen order.
class TestBoardDataStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The clock starts at 08:30 on kToday, so day-based fetch decisions and retry waits begin from
    // a known instant.
    void init() {
        m_folder = std::make_unique<test::TempAppFolder>();
        m_clock = std::make_unique<test::FakeClock>(QDateTime(QDate(2025, 3, 5), QTime(8, 30)));
        m_server = std::make_unique<test::HttpTestServer>();
        // listen() must succeed before baseUrl() is handed to the client.
        QVERIFY(m_server->listen());
        // Meals come from a fixture file, timetables echo the request, and events name one opening
        // event. Tests override these per path.
        m_server->setDefaultAnswer(hubPath(kMeals), HttpAnswer::fromFile(test::fixturePath(u"neis/meals.json"_s)));
        m_server->setResponder(hubPath(kTimetable), timetableFor);
        m_server->setDefaultAnswer(hubPath(kEvents), eventsFor(u"개학식"_s));
        m_client = std::make_unique<NeisClient>(u"k"_s, m_server->baseUrl());
        // The store reads time only through m_clock, which lets tests advance it with
        // advanceSeconds.
        m_store = std::make_unique<BoardDataStore>(*m_clock);
    }
    // The store goes first because it was handed the clock and, through start, the client. The
    // folder goes last.
    void cleanup() {
        m_store.reset();
        m_client.reset();
        m_server.reset();
        m_clock.reset();
        m_folder.reset();
    }

    void firstStartFetchesEveryKindOnce() {
        start();
        // Replies arrive asynchronously, so loading is true as soon as start returns.
        QVERIFY(m_store->loading());
        QVERIFY(waitIdle());
        const auto meals = m_server->requests(hubPath(kMeals));
        QCOMPARE(meals.size(), 1);
        // Meals are asked for from the Monday of kToday's week through 20250322, in one request.
        QCOMPARE(meals[0].queryValue(u"MLSV_FROM_YMD"_s), u"20250303"_s);
        QCOMPARE(meals[0].queryValue(u"MLSV_TO_YMD"_s), u"20250322"_s);
        QStringList weeks;
        for (const HttpRequest& request : m_server->requests(hubPath(kTimetable)))
            weeks.append(request.queryValue(u"TI_FROM_YMD"_s) + u'-' + request.queryValue(u"TI_TO_YMD"_s));
        weeks.sort();
        // Timetables are asked for three Monday-to-Friday weeks: the previous, the current and the
        // next.
        QCOMPARE(weeks, (QStringList{u"20250224-20250228"_s, u"20250303-20250307"_s, u"20250310-20250314"_s}));
        const auto events = m_server->requests(hubPath(kEvents));
        QCOMPARE(events.size(), 1);
        // Events cover the whole calendar month of kToday, from 20250301 to 20250331.
        QCOMPARE(events[0].queryValue(u"AA_FROM_YMD"_s), u"20250301"_s);
        QCOMPARE(events[0].queryValue(u"AA_TO_YMD"_s), u"20250331"_s);

        const BoardData& data = m_store->data();
        QCOMPARE(data.mealsByDate.keys(), (QList<QString>{u"20250304"_s, u"20250305"_s, u"20250306"_s}));
        QCOMPARE(data.todayMeals.value(0).date, kToday);
        // The next meal date is the first day after today that has meals in the answer.
        QCOMPARE(data.nextMealDate, std::optional<QString>(u"20250306"_s));
        QCOMPARE(data.timetables.keys(), (QList<QString>{u"20250224"_s, u"20250303"_s, u"20250310"_s}));
        // The echoed subject shows that class 1's answer landed in the current week.
        QCOMPARE(data.timetables.value(u"20250303"_s).value(1).value(1), u"반1"_s);
        QCOMPARE(data.events.value(0).name, u"개학식"_s);
        QCOMPARE(data.eventsIn(u"202503"_s), data.events);
        QCOMPARE(m_store->error(), std::nullopt);
        QVERIFY(m_store->lastFetched().has_value());

        // Two further starts with the same school, class and day send nothing and do not set
        // loading.
        const auto asked = m_server->requestCount();
        start();
        start();
        QCOMPARE(m_server->requestCount(), asked);
        QVERIFY(!m_store->loading());
    }

    void noSchoolNoFetch() {
        // With an empty school code, start returns without any request and without loading.
        m_store->start(*m_client, school(QString()), 3, u"1"_s, kToday);
        QVERIFY(!m_store->loading());
        QCOMPARE(m_server->requestCount(), 0);
    }

    void nextMealSkipsDaysWithoutDishes() {
        // 20250306 has a meal whose dish name is empty, so the next meal must skip it and land on
        // 20250307.
        const QByteArray rows = "[{\"MLSV_YMD\":\"20250305\",\"MMEAL_SC_NM\":\"중식\",\"DDISH_NM\":\"밥\"},"
                                "{\"MLSV_YMD\":\"20250306\",\"MMEAL_SC_NM\":\"중식\",\"DDISH_NM\":\"\"},"
                                "{\"MLSV_YMD\":\"20250307\",\"MMEAL_SC_NM\":\"중식\",\"DDISH_NM\":\"국\"}]";
        m_server->setDefaultAnswer(hubPath(kMeals), HttpAnswer::json(hubRows(kMeals, rows)));
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_store->data().nextMealDate, std::optional<QString>(u"20250307"_s));
        QCOMPARE(m_store->data().nextMeals.value(0).dishes.value(0).name, u"국"_s);
        // With today at 20250307, no later day has dishes, so both nextMealDate and nextMeals come
        // back empty.
        start(u"1"_s, u"20250307"_s);
        QVERIFY(waitIdle());
        QCOMPARE(m_store->data().nextMealDate, std::nullopt);
        QVERIFY(m_store->data().nextMeals.isEmpty());
    }

    void classChangeDropsTheOldClassesAnswers() {
        start();
        QVERIFY(waitIdle());
        const auto before = m_server->requestCount();
        // Class 1 asks again on the next day, slowly; class 2 is chosen while those answers travel.
        m_server->setResponder(hubPath(kTimetable), [](const HttpRequest& request) {
            HttpAnswer answer = timetableFor(request);
            answer.delayMs = request.queryValue(u"CLASS_NM"_s) == u"1"_s ? 300 : 0;
            return answer;
        });
        // Both starts use a new day. The second changes only the class, while the first start's
        // requests are still in flight.
        start(u"1"_s, u"20250306"_s);
        start(u"2"_s, u"20250306"_s);
        // A class change clears the timetables at once, but meals and events stay because the
        // school has not changed.
        QVERIFY(m_store->data().timetables.isEmpty());
        QVERIFY(!m_store->data().mealsByDate.isEmpty());
        QVERIFY(!m_store->data().events.isEmpty());
        // 9 requests means 3 weeks from the first start, 3 for class 1 and 3 for class 2.
        QVERIFY(QTest::qWaitFor([this] { return m_server->requests(hubPath(kTimetable)).size() == 9; }));
        QVERIFY(waitIdle());
        // The current week holds 반2, so class 1's late answers were not kept.
        QCOMPARE(m_store->data().timetables.value(u"20250303"_s).value(1).value(1), u"반2"_s);
        QCOMPARE(m_server->requests(hubPath(kEvents)).size(), 1);
        // That is 6 timetable requests for the two classes plus one meal request for the new day.
        // Events are not asked for again because the month is the same.
        QCOMPARE(m_server->requestCount(), before + 6 + 1); // the new day's meals, once
    }

    void schoolChangeDropsTheOldSchoolsAnswers() {
        // Only the first school's event answer is delayed, so it arrives after the second school's
        // answer.
        m_server->setResponder(hubPath(kEvents), oldSchoolAnswersSlowly);
        start();
        // A school change empties the meals at once, before any new answer arrives.
        m_store->start(*m_client, school(u"9999999"_s), 3, u"1"_s, kToday);
        QVERIFY(m_store->data().mealsByDate.isEmpty());
        QVERIFY(waitIdle());
        // Both event requests have to reach the server before the result is judged.
        QVERIFY(QTest::qWaitFor([this] { return m_server->requests(hubPath(kEvents)).size() == 2; }));
        QVERIFY(waitIdle());
        QCOMPARE(m_store->data().events.value(0).name, u"개학식"_s);
        // Exactly one March event means the old school's answer was neither shown nor merged.
        QCOMPARE(m_store->data().eventsIn(u"202503"_s).size(), 1);
    }

    void retryLadder() {
        // This truncated body makes the meal fetch fail with kFetchFailed.
        m_server->setDefaultAnswer(hubPath(kMeals), HttpAnswer::json("{\"mealServiceDietInfo\":"));
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_store->error(), std::optional<QString>(kFetchFailed));
        // The wait after each failure grows from 60 to 1800 seconds. One second short of it, start
        // sends nothing; at the full wait it retries once, which fails again and starts the next
        // step.
        const QList<qint64> delays = {60, 300, 900, 1800};
        for (qsizetype i = 0; i < delays.size(); ++i) {
            m_clock->advanceSeconds(delays[i] - 1);
            start();
            QVERIFY(!m_store->loading());
            QCOMPARE(mealRequests(), 1 + i);
            m_clock->advanceSeconds(1);
            start();
            QVERIFY(waitIdle());
            QCOMPARE(mealRequests(), 2 + i);
        }
        // The fifth failure in a row waits for a new day.
        m_clock->advanceSeconds(3600 * 5);
        start();
        QVERIFY(!m_store->loading());
        QCOMPARE(mealRequests(), 5);
        QCOMPARE(m_store->error(), std::optional<QString>(kFetchFailed));

        m_server->setDefaultAnswer(hubPath(kMeals), HttpAnswer::fromFile(test::fixturePath(u"neis/meals.json"_s)));
        // refreshNow lets the next start skip the wait, and with a good answer the error clears.
        m_store->refreshNow();
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_store->error(), std::nullopt);
    }

    void whichFailuresAreRetried_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retried");
        // A 503 is retried but a 404 is not. A hub result code shows the hub's message and is not
        // retried, and a body that does not parse is retried.
        QTest::newRow("HTTP 503") << 503 << QByteArray() << kServerSilent << true;
        QTest::newRow("HTTP 404") << 404 << QByteArray() << kServerSilent << false;
        QTest::newRow("hub code")
            << 200 << QByteArray("{\"RESULT\":{\"CODE\":\"ERROR-290\",\"MESSAGE\":\"인증키가 유효하지 않습니다.\"}}")
            << u"인증키가 유효하지 않습니다."_s << false;
        QTest::newRow("bad JSON") << 200 << QByteArray("{") << kFetchFailed << true;
    }
    void whichFailuresAreRetried() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, retried);
        // Only events fail here, so the server's event request count shows whether a retry
        // happened.
        m_server->setDefaultAnswer(hubPath(kEvents), HttpAnswer::json(body, status));
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_store->error(), std::optional<QString>(message));
        // 60 s is the first retry wait, so a retryable failure is asked for again at the next
        // start.
        m_clock->advanceSeconds(60);
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_server->requests(hubPath(kEvents)).size(), retried ? 2 : 1);
        // The error message stays the same whether or not a retry was made.
        QCOMPARE(m_store->error(), std::optional<QString>(message));
    }

    void firstFailingKindIsShownFirst() {
        // Meals fail at once with 500, while the events' hub error arrives 200 ms later. The error
        // shown is the meals' one, which came first.
        m_server->setDefaultAnswer(hubPath(kMeals), HttpAnswer::withStatus(500));
        HttpAnswer late = HttpAnswer::json("{\"RESULT\":{\"CODE\":\"ERROR-300\",\"MESSAGE\":\"필수 값 누락\"}}");
        late.delayMs = 200;
        m_server->setDefaultAnswer(hubPath(kEvents), late);
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_store->error(), std::optional<QString>(kServerSilent));
        m_server->setDefaultAnswer(hubPath(kMeals), HttpAnswer::fromFile(test::fixturePath(u"neis/meals.json"_s)));
        // Once meals succeed after the 60 s wait, the events' hub message becomes the error shown.
        // Events keep it even though they are not retried.
        m_clock->advanceSeconds(60);
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_store->error(), std::optional<QString>(u"필수 값 누락"_s));
    }

    void ensureEventsFetchesAMonthOnce() {
        start();
        QVERIFY(waitIdle());
        const auto before = m_server->requests(hubPath(kEvents)).size();
        // A malformed month ("20254", "2025041") or a month already held ("202503") sends nothing.
        // The callback still fires, or ensureEvents would wait forever.
        for (const QString& month : {u"20254"_s, u"2025041"_s, u"202503"_s})
            ensureEvents(month);
        // An empty school code also sends nothing, even for a month not yet held.
        m_store->ensureEvents(*m_client, school(QString()), u"202504"_s);
        QCOMPARE(m_server->requests(hubPath(kEvents)).size(), before);

        bool first = false;
        m_store->ensureEvents(*m_client, school(), u"202504"_s, [&first] { first = true; });
        // A second call for a month whose request is in flight adds no request.
        m_store->ensureEvents(*m_client, school(), u"202504"_s); // already on the way
        QVERIFY(QTest::qWaitFor([&first] { return first; }));
        QCOMPARE(m_server->requests(hubPath(kEvents)).size(), before + 1);
        // April's request ends on its last day, 20250430.
        QCOMPARE(m_server->requests(hubPath(kEvents)).last().queryValue(u"AA_TO_YMD"_s), u"20250430"_s);
        QCOMPARE(m_store->data().eventsIn(u"202504"_s).size(), 1);

        // A failed month fetch does not set the store's error and does not record the month.
        m_server->setDefaultAnswer(hubPath(kEvents), HttpAnswer::withStatus(500));
        ensureEvents(u"202505"_s);
        QCOMPARE(m_store->error(), std::nullopt);
        QVERIFY(!m_store->data().eventsByMonth.contains(u"202505"_s));
    }

    void ensureEventsAnswerAfterASchoolChangeIsDropped() {
        start();
        QVERIFY(waitIdle());
        m_server->setResponder(hubPath(kEvents), oldSchoolAnswersSlowly);
        bool done = false;
        m_store->ensureEvents(*m_client, school(), u"202504"_s, [&done] { done = true; });
        // The school changes while the first school's April answer is still delayed.
        m_store->start(*m_client, school(u"9999999"_s), 3, u"1"_s, kToday);
        QVERIFY(QTest::qWaitFor([&done] { return done; }));
        QVERIFY(waitIdle());
        QVERIFY(!m_store->data().eventsByMonth.contains(u"202504"_s));
        // The dropped answer must not reach the cache file either.
        QVERIFY(!QString::fromUtf8(test::readFile(m_store->cacheFilePath())).contains(u"옛 학교"_s));
    }

    void refreshDuringAFetchKeepsItsAnswer() {
        HttpAnswer slow = eventsFor(u"개학식"_s);
        slow.delayMs = 200;
        // Only the first event request gets this 200 ms delay.
        m_server->enqueue(hubPath(kEvents), slow);
        start();
        // Five requests is one full round: 1 for meals, 3 for timetables and 1 for events. The
        // event answer is still pending at this point.
        QVERIFY(QTest::qWaitFor([this] { return m_server->requestCount() == 5; }));
        m_store->refreshNow();
        start();
        // Ten requests means the refreshed start sent a second full round.
        QVERIFY(QTest::qWaitFor([this] { return m_server->requestCount() == 10; }));
        QVERIFY(waitIdle());
        // One event and no error show that the slow first answer did not add a duplicate event or
        // leave an error.
        QCOMPARE(m_store->data().events.size(), 1);
        QCOMPARE(m_store->error(), std::nullopt);
    }

    void cacheIsWrittenOnceAfterABurst() {
        // Counting the writes: each one is refused, so the file never appears.
        test::FailingDisk counter(QString::fromLatin1(BoardDataStore::kCacheFileName), 0, ENOSPC);
        m_store->setFileWriter(counter);
        start();
        QVERIFY(waitIdle());
        QVERIFY(QTest::qWaitFor([&counter] { return counter.faultsGiven() >= 1; }));
        // No second attempt within twice the save delay means the whole burst of updates was saved
        // once.
        QVERIFY(!QTest::qWaitFor([&counter] { return counter.faultsGiven() > 1; }, 2 * BoardDataStore::kSaveDelayMs));
        QCOMPARE(counter.faultsGiven(), 1);
        // The disk writer is put back before cleanup destroys the counter it refers to.
        m_store->setFileWriter(FileWriter::disk());
    }

    void cacheRoundTrip() {
        start();
        QVERIFY(waitIdle());
        QVERIFY(QTest::qWaitFor([this] { return QFile::exists(m_store->cacheFilePath()); }));
        const QByteArray written = test::readFile(m_store->cacheFilePath());
        // The cache is compact JSON that starts with the office/school key and the
        // office/school/grade/class key.
        QVERIFY(written.startsWith("{\"schoolKey\":\"B10/7010536\",\"classKey\":\"B10/7010536/3/1\",\"mealThrough\""));
        QVERIFY(!written.contains('\n'));

        // A second store over the same folder reads back the same text and data.
        BoardDataStore again(*m_clock);
        again.load();
        QCOMPARE(again.cacheText(), written);
        QCOMPARE(again.data().mealsByDate, m_store->data().mealsByDate);
        QCOMPARE(again.data().timetables, m_store->data().timetables);
        QCOMPARE(again.data().eventsByMonth, m_store->data().eventsByMonth);
        // The same school on the same day fetches nothing more.
        const auto before = m_server->requestCount();
        // Starting again with the same school, class and day is served from the cache, and
        // todayMeals and events are rebuilt from it.
        again.start(*m_client, school(), 3, u"1"_s, kToday);
        QCOMPARE(m_server->requestCount(), before);
        QCOMPARE(again.data().todayMeals, m_store->data().todayMeals);
        QCOMPARE(again.data().events, m_store->data().events);
    }

    void damagedCacheIsIgnoredAndReplaced_data() {
        QTest::addColumn<QByteArray>("text");
        // The three rows are text that does not parse, a JSON array instead of an object, and a
        // dishes field given as an object instead of a list.
        QTest::newRow("not JSON") << QByteArray("{\"schoolKey\":");
        QTest::newRow("not an object") << QByteArray("[]");
        QTest::newRow("dishes as an object")
            << QByteArray("{\"schoolKey\":\"B10/7010536\",\"mealDay\":\"20250305\",\"mealThrough\":\"20250322\","
                          "\"data\":{\"mealsByDate\":{\"20250305\":[{\"date\":\"20250305\",\"dishes\":{}}]}}}");
    }
    void damagedCacheIsIgnoredAndReplaced() {
        QFETCH(QByteArray, text);
        QVERIFY(test::writeFile(m_store->cacheFilePath(), text));
        m_store->load();
        // A rejected cache leaves the data empty, so the next start must fetch meals and then
        // write valid JSON over the bad file.
        QVERIFY(m_store->data().mealsByDate.isEmpty());
        start();
        QVERIFY(waitIdle());
        QCOMPARE(m_server->requests(hubPath(kMeals)).size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return test::readFile(m_store->cacheFilePath()) != text; }));
        QVERIFY(json::parse(test::readFile(m_store->cacheFilePath())).ok());
    }

    void cacheReadsLeniently() {
        // Here fields have the wrong types, entries are non-objects, a month key is not a date and
        // a period key is not a number.
        const QByteArray text =
            "{\"schoolKey\":\"B10/7010536\",\"classKey\":null,\"mealThrough\":20250322,\"data\":{"
            "\"mealsByDate\":{\"20250305\":[{\"date\":\"20250305\",\"dishes\":[{\"name\":\"배추김치9.13\","
            "\"allergens\":[9,\"x\",13]},3]},7],\"x\":{}},"
            "\"timetables\":{\"20250303\":{\"x\":{\"1\":\"국어\"},\"1\":{\"2a\":\"수학\",\"3\":4}},\"20250310\":5},"
            "\"eventsByMonth\":{\"202503\":[{\"date\":\"20250303\",\"name\":\"개학식\",\"dayKind\":null}]}}}";
        QVERIFY(test::writeFile(m_store->cacheFilePath(), text));
        m_store->load();
        const BoardData& data = m_store->data();
        // Only the valid date key survives, and the dish keeps 배추김치 with allergens 9 and 13. The
        // "x" entry and the bare numbers are dropped.
        QCOMPARE(data.mealsByDate.keys(), QList<QString>{u"20250305"_s});
        QCOMPARE(data.mealsByDate.value(u"20250305"_s).value(0).dishes,
                 (QList<Dish>{Dish{.name = u"배추김치"_s, .allergens = {9, 13}}}));
        FetchedTimetable week;
        // The day "x" and the period "2a" are skipped, and the number 4 is kept as the text "4".
        // The week 20250310 stays present although its value was not an object.
        week.insert(1, OrderedMap<qint64, QString>{{3, u"4"_s}});
        QCOMPARE(data.timetables.value(u"20250303"_s), week);
        QVERIFY(data.timetables.contains(u"20250310"_s));
        QCOMPARE(data.eventsIn(u"202503"_s).value(0).dayKind, std::nullopt);
        // When the store writes the cache back, a null classKey becomes "" and the numeric
        // mealThrough becomes a string.
        QVERIFY(m_store->cacheText().contains("\"classKey\":\"\",\"mealThrough\":\"20250322\""));
    }

    void disposeDropsAPendingSave() {
        start();
        QVERIFY(waitIdle());
        // dispose drops the save that the fetch had scheduled, so no file appears within two save
        // delays.
        m_store->dispose();
        QVERIFY(!QTest::qWaitFor([this] { return QFile::exists(m_store->cacheFilePath()); },
                                 2 * BoardDataStore::kSaveDelayMs));
    }

private:
    // Every test uses grade 3, and class 1 on kToday unless it says otherwise.
    void start(const QString& classNo = u"1"_s, const QString& today = kToday) {
        m_store->start(*m_client, school(), 3, classNo, today);
    }
    void ensureEvents(const QString& month) {
        bool done = false;
        // The test blocks until the callback reports completion, whether or not a request was
        // sent.
        m_store->ensureEvents(*m_client, school(), month, [&done] { done = true; });
        QVERIFY(QTest::qWaitFor([&done] { return done; }));
    }
    [[nodiscard]] bool waitIdle() {
        // The call returns false if loading is still true after 30 s, so the caller's QVERIFY
        // fails instead of hanging.
        return QTest::qWaitFor([this] { return !m_store->loading(); }, 30000);
    }
    [[nodiscard]] qsizetype mealRequests() const { return m_server->requests(hubPath(kMeals)).size(); }

    std::unique_ptr<test::TempAppFolder> m_folder;
    std::unique_ptr<test::FakeClock> m_clock;
    std::unique_ptr<test::HttpTestServer> m_server;
    std::unique_ptr<NeisClient> m_client;
    std::unique_ptr<BoardDataStore> m_store;
};

} // namespace veltro

// This runs without a GUI, but still with an event loop for network replies, delays and save
// timers.
QTEST_GUILESS_MAIN(veltro::TestBoardDataStore)
#include "tst_board_data_store.moc"
