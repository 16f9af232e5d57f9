#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace veltro {

// The name under which an unreadable file is kept aside in its folder: stem + ".손상-" + stamp +
// extension, with "-2", "-3" … before the extension when that name is taken.
[[nodiscard]] QString damagedFileName(const QString& path, const QDateTime& time);

// Keeps an unreadable file aside before anything replaces it: renamed to its damaged name, or copied
// there when it cannot be renamed. Returns the new path; nothing when the file does not exist or
// could be neither renamed nor copied.
[[nodiscard]] std::optional<QString> preserveDamagedFile(const QString& path, const QDateTime& time);

} // namespace veltro
