/*
 * Paints a rounded button of text, or a circle of fixed size, with fill and text colours picked
 * from the theme palette at paint time. The size and the font follow the theme's scaling. setLook
 * swaps the look and asks for new geometry and a repaint.
 */
#include "features/common/notice_chip.h"

#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"

#include <QFontMetricsF>
#include <QPainter>

namespace veltro {

NoticeChip::Look NoticeChip::Look::chip() {
    return {[](const Palette& p) { return p.softAccent; }, [](const Palette& p) { return p.ink; }};
}

NoticeChip::Look NoticeChip::Look::filled() {
    return {[](const Palette& p) { return p.accent; }, [](const Palette&) { return QColor(Qt::white); }};
}

NoticeChip::NoticeChip(const QString& text, Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(std::move(look)) {
    // The colours come from the palette at each paint, so a theme change only needs a repaint.
    repaintOnThemeChange(this);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // a tap on a chip must not take the focus from the field being written in
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NoticeChip::setLook(Look look) {
    m_look = std::move(look);
    updateGeometry();
    update();
}

QFont NoticeChip::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    // pixelSize is given at scale 1 and scaled to the current theme.
    return theme.textFont(scaledPx(m_look.pixelSize, theme));
}

// Example: text 40 px wide and 20 px high with the default 12 × 6 inset gives 64 × 32.
QSize NoticeChip::sizeHint() const {
    if (m_look.fixedSide > 0) {
        return QSizeF(m_look.fixedSide, m_look.fixedSide).toSize();
    }
    const QFontMetricsF metrics(currentFont());
    return QSizeF(metrics.horizontalAdvance(text()) + m_look.inset.left() + m_look.inset.right(),
                  metrics.height() + m_look.inset.top() + m_look.inset.bottom())
        .toSize();
}

void NoticeChip::paintEvent(QPaintEvent*) {
    const Palette& palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // A circle, or a negative radius, gives half the height, so the ends are fully round.
    const qreal radius = m_look.radius < 0 || m_look.fixedSide > 0 ? box.height() / 2 : m_look.radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_look.fill(palette));
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(m_look.ink(palette));
    painter.setFont(currentFont());
    painter.drawText(box, Qt::AlignCenter, text());
}

} // namespace veltro
