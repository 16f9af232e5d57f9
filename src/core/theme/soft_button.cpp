#include "core/theme/soft_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"

#include <QPainter>

namespace veltro {

namespace {

// Padding around the text at scale 1, in logical pixels.
constexpr qreal paddingH = 16;
constexpr qreal paddingV = 8;
constexpr qreal pressedInk = 0.12;
constexpr qreal disabledOpacity = 0.5;

} // namespace

SoftButton::SoftButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SoftButton::setPixelSize(qreal pixelSize) {
    m_pixelSize = pixelSize;
    updateGeometry();
    update();
}

QFont SoftButton::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(m_pixelSize * theme.scale);
}

QSize SoftButton::sizeHint() const {
    const qreal scale = BoardTheme::of(this).scale;
    const QFontMetricsF metrics(currentFont());
    return {qCeil(metrics.horizontalAdvance(text()) + 2 * paddingH * scale),
            qCeil(metrics.height() + 2 * paddingV * scale)};
}

void SoftButton::paintEvent(QPaintEvent*) {
    const Palette palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(disabledOpacity);
    }
    const QRectF box(rect());
    const qreal radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? mixed(palette.softAccent, palette.ink, pressedInk) : palette.softAccent);
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(currentFont());
    painter.setPen(palette.ink);
    painter.drawText(box, Qt::AlignCenter, text());
}

bool SoftButton::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        updateGeometry();
        update();
    }
    return QAbstractButton::event(event);
}

} // namespace veltro
