#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace veltro::test {

class BoardOnDisk;

// Opens every screen a teacher reaches from the board, one after another, as the board opens them, and
// hands each to `look` once it is built and its drawer has slid in: the board itself (as the window), the
// layout editor, the side drawers with both parts of the coupon drawer, the homework drawer, the QR
// spotlight, every overlay but the first setup, and the inner pages of the roles tool, the homework record,
// the settings and the student manager (the behaviour records unlocked, with a student's report). `shown` is
// the layer that holds the screen, or null when it did not open.
void forEachScreen(BoardOnDisk& board, const std::function<void(const QString& screen, QWidget* shown)>& look);

} // namespace veltro::test
