/*
 * Draws a stadium-shaped toggle button and arranges a set of them as a wrapping single-choice
 * group. Pill works out its fill and text colours at paint time from the theme palette and any
 * optional overrides. Its setters only repaint for colour changes, but also tell the layout the
 * size hint changed when a value affects size. PillChoice keeps one child Pill per option, paired
 * by index with its option list. It computes their rectangles in placements, which sizeHint,
 * heightForWidth and placePills all share, so the size reported to layouts matches where the pills
 * are put. A click moves the selection before picked is emitted.
 */
#include "core/theme/pill.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/touch.h"

#include <QPainter>
#include <algorithm>
#include <limits>

namespace veltro {

namespace {

// Passed to mixed() as the amount of the palette's ink added to the fill while the pill is held
// down.
constexpr qreal pressedInk = 0.12;
// Opacity of the whole painting, fill, outline, icon and text alike, while the pill is disabled.
constexpr qreal disabledOpacity = 0.45;
// Logical pixels between icon and text at scale 1; both sizeHint and paintEvent multiply it by the
// theme scale.
constexpr qreal iconGap = 6;

} // namespace

Pill::Pill(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // A fixed policy keeps the pill at its size hint, so the corner radius of half the height
    // always gives round ends.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Pill::setSelected(bool selected) {
    if (selected != m_selected) {
        m_selected = selected;
        update();
    }
}

void Pill::setPixelSize(qreal pixelSize) {
    if (!qFuzzyCompare(pixelSize, m_pixelSize)) {
        m_pixelSize = pixelSize;
        // The text size changes the size hint, so this goes through changed() to ask the layout
        // again, not just update().
        changed();
    }
}

void Pill::setUnselectedTone(Tone tone) {
    if (tone != m_tone) {
        m_tone = tone;
        update();
    }
}

void Pill::setColor(std::optional<QColor> color) {
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void Pill::setUnselectedColors(std::optional<QColor> fill, std::optional<QColor> text) {
    if (fill != m_unselectedFill || text != m_unselectedText) {
        m_unselectedFill = fill;
        m_unselectedText = text;
        update();
    }
}

void Pill::setOutline(std::optional<QColor> color) {
    if (color != m_outline) {
        m_outline = color;
        update();
    }
}

// There is no equality check here, so every call makes the layout recompute the size hint.
void Pill::setPadding(qreal horizontal, qreal vertical) {
    m_paddingH = horizontal;
    m_paddingV = vertical;
    changed();
}

QColor Pill::fillColor() const {
    const Palette palette = BoardTheme::of(this).palette;
    // With no overrides, a selected pill is filled with the palette accent and an unselected one
    // with the soft accent.
    const QColor fill = m_selected ? m_color.value_or(palette.accent) : m_unselectedFill.value_or(palette.softAccent);
    return isDown() ? mixed(fill, palette.ink, pressedInk) : fill;
}

QColor Pill::textColor() const {
    const Palette palette = BoardTheme::of(this).palette;
    if (m_selected) {
        // Selected text is white whatever tone or unselected text colour is set.
        return Qt::white;
    }
    // An unselected text override wins over the tone, which only chooses between ink and muted
    // ink.
    return m_unselectedText.value_or(m_tone == Tone::ink ? palette.ink : palette.mutedInk);
}

QFont Pill::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    // The text size is scaled and then raised to at least kLeastChipText. For example, 15.2 at
    // scale 0.5 is 7.6, which is written at 11.
    return theme.textFont(std::max(scaledPx(m_pixelSize, theme), kLeastChipText));
}

QSize Pill::sizeHint() const {
    const qreal scale = BoardTheme::of(this).scale;
    const QFontMetricsF metrics(currentFont());
    // The padding follows the scale without a floor, while the text stops at its least size, so at
    // small scales the padding shrinks faster than the text.
    qreal width = metrics.horizontalAdvance(text()) + 2 * m_paddingH * scale;
    if (!icon().isNull()) {
        // The icon is drawn as a square whose side is the text line height, so it adds that height
        // plus the scaled gap.
        width += metrics.height() + iconGap * scale;
    }
    // Rounds up so the fractional text width is never cut by the integer hint.
    return {qCeil(width), qCeil(metrics.height() + 2 * m_paddingV * scale)};
}

void Pill::paintEvent(QPaintEvent*) {
    const qreal scale = BoardTheme::of(this).scale;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(disabledOpacity);
    }
    const QRectF box(rect());
    const qreal radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    // A radius of half the height turns the rounded rectangle's ends into semicircles.
    painter.drawRoundedRect(box, radius, radius);
    if (m_outline) {
        constexpr qreal outlineWidth = 2;
        painter.setPen(QPen(*m_outline, outlineWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half the pen width keeps the whole stroke
        // inside the widget. The radius is taken again from the smaller height so the ends stay
        // round.
        const QRectF inner = box.adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
        painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    }

    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    // Only the horizontal padding is taken out here. The vertical padding matters only to the size
    // hint, since the text is centred in the full height.
    QRectF textBox = box.adjusted(m_paddingH * scale, 0, -m_paddingH * scale, 0);
    if (!icon().isNull()) {
        const qreal side = metrics.height();
        const QRectF iconBox(textBox.left(), box.center().y() - side / 2, side, side);
        // The icon sits at the left of the padded area, centred vertically, and the text area then
        // starts after it and the gap.
        icon().paint(&painter, iconBox.toAlignedRect());
        textBox.setLeft(iconBox.right() + iconGap * scale);
    }
    painter.setFont(font);
    painter.setPen(textColor());
    // Elided on the right when the layout gives the pill less width than its hint asked for.
    painter.drawText(textBox, Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
}

bool Pill::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // A theme change can alter the scale and fonts, so the size hint must be recomputed, not
        // just repainted.
        changed();
    }
    return QAbstractButton::event(event);
}

void Pill::changed() {
    // updateGeometry makes the layout ask sizeHint again, and update schedules the repaint.
    updateGeometry();
    update();
}

PillChoice::PillChoice(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets a layout give the group the height its wrapped rows need at the width
    // it gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PillChoice::setOptions(const QList<Option>& options, const QString& keyPrefix) {
    qDeleteAll(m_pills);
    m_pills.clear();
    // m_options and m_pills stay the same length and order. setSelected, pill() and placePills all
    // rely on this index pairing.
    m_options = options;
    for (const Option& option : options) {
        auto* pill = new Pill(option.label, this);
        pill->setObjectName(keyPrefix + option.key);
        pill->setPixelSize(m_pixelSize);
        pill->setUnselectedTone(m_tone);
        // The kept selection applies only if its key is offered again. Otherwise m_selected keeps
        // the old key and no pill is drawn selected.
        pill->setSelected(option.key == m_selected);
        // The key is captured by value, so the handler does not depend on the options list passed
        // in.
        connect(pill, &QAbstractButton::clicked, this, [this, key = option.key] {
            setSelected(key);
            Q_EMIT picked(key);
        });
        // Children added to a widget that is already shown stay hidden unless shown explicitly.
        pill->show();
        m_pills.append(pill);
    }
    relayout();
}

void PillChoice::setSelected(const QString& key) {
    // The key is not checked against the options; an unknown key leaves every pill unselected.
    m_selected = key;
    for (qsizetype i = 0; i < m_pills.size(); ++i) {
        m_pills[i]->setSelected(m_options[i].key == key);
    }
}

// A linear search that returns the first pill whose option has this key, or null when none does.
Pill* PillChoice::pill(const QString& key) const {
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options[i].key == key) {
            return m_pills[i];
        }
    }
    return nullptr;
}

void PillChoice::setGap(int gap) {
    m_gap = gap;
    // The gap moves every pill after the first, so positions and the height for any width change.
    relayout();
}

void PillChoice::setPixelSize(qreal pixelSize) {
    m_pixelSize = pixelSize;
    for (Pill* pill : m_pills) {
        pill->setPixelSize(pixelSize);
    }
    relayout();
}

void PillChoice::setUnselectedTone(Pill::Tone tone) {
    m_tone = tone;
    // Only colours change, so the pills repaint themselves and no relayout is needed.
    for (Pill* pill : m_pills) {
        pill->setUnselectedTone(tone);
    }
}

QList<QRect> PillChoice::placements(int width) const {
    // Left to right; a pill that would cross the right edge starts a new row (unless it is alone there).
    QList<QRect> rects;
    // For example, at width 100 with gap 8, pills 40 wide go at x 0 and 48. The third would end at
    // 136, so it starts a new row at y = row height + 8. A pill wider than the width still goes
    // alone at x 0 and overhangs.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const Pill* pill : m_pills) {
        const QSize size = pill->sizeHint();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        rects.append(QRect(QPoint(x, y), size));
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}

QSize PillChoice::sizeHint() const {
    // Half of the int maximum is wide enough that nothing wraps, yet leaves room for x plus a pill
    // width without overflowing int.
    const QList<QRect> oneRow = placements(std::numeric_limits<int>::max() / 2);
    QRect bounds;
    for (const QRect& r : oneRow) {
        // Uniting with an empty QRect yields the other rectangle, and the first pill starts at the
        // origin, so the size is the extent of the single row; with no pills the hint is empty.
        bounds |= r;
    }
    return bounds.size();
}

QSize PillChoice::minimumSizeHint() const {
    // The widest pill is the least width at which every row can hold at least one whole pill.
    int widest = 0;
    for (const Pill* pill : m_pills) {
        widest = std::max(widest, pill->sizeHint().width());
    }
    return {widest, heightForWidth(widest)};
}

int PillChoice::heightForWidth(int width) const {
    int bottom = 0;
    for (const QRect& r : placements(width)) {
        // QRect::bottom() is top + height - 1, so adding 1 gives the height actually covered.
        bottom = std::max(bottom, r.bottom() + 1);
    }
    return bottom;
}

void PillChoice::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize changes only where the pills go, not the size hints, so the pills are placed again
    // without notifying the layout.
    placePills();
}

bool PillChoice::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        relayout();
    }
    return QWidget::event(event);
}

void PillChoice::placePills() {
    const QList<QRect> rects = placements(width());
    for (qsizetype i = 0; i < m_pills.size(); ++i) {
        // placements returns one rectangle per pill in the same order, so the indexes agree.
        m_pills[i]->setGeometry(rects[i]);
    }
}

void PillChoice::relayout() {
    placePills();
    // The pills are placed at the current width first. If the layout then resizes the group,
    // resizeEvent places them again.
    updateGeometry();
}

} // namespace veltro
