#pragma once

class QMenu;
class QWidget;

namespace veltro {

// Opens `menu` just below `anchor`, left edges aligned, kept on the anchor's screen. Never blocks.
void popupBelow(QMenu* menu, const QWidget* anchor);
// The same for a pop-up window of our own (a frame with the Qt::Popup flag): placed and shown.
void showBelow(QWidget* popup, const QWidget* anchor);

} // namespace veltro
