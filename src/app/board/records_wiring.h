#pragma once

#include "app/board/store_edits.h"
#include "core/logic/records/records_lock.h"
#include "core/model/app_config.h"
#include "features/records/records_tool.h"

#include <functional>

namespace veltro {

// The records page's values as the board hands them over: the document's lists, today, whether a lock is
// set (never the stored hash), the class and today's date for printing.
[[nodiscard]] RecordsTool::Inputs recordsInputs(const AppConfig& config, const QDate& today);

// The records page bound as the board binds it: notes, logs, keep-apart rules and the lock change only through
// the edit actions on the document; `onUnlock` and `onLock` are the student manager's.
[[nodiscard]] RecordsTool::Callbacks recordsCallbacks(const StoreEdits& edits, std::function<void()> onUnlock,
                                                      std::function<void()> onLock,
                                                      int lockIterations = kLockIterations);

} // namespace veltro
