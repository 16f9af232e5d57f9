#pragma once

#include "core/model/result.h"
#include "core/store/clock.h"

#include <QFuture>
#include <QString>

namespace veltro {

class ConfigStore;

// The whole-document operations of the settings' data section: a backup bundle out, a bundle or a
// stored config file back in, and an empty class for a new school year. Restore and clearing first
// keep the current document in a before-action copy beside config.json, so either can be undone, and
// write config.json only through the store's save.

// Saves the class as it is now into a bundle at `path`; the document itself stays untouched.
[[nodiscard]] QFuture<Result<void>> exportTo(ConfigStore& store, const QString& path, const Clock& clock);

// Replaces the class with a bundle or a bare config.json and answers where the copy taken just before
// went; a file we refuse leaves everything as it was. restoreNote() then tells the teacher how many
// pasted images returned and which favourites outside the bundle are missing on this computer.
[[nodiscard]] QFuture<Result<QString>> restoreFrom(ConfigStore& store, const QString& path, const Clock& clock);

// Empties the class for a new year. Answers the path of the before-clear copy; fails only when that
// copy cannot be written (a failed save is held and retried by the store like any other).
[[nodiscard]] QFuture<Result<QString>> clearClass(ConfigStore& store, const Clock& clock);

} // namespace veltro
