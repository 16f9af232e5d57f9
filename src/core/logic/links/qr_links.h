#pragma once

#include "core/model/result.h"
#include "core/model/school_settings.h"

#include <QList>
#include <QString>
#include <optional>

// Rules of the QR tool's remembered links: recording a use, the starred and recent views, titles,
// picking the link out of typed text, and whether a text fits into one QR code.

namespace veltro {

// Links that are not starred are cut to this many, the most recently used.
inline constexpr qsizetype kRecentQrLimit = 30;
// Longer default titles are cut to this many UTF-16 code units and "…".
inline constexpr qsizetype kQrTitleLength = 20;

// What the QR tool encodes for typed text.
struct QrContent {
    QString text{};
    bool isUrl = false; // a web address was found in the text
    friend bool operator==(const QrContent&, const QrContent&) = default;
};

// The links after showing `content` at `nowMs`: a known content gets the new time in place, a new
// one is appended with `idIfNew`; then the least recently used links beyond thirty that are not
// starred are dropped.
[[nodiscard]] QList<QrLink> useQrLink(const QList<QrLink>& links, const QString& content, qint64 nowMs,
                                      const QString& idIfNew);
[[nodiscard]] QList<QrLink> starredQrLinks(const QList<QrLink>& links);
// All links, the most recently used first.
[[nodiscard]] QList<QrLink> recentQrLinks(const QList<QrLink>& links);
// The link's own title, or the default title of its content.
[[nodiscard]] QString qrTitle(const QrLink& link);
// A title to suggest for a new QR code: a web address's host minus "www.", otherwise the text itself
// on a single line and no longer than 20 characters.
[[nodiscard]] QString defaultQrTitle(const QString& content);
// The first web address in the text (with "https://" before a bare "www."), else the whole trimmed
// text; nothing for a blank text.
[[nodiscard]] std::optional<QrContent> extractQrContent(const QString& typed);
// Whether the content, as UTF-8 bytes, fits into one QR code at error-correction level M. A failure
// of the encoder other than "too long" comes back as an error.
[[nodiscard]] Result<bool> fitsInQr(const QString& content);
// The most bytes one code holds at that level (the largest version, byte mode).
inline constexpr qsizetype kQrMaxBytes = 2331;

} // namespace veltro
