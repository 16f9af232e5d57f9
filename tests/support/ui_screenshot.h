#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace veltro::test {

// Lays `widget` out at `size` offscreen and renders it, children included, at a device pixel ratio of 1.
// The widget stays shown (offscreen) afterwards, so a test can go on clicking it.
[[nodiscard]] QImage renderWidget(QWidget& widget, QSize size);

// Renders `widget` at `size` into <build>/screenshots/<name>.png for a person to look at; returns the path,
// or an empty text when the file could not be written.
QString saveScreenshot(QWidget& widget, QSize size, const QString& name);

} // namespace veltro::test
