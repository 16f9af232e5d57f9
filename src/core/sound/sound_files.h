#pragma once

#include "core/logic/links/favorites.h"
#include "core/model/result.h"
#include "core/store/clock.h"

#include <QString>
#include <optional>

// The teacher's own sounds (chimes, the warning before class, music) are copied into the program's
// "sounds" folder, so the configuration keeps working when the picked file is moved or deleted.

namespace veltro {

// The name the screens show: the base name without the "tag-milliseconds-" a kept copy starts with.
[[nodiscard]] QString soundFileName(const QString& path);

// The sounds folder in the data folder, created with its parents when missing.
[[nodiscard]] std::optional<QString> soundsDir();

// Copies `source` into the sounds folder as "tag-milliseconds-name" and returns the copy's path; a
// copy of the same name is replaced. The error is a Korean sentence for the settings page.
[[nodiscard]] Result<QString> keepSoundFile(const QString& source, const QString& tag, const Clock& clock);

// Deletes a kept copy. Files outside the sounds folder (a path an older configuration still names
// where the teacher first picked it) are never touched. Never fails.
void dropSoundFile(const std::optional<QString>& path);

inline const QString kKeepSoundFailed = QStringLiteral("소리 파일을 담지 못했어요. 다른 파일로 해 보세요.");

} // namespace veltro
