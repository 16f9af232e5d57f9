#pragma once

#include "core/store/atomic_file.h"

#include <QDateTime>
#include <QString>

namespace veltro {

// Copies of config.json kept without the teacher doing anything: one per day and one per ISO week, in
// backups/automatic beside the configuration file. Copies are written once and never changed; the
// oldest are deleted beyond the numbers kept.
inline constexpr int kDailyBackupsKept = 14;
inline constexpr int kWeeklyBackupsKept = 8;

// Upper bound for reading a stored configuration; a real classroom's document is far smaller.
inline constexpr qint64 kMaxStoredConfigBytes = qint64(64) * 1024 * 1024;

[[nodiscard]] QString dailyBackupName(const QDateTime& time);  // daily-20250303.json
[[nodiscard]] QString weeklyBackupName(const QDateTime& time); // weekly-2025-W10.json (ISO week)
// The day-and-week key of a check: daily name, "/", weekly name.
[[nodiscard]] QString automaticBackupKey(const QDateTime& time);

// backups/automatic beside the configuration file.
[[nodiscard]] QString automaticBackupFolder(const QString& configFile);

// Makes sure the copies of `time`'s day and week exist (copying the configuration file's text byte for
// byte) and prunes the old ones. Fails on the first file operation that fails.
[[nodiscard]] FileOutcome maintainAutomaticBackups(const QString& configFile, const QDateTime& time);

// "20250303-081502": the local day and time, used in the names of kept and before-action copies.
[[nodiscard]] QString backupStamp(const QDateTime& time);

// Labels of the copies written before a restore and before clearing the class; never pruned.
inline constexpr QStringView kBeforeRestoreLabel = u"되돌리기-직전";
inline constexpr QStringView kBeforeClearLabel = u"지우기-직전";

// "config." + label + "-" + stamp + ".json".
[[nodiscard]] QString beforeActionName(QStringView label, const QDateTime& time);

} // namespace veltro
