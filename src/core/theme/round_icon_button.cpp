/*
 * Paints a circular button with one icon. The fill, ring and icon colours come from the chosen
 * Look and the theme palette, and the icon colour can be overridden. side() gives the square size
 * hint: either an explicit side scaled by the theme, or the scaled icon plus unscaled padding on
 * both sides. Setters that change the size notify the layout, and the others only repaint.
 */
#include "core/theme/round_icon_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace veltro {

namespace {

// Amounts used in paintEvent: the pressed shade and mix, the pale warning fill's opacity, and the
// whole painting's opacity when disabled.
constexpr qreal kPressedShade = 0.15;
constexpr qreal kPressedMix = 0.3;
constexpr qreal kPaleWarning = 0.12;
constexpr qreal kDisabledOpacity = 0.25;

} // namespace

RoundIconButton::RoundIconButton(const QString& icon, qreal iconSize, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_iconSize(iconSize) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    // The button never takes keyboard focus, so tapping it leaves focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void RoundIconButton::setLook(Look look) {
    if (look != m_look) {
        m_look = look;
        update();
    }
}

void RoundIconButton::setIconName(const QString& icon) {
    if (icon != m_icon) {
        m_icon = icon;
        update();
    }
}

void RoundIconButton::setIconColor(std::optional<QColor> color) {
    if (color != m_iconColor) {
        m_iconColor = color;
        update();
    }
}

void RoundIconButton::setSide(qreal side) {
    m_side = side;
    // Only the size hint changes; the layout's resize then triggers the repaint.
    updateGeometry();
}

void RoundIconButton::setPadding(qreal room) {
    m_padding = room;
    updateGeometry();
}

int RoundIconButton::side() const {
    const BoardTheme theme = BoardTheme::of(this);
    // For example, an icon of 20 at scale 1.5 with the default padding of 8 gives 30 + 16 = 46. An
    // explicit side is scaled as a whole, padding and all.
    return qCeil(m_side ? scaledPx(*m_side, theme) : scaledPx(m_iconSize, theme) + 2 * m_padding);
}

void RoundIconButton::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    const QColor red = QColor::fromRgba(kWarningRed);
    QColor fill = Qt::transparent;
    QColor ring = Qt::transparent;
    QColor ink = palette.mutedInk;
    switch (m_look) {
    case Look::bare:
        break;
    case Look::bareInk:
        ink = palette.ink;
        break;
    case Look::soft:
        fill = palette.softAccent;
        ink = palette.ink;
        break;
    case Look::surface:
        fill = palette.surface;
        ink = palette.ink;
        break;
    case Look::ringed:
        fill = palette.softAccent;
        ring = palette.mutedInk;
        break;
    case Look::warning:
        fill = withOpacity(red, kPaleWarning);
        ring = red;
        ink = red;
        break;
    }
    // The override replaces whatever icon colour the look chose.
    ink = m_iconColor.value_or(ink);
    // While pressed, bare looks get a faint shade of muted ink, soft moves toward the accent, and
    // the others mix their fill toward the icon colour.
    if (isDown()) {
        if (m_look == Look::bare || m_look == Look::bareInk) {
            fill = withOpacity(palette.mutedInk, kPressedShade);
        } else if (m_look == Look::soft) {
            fill = mixed(palette.softAccent, palette.accent, kPressedMix);
        } else {
            fill = mixed(fill, ink, kPressedShade);
        }
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        p.setOpacity(kDisabledOpacity);
    }
    // A circle however the layout stretches the button; a ring is drawn inside it.
    const qreal inset = ring.alpha() > 0 ? ringWidth / 2 : 0;
    // The smaller of width and height keeps the shape a circle. A ring's width is taken off so its
    // stroke stays inside the widget.
    const qreal diameter = std::min(width(), height()) - 2 * inset;
    const QRectF circle(QRectF(rect()).center() - QPointF(diameter, diameter) / 2, QSizeF(diameter, diameter));
    // Nothing is drawn behind the icon when both colours are transparent, as for a bare look that
    // is not pressed.
    if (fill.alpha() > 0 || ring.alpha() > 0) {
        p.setPen(ring.alpha() > 0 ? QPen(ring, ringWidth) : QPen(Qt::NoPen));
        p.setBrush(fill);
        p.drawEllipse(circle);
    }
    const qreal icon = scaledPx(m_iconSize, theme);
    // The icon is centred at its scaled size whatever the circle's diameter.
    paintIcon(p, QRectF(QPointF(width() - icon, height() - icon) / 2, QSizeF(icon, icon)), m_icon, ink);
}

} // namespace veltro
