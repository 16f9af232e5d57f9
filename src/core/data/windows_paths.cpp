/*
 * Converts between "file:" addresses and Windows path text using string rules alone.
 * windowsPathOfFileUrl splits the still-encoded path on slashes and decodes each piece. An encoded
 * slash therefore stays inside one name, where the reserved-character check rejects it.
 * startsWithDrive is shared with fileUrlOfWindowsPath, which builds either the drive form or the
 * host form of an address.
 */
#include "core/data/windows_paths.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

bool isDriveLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters that no Windows file or folder name may hold.
bool hasReservedCharacter(const QString& name) {
    static const QString reserved = u"\"*/:<>?\\|"_s;
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return reserved.contains(c); });
}

} // namespace

bool startsWithDrive(const QString& path) {
    return path.size() >= 3 && isDriveLetter(path[0]) && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
}

std::optional<QString> windowsPathOfFileUrl(const QString& address) {
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != u"file" || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    QStringList segments;
    for (const QString& encoded : url.path(QUrl::FullyEncoded).split(u'/'))
        segments.append(QUrl::fromPercentEncoding(encoded.toUtf8()));
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst(); // the path's leading slash

    const QString host = url.host();
    const bool drive = !segments.isEmpty() && segments.first().size() == 2 && segments.first()[1] == u':';
    if (drive && (!isDriveLetter(segments.first()[0]) || !host.isEmpty()))
        return std::nullopt;
    // The drive piece is skipped because its colon is a reserved character.
    for (qsizetype i = drive ? 1 : 0; i < segments.size(); ++i) {
        if (hasReservedCharacter(segments[i]))
            return std::nullopt;
    }
    const QString joined = segments.join(u'\\');
    if (!host.isEmpty())
        return u"\\\\"_s + host + u'\\' + joined;
    if (drive)
        return segments.size() == 1 ? joined + u'\\' : joined;
    return u'\\' + joined;
}

std::optional<QString> fileUrlOfWindowsPath(const QString& path) {
    QUrl url;
    url.setScheme(u"file"_s);
    if (startsWithDrive(path)) {
        url.setPath(u'/' + QString(path).replace(u'\\', u'/'), QUrl::DecodedMode);
    } else if (path.startsWith(u"\\\\"_s)) {
        // For "\\server\share\f", rest is "server\share\f", cut is 6, the host is "server" and the
        // path is "/share/f"; "\\server" alone gives an empty path.
        const QString rest = path.mid(2);
        const qsizetype cut = rest.indexOf(u'\\');
        const QString host = cut < 0 ? rest : rest.left(cut);
        if (host.isEmpty())
            return std::nullopt;
        url.setHost(host, QUrl::DecodedMode);
        if (!url.isValid())
            return std::nullopt;
        url.setPath(cut < 0 ? QString() : QString(rest.mid(cut)).replace(u'\\', u'/'), QUrl::DecodedMode);
    } else {
        return std::nullopt;
    }
    if (!url.isValid())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

} // namespace veltro
