/*
 * Names the dated copies of config.json and keeps their folder up to date.
 * maintainAutomaticBackups creates backups/automatic beside the configuration file and writes the
 * current day's and week's copies only when they are missing. It takes their text from the caller
 * or from a capped read of the configuration file. It then deletes the oldest copies of each kind
 * beyond the numbers kept, relying on the names sorting by date. The same clock time always gives
 * the same names, so repeated calls within a day write nothing new.
 */
#include "core/store/automatic_backups.h"

#include "core/logic/calendar/time.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kDailyPrefix = u"daily-"_s;
const QString kWeeklyPrefix = u"weekly-"_s;
const QString kJsonSuffix = u".json"_s;

FileResult fault(const QString& what) {
    return FileResult::failure(FileFault{0, what});
}

// Written only when missing: a copy, once made, holds that day's or week's document for good.
FileResult writeOnce(const QString& path, const QByteArray& text, const FileWriter& writer) {
    // exists is also true for a folder, so a folder standing at the name is never written over.
    if (QFileInfo::exists(path))
        return {};
    return writeFileAtomically(path, text, writer);
}

// Deletes the oldest copies of one kind beyond `keep`. Folders named like copies are left alone.
FileResult prune(const QDir& folder, const QString& prefix, int keep) {
    QStringList paths;
    // Hidden and system entries are listed too, so copies with those attributes are still counted
    // and pruned.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(prefix) && name.endsWith(kJsonSuffix))
            paths.append(entry.absoluteFilePath());
    }
    // Names like daily-20250303.json and weekly-2025-W10.json have fixed-width, year-first stamps,
    // so text order is date order and the oldest copies come first.
    std::sort(paths.begin(), paths.end());
    // With 16 daily copies and 14 kept, i runs over 0 and 1, and the two oldest are removed. With
    // 14 or fewer, nothing is removed. The first removal that fails stops the pruning.
    for (qsizetype i = 0; i + keep < paths.size(); ++i) {
        if (!QFile::remove(paths[i]))
            return fault(u"remove "_s + paths[i]);
    }
    return {};
}

} // namespace

QString dailyBackupName(const QDateTime& time) {
    return kDailyPrefix + ymdOf(time.date()) + kJsonSuffix;
}

QString weeklyBackupName(const QDateTime& time) {
    int weekYear = 0;
    // The year is the ISO week's own year, not the date's. 2024-12-30 falls in week 1 of 2025 and
    // gives weekly-2025-W01.json.
    const int week = time.date().weekNumber(&weekYear);
    return kWeeklyPrefix + QString::number(weekYear) + u"-W"_s + QString::number(week).rightJustified(2, u'0') +
           kJsonSuffix;
}

// Every time of one day gives the same key, so a caller can compare it with the last key it
// checked and skip the work.
QString automaticBackupKey(const QDateTime& time) {
    return dailyBackupName(time) + u'/' + weeklyBackupName(time);
}

QString automaticBackupFolder(const QString& configFile) {
    return QDir(QFileInfo(configFile).absolutePath()).filePath(u"backups/automatic"_s);
}

FileResult maintainAutomaticBackups(const QString& configFile, const QDateTime& time, const FileWriter& writer,
                                    const std::optional<QByteArray>& configText) {
    const QString folderPath = automaticBackupFolder(configFile);
    if (!QDir().mkpath(folderPath))
        return fault(u"mkpath "_s + folderPath);
    const QDir folder(folderPath);
    const QString daily = folder.filePath(dailyBackupName(time));
    const QString weekly = folder.filePath(weeklyBackupName(time));
    // The configuration is read only when at least one copy is missing. A failed read gives a
    // fault with code 0, whatever the read's status.
    if (!QFileInfo::exists(daily) || !QFileInfo::exists(weekly)) {
        QByteArray text;
        if (configText) {
            text = *configText;
        } else {
            const FileRead read = readFileCapped(configFile, kMaxConfigBytes);
            if (read.status != FileRead::Status::ok)
                return fault(u"read "_s + configFile);
            text = read.bytes;
        }
        // The daily copy is written first. If it fails, the weekly copy is not tried and no
        // pruning happens.
        if (FileResult written = writeOnce(daily, text, writer); !written)
            return written;
        if (FileResult written = writeOnce(weekly, text, writer); !written)
            return written;
    }
    // A failure while pruning the daily copies leaves the weekly copies unpruned.
    if (FileResult pruned = prune(folder, kDailyPrefix, kDailyBackupsKept); !pruned)
        return pruned;
    return prune(folder, kWeeklyPrefix, kWeeklyBackupsKept);
}

QString backupStamp(const QDateTime& time) {
    // HHmmss is the 24-hour clock, so stamps within a day sort by time.
    return ymdOf(time.date()) + u'-' + time.time().toString(u"HHmmss"_s);
}

QString beforeActionName(QStringView label, const QDateTime& time) {
    return u"config."_s + label + u'-' + backupStamp(time) + kJsonSuffix;
}

QString freeBeforeActionPath(const QString& folder, QStringView label, const QDateTime& time) {
    // The stem has no extension, so firstFreeName puts "-2", "-3" and so on before ".json".
    return firstFreeName(QDir(folder).filePath(u"config."_s + label + u'-' + backupStamp(time)), kJsonSuffix);
}

} // namespace veltro
