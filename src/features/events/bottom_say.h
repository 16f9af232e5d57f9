#pragma once

#include <QString>

class QWidget;

namespace veltro {

// Shows a short message at the bottom of the screen `from` lies on: through the message bar already placed
// on one of its ancestors (the board's), or else through one placed on its window the first time.
void sayAtBottom(QWidget* from, const QString& text);

} // namespace veltro
