#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace veltro {

// Paints a line icon of the resources (":/icons/<name>.svg", drawn in black) in `color`, filling `box`.
void paintIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);

} // namespace veltro
