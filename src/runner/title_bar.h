#pragma once

class QWidget;

namespace veltro {

// On Windows the board's title bar follows the teacher's light or dark app mode, now and whenever it
// changes; elsewhere the window manager decides and this does nothing.
void followSystemTitleBar(QWidget& window);

} // namespace veltro
