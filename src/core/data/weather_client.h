#pragma once

#include "core/data/bounded_get.h"
#include "core/data/weather_info.h"
#include "core/store/clock.h"

#include <QString>
#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace veltro {

// Reads the current weather, the week's forecast and the air quality of one place from the two
// Open-Meteo services. Both requests go out together, each held to the time limit; the answers are
// read on a worker thread. The result is one WeatherInfo or a failure, never a partial value.
class WeatherClient final {
public:
    using Done = std::function<void(Result<WeatherInfo>)>;

    static constexpr auto kDefaultTimeout = std::chrono::seconds(15);
    static constexpr qint64 kMaxBodyBytes = kMaxAnswerBytes;

    // The service hosts used by the program.
    static QString defaultForecastBase();
    static QString defaultAirBase();

    WeatherClient(QNetworkAccessManager& network, const Clock& clock, QString forecastBase = defaultForecastBase(),
                  QString airBase = defaultAirBase(), std::chrono::milliseconds timeout = kDefaultTimeout);

    // `done` runs once, from the event loop, with the weather or the reason it could not be read.
    void fetchWeather(const Coords& coords, Done done) const;

    // The query texts of the two requests.
    [[nodiscard]] static QString forecastQuery(const Coords& coords);
    [[nodiscard]] static QString airQuery(const Coords& coords);

private:
    QNetworkAccessManager& m_network;
    QString m_forecastBase;
    QString m_airBase;
    std::chrono::milliseconds m_timeout;
    const Clock& m_clock;
};

} // namespace veltro
