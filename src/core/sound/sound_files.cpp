/*
 * Manages copies of sound files the user picks, kept in the data folder's sounds subfolder.
 * keepSoundFile names each copy with a tag and the clock's milliseconds, soundFileName strips that
 * prefix again for display, and dropSoundFile deletes only files that sit directly in the sounds
 * folder.
 */
#include "core/sound/sound_files.h"

#include "core/store/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace veltro {
namespace {

const QString kSoundsFolder = QStringLiteral("sounds");

// Absolute, cleaned and lower-cased, so paths that differ only in letter case or in "." and ".."
// parts compare equal.
QString comparable(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toLower();
}

} // namespace

QString soundFileName(const QString& path) {
    // For example, "warn-123-bell.wav" becomes "bell.wav"; a name without the prefix is returned
    // unchanged.
    static const QRegularExpression keptPrefix(QStringLiteral("^[A-Za-z]+-\\d+-"));
    return baseName(path).remove(keptPrefix);
}

std::optional<QString> soundsDir() {
    const QString dir = QDir(AppPaths::dataDir()).filePath(kSoundsFolder);
    if (!QDir().mkpath(dir))
        return std::nullopt;
    return dir;
}

Result<QString> keepSoundFile(const QString& source, const QString& tag, const Clock& clock) {
    const std::optional<QString> dir = soundsDir();
    if (!dir)
        return Result<QString>::failure(kKeepSoundFailed);
    const QString name = tag + QLatin1Char('-') + QString::number(clock.nowMs()) + QLatin1Char('-') + baseName(source);
    const QString target = QDir(*dir).filePath(name);
    // Copy beside the target first, so a failed copy never leaves half a sound under the real name.
    const QString partial = target + QStringLiteral(".tmp");
    // Clears a partial copy left over from an earlier failed attempt.
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return Result<QString>::failure(kKeepSoundFailed);
    // The old target is removed first, because QFile::rename does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return Result<QString>::failure(kKeepSoundFailed);
    }
    return target;
}

void dropSoundFile(const std::optional<QString>& path) {
    if (!path || path->isEmpty())
        return;
    const std::optional<QString> dir = soundsDir();
    if (!dir)
        return;
    const QFileInfo file(*path);
    // Only a file whose parent folder is the sounds folder itself is deleted; files in its
    // subfolders are left alone.
    if (comparable(file.absolutePath()) != comparable(*dir) || !file.isFile())
        return;
    QFile::remove(file.absoluteFilePath());
}

} // namespace veltro
