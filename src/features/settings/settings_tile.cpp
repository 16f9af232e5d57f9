/*
 * Paints a rounded button with an icon square and a line of text, filled with the accent colour
 * when on and with the soft accent otherwise. setSpinning swaps the icon for a turning arc driven
 * by a looping animation. Each animation step stores the angle and repaints. Setters repaint only
 * when their value changes.
 */
#include "features/settings/settings_tile.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal kTilePadH = 16;
constexpr qreal kTilePadV = 10;
constexpr qreal kTileGap = 8;
constexpr qreal kTileRadius = 14;
constexpr int kTurnMs = 900;

} // namespace

SettingsTile::SettingsTile(const QString& icon, const QString& text, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
}

void SettingsTile::setIcon(const QString& icon) {
    if (icon != m_icon) {
        m_icon = icon;
        update();
    }
}

void SettingsTile::setOn(bool on) {
    if (on != m_on) {
        m_on = on;
        update();
    }
}

void SettingsTile::setSpinning(bool spinning) {
    // A repeated call with the current state does nothing, so no second animation is started.
    if (spinning == isSpinning())
        return;
    if (spinning) {
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(kTurnMs);
        // A loop count of -1 makes the 0 to 360 degree turn repeat every 900 ms until the
        // animation is deleted.
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_angle = value.toReal();
            update();
        });
        m_spin->start();
    } else {
        // Deleting the animation stops it; m_spin is reset to null after the delete.
        delete m_spin;
        m_spin = nullptr;
    }
    update();
}

QColor SettingsTile::fillColor() const {
    const Palette& p = BoardTheme::of(this).palette;
    return m_on ? p.accent : p.softAccent;
}

QColor SettingsTile::textColor() const {
    return m_on ? QColor(Qt::white) : BoardTheme::of(this).palette.ink;
}

QFont SettingsTile::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(scaledPx(kTextPx, theme));
}

QSize SettingsTile::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(currentFont());
    const qreal icon = metrics.height();
    // The icon square is as wide as a text line. The gap after it is not scaled, but both paddings
    // are.
    const qreal width = scaledPx(kTilePadH, theme) * 2 + icon + kTileGap + metrics.horizontalAdvance(text());
    const qreal height = scaledPx(kTilePadV, theme) * 2 + metrics.height();
    return {qCeil(width), qCeil(height)};
}

void SettingsTile::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled tile is drawn at 60 % opacity unless it is spinning, so it stays fully visible
    // while busy.
    painter.setOpacity(isEnabled() || isSpinning() ? 1.0 : 0.6);
    painter.setPen(Qt::NoPen);
    // A pressed tile uses the fill mixed with the ink at 0.12.
    painter.setBrush(isDown() ? mixed(fillColor(), theme.palette.ink, 0.12) : fillColor());
    painter.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);

    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    const qreal side = metrics.height();
    const qreal x = scaledPx(kTilePadH, theme);
    const QRectF iconBox(x, (height() - side) / 2, side, side);
    const QColor ink = textColor();
    if (isSpinning()) {
        // Stroke width is a tenth of the icon side but at least 2 px. For example, a 30 px side
        // gives 3 px.
        painter.setPen(QPen(ink, std::max(2.0, side / 10), Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = iconBox.adjusted(side / 6, side / 6, -side / 6, -side / 6);
        // Qt arc angles are in sixteenths of a degree. The start follows the negated angle, and
        // the 270 degree span leaves a quarter gap. For example, an angle of 90 starts the arc at
        // -1440.
        painter.drawArc(ring, int(-m_angle * 16), 270 * 16);
    } else if (!m_icon.isEmpty()) {
        paintIcon(painter, iconBox, m_icon, ink);
    }
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPointF(iconBox.right() + kTileGap, (height() - side) / 2 + metrics.ascent()), text());
}

} // namespace veltro
