/*
 * Tests the NEIS hub client and the pure helpers beside it: dish-text parsing and name cleaning,
 * calorie formatting, the choice of timetable service, query building, the many shapes a hub
 * answer can take, and the limits on time, body size, row count and redirects. Each slot gets a
 * fresh HttpTestServer from init and either queues answers with enqueue or sets a default answer
 * for a hub path. It then points a NeisClient at the server's base URL and waits for the callback
 * through awaitResult. The server's recorded requests show what the client sent, and the result
 * shows how each answer was read.
 */
#include "core/data/neis_client.h"

#include "neis_test_answers.h"
#include "support/fixtures.h"
#include "support/flood_server.h"
#include "support/http_test_server.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;


namespace veltro {

using test::awaitResult;
using test::HttpAnswer;
using test::hubPath;
using test::hubRows;
using Pairs = QList<std::pair<QString, QString>>;

namespace {

// Shared school reference. Its office and school codes are what the requests below must carry as
// ATPT_OFCDC_SC_CODE and SD_SCHUL_CODE, and its kind sends timetables to the elementary service.
const SchoolRef kSchool{.officeCode = u"B10"_s,
                        .officeName = u"서울특별시교육청"_s,
                        .schoolCode = u"7010536"_s,
                        .schoolName = u"서울가람초등학교"_s,
                        .kind = u"초등학교"_s,
                        .address = {}};

// Builds an expected Dish; allergens default to none, so a bare name compares equal to a parsed
// dish that had no numbers.
Dish dish(const QString& name, QList<qint64> allergens = {}) {
    return Dish{.name = name, .allergens = std::move(allergens)};
}

} // namespace

class TestNeisClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every slot, so each test starts with an empty request log and no queued answers;
    // if listen fails, the slot stops there.
    void init() {
        m_server = std::make_unique<test::HttpTestServer>();
        QVERIFY(m_server->listen());
    }
    // Destroys the server after every slot so no answer or recorded request leaks into the next
    // test.
    void cleanup() { m_server.reset(); }

    // Each row gives the raw dish text from the hub and the dishes parseDishes must return from
    // it, in order.
    void dishTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Dish>>("dishes");
        // Lowercase, uppercase, spaced and self-closing line-break tags all split lines, and a
        // trailing dot inside the group, as in "(9.13.)", still yields {9, 13}.
        QTest::newRow("line-break tags of every form")
            << u"현미밥(5.6)<br/>김치(9.13.)<br>   <BR />사과"_s
            << QList<Dish>{dish(u"현미밥"_s, {5, 6}), dish(u"김치"_s, {9, 13}), dish(u"사과"_s)};
        QTest::newRow("groups with and without spaces")
            << u"순두부찌개 (5, 6, 9, 13, 18)<br/>오징어볶음(5.6.13.17)"_s
            << QList<Dish>{dish(u"순두부찌개"_s, {5, 6, 9, 13, 18}), dish(u"오징어볶음"_s, {5, 6, 13, 17})};
        // Dotted numbers glued to the end of a name are allergens: "배추김치9.13" gives the name
        // "배추김치" and {9, 13}.
        QTest::newRow("numbers glued to the name")
            << u"쇠고기미역국5.6.13.16.<br/>배추김치9.13<br/>깍두기 9.13."_s
            << QList<Dish>{dish(u"쇠고기미역국"_s, {5, 6, 13, 16}), dish(u"배추김치"_s, {9, 13}),
                           dish(u"깍두기"_s, {9, 13})};
        // Without a dot, a number is part of the name, whether it trails ("비타민음료2") or leads
        // ("3색나물").
        QTest::newRow("a number without dots stays in the name")
            << u"비타민음료2<br/>3색나물"_s << QList<Dish>{dish(u"비타민음료2"_s), dish(u"3색나물"_s)};
        // A "*" becomes a space, while bracketed markers such as "(영)" and "(친환경/영)" stay in the
        // name.
        QTest::newRow("markers") << u"돈까스*소스(1.2.5.6.10.12.13)<br/>닭갈비(영)(5.6)<br/>깍두기(친환경/영)(9.13)"_s
                                 << QList<Dish>{dish(u"돈까스 소스"_s, {1, 2, 5, 6, 10, 12, 13}),
                                                dish(u"닭갈비(영)"_s, {5, 6}), dish(u"깍두기(친환경/영)"_s, {9, 13})};
        // School tags such as "(고)" and "(초)", dots at the edges and star symbols are stripped.
        // The two "우유" lines stay as two separate dishes.
        QTest::newRow("school tags and edge dots")
            << u"(고)..우유..(2)<br/>우유(초)(2)<br/>★딸기☆"_s
            << QList<Dish>{dish(u"우유"_s, {2}), dish(u"우유"_s, {2}), dish(u"딸기"_s)};
        // A line holding only an allergen group, bracketed or bare, produces no dish.
        QTest::newRow("a line of allergens only is dropped")
            << u"(1.2)<br/>5.6.<br/>밥"_s << QList<Dish>{dish(u"밥"_s)};
        // 0 and 19 fall outside the accepted numbers and are dropped, and the repeated 3 is kept
        // once, which leaves {3, 18}.
        QTest::newRow("numbers outside the list and repeats")
            << u"국(0.19.3.3.18)"_s << QList<Dish>{dish(u"국"_s, {3, 18})};
        QTest::newRow("empty") << QString() << QList<Dish>{};
    }
    void dishTexts() {
        QFETCH(QString, text);
        QFETCH(QList<Dish>, dishes);
        // A null text is passed as std::nullopt, so the "empty" row calls parseDishes with no
        // value at all.
        QCOMPARE(parseDishes(text.isNull() ? std::nullopt : std::optional<QString>(text)), dishes);
    }

    // Cleaning must be idempotent: a second pass may not strip the "(영)" marker, split "돈까스 소스"
    // again, or drop the leading 3 of "3색나물".
    void cleaningIsStableOnCleanedNames() {
        for (const QString& name : {u"돈까스 소스"_s, u"닭갈비(영)"_s, u"우유"_s, u"3색나물"_s})
            QCOMPARE(cleanDishName(cleanDishName(name)), name);
    }

    // formatKcal returns a text without one readable number unchanged; otherwise it rounds to a
    // whole number and writes the unit as lowercase "kcal".
    void kcalTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("no digits") << u"정보 없음"_s << u"정보 없음"_s;
        QTest::newRow("rounds down") << u"612.4 Kcal"_s << u"612 kcal"_s;
        // 812.5 gives 813, so exact halves round up.
        QTest::newRow("half rounds up") << u"812.5 Kcal"_s << u"813 kcal"_s;
        // "1.2.3" is not one number, so the whole text comes back as given, uppercase unit
        // included.
        QTest::newRow("unreadable number") << u"1.2.3 Kcal"_s << u"1.2.3 Kcal"_s;
    }
    void kcalTexts() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(formatKcal(text), shown);
    }

    // Middle, high and special schools each have their own service; any other kind, a null one
    // included, falls back to elsTimetable.
    void timetableServiceByKind() {
        QCOMPARE(timetableEndpoint(u"중학교"_s), u"misTimetable"_s);
        QCOMPARE(timetableEndpoint(u"고등학교"_s), u"hisTimetable"_s);
        QCOMPARE(timetableEndpoint(u"특수학교"_s), u"spsTimetable"_s);
        QCOMPARE(timetableEndpoint(u"초등학교"_s), u"elsTimetable"_s);
        QCOMPARE(timetableEndpoint(QString()), u"elsTimetable"_s);
    }

    // Checks the exact order and values of the query pairs for all four services, the trimming of
    // the key, and that search text cannot inject pairs.
    void queryPairsInOrder() {
        // An answer of "{}" reads as an empty success, so every awaitResult returns and the
        // requests can then be inspected.
        m_server->setDefaultAnswer(hubPath(u"mealServiceDietInfo"_s), HttpAnswer::json("{}"));
        m_server->setDefaultAnswer(hubPath(u"misTimetable"_s), HttpAnswer::json("{}"));
        m_server->setDefaultAnswer(hubPath(u"SchoolSchedule"_s), HttpAnswer::json("{}"));
        m_server->setDefaultAnswer(hubPath(u"schoolInfo"_s), HttpAnswer::json("{}"));
        // The padded key must go out trimmed, as "secret".
        const NeisClient client(u"  secret  "_s, m_server->baseUrl());
        // A middle-school copy of the shared school, so this timetable call goes to misTimetable.
        SchoolRef middle = kSchool;
        middle.kind = u"중학교"_s;
        QVERIFY(awaitResult<QList<MealInfo>>(
            [&](auto done) { client.meals(kSchool, u"20250303"_s, u"20250322"_s, this, done); }));
        QVERIFY(awaitResult<NeisTimetable>(
            [&](auto done) { client.timetable(middle, 3, u"2"_s, u"20250303"_s, u"20250307"_s, this, done); }));
        QVERIFY(awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); }));
        // A search text with characters that mean something in a query stays one value.
        const NeisClient keyless(u"  "_s, m_server->baseUrl());
        // The key is only spaces, so requests[3] carries no KEY pair at all.
        QVERIFY(
            awaitResult<QList<SchoolRef>>([&](auto done) { keyless.searchSchools(u" 가람&KEY=x "_s, this, done); }));

        // Each call is awaited before the next one starts, so indexes 0 to 3 are the meals,
        // timetable, events and search requests in that order.
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 4);
        // Every data request opens with these four pairs in this order; the data services ask for
        // pages of 500 rows.
        const Pairs start = {
            {u"Type"_s, u"json"_s}, {u"pIndex"_s, u"1"_s}, {u"pSize"_s, u"500"_s}, {u"KEY"_s, u"secret"_s}};
        QCOMPARE(requests[0].path, u"/hub/mealServiceDietInfo"_s);
        QCOMPARE(requests[0].query, (start + Pairs{{u"ATPT_OFCDC_SC_CODE"_s, u"B10"_s},
                                                   {u"SD_SCHUL_CODE"_s, u"7010536"_s},
                                                   {u"MLSV_FROM_YMD"_s, u"20250303"_s},
                                                   {u"MLSV_TO_YMD"_s, u"20250322"_s}}));
        QCOMPARE(requests[1].path, u"/hub/misTimetable"_s);
        QCOMPARE(requests[1].query, (start + Pairs{{u"ATPT_OFCDC_SC_CODE"_s, u"B10"_s},
                                                   {u"SD_SCHUL_CODE"_s, u"7010536"_s},
                                                   {u"GRADE"_s, u"3"_s},
                                                   {u"CLASS_NM"_s, u"2"_s},
                                                   {u"TI_FROM_YMD"_s, u"20250303"_s},
                                                   {u"TI_TO_YMD"_s, u"20250307"_s}}));
        QCOMPARE(requests[2].path, u"/hub/SchoolSchedule"_s);
        // For the schedule request, only the names and their order are checked; its date pair uses
        // the AA_ prefix.
        QCOMPARE(requests[2].queryNames(),
                 (QStringList{u"Type"_s, u"pIndex"_s, u"pSize"_s, u"KEY"_s, u"ATPT_OFCDC_SC_CODE"_s, u"SD_SCHUL_CODE"_s,
                              u"AA_FROM_YMD"_s, u"AA_TO_YMD"_s}));
        QCOMPARE(requests[3].path, u"/hub/schoolInfo"_s);
        // School search asks for pages of 100 rows, has no KEY pair, and sends the search text
        // trimmed but otherwise whole.
        QCOMPARE(requests[3].query, (Pairs{{u"Type"_s, u"json"_s},
                                           {u"pIndex"_s, u"1"_s},
                                           {u"pSize"_s, u"100"_s},
                                           {u"SCHUL_NM"_s, u"가람&KEY=x"_s}}));
        // In the raw query, the '&' and '=' appear percent-encoded as %26 and %3D, so "KEY=x"
        // stays inside SCHUL_NM rather than becoming a pair of its own.
        QVERIFY(requests[3].rawQuery.endsWith("SCHUL_NM=%EA%B0%80%EB%9E%8C%26KEY%3Dx"));
    }

    // A null key and a null class number leave KEY and CLASS_NM out of the query instead of
    // sending them empty.
    void emptyValuesAreLeftOut() {
        m_server->setDefaultAnswer(hubPath(u"elsTimetable"_s), HttpAnswer::json("{}"));
        const NeisClient client(QString(), m_server->baseUrl());
        QVERIFY(awaitResult<NeisTimetable>(
            [&](auto done) { client.timetable(kSchool, 3, QString(), u"20250303"_s, u"20250307"_s, this, done); }));
        QCOMPARE(m_server->requests().value(0).queryNames(),
                 (QStringList{u"Type"_s, u"pIndex"_s, u"pSize"_s, u"ATPT_OFCDC_SC_CODE"_s, u"SD_SCHUL_CODE"_s,
                              u"GRADE"_s, u"TI_FROM_YMD"_s, u"TI_TO_YMD"_s}));
    }

    // A search text of one character or none, after trimming, returns an empty success.
    void shortSearchSendsNothing() {
        const NeisClient client(u"k"_s, m_server->baseUrl());
        for (const QString& query : {QString(), u" 가 "_s}) {
            const auto result =
                awaitResult<QList<SchoolRef>>([&](auto done) { client.searchSchools(query, this, done); });
            QVERIFY(result && result->ok() && result->value.isEmpty());
        }
        // No request reached the server, so the short-text check happens before anything is sent.
        QCOMPARE(m_server->requestCount(), 0);
    }

    // Each row sets the schedule answer's status and body, then expects either a row count or -1
    // with the failure's NeisError code and message.
    void answerShapes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows");     // -1: fails
        QTest::addColumn<QString>("code"); // of the NeisError; empty for another failure
        QTest::addColumn<QString>("message");
        const QByteArray row = "{\"EVENT_NM\":\"개학식\",\"AA_YMD\":\"20250304\"}";
        // Both rows are read, so the count is 2.
        QTest::newRow("rows") << 200 << test::hubRows(u"SchoolSchedule"_s, "[" + row + "," + row + "]") << 2
                              << QString() << QString();
        // A top-level JSON value that is not an object counts as no data, not as a failure.
        QTest::newRow("not an object") << 200 << QByteArray("[1,2]") << 0 << QString() << QString();
        // An INFO code at the top level is an empty success, not an error.
        QTest::newRow("no data at the top")
            << 200 << QByteArray("{\"RESULT\":{\"CODE\":\"INFO-200\",\"MESSAGE\":\"해당하는 데이터가 없습니다.\"}}")
            << 0 << QString() << QString();
        // An ERROR code at the top level becomes a NeisError carrying the hub's code and message.
        QTest::newRow("hub error at the top")
            << 200 << QByteArray("{\"RESULT\":{\"CODE\":\"ERROR-290\",\"MESSAGE\":\"인증키가 유효하지 않습니다.\"}}")
            << -1 << u"ERROR-290"_s << u"인증키가 유효하지 않습니다."_s;
        // A missing MESSAGE comes through as the text "null".
        QTest::newRow("hub error without a message")
            << 200 << QByteArray("{\"RESULT\":{\"CODE\":\"ERROR-300\"}}") << -1 << u"ERROR-300"_s << u"null"_s;
        QTest::newRow("service missing") << 200 << QByteArray("{\"other\":[]}") << 0 << QString() << QString();
        QTest::newRow("service empty") << 200 << QByteArray("{\"SchoolSchedule\":[]}") << 0 << QString() << QString();
        // A head block with no row block is an empty success; INFO-000 is not an error.
        QTest::newRow("head only")
            << 200
            << QByteArray(
                   "{\"SchoolSchedule\":[{\"head\":[{\"list_total_count\":0},{\"RESULT\":{\"CODE\":\"INFO-000\"}}]}]}")
            << 0 << QString() << QString();
        // INFO-200 in the head gives zero rows even though a row block follows it.
        QTest::newRow("no data in the head") << 200
                                             << QByteArray("{\"SchoolSchedule\":[{\"head\":[{},{\"RESULT\":{\"CODE\":"
                                                           "\"INFO-200\",\"MESSAGE\":\"없음\"}}]},{\"row\":[{}]}]}")
                                             << 0 << QString() << QString();
        // An ERROR code inside the head fails just like one at the top level.
        QTest::newRow("hub error in the head") << 200
                                               << QByteArray("{\"SchoolSchedule\":[{\"head\":[{},{\"RESULT\":{\"CODE\":"
                                                             "\"ERROR-337\",\"MESSAGE\":\"일별 트래픽 초과\"}}]}]}")
                                               << -1 << u"ERROR-337"_s << u"일별 트래픽 초과"_s;
        // A row entry that is an object rather than a list is ignored and gives zero rows.
        QTest::newRow("row not a list") << 200 << QByteArray("{\"SchoolSchedule\":[{\"head\":[]},{\"row\":{}}]}") << 0
                                        << QString() << QString();
        // Any status other than 200 becomes a NeisError coded "HTTP_" plus the status, with one
        // fixed message whatever the body says.
        QTest::newRow("status 500") << 500 << QByteArray("oops") << -1 << u"HTTP_500"_s
                                    << u"NEIS 서버가 답하지 않아요"_s;
        QTest::newRow("status 404") << 404 << QByteArray() << -1 << u"HTTP_404"_s << u"NEIS 서버가 답하지 않아요"_s;
        // Truncated JSON, bytes that are not UTF-8, and a row that is not an object each fail as
        // Malformed, with no NeisError.
        QTest::newRow("bad JSON") << 200 << QByteArray("{\"SchoolSchedule\":[") << -1 << QString() << QString();
        QTest::newRow("bad UTF-8") << 200 << QByteArray("{\"a\":\"\xff\xfe\"}") << -1 << QString() << QString();
        QTest::newRow("row not an object")
            << 200 << test::hubRows(u"SchoolSchedule"_s, "[" + row + ",3]") << -1 << QString() << QString();
    }
    void answerShapes() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, rows);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // The status is passed through HttpAnswer::json, so a failing status still carries the
        // row's body.
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), HttpAnswer::json(body, status));
        const NeisClient client(u"k"_s, m_server->baseUrl());
        const auto result = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        QVERIFY(result);
        if (rows >= 0) {
            QVERIFY(result->ok());
            QCOMPARE(result->value.size(), rows);
            return;
        }
        QVERIFY(!result->ok());
        // An empty code column means the failure must be Malformed and must carry no NeisError.
        if (code.isEmpty()) {
            QVERIFY(!result->failure->neisError);
            QCOMPARE(result->failure->kind, NeisFailure::Kind::Malformed);
        } else {
            // value_or makes a missing error compare unequal rather than dereference an empty
            // optional.
            QCOMPARE(result->failure->neisError.value_or(NeisError{}), (NeisError{.code = code, .message = message}));
        }
    }

    // Reads a recorded hub answer from the fixtures and checks dates, meal type, calorie
    // formatting, the origin text and the parsed dishes.
    void recordedMealsAnswer() {
        m_server->enqueue(hubPath(u"mealServiceDietInfo"_s),
                          HttpAnswer::fromFile(test::fixturePath(u"neis/meals.json"_s)));
        const NeisClient client(u"k"_s, m_server->baseUrl());
        const auto result = awaitResult<QList<MealInfo>>(
            [&](auto done) { client.meals(kSchool, u"20250303"_s, u"20250322"_s, this, done); });
        QVERIFY(result && result->ok());
        const QList<MealInfo>& meals = result->value;
        QCOMPARE(meals.size(), 3);
        QCOMPARE(meals[0].date, u"20250304"_s);
        QCOMPARE(meals[1].date, u"20250305"_s);
        QCOMPARE(meals[2].date, u"20250306"_s);
        QCOMPARE(meals[0].type, u"중식"_s);
        // The calorie field goes through formatKcal, so it comes out with a lowercase unit.
        QCOMPARE(meals[0].kcal, u"702 kcal"_s);
        QCOMPARE(meals[2].kcal, QString());
        // The origin text is kept verbatim, line-break tags included, unlike the dish text.
        QCOMPARE(meals[1].origin, u"쌀 : 국내산<br/>쇠고기(종류) : 국내산(한우)"_s);
        QCOMPARE(meals[1].dishes, (QList<Dish>{dish(u"현미밥"_s), dish(u"쇠고기미역국"_s, {5, 6, 13, 16}),
                                               dish(u"닭갈비(영)"_s, {5, 6, 13, 15}), dish(u"배추김치"_s, {9, 13}),
                                               dish(u"요구르트"_s, {2})}));
        QCOMPARE(meals[0].dishes, (QList<Dish>{dish(u"친환경쌀밥"_s), dish(u"두부된장국"_s, {5, 6, 9, 13}),
                                               dish(u"돈까스 소스"_s, {1, 2, 5, 6, 10, 12, 13}),
                                               dish(u"깍두기(친환경/영)"_s, {9, 13}), dish(u"우유"_s, {2})}));
        QCOMPARE(meals[2].dishes.size(), 4);
    }

    // A DDISH_NM that is a JSON number rather than a string fails the whole answer as Malformed.
    void dishTextOfTheWrongKind() {
        m_server->enqueue(
            hubPath(u"mealServiceDietInfo"_s),
            HttpAnswer::json(hubRows(u"mealServiceDietInfo"_s, "[{\"MLSV_YMD\":\"20250305\",\"DDISH_NM\":5}]")));
        const NeisClient client(u"k"_s, m_server->baseUrl());
        const auto result = awaitResult<QList<MealInfo>>(
            [&](auto done) { client.meals(kSchool, u"20250303"_s, u"20250322"_s, this, done); });
        QVERIFY(result && !result->ok());
        QCOMPARE(result->failure->kind, NeisFailure::Kind::Malformed);
    }

    // Six rows cover a string period, a numeric period, a repeated period, an empty period, a
    // seven-digit date and a blank subject.
    void timetableRows() {
        const QByteArray rows =
            "[{\"ALL_TI_YMD\":\"20250302\",\"PERIO\":\"1\",\"ITRT_CNTNT\":\" 국어 "
            "\"},{\"ALL_TI_YMD\":\"20250303\",\"PERIO\":2,\"ITRT_CNTNT\":\"수학\"},{\"ALL_TI_YMD\":\"20250303\","
            "\"PERIO\":\"2\",\"ITRT_CNTNT\":\"과학\"},{\"ALL_TI_YMD\":\"20250303\",\"PERIO\":\"\",\"ITRT_CNTNT\":"
            "\"체육\"},{\"ALL_TI_YMD\":\"2025030\",\"PERIO\":\"3\",\"ITRT_CNTNT\":\"음악\"},{\"ALL_TI_YMD\":"
            "\"20250304\",\"PERIO\":\"4\",\"ITRT_CNTNT\":\"  \"}]";
        m_server->enqueue(hubPath(u"elsTimetable"_s), HttpAnswer::json(hubRows(u"elsTimetable"_s, rows)));
        const NeisClient client(u"k"_s, m_server->baseUrl());
        const auto result = awaitResult<NeisTimetable>(
            [&](auto done) { client.timetable(kSchool, 3, u"1"_s, u"20250302"_s, u"20250308"_s, this, done); });
        QVERIFY(result && result->ok());
        // Keys 0 and 1 line up with 20250302 and 20250303, the first two days from the start date,
        // and each maps a period to its trimmed subject. Day 1 keeps only "과학" for period 2,
        // though a "수학" row with PERIO as a JSON number also names it. The empty-period,
        // short-date and blank-subject rows leave nothing.
        NeisTimetable expected;
        expected.insert(0, OrderedMap<qint64, QString>{{1, u"국어"_s}});
        expected.insert(1, OrderedMap<qint64, QString>{{2, u"과학"_s}});
        QCOMPARE(result->value, expected);
    }

    // The event with a blank name is dropped, names are trimmed, and a blank day kind becomes
    // nullopt. In the school row, a numeric SD_SCHUL_CODE is read as the text "7010536" and the
    // address is trimmed.
    void eventAndSchoolRows() {
        const QByteArray events = "[{\"AA_YMD\":\"20250303\",\"EVENT_NM\":\" 대체공휴일 "
                                  "\",\"SBTR_DD_SC_NM\":\"공휴일\"},{\"AA_YMD\":\"20250304\",\"EVENT_NM\":\"   "
                                  "\",\"SBTR_DD_SC_NM\":\"해당없음\"},{\"AA_YMD\":\"20250305\",\"EVENT_NM\":\"입학식\","
                                  "\"SBTR_DD_SC_NM\":\" \"}]";
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), HttpAnswer::json(hubRows(u"SchoolSchedule"_s, events)));
        const QByteArray schools = "[{\"ATPT_OFCDC_SC_CODE\":\"B10\",\"ATPT_OFCDC_SC_NM\":\"서울특별시교육청\",\"SD_"
                                   "SCHUL_CODE\":7010536,\"SCHUL_NM\":\"서울가람초등학교\",\"SCHUL_KND_SC_NM\":"
                                   "\"초등학교\",\"ORG_RDNMA\":\" 서울특별시 동작구 \"}]";
        m_server->enqueue(hubPath(u"schoolInfo"_s), HttpAnswer::json(hubRows(u"schoolInfo"_s, schools)));
        const NeisClient client(u"k"_s, m_server->baseUrl());
        const auto got = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        QVERIFY(got && got->ok());
        QCOMPARE(got->value,
                 (QList<SchoolEvent>{{.date = u"20250303"_s, .name = u"대체공휴일"_s, .dayKind = u"공휴일"_s},
                                     {.date = u"20250305"_s, .name = u"입학식"_s, .dayKind = std::nullopt}}));
        // The search runs on the same client after the events call and takes the queued schoolInfo
        // answer.
        const auto found =
            awaitResult<QList<SchoolRef>>([&](auto done) { client.searchSchools(u"가람"_s, this, done); });
        QVERIFY(found && found->ok());
        QCOMPARE(found->value, (QList<SchoolRef>{{.officeCode = u"B10"_s,
                                                  .officeName = u"서울특별시교육청"_s,
                                                  .schoolCode = u"7010536"_s,
                                                  .schoolName = u"서울가람초등학교"_s,
                                                  .kind = u"초등학교"_s,
                                                  .address = u"서울특별시 동작구"_s}}));
    }

    // The client's third constructor argument caps the whole request at 600 ms, and a slowly
    // trickled body must still end as TimedOut.
    void tricklingAnswerRunsOutOfTime() {
        HttpAnswer trickle = HttpAnswer::json(QByteArray(200, ' ') + "{}");
        trickle.trickleMs = 50;
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), trickle);
        // Every byte arrives well inside a transfer time-out; only the limit on the whole request ends it.
        const NeisClient client(u"k"_s, m_server->baseUrl(), 600ms);
        QElapsedTimer timer;
        timer.start();
        const auto result = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        QVERIFY(result && !result->ok());
        QCOMPARE(result->failure->kind, NeisFailure::Kind::TimedOut);
        QVERIFY(!result->failure->neisError);
        // The lower bound leaves 50 ms of slack under 600 ms for timer granularity; the upper
        // bound shows the limit, not a later one, ended the request.
        QVERIFY(timer.elapsed() >= 550);
        QVERIFY(timer.elapsed() < 5000);
    }

    // A client built without a limit still gives up between 19.5 and 30 seconds on a body trickled
    // at 2000 ms.
    void tricklingAnswerFailsAtTwentySeconds() {
        HttpAnswer trickle = HttpAnswer::json(QByteArray(40, ' ') + "{}");
        trickle.trickleMs = 2000;
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), trickle);
        const NeisClient client(u"k"_s, m_server->baseUrl());
        QElapsedTimer timer;
        timer.start();
        // The wait is raised to 60000 ms so awaitResult cannot give up before the client's own
        // limit ends the request.
        const auto result = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); }, 60000);
        QVERIFY(result && !result->ok());
        QCOMPARE(result->failure->kind, NeisFailure::Kind::TimedOut);
        QVERIFY(timer.elapsed() >= 19500);
        QVERIFY(timer.elapsed() < 30000);
    }

    // The same oversized body is sent with a Content-Length header and again without one.
    void hugeBodyIsRefused_data() {
        QTest::addColumn<bool>("declared");
        QTest::newRow("length declared") << true;
        QTest::newRow("length unknown") << false;
    }
    void hugeBodyIsRefused() {
        QFETCH(bool, declared);
        // One MiB past kMaxBodyBytes, all spaces.
        HttpAnswer huge = HttpAnswer::json(QByteArray(NeisClient::kMaxBodyBytes + 1024 * 1024, ' '));
        // Without a declared length, only the bytes counted as they arrive can trigger the
        // refusal.
        huge.omitContentLength = !declared;
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), huge);
        const NeisClient client(u"k"_s, m_server->baseUrl());
        const auto result = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        QVERIFY(result && !result->ok());
        QCOMPARE(result->failure->kind, NeisFailure::Kind::TooLarge);
    }

    // A body past the limit ends the request as soon as the limit is passed, with about the limit
    // taken in: a server that floods a chunked body of 2 GiB from a thread of its own, or a body
    // packed a thousand to one.
    void oversizedAnswersEndAtTheLimit_data() {
        QTest::addColumn<bool>("flooding");
        QTest::newRow("chunked body of 2 GiB") << true;
        QTest::newRow("packed body") << false;
    }
    void oversizedAnswersEndAtTheLimit() {
        QFETCH(bool, flooding);
        // Built in both rows, but contacted only in the flooding one; in the packed row its
        // bytesSent stays at zero.
        test::FloodServer flood(qint64(2) * 1024 * 1024 * 1024);
        if (!flooding) {
            // qCompress prefixes four bytes of uncompressed length before the zlib stream; mid(4)
            // drops them, so the body is a bare deflate stream that inflates to 64 MiB.
            HttpAnswer packed = HttpAnswer::json(qCompress(QByteArray(64 * 1024 * 1024, ' '), 9).mid(4));
            packed.headers.emplaceBack("Content-Encoding", "deflate");
            m_server->enqueue(hubPath(u"SchoolSchedule"_s), packed);
        }
        const NeisClient client(u"k"_s, flooding ? flood.baseUrl() : m_server->baseUrl());
        const auto result = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        // Sending under twice the limit shows the client stopped reading near the limit instead of
        // draining all 2 GiB; the message shows the count on failure.
        QVERIFY2(flood.bytesSent() < 2 * NeisClient::kMaxBodyBytes, qPrintable(QString::number(flood.bytesSent())));
        QVERIFY(result && !result->ok());
        QCOMPARE(result->failure->kind, NeisFailure::Kind::TooLarge);
        // The TooLarge reason is this fixed text.
        QCOMPARE(result->failure->reason, u"답이 너무 커서 받지 않았어요"_s);
    }

    // The request carries the teacher's key: it never follows a redirect to another host or port,
    // and no answer from there is used. A redirect on the hub itself is still followed.
    void redirectsStayOnTheHub_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("to another host") << true;
        QTest::newRow("on the hub") << false;
    }
    void redirectsStayOnTheHub() {
        QFETCH(bool, elsewhere);
        test::HttpTestServer other;
        QVERIFY(other.listen());
        // Both servers serve the same rows at /moved, so only the redirect's target decides
        // whether the call succeeds.
        const QByteArray rows = hubRows(u"SchoolSchedule"_s, R"([{"AA_YMD":"20250303","EVENT_NM":"개학식"}])");
        other.setDefaultAnswer(u"/moved"_s, HttpAnswer::json(rows));
        m_server->setDefaultAnswer(u"/moved"_s, HttpAnswer::json(rows));
        HttpAnswer moved = HttpAnswer::withStatus(302);
        const QUrl target = elsewhere ? other.baseUrl() : m_server->baseUrl();
        // The Location header is an absolute URL on the chosen server, with its own query added.
        moved.headers.emplaceBack("Location", (target.toString() + u"/moved?again=1"_s).toUtf8());
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), moved);
        const NeisClient client(u"secret-key"_s, m_server->baseUrl());
        const auto result = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        QVERIFY(result);
        // The other server is never contacted in either row.
        QCOMPARE(other.requestCount(), 0);
        QCOMPARE(result->ok(), !elsewhere);
        if (elsewhere)
            QCOMPARE(result->failure->neisError->code, u"HTTP_302"_s);
        else
            QCOMPARE(result->value.size(), 1);
    }

    // An answer holds at most the page it asked for; a server that sends tens of thousands of rows
    // gets a clear failure, read aside from the board.
    void rowsPastThePageAreRefused_data() {
        QTest::addColumn<int>("count");
        // Exactly kPageSize rows are accepted; one more, or 60,000, must fail.
        QTest::newRow("a full page") << NeisClient::kPageSize;
        QTest::newRow("one row more") << NeisClient::kPageSize + 1;
        QTest::newRow("60,000 rows") << 60'000;
    }
    void rowsPastThePageAreRefused() {
        QFETCH(int, count);
        // The raw string uses the x delimiter because the JSON text itself contains `)"`.
        const QByteArray row = R"x({"MLSV_YMD":"20250303","MMEAL_SC_NM":"중식","DDISH_NM":"쌀밥(5.6)<br/>김치(9.13)"})x";
        QByteArray rows = "[" + row;
        for (int i = 1; i < count; ++i)
            rows += "," + row;
        rows += "]";
        m_server->enqueue(hubPath(u"mealServiceDietInfo"_s), HttpAnswer::json(hubRows(u"mealServiceDietInfo"_s, rows)));
        const NeisClient client(u"k"_s, m_server->baseUrl());
        const auto result = awaitResult<QList<MealInfo>>(
            [&](auto done) { client.meals(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        QVERIFY(result);
        QCOMPARE(result->ok(), count <= NeisClient::kPageSize);
        if (result->ok()) {
            QCOMPARE(result->value.size(), count);
            return;
        }
        // The reason must begin with this fixed text; what follows it is not checked.
        QCOMPARE(result->failure->kind, NeisFailure::Kind::TooLarge);
        QVERIFY(result->failure->reason.startsWith(u"답의 줄이 너무 많아요"_s));
    }

    // A dropped connection is a Network failure with no NeisError, and its reason must not echo
    // the key, which travels in the request URL.
    void connectionFailureIsNoNeisError() {
        HttpAnswer drop;
        drop.dropConnection = true;
        m_server->setDefaultAnswer(hubPath(u"SchoolSchedule"_s), drop);
        const NeisClient client(u"secret-key"_s, m_server->baseUrl());
        const auto result = awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); });
        QVERIFY(result && !result->ok());
        QCOMPARE(result->failure->kind, NeisFailure::Kind::Network);
        QVERIFY(!result->failure->reason.contains(u"secret-key"_s));
    }

    // A receiver destroyed before its answer arrives must never get its callback.
    void answerForAGoneReceiverIsDropped() {
        HttpAnswer soon = HttpAnswer::json(hubRows(u"SchoolSchedule"_s, "[]"));
        // The first answer is held 50 ms and the second 250 ms, so the first is handled before the
        // second call returns.
        soon.delayMs = 50;
        HttpAnswer later = soon;
        later.delayMs = 250;
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), soon);
        m_server->enqueue(hubPath(u"SchoolSchedule"_s), later);
        const NeisClient client(u"k"_s, m_server->baseUrl());
        auto receiver = std::make_unique<QObject>();
        bool called = false;
        client.events(kSchool, u"20250301"_s, u"20250331"_s, receiver.get(),
                      [&called](const NeisResult<QList<SchoolEvent>>&) { called = true; });
        // The receiver is destroyed while its request is still pending.
        receiver.reset();
        // The second answer comes after the first, so by then the first has been handled.
        QVERIFY(awaitResult<QList<SchoolEvent>>(
            [&](auto done) { client.events(kSchool, u"20250301"_s, u"20250331"_s, this, done); }));
        // Both requests reached the server, so the first was sent and only its callback was
        // dropped.
        QCOMPARE(m_server->requestCount(), 2);
        QVERIFY(!called);
    }

private:
    // Owned by the fixture and replaced for each slot by init and cleanup.
    std::unique_ptr<test::HttpTestServer> m_server;
};

} // namespace veltro

// Runs the tests without a GUI application; only the core event loop is needed for the network
// calls.
QTEST_GUILESS_MAIN(veltro::TestNeisClient)
#include "tst_neis_client.moc"
