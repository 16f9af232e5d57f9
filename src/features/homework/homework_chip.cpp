/*
 * Paints the rounded chips and icon buttons of the homework screens and reports their size to
 * layouts. The constructor and setLook set the size policy from Look::elide: an eliding chip
 * expands, any other stays fixed. sizeHint asks m_size for a size keyed by text, look, theme font
 * and scale, with measure() as the way to compute it. measure, iconSide and paintEvent all take
 * their font from currentFont, so a chip is measured in the same font it is painted in.
 * kindColorsOf picks the strong and soft colours of an item's kind.
 */
#include "features/homework/homework_chip.h"

#include "core/model/homework.h"
#include "core/theme/app_theme.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/touch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace veltro {

namespace {

// The least width an eliding chip asks for in minimumSizeHint; a layout may squeeze it down to
// this, and elidedText cuts whatever text no longer fits.
constexpr int minElidedWidth = 40;
// Space between the text and the icon, added only when a chip has both.
constexpr qreal iconGap = 4;

} // namespace

// Submit items take the fixed blue pair from homework_colors; every other kind follows the
// palette's accent pair, so it changes with the theme.
KindColors kindColorsOf(HomeworkKind kind, const Palette& palette) {
    if (kind == HomeworkKind::submit)
        return {homework_colors::submit, homework_colors::submitSoft};
    return {palette.accent, palette.softAccent};
}

HomeworkChip::HomeworkChip(const QString& text, const Look& look, QWidget* parent) : QAbstractButton(parent) {
    repaintOnThemeChange(this);
    setText(text);
    setFocusPolicy(Qt::NoFocus); // a tap must not take the focus from a title being typed
    setTappable(true);
    m_look = look;
    // An eliding chip takes the free width and cuts its text to fit it; any other chip keeps
    // exactly its measured width.
    setSizePolicy(m_look.elide ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HomeworkChip::setLook(const Look& look) {
    // An equal look returns before any relayout or repaint, so owners can set the look on every
    // refresh at no cost.
    if (look == m_look)
        return;
    m_look = look;
    setSizePolicy(m_look.elide ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size may depend on the new text size, inset or icon, so the layout is told to ask for
    // the hint again.
    updateGeometry();
    update();
}

void HomeworkChip::setTappable(bool tappable) {
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void HomeworkChip::showOnly() {
    setTappable(false);
    // Presses pass through to the widget underneath, so this chip never emits clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont HomeworkChip::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    // The theme-scaled size is floored at kLeastChipText, so a small pixelSize at a low scale
    // still gives readable text.
    QFont font = theme.textFont(std::max(scaledPx(m_look.pixelSize, theme), kLeastChipText));
    font.setStrikeOut(m_look.struck);
    return font;
}

// Side of the square icon box: 0 without an icon, the font's line height when iconSize is 0 or
// less, otherwise iconSize, theme-scaled only when iconScaled is set.
qreal HomeworkChip::iconSide() const {
    if (m_look.icon.isEmpty())
        return 0;
    if (m_look.iconSize <= 0)
        return QFontMetricsF(currentFont()).height();
    return m_look.iconScaled ? scaledPx(m_look.iconSize, BoardTheme::of(this)) : m_look.iconSize;
}

QSize HomeworkChip::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    return m_size.get(std::tuple(text(), m_look, theme.font, theme.scale), [this] { return measure(); });
}

QSize HomeworkChip::measure() const {
    const QFontMetricsF metrics(currentFont());
    // Empty text measures 0, so the gap below is dropped and an icon-only chip is just the icon
    // plus its inset.
    const qreal textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const qreal icon = iconSide();
    const qreal gap = textWidth > 0 && icon > 0 ? iconGap : 0;
    // Example with the default inset: text 50 wide and an icon of 18 give 50 + 4 + 18 + 10 + 10 =
    // 92.
    const qreal width = textWidth + gap + icon + m_look.inset.left() + m_look.inset.right();
    // The taller of the text line and the icon decides the height, plus the top and bottom inset
    // (4 + 4 by default).
    const qreal height = std::max(metrics.height(), icon) + m_look.inset.top() + m_look.inset.bottom();
    // Rounded up, so a fractional width is never cut short by a pixel.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize HomeworkChip::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // A non-eliding chip may not shrink below its full hint.
    return m_look.elide ? QSize(minElidedWidth, hint.height()) : hint;
}

void HomeworkChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_look.opacity);
    // A pen straddles its path, so the box is inset by half the pen width to keep the whole stroke
    // inside the widget; with no border, nothing is inset.
    const qreal penWidth = m_look.border ? m_look.borderWidth : 0;
    const QRectF box = QRectF(rect()).adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);
    // A negative radius gives a pill shape: a box 30 tall gets radius 15.
    const qreal radius = m_look.radius < 0 ? box.height() / 2 : m_look.radius;
    if (m_look.fill || m_look.border) {
        painter.setPen(m_look.border ? QPen(*m_look.border, penWidth) : QPen(Qt::NoPen));
        painter.setBrush(m_look.fill ? QBrush(*m_look.fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(box, radius, radius);
    }
    // The content area is measured from the widget's edge and not from the stroked box, matching
    // the inset that measure() added.
    const QRectF inner = QRectF(rect()).marginsRemoved(m_look.inset);
    const qreal icon = iconSide();
    const QFont font = currentFont();
    painter.setFont(font);
    painter.setPen(m_look.ink);
    // An eliding chip draws only its left-aligned, cut text; it draws no icon.
    if (m_look.elide) {
        const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, inner.width());
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        return;
    }
    QRectF textBox = inner;
    // The icon sits against the right edge; the text is centred in the space left of it, with
    // iconGap taken off only when there is text.
    if (icon > 0)
        textBox.setRight(inner.right() - icon - (text().isEmpty() ? 0 : iconGap));
    if (!text().isEmpty())
        painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (icon > 0) {
        // The icon is a square of iconSide, vertically centred on the content area.
        const QRectF iconBox(inner.right() - icon, inner.center().y() - icon / 2, icon, icon);
        paintIcon(painter, iconBox, m_look.icon, m_look.ink);
    }
}

} // namespace veltro
