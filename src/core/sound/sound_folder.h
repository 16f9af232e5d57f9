#pragma once

#include <QString>
#include <optional>

namespace veltro {

// The folder the chime and speech files are written to: the program's private folder in the
// temporary folder (AppPaths::tempDir); nothing when none can be made.
[[nodiscard]] std::optional<QString> soundFolder();

} // namespace veltro
