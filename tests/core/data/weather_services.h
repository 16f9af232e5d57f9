/*
 * Connects a WeatherClient to a loopback HTTP test server, so tests can run whole fetches against
 * scripted answers. server and network are declared before client, so both already exist when the
 * client's initializer calls base() twice. answerWell installs well-formed default answers on both
 * paths. fetch starts one request and spins the event loop until its callback has stored a result.
 */
#pragma once

#include "core/data/weather_client.h"
#include "support/http_test_server.h"
#include "weather_answers.h"

#include <QNetworkAccessManager>
#include <QTest>

namespace veltro::test {

inline const QString kForecastPath = QStringLiteral("/v1/forecast");
inline const QString kAirPath = QStringLiteral("/v1/air-quality");

inline QByteArray body(const Json& answer) {
    return QByteArray::fromStdString(answer.dump());
}

// One client talking to a loopback server that plays both services.
struct WeatherServices {
    test::HttpTestServer server;
    QNetworkAccessManager network;
    WeatherClient client;

    explicit WeatherServices(std::chrono::milliseconds timeout = WeatherClient::kDefaultTimeout)
        : client(network, Clock::system(), base(), base() + QLatin1Char('/'), timeout) {}

    QString base() {
        // The server listens only while no port is bound, so both calls share one server. A failed
        // start ends the run at once.
        if (server.port() == 0 && !server.listen())
            qFatal("the test server did not start");
        return server.baseUrl().toString();
    }

    void answerWell() {
        server.setDefaultAnswer(kForecastPath, HttpAnswer::json(body(ForecastAnswer{}.toJson())));
        server.setDefaultAnswer(kAirPath, HttpAnswer::json(body(AirAnswer{}.toJson())));
    }

    Result<WeatherInfo> fetch(const Coords& coords = {37.5665, 126.978, QStringLiteral("서울")}) {
        std::optional<Result<WeatherInfo>> outcome;
        client.fetchWeather(coords, [&](Result<WeatherInfo> result) { outcome = std::move(result); });
        // Waits up to 30 s, processing events, for the callback to fill outcome; if it never does,
        // the run is aborted instead of reading an empty optional.
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 30'000))
            qFatal("the fetch never ended");
        return *outcome;
    }
};

} // namespace veltro::test

Q_DECLARE_METATYPE(veltro::test::HttpAnswer)
