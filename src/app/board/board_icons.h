#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace veltro {

// Paints the board icon `name` (a file of the board's icon set, without ".svg") into `box` in `color`.
void paintBoardIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);

} // namespace veltro
