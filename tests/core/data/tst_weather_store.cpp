/*
 * Drives a WeatherStore against a loopback server from the weather_services test helpers and
 * checks when it fetches and what it keeps. Board bundles that server with a store built on its
 * client; the server answers well unless a test queues or sets another answer. Each test starts
 * the store with an address, waits for loading() to drop, and then reads info(), the changed
 * signal count, the number of forecast requests or the latitude last sent. The cases cover a
 * repeated address, an empty address and its fallback place, failures that keep the last good
 * weather, a refresh while loading, the refresh timer, an address change mid-fetch and dispose().
 */
#include "core/data/weather_store.h"

#include "weather_services.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::body;
using test::HttpAnswer;
using test::kAirPath;
using test::kForecastPath;

const QString kGangnam = u"서울특별시 강남구 테헤란로 123 (역삼동)"_s;
const QString kBusan = u"부산광역시 해운대구 좌동순환로 1"_s;

// Builds a forecast answer with the given temperature; a delay keeps the request open so a test
// can act while the fetch is still running.
HttpAnswer forecastAt(double temperature, int delayMs = 0) {
    test::ForecastAnswer answer;
    answer.temperature = temperature;
    HttpAnswer http = HttpAnswer::json(body(answer.toJson()));
    http.delayMs = delayMs;
    return http;
}

// A store over a loopback server that answers well unless a test says otherwise.
struct Board {
    test::WeatherServices services;
    WeatherStore store;

    // By default the store uses its own kRefreshEvery interval; hourlyTimerRefreshes passes 200 ms
    // so it can watch the timer fire.
    explicit Board(std::chrono::milliseconds refreshEvery = WeatherStore::kRefreshEvery)
        : store(services.client, refreshEvery) {
        services.answerWell();
    }

    qsizetype fetches() const { return services.server.requests(kForecastPath).size(); }
    // Reads the latitude query of the most recent forecast request, so it must be called only
    // after at least one fetch, since last() needs a non-empty list.
    QString lastLatitude() const { return services.server.requests(kForecastPath).last().queryValue(u"latitude"_s); }

    // Waits up to 30 s for loading() to turn false and returns false on timeout; it returns at
    // once if the store never started loading.
    bool settle() {
        return QTest::qWaitFor([&] { return !store.loading(); }, 30'000);
    }
    // A refresh the test starts and waits for to the end.
    void refreshNow() {
        // over flips only in the completion callback, so the wait ends when this refresh finishes,
        // whether it succeeded or failed.
        bool over = false;
        store.refreshNow([&] { over = true; });
        QVERIFY(QTest::qWaitFor([&] { return over; }, 30'000));
    }
};

} // namespace

class TestWeatherStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstAddressFetchesAtOnce() {
        Board board;
        QSignalSpy changed(&board.store, &WeatherStore::changed);
        board.store.start(kGangnam);
        // loading() is true straight after start, before any answer arrives, so the first fetch is
        // not deferred.
        QVERIFY(board.store.loading());
        QVERIFY(board.settle());
        QVERIFY(board.store.info());
        QCOMPARE(board.store.info()->place, u"역삼동"_s);
        QCOMPARE(board.store.info()->temp, 12);
        // The latitude is compared as query text, so its formatting is part of the check.
        QCOMPARE(board.lastLatitude(), u"37.5665"_s);
        QCOMPARE(changed.size(), 3); // loading, the weather, done
    }

    void sameAddressEverySecondFetchesNothingMore() {
        Board board;
        board.store.start(kGangnam);
        QVERIFY(board.settle());
        // Five more starts with an unchanged address, as a once-a-second caller would make, leave
        // loading false and the request count at one.
        for (int tick = 0; tick < 5; ++tick)
            board.store.start(kGangnam);
        QVERIFY(!board.store.loading());
        QCOMPARE(board.fetches(), 1);
    }

    void emptyAddress() {
        Board board;
        board.store.start(QString());
        QVERIFY(!board.store.loading());
        QVERIFY(!board.store.info());
        QCOMPARE(board.fetches(), 0);
        board.store.refreshNow();
        QCOMPARE(board.fetches(), 0); // no place yet

        board.store.start(kBusan);
        QVERIFY(board.settle());
        QCOMPARE(board.store.info()->place, u"부산"_s);
        board.store.start(QString()); // the school's address was cleared: the fallback place
        QVERIFY(board.settle());
        // Clearing the address after a place was known counts as a change and fetches again, this
        // time for the fallback place.
        QCOMPARE(board.fetches(), 2);
        QCOMPARE(board.store.info()->place, u"서울"_s);
        QCOMPARE(board.lastLatitude(), u"37.5665"_s);
    }

    void failureKeepsTheLastGoodWeather_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpAnswer>("answer");
        // Rows break either the forecast or the air endpoint; a bad answer from either leaves the
        // whole previous WeatherInfo in place.
        QTest::newRow("server error") << kForecastPath << HttpAnswer::json(body(test::ForecastAnswer{}.toJson()), 503);
        QTest::newRow("error answer") << kForecastPath << HttpAnswer::json("{\"error\":true,\"reason\":\"x\"}", 400);
        // An error body fails even with status 200, so the store judges the body and not only the
        // status.
        QTest::newRow("error answer with 200") << kAirPath << HttpAnswer::json("{\"error\":true}");
        QTest::newRow("not JSON") << kAirPath << HttpAnswer::text("upstream down");
        QTest::newRow("no service") << kForecastPath << HttpAnswer::withStatus(404);
    }
    void failureKeepsTheLastGoodWeather() {
        QFETCH(QString, path);
        QFETCH(HttpAnswer, answer);
        Board board;
        board.store.start(kGangnam);
        QVERIFY(board.settle());
        // A copy is taken before the failure, so the later comparison is against the earlier value
        // and not against the store's current state.
        const WeatherInfo good = *board.store.info();
        board.services.server.setDefaultAnswer(path, answer);
        board.refreshNow();
        // Two fetches show that the refresh really went out and was answered badly, rather than
        // being skipped.
        QCOMPARE(board.fetches(), 2);
        QVERIFY(!board.store.loading());
        QCOMPARE(*board.store.info(), good);
    }

    void failureBeforeAnySuccessLeavesNoWeather() {
        Board board;
        board.services.server.setDefaultAnswer(kForecastPath, HttpAnswer::withStatus(500));
        board.store.start(kGangnam);
        QVERIFY(board.settle());
        // With no earlier success there is nothing to keep, so info() stays empty.
        QVERIFY(!board.store.info());
    }

    void refreshWhileLoadingStartsNothing() {
        Board board;
        // The 300 ms delay keeps the first fetch open while refreshNow is called.
        board.services.server.enqueue(kForecastPath, forecastAt(20, 300));
        board.store.start(kGangnam);
        bool over = false;
        board.store.refreshNow([&] { over = true; });
        QVERIFY(over); // returned at once
        QVERIFY(board.settle());
        // Only the first fetch went out, and its answer of 20 is what is shown.
        QCOMPARE(board.fetches(), 1);
        QCOMPARE(board.store.info()->temp, 20);
    }

    void hourlyTimerRefreshes() {
        Board board(std::chrono::milliseconds(200));
        board.store.start(kGangnam);
        QVERIFY(board.settle());
        // The default answer changes only after the first fetch has settled, so the value 25 can
        // arrive only through a timer-driven fetch.
        board.services.server.setDefaultAnswer(kForecastPath, forecastAt(25));
        QVERIFY(QTest::qWaitFor([&] { return board.store.info()->temp == 25; }, 30'000));
        // The check uses >= because the 200 ms timer may fire more than once within the wait.
        QVERIFY(board.fetches() >= 2);
    }

    // The school's address changes while the old place's weather is on its way: the old answer must
    // not be shown under the new place, and the new place is fetched at once.
    void placeChangeDuringFetch() {
        Board board;
        // Queued answers are served in order: the slow 30 goes to the first place and the quick 8
        // to the second.
        board.services.server.enqueue(kForecastPath, forecastAt(30, 300));
        board.services.server.enqueue(kForecastPath, forecastAt(8));
        board.store.start(kGangnam);
        QVERIFY(board.store.loading());
        board.store.start(kBusan);
        QVERIFY(QTest::qWaitFor([&] { return board.fetches() == 2 && !board.store.loading(); }, 30'000));
        QVERIFY(board.store.info());
        // Temperature 8 under the second place shows that the late answer of 30 was dropped.
        QCOMPARE(board.store.info()->temp, 8);
        QCOMPARE(board.store.info()->place, u"부산"_s);
        QCOMPARE(board.lastLatitude(), u"35.1796"_s);
        // generation reads 2 after the two starts with different addresses.
        QCOMPARE(board.store.generation(), 2u);
    }

    void disposedStoreFetchesNoMore() {
        Board board;
        board.store.start(kGangnam);
        QVERIFY(board.settle());
        // After dispose, neither a start with a new address nor refreshNow fetches, and the
        // earlier weather stays in info().
        board.store.dispose();
        board.store.start(kBusan);
        board.store.refreshNow();
        QVERIFY(!board.store.loading());
        QCOMPARE(board.store.info()->place, u"역삼동"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestWeatherStore)
#include "tst_weather_store.moc"
