#pragma once

#include "app/board/store_edits.h"
#include "core/model/app_config.h"
#include "features/tools/student_manager.h"

#include <functional>

namespace veltro {

// The student manager's slice of the document, for today and today's long date label.
[[nodiscard]] StudentManager::Inputs studentManagerInputs(const AppConfig& config, const QString& today,
                                                          const QString& todayLabel);

// The student manager bound as the board binds it: every change goes through the edit actions on the
// document with the board's clock; `today` gives the board's day when a roster is stored.
[[nodiscard]] StudentManager::Callbacks
studentManagerCallbacks(const StoreEdits& edits, std::function<QString()> today, std::function<void()> onClose,
                        decltype(StudentManager::Callbacks::recordsPage) records);

} // namespace veltro
