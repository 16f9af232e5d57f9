#pragma once

#include "core/store/clock.h"

#include <QString>

namespace veltro {

// The id of a new record: milliseconds since the epoch, "-", and a counter of this run in base 36,
// so two ids made in the same millisecond still differ.
[[nodiscard]] QString newId(const Clock& clock);

// Appends one line ("local time  text") to display-move.log in the data folder; `first` starts the
// file anew. Used to trace moves of the window to another display; failures are silent.
void noteMove(const QString& text, bool first, const Clock& clock);

} // namespace veltro
