#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace veltro::platform {

// The folders whose font files the installed-font list reads, not their subfolders. On Windows
// the system's font folder and the user's own; on Linux, which keeps fonts in nested folders, the
// user's and the system's fontconfig folders with every folder below them.
[[nodiscard]] QStringList installedFontFolders();

// The Windows font folders for the given WINDIR and LOCALAPPDATA values (nothing when a variable is
// not set): the system's, with "C:\Windows" standing in for WINDIR, then the user's when known.
[[nodiscard]] QStringList windowsFontFolders(const std::optional<QString>& windir,
                                             const std::optional<QString>& localAppData);

} // namespace veltro::platform
