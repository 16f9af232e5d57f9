#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace veltro {

// Paints a line icon of the resources (":/icons/<name>.svg", drawn in black) in `color`, filling `box`.
void paintIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
// The resource path of a line icon, for Qt's own icon-taking controls.
[[nodiscard]] QString iconPath(const QString& name);

} // namespace veltro
