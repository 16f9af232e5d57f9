/*
 * Turns hourly weather data into a chart and paints it. chartScale picks the value range from the
 * first series' fixed ends, or else from every series' readable values padded above and below.
 * picture lays out the plot from the canvas size and label font: level bands, grid, value and hour
 * labels, then either the first metric's bars or one line per series, all as plain rectangles,
 * points and texts. paint computes that picture for each paint and draws it in order. HourlyChart
 * keeps one painter, replaces it only when shouldRepaint reports different inputs, and paints at
 * its current size.
 */
#include "features/weather/hourly_chart.h"

#include "features/weather/weather_parts.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Chart geometry, in multiples of the label font's size f or in logical pixels.
constexpr qreal defaultFontSize = 11;
// With the default f of 11 the axis band is 61.6 px, so a 400 px canvas leaves 400 − 61.6 − 14 =
// 324.4 px of plot width.
constexpr qreal axisBand = 5.6; // × f: the value labels on the left
constexpr qreal rightMargin = 14;
constexpr qreal topMargin = 16;
constexpr qreal hourBand = 2.4; // × f, plus hourGap: the hour labels under the plot
constexpr qreal hourGap = 14;
constexpr qreal valueLabelGap = 6;
constexpr qreal valueLabelRise = 0.65; // × f above the grid line
constexpr qreal hourLabelWidth = 4.8;  // × f
constexpr qreal labelHeight = 1.4;     // × f
// The lines are evenly spaced from top to bottom, at 0, 1/3, 2/3 and 1 of the plot height.
constexpr int gridLines = 4;

// A range narrower than flatSpan counts as flat and is widened by flatPad on each side. Otherwise
// each open end gets 12% of the span: data from 10 to 20 with no fixed ends becomes 8.8 to 21.2.
constexpr double flatSpan = 0.0001;
constexpr double flatPad = 1;
constexpr double padShare = 0.12;

constexpr qreal bandOpacity = 0.10;
constexpr qreal singleBarStep = 40;
// A bar is 60% of the distance between hours, kept between 4 and 30 px; bars under half a pixel
// tall are left out.
constexpr qreal barShare = 0.6;
constexpr qreal barMin = 4;
constexpr qreal barMax = 30;
constexpr qreal barMinHeight = 0.5;
constexpr qreal firstLineWidth = 2.6;
constexpr qreal otherLineWidth = 1.8;
constexpr qreal otherLineOpacity = 0.6;

// The step is clamped to 0…3 before indexing, so a step outside that range gets the colour at the
// nearer end.
QColor levelColor(int step) {
    return argb(kWeatherLevelColors[std::clamp(step, 0, 3)]);
}

// A pixel size wins over a point size; either one is used as a plain number, and 11 is the
// fallback when neither is set.
qreal fontSizeOf(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return font.pointSizeF() > 0 ? font.pointSizeF() : defaultFontSize;
}

} // namespace

std::optional<ChartScale> chartScale(const QList<HourlyWeather>& hours, const QList<WeatherMetric>& series) {
    if (hours.isEmpty() || series.isEmpty()) {
        return std::nullopt;
    }
    // A value the service left unreadable is not drawn and does not stretch the scale.
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
    for (const WeatherMetric& metric : series) {
        for (const HourlyWeather& hour : hours) {
            const double v = metric.value(hour);
            if (std::isfinite(v)) {
                smallest = std::min(smallest, v);
                largest = std::max(largest, v);
            }
        }
    }
    // With no readable value at all, the range collapses to 0…0. The flat widening below then
    // makes it −1…1 when the ends are open.
    if (!std::isfinite(smallest)) {
        smallest = largest = 0;
    }
    const WeatherMetric& ruler = series.first();
    ChartScale scale{ruler.min.value_or(smallest), ruler.max.value_or(largest)};
    // Keeps hi no lower than lo, e.g. when a fixed minimum of 0 meets data whose largest value is
    // −5.
    scale.hi = std::max(scale.hi, scale.lo);
    // Only an open end is padded; a fixed end stays exactly where the metric puts it.
    if (!ruler.min || !ruler.max) {
        const double span = scale.hi - scale.lo;
        const double pad = span < flatSpan ? flatPad : padShare * span;
        if (!ruler.min) {
            scale.lo -= pad;
        }
        if (!ruler.max) {
            scale.hi += pad;
        }
    }
    // Catches a range that is still flat, such as fixed ends both at 5, which becomes 4…6. This
    // also keeps y() in picture from dividing by zero.
    if (scale.hi - scale.lo < flatSpan) {
        scale.lo -= flatPad;
        scale.hi += flatPad;
    }
    return scale;
}

// Samples the level at 120 evenly spaced values, from hi downward. The last sample is one step
// above lo, never lo itself. Equal neighbouring samples merge into one run [from, to).
QList<LevelBand> levelBands(const WeatherMetric& metric, ChartScale scale) {
    QList<LevelBand> bands;
    for (int k = 0; k < bandSteps; ++k) {
        const int level = metric.level(scale.hi - k * (scale.hi - scale.lo) / bandSteps).step;
        if (!bands.isEmpty() && bands.last().level == level) {
            bands.last().to = k + 1;
        } else {
            bands.append({k, k + 1, level});
        }
    }
    return bands;
}

// Fewer than 8 hours label every hour, 8 to 14 label every second one, and 15 or more label every
// third: 24 hours give 8 labels.
int hourLabelStep(qsizetype hours) {
    if (hours < 8) {
        return 1;
    }
    return hours < 15 ? 2 : 3;
}

// A 200 px high canvas with f 11 leaves 200 − 16 − (26.4 + 14) = 143.6 px of plot height. A zero
// or negative width or height, or no scale, gives nothing.
std::optional<ChartPicture> HourlyChartPainter::picture(QSizeF size) const {
    const qreal f = fontSizeOf(labelFont);
    const qreal axis = axisBand * f;
    const qreal plotWidth = size.width() - axis - rightMargin;
    const qreal plotHeight = size.height() - topMargin - (hourBand * f + hourGap);
    const auto scale = chartScale(hours, series);
    if (plotWidth <= 0 || plotHeight <= 0 || !scale) {
        return std::nullopt;
    }
    const WeatherMetric& ruler = series.first();
    const auto n = hours.size();
    // A single hour sits in the middle of the plot. Otherwise the first and last hours touch the
    // plot edges: 5 hours over 324.4 px are 81.1 px apart.
    const auto x = [&](qsizetype i) {
        return n == 1 ? axis + plotWidth / 2 : axis + plotWidth * qreal(i) / qreal(n - 1);
    };
    // Maps hi to the plot top and lo to its bottom.
    const auto y = [&](double v) { return topMargin + plotHeight * (scale->hi - v) / (scale->hi - scale->lo); };

    ChartPicture out;
    out.plot = QRectF(axis, topMargin, plotWidth, plotHeight);
    out.scale = *scale;
    // Band runs are counted in sampling steps and turned into pixel rows of the plot here.
    for (const LevelBand& band : levelBands(ruler, *scale)) {
        const qreal top = topMargin + plotHeight * band.from / bandSteps;
        const qreal bottom = topMargin + plotHeight * band.to / bandSteps;
        QColor color = levelColor(band.level);
        color.setAlphaF(bandOpacity);
        out.bands.append({QRectF(axis, top, plotWidth, bottom - top), color});
    }
    for (int j = 0; j < gridLines; ++j) {
        const qreal lineY = topMargin + plotHeight * j / (gridLines - 1);
        out.grid.append(QLineF(axis, lineY, axis + plotWidth, lineY));
        // Grid values fall from hi at the top to lo at the bottom and are formatted by the first
        // metric.
        const double value = scale->hi - (scale->hi - scale->lo) * j / (gridLines - 1);
        out.valueLabels.append({QRectF(0, lineY - valueLabelRise * f, axis - valueLabelGap, labelHeight * f),
                                ruler.format(value), Qt::AlignRight | Qt::AlignTop});
    }
    const int step = hourLabelStep(n);
    // Labels start at the first hour and skip by the step, each centred under its point one f
    // below the plot.
    for (qsizetype i = 0; i < n; i += step) {
        const qreal centre = x(i);
        out.hourLabels.append(
            {QRectF(centre - hourLabelWidth / 2 * f, topMargin + plotHeight + f, hourLabelWidth * f, labelHeight * f),
             QString::number(hours[i].time.time().hour()) + u"시"_s, Qt::AlignHCenter | Qt::AlignTop});
    }

    // In bar mode only the first series is drawn. The function returns before any line or dot is
    // built.
    if (ruler.bars) {
        const qreal barStep = n >= 2 ? x(1) - x(0) : singleBarStep;
        const qreal width = std::clamp(barShare * barStep, barMin, barMax);
        // Bars grow from the zero line, or from the plot bottom when the whole scale lies above
        // zero.
        const qreal baseline = y(std::max(scale->lo, 0.0));
        for (qsizetype i = 0; i < n; ++i) {
            const double v = ruler.value(hours[i]);
            // An unreadable value puts the top on the baseline, so the size check below drops that
            // bar.
            const qreal top = std::isfinite(v) ? y(v) : baseline;
            if (std::abs(top - baseline) < barMinHeight) {
                continue;
            }
            // Ordering the two y values lets bars for negative values hang down from the baseline.
            out.bars.append({QRectF(QPointF(x(i) - width / 2, std::min(top, baseline)),
                                    QPointF(x(i) + width / 2, std::max(top, baseline))),
                             levelColor(ruler.level(v).step)});
        }
        return out;
    }
    // The first series gets a thicker, opaque line with level-coloured dots. Later series are
    // thinner at 60% opacity. Unreadable hours are skipped, so the polyline joins straight across
    // the gap.
    for (qsizetype k = 0; k < series.size(); ++k) {
        const WeatherMetric& metric = series[k];
        ChartPicture::Line line{{}, argb(metric.color), k == 0 ? firstLineWidth : otherLineWidth};
        if (k > 0) {
            line.color.setAlphaF(otherLineOpacity);
        }
        for (qsizetype i = 0; i < n; ++i) {
            const double v = metric.value(hours[i]);
            if (!std::isfinite(v)) {
                continue;
            }
            line.points.append(QPointF(x(i), y(v)));
            if (k == 0) {
                out.dots.append({line.points.last(), levelColor(metric.level(v).step)});
            }
        }
        out.lines.append(line);
    }
    return out;
}

void HourlyChartPainter::paint(QPainter& painter, QSizeF size) const {
    const auto drawn = picture(size);
    if (!drawn) {
        return;
    }
    // The painter's state is saved and restored, so the caller's pen, brush and font are left as
    // they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& band : drawn->bands) {
        painter.fillRect(band.rect, band.color);
    }
    painter.setPen(QPen(gridColor, 1));
    painter.drawLines(drawn->grid);
    painter.setFont(labelFont);
    painter.setPen(inkColor);
    for (const auto& label : drawn->valueLabels) {
        painter.drawText(label.box, static_cast<int>(label.align), label.text);
    }
    painter.setPen(mutedColor);
    for (const auto& label : drawn->hourLabels) {
        painter.drawText(label.box, static_cast<int>(label.align), label.text);
    }
    // Bars and dots are filled shapes without an outline.
    painter.setPen(Qt::NoPen);
    for (const auto& bar : drawn->bars) {
        painter.setBrush(bar.color);
        painter.drawRoundedRect(bar.rect, barRadius, barRadius);
    }
    for (qsizetype k = 0; k < drawn->lines.size(); ++k) {
        const auto& line = drawn->lines[k];
        QPen pen(line.color, line.width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line.points);
        if (k == 0) {
            painter.setPen(Qt::NoPen);
            for (const auto& dot : drawn->dots) {
                painter.setBrush(dot.color);
                painter.drawEllipse(dot.centre, dotRadius, dotRadius);
            }
        }
    }
    painter.restore();
}

// Series are compared only by their ids. A metric that keeps its id but changes other fields does
// not count as a change.
bool HourlyChartPainter::shouldRepaint(const HourlyChartPainter& old) const {
    const auto ids = [](const QList<WeatherMetric>& list) {
        QStringList out;
        for (const WeatherMetric& m : list) {
            out.append(m.id);
        }
        return out;
    };
    return hours != old.hours || ids(series) != ids(old.series) || inkColor != old.inkColor ||
           mutedColor != old.mutedColor || gridColor != old.gridColor || labelFont != old.labelFont;
}

HourlyChart::HourlyChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Equal inputs return early, leaving the stored painter, the names and any pending repaint
// untouched.
void HourlyChart::setPainter(const HourlyChartPainter& painter) {
    if (!painter.shouldRepaint(m_painter)) {
        return;
    }
    m_painter = painter;
    QStringList labels;
    for (const WeatherMetric& metric : painter.series) {
        labels.append(metric.label);
    }
    // The object name follows the first series' id, and the accessible name lists every series'
    // label.
    setObjectName(painter.series.isEmpty() ? u"weather-chart"_s : u"weather-chart-"_s + painter.series.first().id);
    setAccessibleName(u"시간별 "_s + labels.join(u", "_s) + u" 그래프"_s);
    update();
}

// The picture is rebuilt from the widget's current size on every paint.
void HourlyChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_painter.paint(painter, size());
}

} // namespace veltro
