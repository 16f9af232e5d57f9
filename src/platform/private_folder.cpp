/*
 * Finds or makes a folder inside a parent that only the current user can use. privateFolderIn
 * first tries the plain name. It accepts that name only if it is a real folder, not a link, owned
 * by this user, and its rights can be narrowed to owner-only. Otherwise it makes a folder with a
 * random suffix and keeps it after returning. privateTempFolder remembers the last parent and
 * result, and reuses them while the folder still passes the check.
 */
#include "platform/private_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace veltro {
namespace {

// Read, write and enter for the owner alone.
constexpr QFile::Permissions kPrivateFolderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool ownedFolder(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;
#ifndef Q_OS_WIN
    if (info.ownerId() != ::getuid())
        return false;
#endif
    return true;
}

// Tightens an existing folder of ours that was created with looser rights.
bool ownerOnly(const QString& path) {
    // No bits beyond the owner's are set, so nothing needs changing.
    if ((QFile::permissions(path) & ~kPrivateFolderMode) == QFile::Permissions())
        return true;
    return QFile::setPermissions(path, kPrivateFolderMode);
}

} // namespace

std::optional<QString> privateFolderIn(const QString& parent, const QString& name) {
    if (parent.isEmpty() || !QDir().mkpath(parent))
        return std::nullopt;
    const QString path = QDir(parent).filePath(name);
    // mkdir fails when the name exists. The later checks let an existing folder or a dangling link
    // reach ownedFolder, which rejects links.
    if (QDir().mkdir(path, kPrivateFolderMode) || QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        if (ownedFolder(path) && ownerOnly(path))
            return path;
    }
    // The usual name is taken by someone else: a random one cannot be taken in advance.
    QTemporaryDir fresh(QDir(parent).filePath(name + QStringLiteral("-XXXXXX")));
    if (!fresh.isValid())
        return std::nullopt;
    fresh.setAutoRemove(false);
    return fresh.path();
}

std::optional<QString> privateTempFolder(const QString& parent) {
    static QString madeIn;
    static QString made;
    // A different parent, a removed folder or a failed earlier attempt, stored as an empty path,
    // all lead to a new lookup.
    if (parent == madeIn && !made.isEmpty() && ownedFolder(made))
        return made;
    const std::optional<QString> folder = privateFolderIn(parent, QStringLiteral("veltro"));
    madeIn = parent;
    made = folder.value_or(QString());
    return folder;
}

} // namespace veltro
