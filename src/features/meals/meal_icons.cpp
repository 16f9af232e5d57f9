/*
 * Builds each dish kind's line drawing once as a path on a 32-unit grid, then strokes it into any
 * box. Small builders make the bowl, food and cup outlines, and drawingOf combines them for each
 * kind. cachedDrawing keeps one finished path per kind in a static array. paintMealIcon maps the
 * grid onto the caller's box with a translate and a scale, strokes the path, and restores the
 * painter's state afterwards.
 */
#include "features/meals/meal_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace veltro {

namespace {

// The drawings are made on a 32 × 32 grid.
constexpr qreal designSize = 32;
// Given in grid units, so it scales with the box: in a 64-pixel box the stroke is 3.4 pixels wide,
// and in a non-square box it is stretched with the drawing.
constexpr qreal strokeWidth = 1.7;
constexpr QRgb strokeColor = 0xFF88623B;

QPainterPath bowl() {
    QPainterPath path;
    path.moveTo(3, 17);
    path.quadTo(6, 28, 16, 28);
    path.quadTo(26, 28, 29, 17);
    // The rim ellipse spans grid x 3 to 29, the same x values where the curved underside starts
    // and ends.
    path.addEllipse(QRectF(QPointF(3, 13), QPointF(29, 22)));
    return path;
}

QPainterPath riceHeap() {
    QPainterPath path;
    path.moveTo(6, 15);
    path.quadTo(4, 10, 9, 9);
    path.quadTo(10, 4, 15, 6);
    path.quadTo(20, 3, 23, 9);
    path.quadTo(28, 10, 26, 15);
    return path;
}

QPainterPath sideFood() {
    QPainterPath path;
    path.moveTo(7, 17);
    path.quadTo(4, 12, 9, 11);
    path.quadTo(11, 6, 15, 11);
    path.quadTo(20, 10, 18, 17);
    path.closeSubpath();
    path.addEllipse(QRectF(QPointF(18, 12), QPointF(25, 17)));
    path.moveTo(20, 11);
    path.quadTo(19, 5, 27, 5);
    path.quadTo(28, 12, 20, 11);
    path.lineTo(25, 7);
    return path;
}

QPainterPath steam() {
    QPainterPath path;
    // Two wisps, at grid x 11 and x 20, each rise from y 10 to y 2 with an S-bend.
    for (const qreal x : {11.0, 20.0}) {
        path.moveTo(x, 10);
        path.cubicTo(x - 4, 7, x + 4, 5, x, 2);
    }
    return path;
}

QPainterPath cup() {
    QPainterPath path;
    path.moveTo(8, 9);
    path.lineTo(11, 28);
    path.lineTo(22, 28);
    path.lineTo(25, 9);
    path.closeSubpath();
    path.moveTo(9, 15);
    path.lineTo(24, 15);
    path.moveTo(18, 13);
    path.lineTo(21, 3);
    path.lineTo(27, 3);
    return path;
}

// Two stroked drawings in one path (added, not united: united paths would be outlines of areas).
QPainterPath inBowl(const QPainterPath& food) {
    QPainterPath path = bowl();
    path.addPath(food);
    return path;
}

QPainterPath drawingOf(MealKind kind) {
    switch (kind) {
    case MealKind::rice:
        return inBowl(riceHeap());
    case MealKind::soup:
        return inBowl(steam());
    case MealKind::side:
        return inBowl(sideFood());
    case MealKind::dessert:
        return cup();
    }
    // Reached only for a value outside the four enumerators, and it yields an empty path.
    return {};
}

// Built once per kind; painting only stretches them.
const QPainterPath& cachedDrawing(MealKind kind) {
    static const std::array<QPainterPath, 4> drawings{drawingOf(MealKind::rice), drawingOf(MealKind::soup),
                                                      drawingOf(MealKind::side), drawingOf(MealKind::dessert)};
    // The array is built in the order rice, soup, side, dessert and indexed by the enum's numeric
    // value, so each kind must convert to its position in that list.
    return drawings[static_cast<size_t>(kind)];
}

} // namespace

void paintMealIcon(QPainter& painter, MealKind kind, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Maps the 32-unit grid onto the box: a 19 × 19 box gives a factor of about 0.59 on each axis.
    painter.scale(box.width() / designSize, box.height() / designSize);
    QPen pen(QColor::fromRgba(strokeColor), strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cachedDrawing(kind));
    painter.restore();
}

} // namespace veltro
