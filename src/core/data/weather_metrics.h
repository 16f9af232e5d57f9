#pragma once

#include "core/data/weather_info.h"

#include <QList>
#include <QString>
#include <optional>

namespace veltro {

// One of the quantities the weather details show as a tile and an hourly chart.
struct WeatherMetric {
    QString id;
    QString label;
    QString unit; // appended as it stands; some units begin with a space
    quint32 color = 0;
    double (*value)(const HourlyWeather&) = nullptr;
    WeatherLevel (*level)(double) = nullptr;
    int decimals = 0;
    bool bars = false;
    // Fixed ends of the chart's scale; an end left open follows the data.
    std::optional<double> min;
    std::optional<double> max;

    // The value with exactly `decimals` digits after the point, then the unit.
    [[nodiscard]] QString format(double v) const;
    // The formatted value and the name of its grade on this metric's own scale.
    [[nodiscard]] QString describe(double v) const;
};

// The ten metrics, in the order the details show them.
[[nodiscard]] const QList<WeatherMetric>& weatherMetrics();

// The metrics charted together with `metric`, the chosen one first.
[[nodiscard]] QList<WeatherMetric> seriesFor(const WeatherMetric& metric);

} // namespace veltro
