/*
 * Moves or copies a damaged file to a free name beside it, so writing a fresh file at its path
 * keeps the original.
 */
#include "core/store/damaged_file.h"

#include "core/logic/links/favorites.h"
#include "core/store/atomic_file.h"
#include "core/store/automatic_backups.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Splits at the last dot of the file name (not of a folder); the extension keeps its dot.
std::pair<QString, QString> stemAndExtension(const QString& path) {
    const QString name = baseName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // No dot, or a name that is not the path's tail: the whole path is the stem and the extension
    // is empty.
    if (dot < 0 || !path.endsWith(name))
        return {path, QString()};
    // For /d/config.json: name length 11, dot at 6, so cut = 14 - 11 + 6 = 9, giving /d/config and
    // .json.
    const qsizetype cut = path.size() - name.size() + dot;
    return {path.left(cut), path.mid(cut)};
}

} // namespace

QString damagedFileName(const QString& path, const QDateTime& time) {
    const auto [stem, extension] = stemAndExtension(path);
    return firstFreeName(stem + u".손상-"_s + backupStamp(time), extension);
}

std::optional<QString> preserveDamagedFile(const QString& path, const QDateTime& time) {
    if (probePath(path).kind == PathKind::missing)
        return std::nullopt;
    const QString target = damagedFileName(path, time);
    if (replaceFile(path, target))
        return target;
    // A copy is tried only when renaming failed; the original then stays at its path.
    if (QFile::copy(path, target))
        return target;
    return std::nullopt;
}

} // namespace veltro
