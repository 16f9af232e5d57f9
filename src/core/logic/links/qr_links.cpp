/*
 * Maintains the QR tool's remembered links. useQrLink records a use and trims links that are not
 * starred, and the starred and recent views filter and sort. Titles come from the link or its
 * content. extractQrContent picks the first address out of typed text, and fitsInQr checks
 * capacity with libqrencode before a code is made.
 */
#include "core/logic/links/qr_links.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <qrencode.h>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

void sortByUseDescending(QList<QrLink>& links) {
    // A stable sort, so links with equal times keep their list order.
    std::stable_sort(links.begin(), links.end(), [](const QrLink& a, const QrLink& b) { return a.usedAt > b.usedAt; });
}

// Marks that end a sentence or close a quote around an address, never part of it.
bool isTrailingMark(QChar c) {
    // ASCII closing punctuation plus several non-ASCII closing marks.
    static const QString marks = u".,;:!?'\"]}>\u300D\u300F\u3011\u300B\u2026"_s;
    return marks.contains(c);
}

} // namespace

QList<QrLink> useQrLink(const QList<QrLink>& links, const QString& content, qint64 nowMs, const QString& idIfNew) {
    QList<QrLink> out = links;
    // Matched by exact content; the first match gets the new time.
    const auto found = std::find_if(out.begin(), out.end(), [&](const QrLink& l) { return l.content == content; });
    if (found == out.end())
        out.append(QrLink{.id = idIfNew, .content = content, .title = {}, .starred = false, .usedAt = nowMs});
    else
        *found = found->copyWith({.usedAt = nowMs});

    QList<QrLink> recent;
    for (const QrLink& l : out) {
        if (!l.starred)
            recent.append(l);
    }
    // Starred links never count toward the limit and are never dropped.
    if (recent.size() <= kRecentQrLimit)
        return out;
    sortByUseDescending(recent);
    QSet<QString> dropped;
    // The ids past the 30 most recently used are marked. With 31 unstarred links, only the oldest
    // goes. The rest keep their original order in out.
    for (qsizetype i = kRecentQrLimit; i < recent.size(); ++i)
        dropped.insert(recent.at(i).id);
    out.removeIf([&](const QrLink& l) { return !l.starred && dropped.contains(l.id); });
    return out;
}

QList<QrLink> starredQrLinks(const QList<QrLink>& links) {
    QList<QrLink> out;
    for (const QrLink& l : links) {
        if (l.starred)
            out.append(l);
    }
    return out;
}

QList<QrLink> recentQrLinks(const QList<QrLink>& links) {
    QList<QrLink> out = links;
    // Includes starred links.
    sortByUseDescending(out);
    return out;
}

QString qrTitle(const QrLink& link) {
    const QString title = link.title.trimmed();
    return title.isEmpty() ? defaultQrTitle(link.content) : title;
}

QString defaultQrTitle(const QString& content) {
    const QUrl url(content);
    // Needs both a scheme and a host, so text with a scheme but no host falls through to the
    // plain-text title.
    if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty()) {
        QString host = url.host();
        if (host.startsWith(u"www."_s))
            host = host.mid(4);
        return host;
    }
    // Runs of whitespace, newlines included, collapse to one space; the text is not trimmed.
    static const QRegularExpression spaces(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    QString text = content;
    text.replace(spaces, u" "_s);
    if (text.size() <= kQrTitleLength)
        return text;
    qsizetype cut = kQrTitleLength;
    // A 25-unit text is cut at 20. If unit 20 opens a surrogate pair, the cut moves to 19, so the
    // title is 19 units plus "…".
    if (text.at(cut - 1).isHighSurrogate()) // never leave half of an emoji
        --cut;
    return text.left(cut) + u'\u2026';
}

std::optional<QrContent> extractQrContent(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A Hangul letter right after an address ends it, as Korean text follows links without a blank.
    static const QRegularExpression address(u"(?:https?://|www\\.)[^\\s<>\"'`\u3131-\u318E\uAC00-\uD7A3]+"_s,
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    // Only the first address in the text is used.
    const QRegularExpressionMatch m = address.match(text);
    if (!m.hasMatch())
        return QrContent{.text = text, .isUrl = false};

    QString url = m.captured();
    while (!url.isEmpty()) {
        const QChar last = url.back();
        if (isTrailingMark(last) || (last == u')' && url.count(u')') > url.count(u'(')))
            url.chop(1);
        else
            break;
    }
    // The check ignores case, and an address that already has a scheme is left as it is.
    if (url.toLower().startsWith(u"www."_s))
        url.prepend(u"https://"_s);
    return QrContent{.text = url, .isUrl = true};
}

Result<bool> fitsInQr(const QString& content) {
    // Beyond the largest code's capacity the answer is known without the encoder, which would spend
    // seconds on a pasted document. Every UTF-16 unit takes at least one UTF-8 byte.
    if (content.size() > kQrMaxBytes)
        return false;
    const QByteArray bytes = content.toUtf8();
    if (bytes.size() > kQrMaxBytes)
        return false;
    // errno is cleared first, so a stale value from earlier calls is not read as the encoder's
    // range error.
    errno = 0;
    // Version 0 lets the library pick the smallest version that fits.
    QRcode* code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                     QR_ECLEVEL_M);
    if (code) {
        QRcode_free(code);
        return true;
    }
    // ERANGE means the data exceeds every version. Any other encoder failure comes back as an
    // error instead of a plain no.
    if (errno == ERANGE)
        return false;
    return Result<bool>::failure(u"QR 코드를 만들지 못했어요"_s);
}

} // namespace veltro
