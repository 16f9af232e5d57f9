#pragma once

#include "app/board/store_edits.h"
#include "features/homework/homework_drawer.h"

#include <functional>

namespace veltro {

// The homework drawer bound as the board binds it: every change goes through the edit actions on the
// document, with the board's clock and its day; closing goes to `onClose`.
[[nodiscard]] HomeworkDrawer::Callbacks homeworkDrawerCallbacks(const StoreEdits& edits, std::function<void()> onClose);

} // namespace veltro
