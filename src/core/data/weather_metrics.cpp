/*
 * Describes each weather quantity the board can chart: how to read it from an HourlyWeather, how
 * to print it with its unit and how to grade it with the level functions of weather_info.
 * weatherMetrics holds the fixed list, built once, and seriesFor takes a metric together with its
 * partner from that list so the two can be drawn side by side.
 */
#include "core/data/weather_metrics.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

// decimals sets the fixed digits; with 0 decimals -0.4 prints as -0, and since no digit 1 to 9
// appears, the sign is stripped below.
QString WeatherMetric::format(double v) const {
    QString text = QString::number(v, 'f', decimals);
    // -0.4° rounds to a plain 0°, not a negative zero.
    const auto nonZero = [](QChar c) { return c >= u'1' && c <= u'9'; };
    if (text.startsWith(u'-') && std::none_of(text.cbegin(), text.cend(), nonZero))
        text.remove(0, 1);
    return text + unit;
}

// Grades the same unrounded value that is formatted, so the label can differ from what the rounded
// text suggests.
QString WeatherMetric::describe(double v) const {
    return format(v) + u" · "_s + level(v).label;
}

const QList<WeatherMetric>& weatherMetrics() {
    // Built on the first call and returned by reference; callers get the metrics in this order.
    // Rainfall shows one decimal and ozone three, the rest whole numbers.
    static const QList<WeatherMetric> metrics{
        {u"temperature"_s, u"기온"_s, u"°"_s, 0xFFD64545, [](const HourlyWeather& h) { return h.temp; }, tempLevel, 0,
         false, std::nullopt, std::nullopt},
        {u"feels"_s, u"체감온도"_s, u"°"_s, 0xFFE0663E, [](const HourlyWeather& h) { return h.feels; }, feelsLevel, 0,
         false, std::nullopt, std::nullopt},
        {u"humidity"_s, u"습도"_s, u"%"_s, 0xFF3E8FD0, [](const HourlyWeather& h) { return h.humidity; }, humidityLevel,
         0, false, 0.0, 100.0},
        {u"wind"_s, u"바람"_s, u" km/h"_s, 0xFF5A8F8A, [](const HourlyWeather& h) { return h.wind; }, windLevel, 0,
         false, std::nullopt, std::nullopt},
        {u"rain-chance"_s, u"강수 확률"_s, u"%"_s, 0xFF3E8FD0, [](const HourlyWeather& h) { return h.rainChance; },
         rainChanceLevel, 0, true, 0.0, 100.0},
        {u"rainfall"_s, u"강수량"_s, u" mm"_s, 0xFF2F6FA8, [](const HourlyWeather& h) { return h.precipitation; },
         rainfallLevel, 1, true, 0.0, std::nullopt},
        {u"uv"_s, u"자외선"_s, QString(), 0xFFB8860B, [](const HourlyWeather& h) { return h.uv; }, uvLevel, 0, false,
         0.0, std::nullopt},
        {u"pm10"_s, u"미세먼지"_s, u" ㎍/㎥"_s, 0xFFE08A2E, [](const HourlyWeather& h) { return h.pm10; }, pm10Level, 0,
         false, 0.0, std::nullopt},
        {u"pm25"_s, u"초미세먼지"_s, u" ㎍/㎥"_s, 0xFF7A5AB0, [](const HourlyWeather& h) { return h.pm25; }, pm25Level,
         0, false, 0.0, std::nullopt},
        {u"ozone"_s, u"오존"_s, u" ppm"_s, 0xFF4C9A6B, [](const HourlyWeather& h) { return h.ozonePpm; }, ozoneLevel, 3,
         false, 0.0, std::nullopt},
    };
    return metrics;
}

QList<WeatherMetric> seriesFor(const WeatherMetric& metric) {
    // Quantities that read best side by side: the air and what it feels like, and the two dust sizes.
    static const QList<std::pair<QString, QString>> partners{
        {u"temperature"_s, u"feels"_s},
        {u"feels"_s, u"temperature"_s},
        {u"pm10"_s, u"pm25"_s},
        {u"pm25"_s, u"pm10"_s},
    };
    // The metric comes first and a partner is appended after it, so pm10 gives pm10 then pm25; a
    // metric without a partner gives a list of one.
    QList<WeatherMetric> series{metric};
    for (const auto& [id, partner] : partners) {
        if (id != metric.id)
            continue;
        // Partners are found by id in the shared list, so a partner id not in it adds nothing.
        for (const WeatherMetric& m : weatherMetrics()) {
            if (m.id == partner)
                series.append(m);
        }
    }
    return series;
}

} // namespace veltro
