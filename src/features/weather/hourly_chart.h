#pragma once

#include "core/data/weather_metrics.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace veltro {

// The value range a weather chart shows, bottom to top.
struct ChartScale {
    double lo = 0;
    double hi = 1;
    bool operator==(const ChartScale&) const = default;
};

// A run of the first metric's level down the plot, in sampling steps from the top (0 … bandSteps).
struct LevelBand {
    int from = 0;
    int to = 0;
    int level = 0;
    bool operator==(const LevelBand&) const = default;
};

inline constexpr int bandSteps = 120;

// The scale of a chart of `series` over `hours`, ruled by the first series: its fixed ends where it has them,
// else the data of every series with a little room above and below. None without hours or series.
[[nodiscard]] std::optional<ChartScale> chartScale(const QList<HourlyWeather>& hours,
                                                   const QList<WeatherMetric>& series);
// Where the levels of `metric` lie between the scale's top and bottom.
[[nodiscard]] QList<LevelBand> levelBands(const WeatherMetric& metric, ChartScale scale);
// Every how many hours an hour is labelled, so the labels do not crowd.
[[nodiscard]] int hourLabelStep(qsizetype hours);

// Everything a chart draws, in plain values: computed afresh for each paint and drawn in this order.
struct ChartPicture {
    struct Fill {
        QRectF rect;
        QColor color;
    };
    struct Text {
        QRectF box;
        QString text;
        Qt::Alignment align;
    };
    struct Line {
        QPolygonF points;
        QColor color;
        qreal width = 0;
    };
    struct Dot {
        QPointF centre;
        QColor color;
    };

    QRectF plot;
    ChartScale scale;
    QList<Fill> bands;
    QList<QLineF> grid;
    QList<Text> valueLabels;
    QList<Text> hourLabels;
    QList<Fill> bars;  // corners of radius barRadius
    QList<Line> lines; // the first series' line first
    QList<Dot> dots;   // drawn right after the first line
};

// Paints one or two weather metrics over the coming hours: level bands of the first metric, four labelled
// grid lines, hour labels, and level-coloured bars or dotted lines. Holds only its inputs.
class HourlyChartPainter final {
public:
    static constexpr qreal barRadius = 4;
    static constexpr qreal dotRadius = 3.2;

    QList<HourlyWeather> hours;
    QList<WeatherMetric> series;
    QColor inkColor;
    QColor mutedColor;
    QColor gridColor;
    QFont labelFont;

    // Nothing to draw when there are no hours or series, or the canvas is too small for the margins.
    [[nodiscard]] std::optional<ChartPicture> picture(QSizeF size) const;
    void paint(QPainter& painter, QSizeF size) const;
    // Whether a painter with these inputs draws something else than `old`.
    [[nodiscard]] bool shouldRepaint(const HourlyChartPainter& old) const;
};

// The chart widget of the weather details: fills its space and repaints only when its inputs change.
class HourlyChart final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HourlyChart)

public:
    explicit HourlyChart(QWidget* parent = nullptr);

    void setPainter(const HourlyChartPainter& painter);
    [[nodiscard]] const HourlyChartPainter& chartPainter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HourlyChartPainter m_painter;
};

} // namespace veltro
