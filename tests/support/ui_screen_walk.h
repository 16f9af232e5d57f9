#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace veltro::test {

class BoardOnDisk;

// Opens every screen a teacher reaches from the board, one after another, as the board opens them, and runs
// `check` on each once it is built and its drawer has slid in: the board itself (as the window), the layout
// editor, the side drawers with both parts of the coupon drawer, the homework drawer, the QR spotlight, every
// overlay but the first setup, and the inner pages of the roles tool, the homework record, the settings and
// the student manager (the behaviour records unlocked, with a student's report), each on the layer that holds
// it. Returns what `check` found, each line led by the screen's name; a screen that did not open is a line too.
[[nodiscard]] QStringList faultsOnEveryScreen(BoardOnDisk& board, const std::function<QStringList(QWidget&)>& check);

} // namespace veltro::test
