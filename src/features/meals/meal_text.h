#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QTextLayout;

// Text helpers of the meal screens: names from the meal service are set as large as their box allows, at
// any fractional size, and always as plain text.

namespace veltro {

struct BoardTheme;

// The theme's font at a fractional size in logical pixels (the shared font helper rounds to whole pixels,
// which a bisection down to tenths cannot use).
[[nodiscard]] QFont mealFont(const BoardTheme& theme, qreal pixelSize);

// Lines are set 1.15 times the font size apart.
inline constexpr qreal mealLineHeight = 1.15;

// Lays a dish name out at `width` with the font's own line spacing, breaking between syllables where it
// must; returns its height.
qreal layOutWrapped(QTextLayout& layout, qreal width);

// The size of `text` wrapped at `width` with lines 1.15 × the font size apart: widest line and total height.
[[nodiscard]] QSizeF mealTextSize(const QString& text, const QFont& font, qreal width);

// The largest size up to `maxSize` at which `text` fits `box`, found by halving the interval sixteen times.
[[nodiscard]] qreal fitMealTextSize(const QString& text, const BoardTheme& theme, qreal maxSize, QSizeF box);

// Draws `text` wrapped in `box`, each line centred, the block placed by `alignment`.
void drawMealText(QPainter& painter, const QString& text, const QFont& font, const QColor& color, const QRectF& box,
                  Qt::Alignment alignment);

// The size at which one line of `text` fits `box`: `size`, or smaller when it would not fit (never larger).
[[nodiscard]] qreal shrinkToFit(const QString& text, const BoardTheme& theme, qreal size, QSizeF box);

} // namespace veltro
