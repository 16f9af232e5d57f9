/*
 * Tests WeatherClient against local HTTP servers: the exact queries it sends, how it joins the
 * forecast and air-quality answers, and that any bad answer from either side fails the whole
 * fetch. Further tests cover the body size limit, redirects, the declared character set and the
 * time limit. Most tests build a WeatherServices fixture and call answerWell so both paths answer
 * well. They then use setDefaultAnswer to replace the answer of one path before calling fetch.
 * Data-driven slots pair each _data function's rows with QFETCH in the slot of the same name.
 */
#include "core/data/weather_client.h"

#include "support/flood_server.h"
#include "weather_services.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::HttpAnswer;

// Takes the answer by value, lets the lambda change any of its fields and returns the changed
// copy. A data row can so start from a factory answer such as HttpAnswer::json and alter one
// field, as the content type or a flag, in one expression.
HttpAnswer with(HttpAnswer answer, const std::function<void(HttpAnswer&)>& change) {
    change(answer);
    return answer;
}

using test::body;
using test::kAirPath;
using test::kForecastPath;
using test::WeatherServices;

// The exact query tail the forecast request must carry after the place and timezone. queries
// compares the raw query byte for byte, so a change of field order or of forecast_days on either
// side breaks it.
const QString kForecastFields =
    u"&current=temperature_2m,relative_humidity_2m,precipitation,weather_code,wind_speed_10m,uv_index"
    u"&hourly=temperature_2m,relative_humidity_2m,weather_code,precipitation_probability,precipitation,"
    u"wind_speed_10m,uv_index&daily=weather_code,temperature_2m_max,temperature_2m_min,"
    u"precipitation_probability_max,wind_speed_10m_max,uv_index_max&forecast_days=7"_s;
// Air quality asks for three readings, now and by the hour over three days, again compared in this
// exact order.
const QString kAirFields = u"&current=pm10,pm2_5,ozone&hourly=pm10,pm2_5,ozone&forecast_days=3"_s;

} // namespace

class TestWeatherClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queries_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("place");
        // Coordinates are written in their shortest form, but a whole number keeps one decimal:
        // 37.0 gives latitude=37.0, not 37, and 126.978 gets no padding zeros.
        QTest::newRow("whole numbers keep .0") << 37.0 << 127.0 << u"latitude=37.0&longitude=127.0"_s;
        QTest::newRow("shortest form") << 37.5665 << 126.978 << u"latitude=37.5665&longitude=126.978"_s;
        QTest::newRow("south and west") << -33.8688 << -70.5 << u"latitude=-33.8688&longitude=-70.5"_s;
    }
    void queries() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, place);
        WeatherServices services;
        services.answerWell();
        // The place name never reaches the query; only the coordinates and the timezone do, as the
        // comparisons below show.
        QVERIFY(services.fetch({lat, lon, u"여기"_s}).ok());
        // The timezone goes out with its slash percent-encoded, and both services get the same
        // place and timezone prefix.
        const QString common = place + u"&timezone=Asia%2FSeoul"_s;
        const auto forecast = services.server.requests(kForecastPath);
        const auto air = services.server.requests(kAirPath);
        // Exactly one request per service, so a fetch neither repeats nor retries a call.
        QCOMPARE(forecast.size(), 1);
        QCOMPARE(air.size(), 1);
        QCOMPARE(forecast.first().method, QByteArray("GET"));
        QCOMPARE(QString::fromUtf8(forecast.first().rawQuery), common + kForecastFields);
        QCOMPARE(QString::fromUtf8(air.first().rawQuery), common + kAirFields);
    }

    void readsBothAnswers() {
        WeatherServices services;
        services.answerWell();
        const auto info = services.fetch();
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->place, u"서울"_s);
        QCOMPARE(info->temp, 12);
        QCOMPARE(info->pm10, 42);
        QCOMPARE(info->hourly.size(), 24);
        QCOMPARE(info->hourly.first().pm10, 10.0); // 10:00, matched with the air service's hour
        QCOMPARE(info->daily.size(), 7);
    }

    // Whatever goes wrong, the fetch fails as a whole: the board never shows a made-up 0°, clear
    // sky and clean air.
    void failures_data() {
        // Each row breaks one side, chosen by forecastSide, while the other side keeps its good
        // answer. A row passes only if the whole fetch fails with a non-empty error.
        QTest::addColumn<bool>("forecastSide");
        QTest::addColumn<HttpAnswer>("answer");
        const QByteArray good = body(test::ForecastAnswer{}.toJson());
        const QByteArray goodAir = body(test::AirAnswer{}.toJson());
        // The status alone decides here: the body would read well, yet a 500 or a 429 must still
        // fail.
        QTest::newRow("forecast 500 with a usable body") << true << HttpAnswer::json(good, 500);
        QTest::newRow("air quality 429") << false << HttpAnswer::json(goodAir, 429);
        // A 200 whose JSON carries an error flag is a failure, not a weather value.
        QTest::newRow("forecast error answer")
            << true << HttpAnswer::json("{\"error\":true,\"reason\":\"Latitude must be in range\"}");
        QTest::newRow("air error answer") << false << HttpAnswer::json("{\"error\":true}");
        QTest::newRow("not JSON") << true << HttpAnswer::text("<html>busy</html>");
        // Half of a good body is broken JSON, so a transfer cut short fails at parsing.
        QTest::newRow("cut short") << false << HttpAnswer::json(goodAir.left(goodAir.size() / 2));
        QTest::newRow("a JSON array") << true << HttpAnswer::json("[1,2]");
        // The bytes in the x value are not valid UTF-8, and the read must fail on them rather than
        // go on.
        QTest::newRow("malformed UTF-8") << true << HttpAnswer::json("{\"current\":{},\"x\":\"\xff\xfe\"}");
        // The bytes are good UTF-8 JSON, but a charset the client cannot decode still fails the
        // fetch.
        QTest::newRow("unknown character set") << true << with(HttpAnswer::json(good), [](HttpAnswer& a) {
            a.contentType = "application/json; charset=x-nonsense";
        });
        QTest::newRow("connection dropped") << false << with({}, [](HttpAnswer& a) { a.dropConnection = true; });
        // A bare 404 with no usable body fails like the other status errors.
        QTest::newRow("no service there") << true << HttpAnswer::withStatus(404);
    }
    void failures() {
        QFETCH(bool, forecastSide);
        QFETCH(HttpAnswer, answer);
        WeatherServices services;
        services.answerWell();
        // answerWell has given every path a good answer, and this call replaces the default of
        // just one path.
        services.server.setDefaultAnswer(forecastSide ? kForecastPath : kAirPath, answer);
        const auto info = services.fetch();
        QVERIFY(!info.ok());
        QVERIFY(!info.error().isEmpty());
    }

    // However a body past the limit comes (a length, none, packed a thousand to one), the fetch ends
    // as soon as the limit is passed.
    void oversizedAnswers_data() {
        QTest::addColumn<HttpAnswer>("answer");
        // One byte over kMaxBodyBytes; bodyOfExactlyTheLimitIsRead covers a body of exactly the
        // limit.
        QByteArray huge = QByteArray(WeatherClient::kMaxBodyBytes + 1, ' ');
        QTest::newRow("length declared") << HttpAnswer::json(huge);
        QTest::newRow("no length") << with(HttpAnswer::json(huge), [](HttpAnswer& a) { a.omitContentLength = true; });
        // qCompress puts a four-byte length before its zlib stream, and mid(4) drops it so the
        // body is the bare stream, labelled deflate. Inflated it is 64 MiB of spaces.
        QTest::newRow("packed body")
            << with(HttpAnswer::json(qCompress(QByteArray(64 * 1024 * 1024, ' '), 9).mid(4)),
                    [](HttpAnswer& a) { a.headers.emplaceBack("Content-Encoding", "deflate"); });
    }
    void oversizedAnswers() {
        QFETCH(HttpAnswer, answer);
        WeatherServices services;
        services.answerWell();
        services.server.setDefaultAnswer(kForecastPath, answer);
        const auto info = services.fetch();
        QVERIFY(!info.ok());
        // All three rows end in the same error text, whether the limit is met by a declared
        // length, by counting an undeclared body or after inflating.
        QCOMPARE(info.error(), u"날씨 답이 너무 커서 받지 않았어요."_s);
    }

    // A server that floods a chunked body of 2 GiB from a thread of its own: the fetch takes in about
    // the limit and no more.
    void endlessAnswerEndsAtTheLimit() {
        // Two GiB is far past the limit; bytesSent below shows how much actually left the server
        // before the client stopped.
        test::FloodServer flood(qint64(2) * 1024 * 1024 * 1024);
        WeatherServices services;
        services.answerWell();
        // The client is built directly instead of through services.fetch, so one of its two base
        // URLs can be the flood server while the other stays on the good services.
        WeatherClient client(services.network, Clock::system(), flood.baseUrl().toString(), services.base());
        // The callback fills this, and it stays empty until the fetch ends; qWaitFor keeps the
        // event loop running until then, for up to 30 seconds.
        std::optional<Result<WeatherInfo>> outcome;
        client.fetchWeather({37.5665, 126.978, u"서울"_s}, [&](Result<WeatherInfo> result) { outcome = std::move(result); });
        QVERIFY(QTest::qWaitFor([&] { return outcome.has_value(); }, 30'000));
        // Under twice the limit means the client must break off soon after the limit rather than
        // drain the 2 GiB. On failure the message prints the count.
        QVERIFY2(flood.bytesSent() < 2 * WeatherClient::kMaxBodyBytes, qPrintable(QString::number(flood.bytesSent())));
        QVERIFY(!outcome->ok());
        QCOMPARE(outcome->error(), u"날씨 답이 너무 커서 받지 않았어요."_s);
    }

    // A redirect to another host or port is not followed; one on the same service is.
    void redirectsStayOnTheService_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("to another host") << true;
        QTest::newRow("on the service") << false;
    }
    void redirectsStayOnTheService() {
        QFETCH(bool, elsewhere);
        WeatherServices services;
        services.answerWell();
        // A second server on a port of its own; the redirect in the elsewhere row points at it.
        test::HttpTestServer other;
        QVERIFY(other.listen());
        const HttpAnswer good = HttpAnswer::json(body(test::ForecastAnswer{}.toJson()));
        // Both servers answer /moved with a good forecast, so the outcome depends only on whether
        // the client follows the redirect.
        other.setDefaultAnswer(u"/moved"_s, good);
        services.server.setDefaultAnswer(u"/moved"_s, good);
        HttpAnswer moved = HttpAnswer::withStatus(301);
        moved.headers.emplaceBack(
            "Location", ((elsewhere ? other.baseUrl() : services.server.baseUrl()).toString() + u"/moved"_s).toUtf8());
        services.server.setDefaultAnswer(kForecastPath, moved);
        const auto info = services.fetch();
        // The other server must see no request in either row, and in the elsewhere row the fetch
        // fails instead.
        QCOMPARE(other.requestCount(), 0);
        QCOMPARE(info.ok(), !elsewhere);
    }

    void bodyOfExactlyTheLimitIsRead() {
        WeatherServices services;
        services.answerWell();
        QByteArray full = body(test::ForecastAnswer{}.toJson());
        // Trailing spaces pad the body to exactly kMaxBodyBytes. JSON allows them, so the read
        // succeeds, and a body at the limit itself counts as within it.
        full.append(WeatherClient::kMaxBodyBytes - full.size(), ' ');
        services.server.setDefaultAnswer(kForecastPath, HttpAnswer::json(full));
        const auto info = services.fetch();
        QVERIFY2(info.ok(), qPrintable(info.error()));
    }

    void readsTheNamedCharacterSet() {
        WeatherServices services;
        services.answerWell();
        QStringEncoder toUtf16(QStringConverter::Utf16LE);
        // The good air body is re-encoded as UTF-16LE, which would not parse if read as UTF-8.
        const QByteArray utf16 = toUtf16(QString::fromUtf8(body(test::AirAnswer{}.toJson())));
        services.server.setDefaultAnswer(kAirPath, with(HttpAnswer::json(utf16), [](HttpAnswer& a) {
                                             // Only the charset parameter tells the client how to
                                             // decode, and the PM10 of 42 below shows the values
                                             // were read.
                                             a.contentType = "application/json; charset=utf-16le";
                                         }));
        const auto info = services.fetch();
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->pm10, 42);
    }

    // The limit holds for the whole request, also while the answer keeps trickling in. Each of these
    // answers would read well in the end.
    void timeLimit_data() {
        QTest::addColumn<HttpAnswer>("answer");
        // A minimal usable body, so in each row only the timing can make the fetch fail.
        const QByteArray usable = "{\"current\":{}}";
        QTest::newRow("never answers") << with(HttpAnswer::json(usable), [](HttpAnswer& a) { a.hang = true; });
        QTest::newRow("answers too late") << with(HttpAnswer::json(usable), [](HttpAnswer& a) { a.delayMs = 5000; });
        // The 200 leading spaces are valid JSON whitespace and make the trickle last longer.
        QTest::newRow("trickles past the limit")
            << with(HttpAnswer::json(QByteArray(200, ' ') + usable), [](HttpAnswer& a) { a.trickleMs = 10; });
    }
    void timeLimit() {
        QFETCH(HttpAnswer, answer);
        // A 400 ms limit for the whole fetch keeps the test short, and each row runs longer than
        // that.
        WeatherServices services(std::chrono::milliseconds(400));
        services.answerWell();
        // Only the air path is slowed while the forecast answers at once, so one slow service
        // alone must fail the fetch.
        services.server.setDefaultAnswer(kAirPath, answer);
        QVERIFY(!services.fetch().ok());
    }
};

} // namespace veltro

// Runs the tests on a QCoreApplication with no GUI; the moc include is needed because
// TestWeatherClient is declared in this .cpp.
QTEST_GUILESS_MAIN(veltro::TestWeatherClient)
#include "tst_weather_client.moc"
