/*
 * Draws the weather tile of the board and opens the weather details when it is tapped. WeatherCard
 * keeps its Inputs (optional weather and a busy flag). setInputs and every resize or theme change
 * go through refreshState, which shows either the LoadButton (no weather yet) or the refresh
 * button and TemperatureRange, then places them from layout(). paintEvent draws the background,
 * icon, chevron and text columns from that same layout(), so placing and painting agree. A left
 * press and a release inside the tile open WeatherDetails over the window, at most one at a time.
 */
#include "features/weather/weather_card.h"

#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "features/weather/weather_details.h"
#include "features/weather/weather_parts.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The tile's box: a scaled part and a fixed part, the height never below one line of 48.
constexpr qreal scaledWidth = 576;
// tileSize adds the fixed width to the scaled one. At scale 1 the tile is 576 + 174 = 750 by 48 +
// 24 = 72; at 0.8 it is 461 + 174 = 635 wide and still 72 high.
constexpr int fixedWidth = 174;
constexpr qreal contentHeight = 48;
constexpr int verticalPadding = 12;
constexpr int leftPadding = 16;
constexpr int rightPadding = 8;

constexpr qreal iconSize = 36;
constexpr int iconGap = 12;
constexpr int dividerGap = 20;
constexpr int dividerHeight = 40;
constexpr int rangeGap = 20;
constexpr int chevronGap = 8;
constexpr qreal chevronSize = 20;
constexpr int refreshGap = 4;
constexpr int leastColumn = 56; // a middle column narrower than this is left out rather than cut to "…"
// The free width between the dividers is shared 4 : 5 between place and dust: 360 px give 160 and
// 200.
constexpr int placeShare = 4;
constexpr int dustShare = 5;
constexpr qreal smallSize = 13.6;
constexpr qreal bigSize = 24;
// The big line's box is 1.1 times its font size high, rather than the font's own line height.
constexpr qreal bigLineHeight = 1.1;
constexpr qreal rangeSize = 13.6;
constexpr qreal loadSize = 16;
constexpr int loadIconGap = 8;
// A pressed tile mixes 6% of the ink into the surface colour.
constexpr qreal pressedInk = 0.06;

const QColor rangeGrey(0x9E, 0x9E, 0x9E);

// The big line of the place column: the temperature now and, when there is room, the sky in words (the icon
// beside it shows the sky too).
QString weatherCurrentText(const WeatherInfo& info, bool withSky) {
    return QString::number(info.temp) + u'°' + (withSky ? u" · "_s + info.label : QString());
}

// How wide that line is drawn; nothing without weather.
qreal weatherCurrentWidth(const BoardTheme& theme, const std::optional<WeatherInfo>& info, bool withSky) {
    // Returning 0 without weather means layout() only checks the place column against leastColumn.
    return info ? tabularWidth(theme.textFont(scaledPx(bigSize, theme)), weatherCurrentText(*info, withSky)) : 0;
}

// "날씨 새로고침" before the first weather has come: the refresh icon and the text, or the spinner and
// "날씨 받는 중" while a fetch runs.
class LoadButton final : public QAbstractButton {
public:
    // The spinner is a hidden child from the start and shows only while busy.
    explicit LoadButton(QWidget* parent) : QAbstractButton(parent), m_spinner(new BusySpinner(this)) {
        setObjectName(u"weather-load"_s);
        setCursor(Qt::PointingHandCursor);
        setText(u"날씨 새로고침"_s);
        m_spinner->hide();
    }

    // Disabling the button while busy stops another click from starting a fetch. The spinner is
    // placed again after setText because the text changes sizeHint and so moves the icon box.
    void setBusy(bool busy) {
        setText(busy ? u"날씨 받는 중"_s : u"날씨 새로고침"_s);
        setEnabled(!busy);
        m_spinner->setVisible(busy);
        placeSpinner();
        update();
    }

    // The width is icon, gap, text, and the left padding on both sides. The height is at least one
    // icon button's side.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(scaledPx(loadSize, theme)));
        return {qCeil(IconButton::iconSide + loadIconGap + metrics.horizontalAdvance(text()) + 2 * leftPadding),
                qCeil(std::max<qreal>(IconButton::side, metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // While pressed, the button shows a soft-accent pill whose corner radius is half its
        // height.
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.softAccent);
            painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        const QRectF icon = iconBox();
        // A disabled (busy) button paints no icon, so the spinner takes the icon's place.
        if (isEnabled()) {
            paintIcon(painter, icon, u"refresh"_s, palette.mutedInk);
        }
        painter.setFont(theme.textFont(scaledPx(loadSize, theme)));
        painter.setPen(isEnabled() ? palette.ink : palette.mutedInk);
        painter.drawText(QRectF(icon.right() + loadIconGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
    }
    // The icon box depends on the width, so the spinner moves with every resize.
    void resizeEvent(QResizeEvent* event) override {
        QAbstractButton::resizeEvent(event);
        placeSpinner();
    }

private:
    // Centres the icon-and-text content in the button: a 300 px button with 200 px of content puts
    // the icon's left at 50.
    [[nodiscard]] QRectF iconBox() const {
        const qreal content = sizeHint().width() - 2 * leftPadding;
        const qreal left = (width() - content) / 2;
        return {left, (height() - IconButton::iconSide) / 2.0, qreal(IconButton::iconSide),
                qreal(IconButton::iconSide)};
    }
    void placeSpinner() {
        const QRectF icon = iconBox();
        m_spinner->move(qRound(icon.center().x() - BusySpinner::side / 2.0),
                        qRound(icon.center().y() - BusySpinner::side / 2.0));
    }

    BusySpinner* m_spinner;
};

} // namespace

// Where each part of the tile goes at its present size and theme.
struct WeatherCard::Layout {
    QRectF icon;
    QRectF place; // the column of place and temperature
    QRectF divider;
    QRectF dust; // the column of the dust level
    QRectF range;
    QRectF chevron;
    QRect refresh;
    bool skyInWords = true; // the temperature's line names the sky
};

// Both buttons route clicks to onRefresh when it is set. The closing refreshState gives the
// buttons their first visibility and geometry.
WeatherCard::WeatherCard(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_load(new LoadButton(this)),
      m_refresh(new IconButton(u"refresh"_s, u"날씨 새로고침"_s, this)), m_range(new TemperatureRange(this)) {
    setObjectName(u"weather-card"_s);
    m_refresh->setObjectName(u"weather-refresh"_s);
    m_range->setObjectName(u"weather-range"_s);
    m_range->setPixelSize(rangeSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const auto refresh = [this] {
        if (m_callbacks.onRefresh) {
            m_callbacks.onRefresh();
        }
    };
    connect(m_load, &QAbstractButton::clicked, this, refresh);
    connect(m_refresh, &QAbstractButton::clicked, this, refresh);
    refreshState();
}

// Equal inputs return early and skip the relayout and repaint.
void WeatherCard::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs) {
        return;
    }
    m_inputs = inputs;
    refreshState();
}

QSize WeatherCard::tileSize(qreal scale) {
    return {qRound(scaledWidth * scale) + fixedWidth,
            qRound(std::max(contentHeight, contentHeight * scale)) + 2 * verticalPadding};
}

QSize WeatherCard::sizeHint() const {
    return tileSize(BoardTheme::of(this).scale);
}

// m_load is created as a LoadButton in the constructor, which this cast relies on. The load button
// and the refresh controls are shown in turn, keyed on whether weather is present.
void WeatherCard::refreshState() {
    const bool present = m_inputs.info.has_value();
    static_cast<LoadButton*>(m_load)->setBusy(m_inputs.busy);
    m_load->setVisible(!present);
    m_refresh->setVisible(present);
    m_refresh->setBusy(m_inputs.busy);
    m_range->setVisible(present);
    if (present) {
        m_range->setRange(m_inputs.info->todayMin, m_inputs.info->todayMax);
    }
    // The name and the hand cursor appear only when a tap would open the details.
    setAccessibleName(present ? u"날씨 상세 보기"_s : QString());
    setCursor(present ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const Layout parts = layout();
    m_refresh->setGeometry(parts.refresh);
    m_range->setGeometry(parts.range.toAlignedRect());
    // The load button covers the whole tile inside the padding.
    m_load->setGeometry(rect().adjusted(leftPadding, verticalPadding, -leftPadding, -verticalPadding));
    update();
}

// Without weather the load button's own width is the least width. With weather it is the width at
// which the text columns get no room at all; layout() then drops them rather than overlapping.
int WeatherCard::leastWidth() const {
    if (!m_inputs.info)
        return m_load->sizeHint().width();
    const Layout parts = layout();
    // What lies right of the columns does not depend on the width; the icon sits at the left padding.
    return qCeil(parts.icon.right() + iconGap + rangeGap + (width() - parts.range.left()));
}

// Parts are anchored from the right: refresh button, then chevron, then range. The icon sits at
// the left padding, and the text columns take what lies between. The icon is at least 36·s wide,
// wider when the emoji's glyph is.
WeatherCard::Layout WeatherCard::layout() const {
    const BoardTheme theme = BoardTheme::of(this);
    const qreal s = theme.scale;
    const qreal top = verticalPadding;
    const qreal inner = height() - 2 * verticalPadding;
    const qreal mid = height() / 2.0;
    Layout out;
    out.refresh = QRect(width() - rightPadding - IconButton::side, qRound(mid - IconButton::side / 2.0),
                        IconButton::side, IconButton::side);
    const qreal chevron = chevronSize * s;
    out.chevron = QRectF(out.refresh.left() - refreshGap - chevron, mid - chevron / 2, chevron, chevron);
    const QSize range = m_range->sizeHint();
    out.range = QRectF(out.chevron.left() - chevronGap - range.width(), mid - range.height() / 2.0, range.width(),
                       range.height());

    const QString icon = m_inputs.info ? m_inputs.info->icon : QString();
    const qreal iconWidth = std::max(iconSize * s, QFontMetricsF(theme.textFont(iconSize * s)).horizontalAdvance(icon));
    out.icon = QRectF(leftPadding, top, iconWidth, inner);
    const qreal columnsLeft = out.icon.right() + iconGap;
    const qreal columnsRight = out.range.left() - rangeGap;
    // The two divider gaps and the 1 px divider come off first, and the result never goes below
    // zero.
    const qreal free = std::max(0.0, columnsRight - columnsLeft - 2 * dividerGap - 1);
    const qreal placeWidth = free * placeShare / (placeShare + dustShare);
    // On a crowded header the dust column goes first, then the sky in words, so the temperature keeps the room.
    if (placeWidth < std::max<qreal>(leastColumn, weatherCurrentWidth(theme, m_inputs.info, true))) {
        // A crowded header gives the place column the whole span and no dust column. The sky is
        // named only if the full line fits.
        out.place = QRectF(columnsLeft, top, std::max(0.0, columnsRight - columnsLeft), inner);
        out.skyInWords = out.place.width() >= weatherCurrentWidth(theme, m_inputs.info, true);
        return out;
    }
    out.place = QRectF(columnsLeft, top, placeWidth, inner);
    out.divider = QRectF(out.place.right() + dividerGap, mid - dividerHeight / 2.0, 1, dividerHeight);
    // The dust column takes the rest of the free width after the place share.
    out.dust = QRectF(out.divider.right() + dividerGap, top, free - placeWidth, inner);
    return out;
}

void WeatherCard::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    const qreal s = theme.scale;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The background is always drawn. Without weather nothing more is painted, and the load button
    // child covers the tile.
    painter.setBrush(m_pressed ? mixed(palette.surface, palette.ink, pressedInk) : palette.surface);
    painter.drawRoundedRect(QRectF(rect()), BoardCard::cornerRadius, BoardCard::cornerRadius);
    if (!m_inputs.info) {
        return;
    }
    const WeatherInfo& info = *m_inputs.info;
    const Layout parts = layout();

    painter.setFont(emojiFont(iconSize * s));
    painter.setPen(palette.ink); // text drawn without a pen leaves no mark, emoji included
    painter.drawText(parts.icon, Qt::AlignCenter, info.icon);
    paintIcon(painter, parts.chevron, u"chevron-right"_s, palette.mutedInk);
    // The check uses the line without the sky, so a column that cannot hold even the bare
    // temperature keeps only the icon, the chevron and the range.
    if (parts.place.width() < std::max<qreal>(leastColumn, weatherCurrentWidth(theme, m_inputs.info, false)))
        return; // a crowded header: the sky and the range only

    // Two lines in each column: a small one and a big one, the pair centred in the tile.
    const QFont small = theme.textFont(smallSize * s);
    const QFont big = theme.textFont(bigSize * s);
    const qreal smallHeight = QFontMetricsF(small).height();
    const qreal bigHeight = bigSize * s * bigLineHeight;
    // Centres the pair vertically. The place column has the small line over the big one, and the
    // dust column the big over the small.
    const qreal firstTop = height() / 2.0 - (smallHeight + bigHeight) / 2;
    const auto line = [&](const QRectF& column, qreal y, qreal h) {
        return QRectF(column.left(), y, column.width(), h);
    };

    painter.setFont(small);
    painter.setPen(palette.mutedInk);
    const QFontMetricsF smallMetrics(small);
    painter.drawText(line(parts.place, firstTop, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     smallMetrics.elidedText(info.place + u" 날씨"_s, Qt::ElideRight, parts.place.width()));
    painter.setFont(big);
    painter.setPen(palette.ink);
    drawTabular(painter, line(parts.place, firstTop + smallHeight, bigHeight), Qt::AlignLeft,
                weatherCurrentText(info, parts.skyInWords));

    // A default QRectF is empty, so the dust column, divider and all dust text are skipped in the
    // crowded layout.
    if (parts.dust.isEmpty())
        return;
    painter.fillRect(parts.divider, palette.softAccent);

    painter.setFont(big);
    // The dust level is written in its own level colour and cut with an ellipsis to the column
    // width.
    painter.setPen(argb(info.dust.color));
    const QRectF dustLine = line(parts.dust, firstTop, bigHeight);
    painter.drawText(dustLine, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(big).elidedText(info.dust.label, Qt::ElideRight, dustLine.width()));
    painter.setFont(small);
    painter.setPen(palette.mutedInk);
    drawTabular(painter, line(parts.dust, firstTop + bigHeight, smallHeight), Qt::AlignLeft,
                u"미세 "_s + QString::number(info.pm10) + u" · 초미세 "_s + QString::number(info.pm25));
}

// A press is tracked only for the left button and only while weather is present; any other press
// clears it.
void WeatherCard::mousePressEvent(QMouseEvent* event) {
    // Presses on a disabled refresh button arrive here too: they open the details like the rest of the tile.
    m_pressed = event->button() == Qt::LeftButton && m_inputs.info.has_value();
    update();
    event->accept();
}

void WeatherCard::mouseReleaseEvent(QMouseEvent* event) {
    // A tap needs the release to land inside the tile. The pressed look is cleared either way.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    event->accept();
    if (tapped) {
        openDetails();
    }
}

void WeatherCard::openDetails() {
    // Without weather, or while a details view is already held, nothing opens.
    if (!m_inputs.info || m_details != nullptr) {
        return;
    }
    // Over the whole window, never a window of its own, so the full-screen board stays whole.
    m_details = new WeatherDetails(*m_inputs.info, BoardTheme::of(this), window());
}

// Child positions depend on the size, so each resize lays them out again.
void WeatherCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshState();
}

// The tile size depends on the theme's scale, so a theme change updates the geometry hint before
// laying out again.
bool WeatherCard::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        updateGeometry();
        refreshState();
    }
    return QWidget::event(event);
}

TemperatureRange::TemperatureRange(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    // Mouse presses pass through to the card underneath, so tapping the range opens the details
    // like the rest of the tile.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sets the starting accessible name and size for a 0° / 0° range.
    setRange(0, 0);
}

void TemperatureRange::setRange(int min, int max) {
    m_min = min;
    m_max = max;
    setAccessibleName(u"최저 "_s + QString::number(min) + u"도, 최고 "_s + QString::number(max) + u"도"_s);
    updateGeometry();
    update();
}

void TemperatureRange::setPixelSize(qreal pixelSize) {
    m_pixelSize = pixelSize;
    updateGeometry();
    update();
}

QFont TemperatureRange::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(scaledPx(m_pixelSize, theme));
}

QSize TemperatureRange::sizeHint() const {
    const QFont font = currentFont();
    // The same text as the three parts drawn in paintEvent, so the hint matches what is painted.
    const QString text = QString::number(m_min) + u"° / "_s + QString::number(m_max) + u'°';
    return {qCeil(tabularWidth(font, text)), qCeil(QFontMetricsF(font).height())};
}

void TemperatureRange::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(currentFont());
    QRectF box(rect());
    // Each part is drawn at the box's left edge, then the edge moves right by the drawn width: the
    // minimum in blue, the separator in grey, the maximum in red.
    const auto part = [&](const QString& text, const QColor& color) {
        painter.setPen(color);
        box.setLeft(box.left() + drawTabular(painter, box, Qt::AlignLeft, text));
    };
    part(QString::number(m_min) + u'°', QColor::fromRgba(kCalmBlue));
    part(u" / "_s, rangeGrey);
    part(QString::number(m_max) + u'°', QColor::fromRgba(kWarningRed));
}

} // namespace veltro
