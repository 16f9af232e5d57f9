#pragma once

#include "core/store/atomic_file.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace veltro {

// Copies of config.json kept without the teacher doing anything: one per day and one per ISO week, in
// backups/automatic beside the configuration file. Copies are written once and never changed; the
// oldest are deleted beyond the numbers kept.
inline constexpr int kDailyBackupsKept = 14;
inline constexpr int kWeeklyBackupsKept = 8;

// The bound of a stored configuration, the same for reading and for writing: a real classroom's
// document is a few megabytes, and nothing is ever loaded that could not be saved again.
inline constexpr qint64 kMaxConfigBytes = qint64(256) * 1024 * 1024;

[[nodiscard]] QString dailyBackupName(const QDateTime& time);  // daily-20250303.json
[[nodiscard]] QString weeklyBackupName(const QDateTime& time); // weekly-2025-W10.json (ISO week)
// The day-and-week key of a check: daily name, "/", weekly name.
[[nodiscard]] QString automaticBackupKey(const QDateTime& time);

// backups/automatic beside the configuration file.
[[nodiscard]] QString automaticBackupFolder(const QString& configFile);

// Makes sure the copies of `time`'s day and week exist (copying the configuration file's text byte for
// byte, or `configText` when the caller already holds it) and prunes the old ones. Fails on the first
// file operation that fails.
[[nodiscard]] FileResult maintainAutomaticBackups(const QString& configFile, const QDateTime& time,
                                                  const FileWriter& writer = FileWriter::disk(),
                                                  const std::optional<QByteArray>& configText = std::nullopt);

// "20250303-081502": the local day and time, used in the names of kept and before-action copies.
[[nodiscard]] QString backupStamp(const QDateTime& time);

// Labels of the copies written before a restore and before clearing the class; never pruned.
inline constexpr QStringView kBeforeRestoreLabel = u"되돌리기-직전";
inline constexpr QStringView kBeforeClearLabel = u"지우기-직전";

// "config." + label + "-" + stamp + ".json".
[[nodiscard]] QString beforeActionName(QStringView label, const QDateTime& time);
// Where a new before-action copy goes in `folder`: beforeActionName, with "-2", "-3" … before the
// extension when two actions fall in the same second, so the first copy is never replaced.
[[nodiscard]] QString freeBeforeActionPath(const QString& folder, QStringView label, const QDateTime& time);

} // namespace veltro
