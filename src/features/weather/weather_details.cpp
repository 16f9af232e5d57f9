/*
 * Shows a full-size overlay on the host: a translucent scrim with a centred rounded panel that
 * holds a heading, a grid of reading tiles, a row of view pills and a stacked body with graph,
 * hourly and weekly pages. The charted quantity lives in m_metric and reaches the tiles, metric
 * pills, hour list, legend and chart only through showMetric, so the tiles and pills always agree.
 * The constructor must build every part before it calls showMetric and showView, because those
 * read the widgets the build steps create. Closing, from the close button or a tap on the scrim,
 * always goes through closeDetails, which emits closed and deletes the overlay once.
 */
#include "features/weather/weather_details.h"

#include "core/logic/calendar/time.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "features/weather/hourly_chart.h"
#include "features/weather/weather_parts.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Opacity of the black fill that paintEvent lays over the whole host behind the panel.
constexpr qreal scrimOpacity = 0.32;
constexpr qreal panelRadius = 24;
constexpr int panelMargin = 28;
constexpr int sectionGap = 14;

// Text sizes are logical pixels at scale 1. The tile, row and legend painters multiply them by the
// theme scale; the gaps and boxes beside them are used as they stand.
constexpr qreal titleSize = 28;
constexpr int titleGap = 12;
constexpr int titleBlank = 8; // the blank between the icon and the place
constexpr qreal nowSize = 21.6;
constexpr qreal timeSize = 15.2;
constexpr qreal hintSize = 13.6;
constexpr qreal emptySize = 16;

// Summary tiles.
constexpr int tileGap = 10;
constexpr qreal tileRadius = 14;
constexpr qreal tilePadH = 12;
constexpr qreal tilePadV = 9;
constexpr qreal tileDot = 9;
constexpr qreal tileDotGap = 6;
constexpr qreal tileLineGap = 2;
constexpr qreal tileLabelSize = 14.4;
constexpr qreal tileValueSize = 16.8;
constexpr qreal tileLevelSize = 13.6;
constexpr qreal tileSelectedFill = 0.18;
constexpr qreal tileOutline = 1.5;

// View and metric pills.
constexpr int viewGap = 8;
constexpr qreal viewSize = 15.2;
constexpr int metricGap = 6;
constexpr qreal metricSize = 13.6;

// Legend.
constexpr qreal legendTitleSize = 18.4;
constexpr qreal legendTitleGap = 18;
constexpr qreal strokeLength = 18;
constexpr qreal strokeWidth = 3;
constexpr qreal strokeGap = 6;
constexpr qreal seriesLabelSize = 14.4;
constexpr qreal seriesGap = 14;
constexpr qreal keySquare = 10;
constexpr qreal keyRadius = 2;
constexpr qreal keyOpacity = 0.35;
constexpr qreal keyWordGap = 4;
constexpr qreal keyGap = 10;
constexpr qreal keyWordSize = 12.8;
constexpr qreal chartLabelSize = 11.2;

// Hour and day rows.
constexpr qreal rowPadV = 8;
constexpr qreal levelBarWidth = 5;
constexpr qreal levelBarHeight = 26;
constexpr qreal levelBarRadius = 3;
constexpr qreal rowGap = 10;
constexpr qreal hourBox = 66;
constexpr qreal hourSize = 17.6;
constexpr qreal rowIconSize = 21.6;
constexpr qreal iconGap = 8;
constexpr qreal hourWeatherBox = 108;
constexpr qreal rowTextSize = 16;
constexpr qreal hourDetailSize = 14.4;
constexpr qreal describeBox = 170;
constexpr qreal describeSize = 15.2;
constexpr qreal dayBox = 90;
constexpr qreal daySize = 16.8;
constexpr qreal dayWeatherBox = 120;
constexpr qreal dayDetailSize = 15.2;

// The four words of the legend's level key. Index i is drawn beside kWeatherLevelColors[i], and
// the legend loop assumes exactly four entries.
const std::array<QString, 4> levelWords{u"좋음"_s, u"보통"_s, u"나쁨"_s, u"매우 나쁨"_s};

// Turns the level's stored colour value into a QColor through argb.
QColor levelColor(const WeatherLevel& level) {
    return argb(level.color);
}

// One line of text cut with an ellipsis to its box.
void drawCut(QPainter& painter, const QRectF& box, Qt::Alignment align, const QString& text) {
    // Elides to the box width in the painter's current font. AlignVCenter is always added, so
    // callers pass only the horizontal alignment.
    const QString cut = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter), cut);
}

QString whole(double value) {
    // Rounded like the tiles round, and never "-0".
    const long rounded = std::lround(value);
    return QString::number(rounded == 0 ? 0 : rounded);
}

// Joins the month and day with their suffixes, then the hour and minute through pad, then the
// trailing word, in the local fields of the given QDateTime.
QString observedAt(const QDateTime& time) {
    return QString::number(time.date().month()) + u"월 "_s + QString::number(time.date().day()) + u"일 "_s +
           pad(time.time().hour()) + u':' + pad(time.time().minute()) + u" 기준"_s;
}

// A BoardLabel in the muted ink tone. The parent is optional because a layout adopts the label
// when it is added.
BoardLabel* mutedText(const QString& text, qreal size, QWidget* parent = nullptr) {
    auto* label = new BoardLabel(text, size, parent);
    label->setTone(BoardLabel::Tone::mutedInk);
    return label;
}

// The placeholder for a page with no data. Ignored width keeps a long message from widening the
// panel, and Expanding height lets it fill the stacked page so the centring lands mid-page.
BoardLabel* emptyText(const QString& text) {
    auto* label = mutedText(text, emptySize);
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    return label;
}

// widgetResizable makes the list follow the viewport width. The horizontal bar is off, so long
// rows are elided rather than scrolled. Neither the viewport nor the list fills its background, so
// the panel surface shows through.
QScrollArea* scrolling(QWidget* list) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(list);
    area->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    return area;
}

} // namespace

// One of the ten readings of the moment; tapping it charts that quantity.
class WeatherMetricTile final : public QAbstractButton {
public:
    // Stores a copy of the metric and the reading it shows. The object name comes from the metric
    // id, and the accessible name is the label followed by the metric's description of the value.
    WeatherMetricTile(const WeatherMetric& metric, double value, QWidget* parent)
        : QAbstractButton(parent), m_metric(metric), m_value(value) {
        setObjectName(u"weather-tile-"_s + metric.id);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(metric.label + u' ' + metric.describe(value));
        // Checkable so that isChecked drives the selected look in paintEvent. The empty
        // nextCheckState below stops a click from toggling it.
        setCheckable(true);
    }

    [[nodiscard]] const WeatherMetric& weatherMetric() const { return m_metric; }
    // The tile of the charted quantity reads as checked; only the details move the check.
    void setSelected(bool selected) {
        setChecked(selected);
        update();
    }

    // Width is the wider of two lines plus both side paddings: the top line is the dot, a gap and
    // the label, and the bottom line is the tabular value, a gap and the level word. Height is the
    // two text lines, the line gap and both vertical paddings. TileGrid takes the largest of these
    // over all tiles.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal s = theme.scale;
        const QFont label = theme.textFont(tileLabelSize * s);
        const QFont value = theme.textFont(tileValueSize * s);
        const QFont level = theme.textFont(tileLevelSize * s);
        const qreal top = tileDot + tileDotGap + QFontMetricsF(label).horizontalAdvance(m_metric.label);
        const qreal bottom = tabularWidth(value, m_metric.format(m_value)) + tileDotGap +
                             QFontMetricsF(level).horizontalAdvance(m_metric.level(m_value).label);
        const qreal height = QFontMetricsF(label).height() + tileLineGap + QFontMetricsF(value).height();
        return {qCeil(std::max(top, bottom) + 2 * tilePadH), qCeil(height + 2 * tilePadV)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        const qreal s = theme.scale;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the outline width so the 1.5 px pen of a checked tile is not clipped at
        // the widget edge.
        const QRectF box =
            QRectF(rect()).adjusted(tileOutline / 2, tileOutline / 2, -tileOutline / 2, -tileOutline / 2);
        // A checked tile gets an accent outline over a translucent accent fill. An unchecked one
        // gets the soft accent, mixed 8 % toward ink while it is held down.
        if (isChecked()) {
            painter.setPen(QPen(palette.accent, tileOutline));
            painter.setBrush(withOpacity(palette.accent, tileSelectedFill));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? mixed(palette.softAccent, palette.ink, 0.08) : palette.softAccent);
        }
        painter.drawRoundedRect(box, tileRadius, tileRadius);

        const WeatherLevel level = m_metric.level(m_value);
        const QFont labelFont = theme.textFont(tileLabelSize * s);
        const QFont valueFont = theme.textFont(tileValueSize * s);
        const qreal labelHeight = QFontMetricsF(labelFont).height();
        const qreal valueHeight = QFontMetricsF(valueFont).height();
        // Centres the label line, the line gap and the value line as one block in the tile's
        // height.
        const qreal top = (height() - labelHeight - tileLineGap - valueHeight) / 2;
        const qreal left = tilePadH;
        const qreal inner = width() - 2 * tilePadH;

        painter.setPen(Qt::NoPen);
        painter.setBrush(levelColor(level));
        // The level dot is centred on the label line's height.
        painter.drawEllipse(QRectF(left, top + (labelHeight - tileDot) / 2, tileDot, tileDot));
        painter.setFont(labelFont);
        painter.setPen(palette.mutedInk);
        const qreal labelLeft = left + tileDot + tileDotGap;
        drawCut(painter, QRectF(labelLeft, top, inner - tileDot - tileDotGap, labelHeight), Qt::AlignLeft,
                m_metric.label);

        const QRectF valueRow(left, top + labelHeight + tileLineGap, inner, valueHeight);
        painter.setFont(valueFont);
        painter.setPen(palette.ink);
        // drawTabular returns the width the value took, so the level word starts one dot gap after
        // the digits and is cut to whatever width remains.
        const qreal used = drawTabular(painter, valueRow, Qt::AlignLeft, m_metric.format(m_value));
        painter.setFont(theme.textFont(tileLevelSize * s));
        painter.setPen(levelColor(level));
        drawCut(painter, valueRow.adjusted(used + tileDotGap, 0, 0, 0), Qt::AlignLeft, level.label);
    }

    // Left empty so a click only emits clicked. The check moves only when
    // WeatherDetails::showMetric calls setSelected.
    void nextCheckState() override {}

private:
    // A copy of the metric, and the reading taken when the tile was made; the tile never updates
    // it.
    WeatherMetric m_metric;
    double m_value;
};

namespace {

// The ten tiles in even columns: as many as fit side by side, the rows filled as evenly as they go.
class TileGrid final : public QWidget {
public:
    // A fixed height that depends on the width: the layout asks heightForWidth for the row count
    // at the width it offers.
    explicit TileGrid(QWidget* parent = nullptr) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Reparents the tile to the grid. The order of the calls is the order of placement, left to
    // right and then row by row.
    void add(WeatherMetricTile* tile) {
        tile->setParent(this);
        m_tiles.append(tile);
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // QRect::bottom is top + height - 1, hence the + 1. An empty grid reports height 0.
    [[nodiscard]] int heightForWidth(int width) const override {
        const QList<QRect> rects = placements(width);
        return rects.isEmpty() ? 0 : rects.last().bottom() + 1;
    }
    [[nodiscard]] QSize sizeHint() const override {
        // Asks for five tiles side by side. For ten tiles, 120 px wide: the width is 5 × 130 =
        // 650, placements fits (650 + 10) / 130 = 5, which gives two rows of five.
        const int width = 5 * (tileSize().width() + tileGap);
        return {width, heightForWidth(width)};
    }
    // At least one tile wide, with the height the current width needs.
    [[nodiscard]] QSize minimumSizeHint() const override { return {tileSize().width(), heightForWidth(width())}; }

protected:
    // placements returns one rect per tile in m_tiles order, so the indices match.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QList<QRect> rects = placements(width());
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            m_tiles[i]->setGeometry(rects[i]);
        }
    }
    // The tile sizes come from theme fonts, so a theme change makes the layout ask again for
    // height and placement.
    bool event(QEvent* event) override {
        if (isBoardThemeChange(event)) {
            updateGeometry();
        }
        return QWidget::event(event);
    }

private:
    // The largest width and height over all tiles, so every column and row is uniform. It would be
    // an empty QSize with no tiles, but placements returns before using it then.
    [[nodiscard]] QSize tileSize() const {
        QSize size;
        for (const WeatherMetricTile* tile : m_tiles) {
            size = size.expandedTo(tile->sizeHint());
        }
        return size;
    }
    // Example with ten tiles 120 px wide, gap 10, width 900: fit = 910 / 130 = 7, rows = 16 / 7 =
    // 2, columns = 11 / 2 = 5. Five columns of (900 − 40) / 5 = 172 px are used instead of seven,
    // so the rows hold 5 and 5, not 7 and 3.
    [[nodiscard]] QList<QRect> placements(int width) const {
        const auto count = int(m_tiles.size());
        if (count == 0) {
            return {};
        }
        const QSize tile = tileSize();
        // The clamp keeps at least one column when even one tile is wider than the width, and no
        // more columns than tiles.
        const int fit = std::clamp((width + tileGap) / (tile.width() + tileGap), 1, count);
        const int rows = (count + fit - 1) / fit;
        const int columns = (count + rows - 1) / rows;
        // Columns stretch to fill the whole width. Each left and right edge is rounded from its
        // exact position, so neighbouring tiles stay one gap apart without the rounding drifting
        // along the row.
        const qreal columnWidth = qreal(width - (columns - 1) * tileGap) / columns;
        QList<QRect> rects;
        for (int i = 0; i < count; ++i) {
            const int row = i / columns;
            const int column = i % columns;
            const int left = qRound(column * (columnWidth + tileGap));
            const int right = qRound(column * (columnWidth + tileGap) + columnWidth);
            rects.append(QRect(left, row * (tile.height() + tileGap), right - left, tile.height()));
        }
        return rects;
    }

    QList<WeatherMetricTile*> m_tiles;
};

// A list drawn row by row with thin lines between the rows; its height is all of its rows.
class RowList : public QWidget {
public:
    // The row count is fixed at construction; subclasses paint each index through paintRow.
    explicit RowList(qsizetype rows, QWidget* parent = nullptr) : QWidget(parent), m_rows(rows) {}

    // 400 is only a nominal width; the height always covers every row.
    [[nodiscard]] QSize sizeHint() const override { return {400, listHeight()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, listHeight()}; }
    // The taller of the level bar and one hour-size text line, plus the padding above and below,
    // rounded up. It is the same for every row, and WeekList uses it too.
    [[nodiscard]] qreal rowHeight() const {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal text = QFontMetricsF(theme.textFont(scaledPx(hourSize, theme))).height();
        return std::ceil(std::max(levelBarHeight, text) + 2 * rowPadV);
    }

protected:
    virtual void paintRow(QPainter& painter, qsizetype index, const QRectF& row) = 0;

    // Each row takes its height plus one pixel. The one-pixel separator is filled just above every
    // row except the first.
    void paintEvent(QPaintEvent*) override {
        const Palette palette = BoardTheme::of(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal step = rowHeight() + 1;
        for (qsizetype i = 0; i < m_rows; ++i) {
            const qreal top = i * step;
            if (i > 0) {
                painter.fillRect(QRectF(0, top - 1, width(), 1), palette.softAccent);
            }
            // Kept clear of the scroll bar beside the list.
            paintRow(painter, i, QRectF(0, top, width() - rowGap, rowHeight()));
        }
    }
    // The row height follows the theme fonts. The minimum height is reset so that the resizable
    // scroll area cannot squeeze the list below all of its rows.
    bool event(QEvent* event) override {
        if (isBoardThemeChange(event)) {
            setMinimumHeight(listHeight());
            updateGeometry();
            update();
        }
        return QWidget::event(event);
    }

    // Counts one separator pixel per row, including after the last. For example, 24 rows of 42 px
    // give 24 × 43 = 1032.
    [[nodiscard]] int listHeight() const { return qCeil(m_rows * (rowHeight() + 1)); }

private:
    qsizetype m_rows;
};

// Draws the weather icon at the row's left edge `x`; returns where the text after it starts.
qreal paintRowIcon(QPainter& painter, const BoardTheme& theme, const QString& icon, const QRectF& row, qreal x) {
    // The icon's measured advance in the emoji font decides where the text after it starts, so
    // wide and narrow glyphs both leave exactly iconGap.
    painter.setFont(emojiFont(scaledPx(rowIconSize, theme)));
    const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(icon);
    painter.drawText(QRectF(x, row.top(), width, row.height()), Qt::AlignLeft | Qt::AlignVCenter, icon);
    return x + width + iconGap;
}

// Coloured stretches of one line, drawn one after the other and cut where the box ends.
void paintRuns(QPainter& painter, const QRectF& box, const QList<std::pair<QString, QColor>>& runs) {
    const QFontMetricsF metrics(painter.font());
    qreal x = box.left();
    for (const auto& [text, color] : runs) {
        const qreal room = box.right() - x;
        if (room <= 0) {
            return;
        }
        const QString cut = metrics.elidedText(text, Qt::ElideRight, room);
        painter.setPen(color);
        painter.drawText(QRectF(x, box.top(), room, box.height()), Qt::AlignLeft | Qt::AlignVCenter, cut);
        if (cut != text) {
            return;
        }
        x += metrics.horizontalAdvance(text);
    }
}

} // namespace

// The coming hours, each ending with the chosen quantity's reading.
class WeatherHourList final : public RowList {
public:
    // Keeps its own copy of the hours and of the metric whose reading ends each row.
    WeatherHourList(const QList<HourlyWeather>& hours, const WeatherMetric& metric)
        : RowList(hours.size()), m_hours(hours), m_metric(metric) {
        setObjectName(u"weather-hour-list"_s);
    }

    // Compares by id only, and repaints only when the charted quantity actually changes.
    void setMetric(const WeatherMetric& metric) {
        if (metric.id != m_metric.id) {
            m_metric = metric;
            update();
        }
    }
    // The text at the end of hour row `index`.
    [[nodiscard]] QString describeText(qsizetype index) const {
        // The index must be a valid hour row. The text is the metric's label and its description
        // of that hour's value, the same shape a tile uses for its accessible name.
        return m_metric.label + u' ' + m_metric.describe(m_metric.value(m_hours[index]));
    }

protected:
    // From the left: a level bar, the hour, the icon, the temperature with the label, a muted line
    // of the other readings, and a right-aligned box with the charted reading coloured by its
    // level.
    void paintRow(QPainter& painter, qsizetype index, const QRectF& row) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        const qreal s = theme.scale;
        const HourlyWeather& hour = m_hours[index];

        painter.setPen(Qt::NoPen);
        // worstStep is clamped to 0–3 so it always indexes one of the four level colours.
        painter.setBrush(argb(kWeatherLevelColors[std::clamp(hour.worstStep(), 0, 3)]));
        painter.drawRoundedRect(QRectF(0, row.center().y() - levelBarHeight / 2, levelBarWidth, levelBarHeight),
                                levelBarRadius, levelBarRadius);
        qreal x = levelBarWidth + rowGap;
        painter.setPen(palette.ink);
        painter.setFont(theme.textFont(hourSize * s));
        drawCut(painter, QRectF(x, row.top(), hourBox, row.height()), Qt::AlignLeft,
                pad(hour.time.time().hour()) + u"시"_s);
        x = paintRowIcon(painter, theme, hour.icon, row, x + hourBox);
        painter.setFont(theme.textFont(rowTextSize * s));
        drawCut(painter, QRectF(x, row.top(), hourWeatherBox, row.height()), Qt::AlignLeft,
                whole(hour.temp) + u"° · "_s + hour.label);
        x += hourWeatherBox;

        // The description box is anchored to the row's right edge. The muted middle line gets what
        // is left before it, minus a gap, floored at 0, so on a narrow row it vanishes instead of
        // overlapping.
        const qreal describeLeft = row.right() - describeBox;
        painter.setFont(theme.textFont(hourDetailSize * s));
        painter.setPen(palette.mutedInk);
        drawCut(painter, QRectF(x, row.top(), std::max(0.0, describeLeft - rowGap - x), row.height()), Qt::AlignLeft,
                u"체감 "_s + whole(hour.feels) + u"°  ·  습도 "_s + whole(hour.humidity) + u"%  ·  비 "_s +
                    whole(hour.rainChance) + u"%  ·  바람 "_s + whole(hour.wind) + u" km/h  ·  자외선 "_s +
                    whole(hour.uv) + u"  ·  미세 "_s + whole(hour.pm10) + u" · 초미세 "_s + whole(hour.pm25));
        painter.setFont(theme.textFont(describeSize * s));
        painter.setPen(levelColor(m_metric.level(m_metric.value(hour))));
        drawCut(painter, QRectF(describeLeft, row.top(), describeBox, row.height()), Qt::AlignRight,
                describeText(index));
    }

private:
    QList<HourlyWeather> m_hours;
    WeatherMetric m_metric;
};

namespace {

// The forecast days, today first.
class WeekList final : public RowList {
public:
    // Keeps a copy of the days; the row count is the number of days.
    explicit WeekList(const QList<DailyWeather>& days) : RowList(days.size()), m_days(days) {
        setObjectName(u"weather-week-list"_s);
    }

protected:
    void paintRow(QPainter& painter, qsizetype index, const QRectF& row) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        const qreal s = theme.scale;
        const DailyWeather& day = m_days[index];

        painter.setPen(palette.ink);
        painter.setFont(theme.textFont(daySize * s));
        // The first row is labelled with the word for today; the others use the date formatted by
        // dateLabel.
        drawCut(painter, QRectF(0, row.top(), dayBox, row.height()), Qt::AlignLeft,
                index == 0 ? u"오늘"_s : dateLabel(ymdOf(day.date)));
        qreal x = paintRowIcon(painter, theme, day.icon, row, dayBox);
        painter.setPen(palette.ink);
        painter.setFont(theme.textFont(rowTextSize * s));
        drawCut(painter, QRectF(x, row.top(), dayWeatherBox, row.height()), Qt::AlignLeft, day.label);
        x += dayWeatherBox;

        painter.setFont(theme.textFont(dayDetailSize * s));
        const QColor muted = palette.mutedInk;
        // The low is drawn in blue, the separator muted, the high in red, then the muted run of
        // the other daily readings. paintRuns cuts the line at the box end.
        paintRuns(painter, QRectF(x, row.top(), row.right() - x, row.height()),
                  {{QString::number(day.low) + u'°', QColor::fromRgba(kCalmBlue)},
                   {u" / "_s, muted},
                   {QString::number(day.high) + u'°', QColor::fromRgba(kWarningRed)},
                   {u"  ·  체감 "_s + QString::number(day.feelsLow) + u"° / "_s + QString::number(day.feelsHigh) +
                        u"°  ·  비 "_s + QString::number(day.rainChanceMax) + u"%  ·  바람 "_s +
                        QString::number(day.windMax) + u" km/h  ·  자외선 "_s + QString::number(day.uvMax) + u'(' +
                        uvLevel(day.uvMax).label + u')',
                    muted}});
    }

private:
    QList<DailyWeather> m_days;
};

} // namespace

// The line above the chart: what is charted, a key of the drawn series, and a key of the level colours.
class WeatherLegend final : public QWidget {
public:
    // Ignored width keeps the legend from widening the panel; its height is fixed to one title
    // line. The hour count goes into the title.
    explicit WeatherLegend(qsizetype hours, QWidget* parent = nullptr) : QWidget(parent), m_hours(hours) {
        setObjectName(u"weather-legend"_s);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void setSeries(const QList<WeatherMetric>& series) {
        m_series = series;
        update();
    }
    // An empty series leaves only the hours part of the title.
    [[nodiscard]] QString title() const {
        return u"앞으로 "_s + QString::number(m_hours) + u"시간 "_s +
               (m_series.isEmpty() ? QString() : m_series.first().label);
    }
    // Labels in series order. They are listed even when paintEvent has no room to draw them all.
    [[nodiscard]] QStringList seriesLabels() const {
        QStringList labels;
        for (const WeatherMetric& m : m_series) {
            labels.append(m.label);
        }
        return labels;
    }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        return {400, qCeil(QFontMetricsF(theme.textFont(scaledPx(legendTitleSize, theme))).height())};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        const qreal s = theme.scale;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal h = height();
        const qreal mid = h / 2;

        // The level key sits at the right end; the rest takes what is left of it.
        const QFont keyFont = theme.textFont(keyWordSize * s);
        // The key is measured first, so the title and series know how much width is left for them.
        const QFontMetricsF keyMetrics(keyFont);
        // Each word adds its square, a gap, the word and a trailing gap; the last trailing gap is
        // taken off again.
        qreal keyWidth = 0;
        for (const QString& word : levelWords) {
            keyWidth += keySquare + keyWordGap + keyMetrics.horizontalAdvance(word) + keyGap;
        }
        keyWidth -= keyGap;
        qreal x = width() - keyWidth;
        painter.setFont(keyFont);
        // Four iterations to match levelWords and kWeatherLevelColors, index for index.
        for (int i = 0; i < 4; ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(argb(kWeatherLevelColors[i]), keyOpacity));
            painter.drawRoundedRect(QRectF(x, mid - keySquare / 2, keySquare, keySquare), keyRadius, keyRadius);
            x += keySquare + keyWordGap;
            painter.setPen(palette.mutedInk);
            const qreal word = keyMetrics.horizontalAdvance(levelWords[i]);
            painter.drawText(QRectF(x, 0, word, h), Qt::AlignLeft | Qt::AlignVCenter, levelWords[i]);
            x += word + keyGap;
        }
        // The width left of the key, minus one key gap so the series never touch it.
        const qreal room = width() - keyWidth - keyGap;

        painter.setFont(theme.textFont(legendTitleSize * s));
        painter.setPen(palette.ink);
        const QString text = title();
        // The title takes its natural width unless that exceeds the room; then it is elided and no
        // series entry fits after it.
        const qreal titleWidth = std::min(room, QFontMetricsF(painter.font()).horizontalAdvance(text));
        drawCut(painter, QRectF(0, 0, titleWidth, h), Qt::AlignLeft, text);
        x = titleWidth + legendTitleGap;
        painter.setFont(theme.textFont(seriesLabelSize * s));
        const QFontMetricsF seriesMetrics(painter.font());
        for (const WeatherMetric& metric : m_series) {
            const qreal label = seriesMetrics.horizontalAdvance(metric.label);
            // Stops at the first entry that does not fit whole. Shorter entries after it are not
            // tried, so the key keeps its order.
            if (x + strokeLength + strokeGap + label > room) {
                break;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(argb(metric.color));
            painter.drawRect(QRectF(x, mid - strokeWidth / 2, strokeLength, strokeWidth));
            x += strokeLength + strokeGap;
            painter.setPen(palette.mutedInk);
            painter.drawText(QRectF(x, 0, label, h), Qt::AlignLeft | Qt::AlignVCenter, metric.label);
            x += label + seriesGap;
        }
    }

private:
    qsizetype m_hours;
    QList<WeatherMetric> m_series;
};

// The raised surface of the details; taps on it never reach the backdrop.
class WeatherDetails::Panel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints the theme surface as a rounded rect over the scrim the parent paints.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(BoardTheme::of(this).palette.surface);
        painter.drawRoundedRect(QRectF(rect()), panelRadius, panelRadius);
    }
    // Accepting here keeps presses and releases on the panel from reaching WeatherDetails, whose
    // release handler would close the overlay.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// weatherMetrics() must not be empty, because its first entry is the metric charted at open. The
// theme is placed before showMetric reads BoardTheme::of(this).
WeatherDetails::WeatherDetails(const WeatherInfo& info, const BoardTheme& theme, QWidget* host)
    : QWidget(host), m_info(info), m_metric(weatherMetrics().first()), m_panel(new Panel(this)) {
    setObjectName(u"weather-details"_s);
    m_panel->setObjectName(u"weather-details-panel"_s);
    BoardTheme::place(this, theme);

    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(panelMargin, panelMargin, panelMargin, panelMargin);
    column->setSpacing(sectionGap);
    column->addWidget(buildHead());
    column->addWidget(buildTiles());
    column->addWidget(buildViewRow());
    m_body = new QStackedWidget;
    m_body->setObjectName(u"weather-details-body"_s);
    m_body->addWidget(buildGraphView());
    m_body->addWidget(buildHourlyView());
    m_body->addWidget(buildWeekView());
    // Stretch 1 gives the body all the height the heading, tiles and view row leave.
    column->addWidget(m_body, 1);
    // Must follow every build step: it reads m_tiles and the optional views. showView relies on
    // the pages having been added in the order graph, hourly, week, which matches the View values.
    showMetric(m_metric);
    showView(View::graph);

    // The filter lets eventFilter keep the overlay the size of the host. Without a host, the
    // geometry is left as it is.
    if (host != nullptr) {
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
    // Centres the panel. raise puts the overlay above the host's other children.
    place();
    show();
    raise();
}

// Each side is capped by max size and by the host size less an edge gap on both sides, floored at
// 0, then centred. A host smaller than twice edgeGap gives an empty panel.
QRect WeatherDetails::panelRect(QSize host) {
    const int width = std::max(0, std::min(maxWidth, host.width() - 2 * edgeGap));
    const int height = std::max(0, std::min(maxHeight, host.height() - 2 * edgeGap));
    return {(host.width() - width) / 2, (host.height() - height) / 2, width, height};
}

// The icon, title and current reading sit left and the time and close button sit right, with the
// stretch between them.
QWidget* WeatherDetails::buildHead() {
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* icon = new EmojiIcon(m_info.icon, titleSize);
    icon->setObjectName(u"weather-details-icon"_s);
    auto* title = new BoardLabel(m_info.place + u" 날씨"_s, titleSize);
    title->setObjectName(u"weather-details-title"_s);
    auto* now = mutedText(QString::number(m_info.temp) + u"° · "_s + m_info.label, nowSize);
    now->setObjectName(u"weather-details-now"_s);
    auto* time = mutedText(observedAt(m_info.time), timeSize);
    time->setObjectName(u"weather-details-time"_s);
    auto* close = new IconButton(u"close"_s, u"닫기"_s);
    close->setObjectName(u"weather-details-close"_s);
    // Closing goes through closeDetails, like a tap on the backdrop.
    connect(close, &QAbstractButton::clicked, this, &WeatherDetails::closeDetails);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(titleBlank);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addSpacing(titleGap);
    row->addWidget(now, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addSpacing(titleGap);
    row->addWidget(time, 0, Qt::AlignVCenter);
    row->addSpacing(titleGap);
    row->addWidget(close, 0, Qt::AlignVCenter);
    return head;
}

// Each tile shows its metric's value at m_info.now(). A click charts that metric and switches to
// the graph page. The tiles are kept in m_tiles so showMetric can move the check.
QWidget* WeatherDetails::buildTiles() {
    auto* grid = new TileGrid;
    grid->setObjectName(u"weather-tiles"_s);
    const HourlyWeather now = m_info.now();
    for (const WeatherMetric& metric : weatherMetrics()) {
        auto* tile = new WeatherMetricTile(metric, metric.value(now), grid);
        // The metric is captured by value, so each lambda keeps its own metric after the loop
        // moves on.
        connect(tile, &QAbstractButton::clicked, this, [this, metric] {
            showMetric(metric);
            showView(View::graph);
        });
        grid->add(tile);
        m_tiles.append(tile);
    }
    return grid;
}

QWidget* WeatherDetails::buildViewRow() {
    auto* viewRow = new QWidget;
    auto* row = new QHBoxLayout(viewRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_views = new PillChoice;
    m_views->setGap(viewGap);
    m_views->setPixelSize(viewSize);
    m_views->setOptions({{u"graph"_s, u"그래프"_s}, {u"hourly"_s, u"시간별"_s}, {u"week"_s, u"주간 예보"_s}},
                        u"weather-view-"_s);
    m_views->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_views, &PillChoice::picked, this, [this](const QString& key) {
        // Any key other than hourly or week falls back to the graph page.
        showView(key == u"hourly"_s ? View::hourly : key == u"week"_s ? View::week : View::graph);
    });
    auto* hint = mutedText(u"수치를 누르면 그 수치의 그래프로 바뀌어요"_s, hintSize);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_views, 0, Qt::AlignVCenter);
    row->addSpacing(titleGap);
    row->addWidget(hint, 1, Qt::AlignVCenter);
    return viewRow;
}

// With no hourly data it returns the placeholder and leaves m_metricPills, m_legend and m_chart
// null. showMetric checks each of them before use.
QWidget* WeatherDetails::buildGraphView() {
    if (m_info.hourly.isEmpty()) {
        return emptyText(u"시간별 예보를 불러오지 못했어요."_s);
    }
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    m_metricPills = new PillChoice;
    m_metricPills->setGap(metricGap);
    m_metricPills->setPixelSize(metricSize);
    m_metricPills->setUnselectedTone(Pill::Tone::mutedInk);
    QList<PillChoice::Option> options;
    for (const WeatherMetric& metric : weatherMetrics()) {
        options.append({metric.id, metric.label});
    }
    m_metricPills->setOptions(options, u"weather-graph-pick-"_s);
    // Looks the picked id up in weatherMetrics. An id with no match changes nothing.
    connect(m_metricPills, &PillChoice::picked, this, [this](const QString& id) {
        for (const WeatherMetric& metric : weatherMetrics()) {
            if (metric.id == id) {
                showMetric(metric);
            }
        }
    });
    m_legend = new WeatherLegend(m_info.hourly.size());
    m_chart = new HourlyChart;
    column->addWidget(m_metricPills);
    column->addWidget(m_legend);
    column->addWidget(m_chart, 1);
    return page;
}

// Also leaves m_hourList null when there is no hourly data, which hourRowEnding and showMetric
// check.
QWidget* WeatherDetails::buildHourlyView() {
    if (m_info.hourly.isEmpty()) {
        return emptyText(u"시간대별 예보를 불러오지 못했어요."_s);
    }
    m_hourList = new WeatherHourList(m_info.hourly, m_metric);
    return scrolling(m_hourList);
}

QWidget* WeatherDetails::buildWeekView() {
    if (m_info.daily.isEmpty()) {
        return emptyText(u"주간 예보를 불러오지 못했어요."_s);
    }
    return scrolling(new WeekList(m_info.daily));
}

// The page index is the View's numeric value. The pills are set too, so a tile click that switches
// to the graph page also moves the pill selection.
void WeatherDetails::showView(View view) {
    m_view = view;
    m_body->setCurrentIndex(static_cast<int>(view));
    m_views->setSelected(view == View::hourly ? u"hourly"_s : view == View::week ? u"week"_s : u"graph"_s);
}

// Updates every view of the charted quantity in one place: the tile check, the metric pill, the
// hour row endings, the legend series and the chart. The chart receives the hours, the series,
// theme colours and a scaled label font.
void WeatherDetails::showMetric(const WeatherMetric& metric) {
    m_metric = metric;
    for (WeatherMetricTile* tile : m_tiles) {
        tile->setSelected(tile->weatherMetric().id == metric.id);
    }
    if (m_metricPills != nullptr) {
        m_metricPills->setSelected(metric.id);
    }
    if (m_hourList != nullptr) {
        m_hourList->setMetric(metric);
    }
    const QList<WeatherMetric> series = seriesFor(metric);
    if (m_legend != nullptr) {
        m_legend->setSeries(series);
    }
    if (m_chart != nullptr) {
        const BoardTheme theme = BoardTheme::of(this);
        m_chart->setPainter({m_info.hourly, series, theme.palette.ink, theme.palette.mutedInk, theme.palette.softAccent,
                             theme.textFont(scaledPx(chartLabelSize, theme))});
    }
}

// Empty when the graph page was never built.
QStringList WeatherDetails::legendLabels() const {
    return m_legend != nullptr ? m_legend->seriesLabels() : QStringList();
}

// Empty when the hourly page was never built.
QString WeatherDetails::hourRowEnding(qsizetype row) const {
    return m_hourList != nullptr ? m_hourList->describeText(row) : QString();
}

// m_closing makes a second close, from a tap or the button, a no-op, so closed is emitted once.
// hide takes the overlay off screen at once, and deleteLater defers deletion to the event loop.
void WeatherDetails::closeDetails() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

// Re-centres the panel in the overlay's current size.
void WeatherDetails::place() {
    m_panel->setGeometry(panelRect(size()));
}

// Only the scrim is painted here; the Panel child draws the surface on top.
void WeatherDetails::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(Qt::black, scrimOpacity));
}

// Only a left press arms the backdrop close. Presses on the panel are accepted by Panel and never
// get here.
void WeatherDetails::mousePressEvent(QMouseEvent* event) {
    m_backdropPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void WeatherDetails::mouseReleaseEvent(QMouseEvent* event) {
    // Closes only when the press was armed here and the release falls inside the overlay, so
    // dragging off before letting go cancels.
    if (m_backdropPressed && rect().contains(event->position().toPoint())) {
        closeDetails();
    }
    m_backdropPressed = false;
    event->accept();
}

// Follows each host resize by covering the host again and re-centring the panel. The event is
// still passed on to the base filter.
bool WeatherDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace veltro
