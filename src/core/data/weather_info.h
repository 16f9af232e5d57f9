#pragma once

#include "core/logic/school_day/status.h"
#include "core/model/json.h"
#include "core/model/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace veltro {

// The place the weather is asked for, with the name shown beside it.
struct Coords {
    double lat = 0;
    double lon = 0;
    QString label;

    bool operator==(const Coords&) const = default;
};

// A graded reading: 0 is the best step, 3 the worst.
struct WeatherLevel {
    int step = 0;
    QString label;
    quint32 color = 0;

    bool operator==(const WeatherLevel&) const = default;
};

struct HourlyWeather {
    QDateTime time;
    double temp = 0;
    double feels = 0;
    QString label;
    QString icon;
    double rainChance = 0;
    double precipitation = 0;
    double humidity = 0;
    double wind = 0;
    double uv = 0;
    double pm10 = 0;
    double pm25 = 0;
    double ozonePpm = 0;
    WeatherLevel dust;

    // The worst of dust, ozone, UV and feels-like: what decides whether the class may go out.
    [[nodiscard]] int worstStep() const;

    bool operator==(const HourlyWeather&) const = default;
};

struct DailyWeather {
    QDateTime date;
    int high = 0;
    int low = 0;
    int feelsHigh = 0;
    int feelsLow = 0;
    QString label;
    QString icon;
    int rainChanceMax = 0;
    int windMax = 0;
    int uvMax = 0;

    bool operator==(const DailyWeather&) const = default;
};

struct WeatherInfo {
    int temp = 0;
    int todayMax = 0;
    int todayMin = 0;
    QString label;
    QString icon;
    int pm10 = 0;
    int pm25 = 0;
    double ozonePpm = 0;
    WeatherLevel dust;
    int uv = 0;
    QString place;
    QDateTime time;
    int feels = 0;
    int humidity = 0;
    int wind = 0;
    double precipitation = 0;
    QList<HourlyWeather> hourly;
    QList<DailyWeather> daily;

    [[nodiscard]] WeatherLevel feelsGrade() const;
    [[nodiscard]] WeatherLevel ozoneGrade() const;
    // The current readings in the shape of one forecast hour.
    [[nodiscard]] HourlyWeather now() const;

    bool operator==(const WeatherInfo&) const = default;
};

// Colours of the four steps, best first.
inline constexpr std::array<quint32, 4> kWeatherLevelColors{0xFF3B9E5B, 0xFF3E8FD0, 0xFFE08A2E, 0xFFD64545};

// The symbol (with the emoji presentation selector) and the Korean name of a forecast weather code.
struct WeatherCodeLook {
    QString icon;
    QString label;
};
[[nodiscard]] WeatherCodeLook weatherCodeLook(int code);

// Apparent temperature: the summer formula from 20 °C up, the wind chill at 10 °C and below in wind
// of at least 4.8 km/h, else the temperature itself.
[[nodiscard]] double feelsLikeC(double temperature, double humidity, double wind);

[[nodiscard]] WeatherLevel levelOf(const std::array<double, 3>& thresholds, const std::array<QString, 4>& labels,
                                   double value);
[[nodiscard]] WeatherLevel uvLevel(double value);
[[nodiscard]] WeatherLevel pm10Level(double value);
[[nodiscard]] WeatherLevel pm25Level(double value);
[[nodiscard]] WeatherLevel ozoneLevel(double value);
[[nodiscard]] WeatherLevel rainfallLevel(double value);
[[nodiscard]] WeatherLevel rainChanceLevel(double value);
[[nodiscard]] WeatherLevel windLevel(double value);
[[nodiscard]] WeatherLevel feelsLevel(double value);
[[nodiscard]] WeatherLevel tempLevel(double value);
[[nodiscard]] WeatherLevel humidityLevel(double value);
[[nodiscard]] WeatherLevel dustLevel(double pm10, double pm25);

// The sentence that keeps the class off the playground, or nothing when going out is fine.
[[nodiscard]] std::optional<QString> outdoorWarning(const std::optional<WeatherInfo>& info);
// The same, only in the lunch and play breaks, when the children go out: what the now card shows.
[[nodiscard]] std::optional<QString> breakWeatherWarning(const NowStatus& status,
                                                         const std::optional<WeatherInfo>& weather);

// Turns the forecast and air-quality answers into one value. `moment` stands in for the time of the
// readings when the forecast gives none that reads. Fails when either answer lacks its current
// readings or holds a member of the wrong kind.
[[nodiscard]] Result<WeatherInfo> readWeather(const Json& forecast, const Json& air, const Coords& coords,
                                              const QDateTime& moment);

} // namespace veltro
