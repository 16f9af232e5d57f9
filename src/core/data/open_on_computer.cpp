#include "core/data/open_on_computer.h"

#include "core/data/windows_paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

QUrl fileAddressOf(const QString& path) {
#ifdef Q_OS_WIN
    const std::optional<QString> address = fileUrlOfWindowsPath(path);
    if (address)
        return QUrl(*address, QUrl::StrictMode);
#endif
    return QUrl::fromLocalFile(path);
}

} // namespace

QString openOnThisComputer(const QString& target) {
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return kOpenTargetEmpty.toString();
    // Only the exact lower-case schemes count as web addresses; anything else must be a path.
    const bool web = trimmed.startsWith(u"http://"_s) || trimmed.startsWith(u"https://"_s);
    if (!web && !QFileInfo::exists(trimmed))
        return kOpenTargetMissing.toString();
    const QUrl url = web ? QUrl(trimmed, QUrl::TolerantMode) : fileAddressOf(trimmed);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        return kOpenFailed.toString();
    return {};
}

} // namespace veltro
