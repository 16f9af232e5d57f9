#pragma once

#include "core/data/weather_metrics.h"
#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QString>
#include <QWidget>

class QStackedWidget;

namespace veltro {

class WeatherHourList;
class HourlyChart;
class WeatherMetricTile;
class PillChoice;
class WeatherLegend;

// The weather over the board: the moment's readings as ten tiles, and the forecast as a chart of one
// quantity, a list of the coming hours or the week. It shows the one reading it was opened with, covers its
// host (a dimmed backdrop around a centred panel) and closes on its close button or a tap on the backdrop.
class WeatherDetails final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeatherDetails)

public:
    enum class View { graph, hourly, week };

    static constexpr int maxWidth = 980;
    static constexpr int maxHeight = 760;
    static constexpr int edgeGap = 32;

    // Covers `host` at once and follows its size; `theme` is the look of the tile that opened it.
    WeatherDetails(const WeatherInfo& info, const BoardTheme& theme, QWidget* host);

    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] const WeatherMetric& weatherMetric() const { return m_metric; }
    [[nodiscard]] QWidget* panel() const { return m_panel; }
    // What the legend and the hour rows read now (the labels of the drawn series; the end of one hour row).
    [[nodiscard]] QStringList legendLabels() const;
    [[nodiscard]] QString hourRowEnding(qsizetype row) const;

    // The panel's place over a host of this size: at most 980 × 760, kept 32 from the edges, centred.
    [[nodiscard]] static QRect panelRect(QSize host);

public Q_SLOTS:
    // Removes the details; `closed` follows once.
    void closeDetails();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Panel;

    [[nodiscard]] QWidget* buildHead();
    [[nodiscard]] QWidget* buildTiles();
    [[nodiscard]] QWidget* buildViewRow();
    [[nodiscard]] QWidget* buildGraphView();
    [[nodiscard]] QWidget* buildHourlyView();
    [[nodiscard]] QWidget* buildWeekView();
    void showView(View view);
    void showMetric(const WeatherMetric& metric);
    void place();

    WeatherInfo m_info;
    View m_view = View::graph;
    WeatherMetric m_metric;
    QWidget* m_panel; // a Panel
    QList<WeatherMetricTile*> m_tiles;
    PillChoice* m_views = nullptr;
    PillChoice* m_metricPills = nullptr;
    WeatherLegend* m_legend = nullptr;
    HourlyChart* m_chart = nullptr;
    WeatherHourList* m_hourList = nullptr;
    QStackedWidget* m_body = nullptr;
    bool m_backdropPressed = false;
    bool m_closing = false;
};

} // namespace veltro
