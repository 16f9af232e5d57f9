#pragma once

#include "platform/startup_entry.h"

#include <QString>
#include <optional>

// Starting the board when the teacher logs in. The entry lives in the system (the Run key on
// Windows), not in the configuration: the settings page reads it back to show the switch.

namespace veltro {

// Whether the printed answer of a Run-key query shows a text value named "Veltro".
[[nodiscard]] bool startupIsOn(const QString& output);
// The program path of that value in such an answer, without quotes; empty without one.
[[nodiscard]] QString startupPathOf(const QString& output);

// Paths compared as Windows compares them: case, slash direction, quotes and surrounding spaces aside.
[[nodiscard]] bool samePath(const QString& a, const QString& b);
// An entry needs re-pointing when it names a program other than the installed one.
[[nodiscard]] bool startupNeedsFix(const QString& stored, const QString& installed);
// The program a new entry starts: the installed one when it exists, else the one running now.
[[nodiscard]] QString startupTarget(const std::optional<QString>& installed, const QString& running);
// The program path of a stored entry, quotes and spaces removed.
[[nodiscard]] QString storedProgram(const StartupValue& value);

[[nodiscard]] bool isStartupEnabled(StartupEntry& entry);
// Adds (on) or removes (off) the entry; true when that succeeded. `running` is this program's path.
[[nodiscard]] bool setStartupEnabled(StartupEntry& entry, bool on, const QString& running);
// At every start: an entry that is on but names another copy of the program is pointed at the
// installed one. Never turns the entry on, and a copy that was never installed leaves it alone.
void repairStartup(StartupEntry& entry);

} // namespace veltro
