/*
 * Sets meal text at fractional pixel sizes by building fonts in points from the screen's logical
 * DPI and measuring them with QTextLayout. layOut is the shared pass behind mealTextSize and
 * drawMealText, and it spaces lines a fixed 1.15 × size apart. fitMealTextSize bisects font sizes
 * against that measure, while shrinkToFit scales one unwrapped line by a single ratio.
 * layOutWrapped instead spaces lines by each line's own height, including leading.
 */
#include "features/meals/meal_text.h"

#include "core/theme/app_theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

namespace veltro {

namespace {

// The bisection's lower bound. If even this size does not fit, it is returned anyway.
constexpr qreal smallestTrial = 0.1;
// Sixteen halvings of a range up to 42 leave an interval under 0.001 pixels.
constexpr int bisectionSteps = 16;
constexpr qreal pointsPerInch = 72.0;
constexpr qreal defaultDpi = 96.0;

qreal screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dots per inch is assumed, so 1 point is 4/3 pixels.
    return screen != nullptr ? screen->logicalDotsPerInchY() : defaultDpi;
}

// The size of a font made by mealFont, in logical pixels.
qreal pixelSizeOf(const QFont& font) {
    // mealFont sets a point size, which leaves pixelSize unset, so the size is converted back: 12
    // points at 96 dpi are 16 pixels.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * screenDpi() / pointsPerInch;
}

// Lays `text` out at `width`, lines 1.15 × the font size apart; returns the height and the widest line.
qreal layOut(QTextLayout& layout, qreal width, qreal* widest) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal step = mealLineHeight * pixelSizeOf(layout.font());
    qreal height = 0;
    qreal wide = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line's own height is centred in its 1.15 × size band.
        line.setPosition(QPointF(0, height + (step - line.height()) / 2));
        wide = std::max(wide, line.naturalTextWidth());
        height += step;
    }
    layout.endLayout();
    *widest = wide;
    return height;
}

// The text engine breaks lines at the Unicode line separator, not at "\n".
QString withLineSeparators(QString text) {
    return text.replace(u'\n', QChar::LineSeparator);
}

} // namespace

QFont mealFont(const BoardTheme& theme, qreal pixelSize) {
    QFont font = theme.textFont(pixelSize);
    // Points are pixels × 72 ÷ dpi, so 16 pixels at 96 dpi become 12 points. The 0.01 floor keeps
    // a zero or negative size away from setPointSizeF.
    font.setPointSizeF(std::max(0.01, pixelSize * pointsPerInch / screenDpi()));
    return font;
}

qreal layOutWrapped(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // With leading included, each line advances by its font's full line spacing.
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QSizeF mealTextSize(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(withLineSeparators(text), font);
    qreal widest = 0;
    const qreal height = layOut(layout, width, &widest);
    return {widest, height};
}

qreal fitMealTextSize(const QString& text, const BoardTheme& theme, qreal maxSize, QSizeF box) {
    qreal low = smallestTrial;
    qreal high = maxSize;
    for (int step = 0; step < bisectionSteps; ++step) {
        const qreal middle = (low + high) / 2;
        const QSizeF size = mealTextSize(text, mealFont(theme, middle), box.width());
        // A size counts as fitting only when both the wrapped height and the widest line stay
        // inside the box. low always holds the largest size seen to fit, or the starting bound.
        if (size.height() > box.height() || size.width() > box.width()) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return low;
}

void drawMealText(QPainter& painter, const QString& text, const QFont& font, const QColor& color, const QRectF& box,
                  Qt::Alignment alignment) {
    QTextLayout layout(withLineSeparators(text), font);
    qreal widest = 0;
    const qreal height = layOut(layout, box.width(), &widest);
    qreal top = box.top();
    if (alignment.testFlag(Qt::AlignVCenter)) {
        top += (box.height() - height) / 2;
    } else if (alignment.testFlag(Qt::AlignBottom)) {
        top += box.height() - height;
    }
    painter.save();
    painter.setPen(color);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Each line is centred on its own natural width, whatever horizontal flag `alignment`
        // carries. Subtracting line.x() cancels the layout's own horizontal offset.
        const qreal x = box.left() + (box.width() - line.naturalTextWidth()) / 2 - line.x();
        line.draw(&painter, QPointF(x, top));
    }
    painter.restore();
}

qreal shrinkToFit(const QString& text, const BoardTheme& theme, qreal size, QSizeF box) {
    const QFont font = mealFont(theme, size);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    const qreal height = mealLineHeight * size;
    qreal factor = 1.0;
    // Only ever shrinks. For example, a 300-pixel-wide line in a 200-pixel box at size 30 comes
    // back as 20, and a box larger than the text leaves the size unchanged.
    if (width > box.width() && width > 0) {
        factor = std::min(factor, box.width() / width);
    }
    if (height > box.height() && height > 0) {
        factor = std::min(factor, box.height() / height);
    }
    return size * factor;
}

} // namespace veltro
