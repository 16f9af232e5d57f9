#include "core/store/damaged_file.h"

#include "core/store/atomic_file.h"
#include "core/store/automatic_backups.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Splits at the last dot of the file name (not of a folder); the extension keeps its dot.
std::pair<QString, QString> stemAndExtension(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash)
        return {path, QString()};
    return {path.left(dot), path.mid(dot)};
}

} // namespace

QString damagedFileName(const QString& path, const QDateTime& time) {
    const auto [stem, extension] = stemAndExtension(path);
    return firstFreeName(stem + u".손상-"_s + backupStamp(time), extension);
}

std::optional<QString> preserveDamagedFile(const QString& path, const QDateTime& time) {
    if (probePath(path).kind == PathKind::Missing)
        return std::nullopt;
    const QString target = damagedFileName(path, time);
    if (replaceFile(path, target))
        return target;
    if (QFile::copy(path, target))
        return target;
    return std::nullopt;
}

QString storedFileName(const QString& path) {
    const QStringList pieces = QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.last();
}

} // namespace veltro
