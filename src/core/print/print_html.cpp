#include "core/print/print_html.h"

#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Long enough for "3학년 12반 자리표 3/14(금)"-like titles; short enough that a title of Hangul
// (three bytes each) plus the extension stays far below the usual 255-byte name limit.
constexpr qsizetype kMaxFileTitle = 60;

class DesktopPageLauncher final : public PageLauncher {
public:
    bool open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

PageLauncher*& launcherOverride() {
    static PageLauncher* launcher = nullptr;
    return launcher;
}

bool isKeptInFileTitle(QChar c) {
    return c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_';
}

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

QString folderName() {
#ifdef Q_OS_UNIX
    // A temporary folder shared by all users (/tmp) needs a folder per user; on Windows the
    // temporary folder is already the user's own.
    return u"veltro-sheets-"_s + QString::number(::getuid());
#else
    return u"veltro-sheets"_s;
#endif
}

// Only a real folder that this user owns may take the pages; another user could otherwise read
// them or swap the folder for a link.
bool isOwnFolder(const QFileInfo& info) {
    if (info.isSymLink() || !info.isDir())
        return false;
#ifdef Q_OS_UNIX
    return info.ownerId() == ::getuid();
#else
    return true;
#endif
}

// A path in `dir` that nothing holds yet: the stem, else the stem with "-2", "-3" and so on. Two pages
// printed under one title (two pupils' records in the same second) each keep their own file, so the
// browser opening the first never shows the second.
QString freePagePath(const QDir& dir, const QString& stem) {
    QString path = dir.filePath(stem + u".html"_s);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(stem + u'-' + QString::number(n) + u".html"_s);
    return path;
}

} // namespace

PageLauncher& pageLauncher() {
    static DesktopPageLauncher desktop;
    PageLauncher* chosen = launcherOverride();
    return chosen ? *chosen : desktop;
}

void setPageLauncher(PageLauncher* launcher) {
    launcherOverride() = launcher;
}

QString pageFileTitle(const QString& title) {
    QString out;
    out.reserve(title.size());
    for (const QChar c : title)
        out += isKeptInFileTitle(c) ? c : u'_';
    out = out.trimmed();
    if (out.size() > kMaxFileTitle)
        out = out.first(kMaxFileTitle).trimmed();
    return out.isEmpty() ? u"인쇄"_s : out;
}

Result<QString> printFolder() {
    const QString failed = u"인쇄할 종이를 둘 임시 폴더를 준비하지 못했습니다."_s;
    const QString base = AppPaths::tempDir();
    if (base.isEmpty() || !QDir(base).exists())
        return Result<QString>::failure(failed);
    const QString path = QDir(base).filePath(folderName());
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && !QDir().mkdir(path))
        return Result<QString>::failure(failed);
    if (!isOwnFolder(QFileInfo(path)))
        return Result<QString>::failure(failed);
    if (!QFile::setPermissions(path, kOwnerOnly))
        return Result<QString>::failure(failed);
    return path;
}

void removeOldPrintPages(const Clock& clock) {
    const QString base = AppPaths::tempDir();
    if (base.isEmpty())
        return;
    const QString path = QDir(base).filePath(folderName());
    if (!isOwnFolder(QFileInfo(path)))
        return;
    const QDateTime oldest = clock.now().addMSecs(-kPrintPageLifeMs);
    const QFileInfoList pages = QDir(path).entryInfoList({u"*.html"_s}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& page : pages) {
        if (page.lastModified() < oldest)
            QFile::remove(page.filePath());
    }
}

Result<QString> printHtml(const QString& html, const QString& title, const Clock& clock, const FileWriter& writer) {
    removeOldPrintPages(clock);
    const Result<QString> folder = printFolder();
    if (!folder.ok())
        return folder;
    const QDir dir(folder.value());
    const QByteArray bytes = html.toUtf8();

    QString path = freePagePath(dir, pageFileTitle(title));
    if (!writeFileAtomically(path, bytes, writer)) {
        // Some names (CON, a name too long for the disk) are refused; the sheet still prints under a
        // name of its time.
        path = freePagePath(dir, u"인쇄-"_s + clock.now().toString(u"yyyyMMdd-HHmmss-zzz"_s));
        if (!writeFileAtomically(path, bytes, writer))
            return Result<QString>::failure(
                u"인쇄할 종이를 임시 폴더에 쓰지 못했습니다. 디스크에 빈 자리가 있는지 확인해 주세요."_s);
    }
    if (!pageLauncher().open(path))
        return Result<QString>::failure(u"인쇄할 종이를 열 브라우저를 찾지 못했습니다. 이 파일을 직접 열어 주세요: "_s +
                                        QDir::toNativeSeparators(path));
    return path;
}

} // namespace veltro
