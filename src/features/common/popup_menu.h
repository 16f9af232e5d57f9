#pragma once

class QMenu;
class QWidget;

namespace veltro {

// Opens `menu` just below `anchor`, left edges aligned, kept on the anchor's screen. Never blocks.
void popupBelow(QMenu* menu, const QWidget* anchor);

} // namespace veltro
