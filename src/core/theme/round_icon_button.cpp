#include "core/theme/round_icon_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace veltro {

namespace {

constexpr qreal kPressedShade = 0.15;
constexpr qreal kPressedMix = 0.3;

} // namespace

RoundIconButton::RoundIconButton(const QString& icon, qreal iconSize, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_iconSize(iconSize) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void RoundIconButton::setFilled(bool filled) {
    if (filled != m_filled) {
        m_filled = filled;
        update();
    }
}

void RoundIconButton::setIconColor(std::optional<QColor> color) {
    if (color != m_iconColor) {
        m_iconColor = color;
        update();
    }
}

int RoundIconButton::side() const {
    return qCeil(scaledPx(m_iconSize, BoardTheme::of(this)) + 2 * padding);
}

void RoundIconButton::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_filled) {
        p.setBrush(isDown() ? mixed(palette.softAccent, palette.accent, kPressedMix) : palette.softAccent);
        p.drawEllipse(QRectF(rect()));
    } else if (isDown()) {
        p.setBrush(withOpacity(palette.mutedInk, kPressedShade));
        p.drawEllipse(QRectF(rect()));
    }
    const qreal icon = scaledPx(m_iconSize, theme);
    paintIcon(p, QRectF(QPointF(width() - icon, height() - icon) / 2, QSizeF(icon, icon)), m_icon,
              m_iconColor.value_or(m_filled ? palette.ink : palette.mutedInk));
}

} // namespace veltro
