#pragma once

#include "core/model/app_config.h"
#include "core/model/result.h"
#include "core/store/clock.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace veltro {

// The backup bundle is a ZIP: the config, any pasted images the favourites use, a manifest and
// SHA-256 sums. Teachers carry it between computers on USB sticks, so it is untrusted input: the
// reader checks sizes, entry names, the format tag and every sum before anything is used or written.

inline constexpr qint64 kBundleMiB = qint64(1024) * 1024;
inline constexpr qint64 kMaxBundleAttachmentBytes = 25 * kBundleMiB; // one pasted image (writer)
inline constexpr qint64 kMaxBundleFileBytes = 256 * kBundleMiB;      // the archive, written or read
inline constexpr qint64 kMaxBundleEntries = 500;
inline constexpr qint64 kMaxBundleEntryBytes = 25 * kBundleMiB;     // one entry, unpacked
inline constexpr qint64 kMaxBundleUnpackedBytes = 256 * kBundleMiB; // all entries, unpacked
inline constexpr qint64 kMaxBundleConfigBytes = 25 * kBundleMiB;    // the configuration text
// A cleaned file name is kept short enough for the restored file's path to stay usable on Windows,
// and, with the prefix a restore adds, within the 255 bytes a file name may have on other systems
// (a Hangul syllable takes three).
inline constexpr qsizetype kMaxBundleFileNameLength = 100;
inline constexpr qsizetype kMaxBundleFileNameBytes = 200;

// The refusal of a configuration text that is too large, also used for a plain file chosen for a restore.
inline constexpr QStringView kBundleConfigTooLarge = u"설정 자료가 너무 커서 열지 않았어요";

// One pasted image that travelled in a bundle.
struct BackupAttachment {
    QString favoriteId;
    QString fileName; // cleaned: safe as the last part of a file name
    QByteArray bytes;

    friend bool operator==(const BackupAttachment&, const BackupAttachment&) = default;
};

// What a bundle brings back: the stored config text (valid UTF-8) and the pasted images.
struct BackupBundleContents {
    QByteArray configText;
    QList<BackupAttachment> attachments;

    friend bool operator==(const BackupBundleContents&, const BackupBundleContents&) = default;
};

// "Veltro-백업-20250303-081502.vtbackup": the name proposed for a new bundle.
[[nodiscard]] QString backupFileName(const Clock& clock);

// Every character outside 0-9, A-Z, a-z, 가-힣, ".", "_" and "-" (counted in UTF-16 code units)
// becomes "_"; "file" when nothing is left; shortened to kMaxBundleFileNameLength characters and
// kMaxBundleFileNameBytes bytes of UTF-8, keeping a short extension.
[[nodiscard]] QString cleanBundleName(const QString& text);

// A favourite that is a web address (http or https, in any case) rather than a file or folder.
[[nodiscard]] bool isWebAddress(const QString& path);

// A path that begins with two separators of either kind (\\host, //host, \/host …): on Windows a
// network or device path. Merely asking whether it exists makes the system contact that host with
// the teacher's credentials, so such a path is never looked at.
[[nodiscard]] bool isNetworkPath(const QString& path);

// favorites/pasted-images in the application-support folder: where pasted images live.
[[nodiscard]] QString pastedImagesFolder(const QString& supportFolder);

// True when `file` is an existing file inside `folder` (an existing folder), both compared after
// resolving symbolic links and in lower case.
[[nodiscard]] bool isManagedFile(const QString& file, const QString& folder);

// Writes a bundle of `document` to `target` on a worker thread. `configText` is the document's stored
// config; `createdAt` stamps the manifest. Refuses an image over 25 MiB or an archive over 256 MiB with
// a Korean message; nothing is at `target` unless the whole bundle was written.
[[nodiscard]] QFuture<Result<void>> writeBackupBundle(const AppConfig& document, const QByteArray& configText,
                                                      const QString& target, const QString& supportFolder,
                                                      const QDateTime& createdAt);

// Reads and verifies a bundle on a worker thread. A file over 256 MiB is refused at once.
[[nodiscard]] QFuture<Result<BackupBundleContents>> readBackupBundle(const QString& path);

// True when the file begins like a ZIP archive ("PK"); false when it is shorter or cannot be read.
[[nodiscard]] bool isBackupBundle(const QString& path);

// The configuration text of a bundle for the restore dialog's summary; nothing on any error.
[[nodiscard]] QFuture<std::optional<QByteArray>> backupBundleSummary(const QString& path);

} // namespace veltro
