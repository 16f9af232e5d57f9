/*
 * Draws a fully rounded label whose size is the theme font's text width and height plus fixed
 * padding, with the font scaled by the theme's scale. A board theme change asks the layout to read
 * that size again.
 */
#include "features/events/events_chip.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QtMath>

namespace veltro {

namespace {

constexpr qreal kPadH = 10;
constexpr qreal kPadV = 3;

} // namespace

EventsChip::EventsChip(const QString& text, qreal pixelSize, const QColor& fill, const QColor& ink, QWidget* parent)
    : QWidget(parent), m_text(text), m_pixelSize(pixelSize), m_fill(fill), m_ink(ink) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont EventsChip::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(m_pixelSize * theme.scale);
}

QSize EventsChip::sizeHint() const {
    const QFontMetricsF metrics(currentFont());
    // For example, text 40 px wide in a font 20 px tall gives a 60 by 26 hint; qCeil rounds up so
    // the text is never clipped.
    return {qCeil(metrics.horizontalAdvance(m_text) + 2 * kPadH), qCeil(metrics.height() + 2 * kPadV)};
}

void EventsChip::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    const QRectF box(rect());
    // A radius of half the height turns both ends into full semicircles, whatever the text length.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(currentFont());
    p.setPen(m_ink);
    p.drawText(box, Qt::AlignCenter, m_text);
}

bool EventsChip::event(QEvent* event) {
    // The scaled font changes the size hint, so the layout is told to read it again.
    if (isBoardThemeChange(event))
        updateGeometry();
    return QWidget::event(event);
}

} // namespace veltro
