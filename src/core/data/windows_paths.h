#pragma once

#include <QString>
#include <optional>

// Favourites store Windows paths as the teacher's Explorer shows them: drive paths ("C:\수업\자료.pdf")
// and network paths ("\\server\share\file"). These turn such paths into file addresses and back, as
// plain text rules, so they hold the same on every system the program is built on.

namespace veltro {

// The Windows path of a "file:" address: a drive address gives a drive path with backslashes, one
// with a host a network path. Nothing for any other address, or one that names no Windows path (a
// query or fragment, a character Windows forbids in a name, a bad drive).
[[nodiscard]] std::optional<QString> windowsPathOfFileUrl(const QString& address);

// The "file:" address of a Windows drive path or network path; nothing for any other text.
[[nodiscard]] std::optional<QString> fileUrlOfWindowsPath(const QString& path);

// Whether the text begins with a drive letter, a colon and a separator ("C:\" or "c:/").
[[nodiscard]] bool startsWithDrive(const QString& path);

} // namespace veltro
