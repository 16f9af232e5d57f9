/*
 * Lists the folders the installed-font list reads, by platform. On Windows it builds the system
 * and user font folders from WINDIR and LOCALAPPDATA. Elsewhere it takes fontconfig's default
 * roots from the XDG variables and the home folder, keeps those that exist, and adds every folder
 * below each.
 */
#include "platform/font_folders.h"

#include <QDir>
#include <QDirIterator>

using namespace Qt::StringLiterals;

namespace veltro::platform {
namespace {

// A variable set to an empty value counts as unset.
std::optional<QString> environment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

#ifndef Q_OS_WIN
// The folders fontconfig reads by default, each with every folder below it.
QStringList fontconfigFolders() {
    const QString home = QDir::homePath();
    const QString dataHome = environment("XDG_DATA_HOME").value_or(home + u"/.local/share"_s);
    const QString dataDirs = environment("XDG_DATA_DIRS").value_or(u"/usr/local/share:/usr/share"_s);
    QStringList roots{dataHome + u"/fonts"_s, home + u"/.fonts"_s};
    // Empty parts are skipped, so a doubled or trailing colon does not add a bare "/fonts".
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        roots.append(dir + u"/fonts"_s);
    QStringList folders;
    for (const QString& root : std::as_const(roots)) {
        // Roots are compared after cleaning, so "/usr/share/fonts/" and "/usr/share/fonts" count
        // once, and missing roots are skipped.
        if (!QDir(root).exists() || folders.contains(QDir::cleanPath(root)))
            continue;
        folders.append(QDir::cleanPath(root));
        // Yields every directory below the root, at any depth; the root itself was added just
        // above.
        QDirIterator below(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (below.hasNext())
            folders.append(QDir::cleanPath(below.next()));
    }
    return folders;
}
#endif

} // namespace

QStringList windowsFontFolders(const std::optional<QString>& windir, const std::optional<QString>& localAppData) {
    // With neither variable set, this gives only C:\Windows\Fonts.
    QStringList folders{windir.value_or(u"C:\\Windows"_s) + u"\\Fonts"_s};
    if (localAppData)
        folders.append(*localAppData + u"\\Microsoft\\Windows\\Fonts"_s);
    return folders;
}

QStringList installedFontFolders() {
#ifdef Q_OS_WIN
    return windowsFontFolders(environment("WINDIR"), environment("LOCALAPPDATA"));
#else
    return fontconfigFolders();
#endif
}

} // namespace veltro::platform
