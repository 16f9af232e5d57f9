#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace veltro {

// A folder inside `parent` that only the current user can enter, for the files the program makes to
// be played or run (chimes, speech). The temporary folder may be shared by every user of the machine,
// so an existing folder of that name is used only when it is a real folder owned by this user; when
// another user or a link holds the name, a fresh folder with a random suffix is made instead.
// Nothing when no such folder can be made.
[[nodiscard]] std::optional<QString> privateFolderIn(const QString& parent, const QString& name);

// The program's private folder in `parent` (the temporary folder), made once per run and made again
// when something removed it.
[[nodiscard]] std::optional<QString> privateTempFolder(const QString& parent);

// Where generated files go; nothing when no folder can be made. Tests hand in their own folder.
using FolderSource = std::function<std::optional<QString>()>;

} // namespace veltro
