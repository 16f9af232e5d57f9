#pragma once

#include "core/logic/meals/meal_rules.h"

#include <QRectF>

class QPainter;

namespace veltro {

// The line drawing of a dish kind (a bowl of rice, of soup, of a side dish, a cup for dessert), stroked in
// the tray's brown and stretched to `box`.
void paintMealIcon(QPainter& painter, MealKind kind, const QRectF& box);

} // namespace veltro
