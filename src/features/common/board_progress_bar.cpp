/*
 * Draws a rounded track with a proportional fill, both as a free function that other painters can
 * call and as a fixed-height widget that paints its own stored value. The palette overload only
 * picks the soft-accent and accent colours and passes them on. The widget repaints when setValue
 * changes its value or when the theme changes.
 */
#include "features/common/board_progress_bar.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace veltro {

void paintProgressBar(QPainter& painter, const QRectF& box, qreal fraction, const Palette& palette) {
    paintProgressBar(painter, box, fraction, palette.softAccent, palette.accent);
}

void paintProgressBar(QPainter& painter, const QRectF& box, qreal fraction, const QColor& trackColor,
                      const QColor& fillColor) {
    // Half the height as the radius makes both ends full semicircles; for example, a 24-high box
    // gets a radius of 12.
    const qreal radius = box.height() / 2;
    QPainterPath track;
    track.addRoundedRect(box, radius, radius);
    // save and restore keep the caller's pen, hints and the clip set below from leaking into later
    // painting with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(track, trackColor);
    // A 200-wide box with fraction 0.25 fills 50 pixels; 1.4 clamps to the whole 200 and -0.1 to
    // nothing.
    const qreal filled = box.width() * std::clamp(fraction, 0.0, 1.0);
    // A zero width skips the clip and the fill entirely.
    if (filled > 0) {
        // The fill is cut by the track's shape, so its left end is as round as the track's.
        painter.setClipPath(track);
        painter.fillRect(QRectF(box.left(), box.top(), filled, box.height()), fillColor);
    }
    painter.restore();
}

BoardProgressBar::BoardProgressBar(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
}

void BoardProgressBar::setValue(qreal value) {
    // The exact comparison only saves a repaint when the same value is set again.
    if (value != m_value) {
        m_value = value;
        update();
    }
}

void BoardProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintProgressBar(painter, QRectF(rect()), m_value, BoardTheme::of(this).palette);
}

} // namespace veltro
