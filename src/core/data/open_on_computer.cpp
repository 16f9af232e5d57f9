/*
 * Opens a web address, file or folder with the system's default handler and returns an empty text
 * on success, or otherwise a short Korean reason. Both entry points trim the target, use
 * isExactWebAddress to decide between web address and path, require a path to exist, and end in
 * openFound. The later form runs only the existence check on a worker thread.
 */
#include "core/data/open_on_computer.h"

#include "core/data/windows_paths.h"

#include <QDesktopServices>
#include <QFuture>
#include <QtConcurrent>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

QUrl fileAddressOf(const QString& path) {
#ifdef Q_OS_WIN
    // On Windows, a path that fileUrlOfWindowsPath can turn into an address opens by that address;
    // otherwise the plain local-file form is used.
    const std::optional<QString> address = fileUrlOfWindowsPath(path);
    if (address)
        return QUrl(*address, QUrl::StrictMode);
#endif
    return QUrl::fromLocalFile(path);
}

// Only the exact lower-case schemes count as web addresses; anything else must be a path.
bool isExactWebAddress(const QString& trimmed) {
    return trimmed.startsWith(u"http://"_s) || trimmed.startsWith(u"https://"_s);
}

QString openFound(const QString& trimmed, bool web) {
    const QUrl url = web ? QUrl(trimmed, QUrl::TolerantMode) : fileAddressOf(trimmed);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        return kOpenFailed.toString();
    return {};
}

} // namespace

QString openOnThisComputer(const QString& target) {
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return kOpenTargetEmpty.toString();
    const bool web = isExactWebAddress(trimmed);
    if (!web && !QFileInfo::exists(trimmed))
        return kOpenTargetMissing.toString();
    return openFound(trimmed, web);
}

void openOnThisComputerLater(const QString& target, QObject* context, std::function<void(const QString&)> done) {
    const QString trimmed = target.trimmed();
    const bool web = isExactWebAddress(trimmed);
    // An empty or web target needs no disk check, so a ready future skips the worker; the empty
    // case is still answered inside the continuation.
    QFuture<bool> found = trimmed.isEmpty() || web ? QtFuture::makeReadyFuture(true)
                                                   : QtConcurrent::run([trimmed] { return QFileInfo::exists(trimmed); });
    found.then(context, [trimmed, web, done = std::move(done)](bool exists) {
        const QString answer = trimmed.isEmpty() ? kOpenTargetEmpty.toString()
                               : !exists         ? kOpenTargetMissing.toString()
                                                 : openFound(trimmed, web);
        if (done)
            done(answer);
    });
}

} // namespace veltro
