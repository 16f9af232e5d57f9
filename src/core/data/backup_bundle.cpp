/*
 * Writes and reads the app's backup bundle, a zip archive holding the config text, the pasted
 * images kept under the support folder, a JSON manifest and a SHA-256 list of the other entries.
 * writeBackupBundle copies the favourites out and runs writeBundle on a worker thread, which
 * builds the archive in memory with ZipWriter and writes it atomically. readBackupBundle runs
 * readBundle, which opens the file through ZipReader and checks the manifest's format. It then
 * unpacks the config and each listed image and verifies them against the checksum list. Both
 * directions check the same size and count limits, so an exported bundle passes those limits on
 * restore.
 */
#include "core/data/backup_bundle.h"

#include "core/logic/links/favorites.h"
#include "core/model/json.h"
#include "core/model/product.h"
#include "core/store/atomic_file.h"
#include "core/store/automatic_backups.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// The refusals, as the settings show them to the teacher.
const QString kAttachmentTooLarge = u"붙여 넣은 사진 하나가 25MB를 넘어 백업할 수 없어요"_s;
const QString kArchiveTooLarge = u"백업 파일이 256MB를 넘어 만들 수 없어요"_s;
const QString kFileTooLarge = u"백업 파일이 너무 커서 열지 않았어요"_s;
const QString kTooManyEntries = u"백업 안의 파일이 너무 많아요"_s;
const QString kUnsafe = u"안전하게 열 수 없는 백업이에요"_s;
const QString kUnpackedTooLarge = u"백업을 풀었을 때 자료가 너무 커요"_s;
// Shown after an entry name, as name + kNotInBundle; kDamagedEntry below is appended to an entry
// name the same way.
const QString kNotInBundle = u"이 백업에 없어요"_s;
const QString kForeignFormat = u"지원하지 않는 백업 형식이에요"_s;
const QString kBadChecksums = u"백업 검증표가 잘못됐어요"_s;
const QString kDamagedEntry = u"이 손상되었어요"_s;
const QString kNoAttachmentList = u"백업 목록을 읽을 수 없어요"_s;
const QString kBadAttachmentItem = u"백업 목록이 잘못됐어요"_s;
const QString kUnsafeAttachmentPath = u"백업 사진 경로가 안전하지 않아요"_s;
const QString kDamagedArchive = u"백업 파일이 손상되어 열 수 없어요"_s;
const QString kUnreadableFile = u"백업 파일을 읽지 못했어요"_s;
const QString kNotWritten = u"백업 파일을 쓰지 못했어요"_s;
const QString kBadConfigText = u"읽을 수 없는 파일이에요"_s;
// Export refuses what a restore would refuse, so a bundle that was made can always be read back.
const QString kConfigTooLargeToExport = u"설정 자료가 25MB를 넘어 백업할 수 없어요"_s;
const QString kTooManyToExport = u"붙여 넣은 사진이 너무 많아 백업할 수 없어요"_s;
const QString kListTooLargeToExport = u"즐겨찾기 목록이 너무 커서 백업할 수 없어요"_s;

const QString kConfigEntry = u"config.json"_s;
const QString kManifestEntry = u"manifest.json"_s;
const QString kChecksumsEntry = u"checksums.sha256"_s;
const QString kAttachmentPrefix = u"attachments/"_s;
// readBundle refuses a manifest whose format differs or whose formatVersion is not this number.
constexpr const char* kFormat = "veltro-backup";
constexpr qint64 kFormatVersion = 1;
// Used by cleanBundleName: when a name must be shortened, an extension of up to this many UTF-16
// units, dot included, is kept.
constexpr qsizetype kMaxKeptExtensionLength = 16;
// Size of each zip_fread request in ZipReader::requiredBytes.
constexpr qint64 kReadChunk = 64 * 1024;

// toHex gives lowercase digits, which is what the line pattern in parseChecksums requires.
QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Strict UTF-8: a text with a broken sequence is refused rather than read with replacement marks.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// zip_discard closes an archive without writing pending changes; it is the deleter of the reading
// handle.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// ---- writing ----

// A favourite as the writer needs it, copied out of the document for the worker thread.
struct BundleFavorite {
    QString id;
    QString name;
    QString path;
};

// Builds the archive in memory; the entries' bytes must live until the archive is closed.
class ZipWriter final {
public:
    // Creates an empty growable buffer source and opens an archive on it. zip_source_keep takes an
    // extra reference, so the source survives zip_close and finish can read the encoded bytes from
    // it. On any failure m_archive stays null, and every later add or finish reports failure.
    ZipWriter() {
        zip_error_init(&m_error);
        m_source = zip_source_buffer_create(nullptr, 0, 0, &m_error);
        if (m_source)
            m_archive = zip_open_from_source(m_source, ZIP_TRUNCATE, &m_error);
        if (m_archive)
            zip_source_keep(m_source);
    }
    // Discards an archive that was never closed, then drops the reference kept on the source.
    ~ZipWriter() {
        if (m_archive)
            zip_discard(m_archive);
        if (m_source)
            zip_source_free(m_source);
        zip_error_fini(&m_error);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // The buffer source points at the bytes without copying them, so a copy is held in m_kept
    // until the writer is destroyed. When zip_file_add fails, the archive has not taken the
    // source, and it is freed here.
    bool add(const QString& name, const QByteArray& bytes) {
        if (!m_archive)
            return false;
        m_kept.push_back(bytes);
        zip_source_t* data = zip_source_buffer(m_archive, m_kept.back().constData(), zip_uint64_t(bytes.size()), 0);
        if (!data)
            return false;
        if (zip_file_add(m_archive, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(data);
            return false;
        }
        return true;
    }

    // The encoded archive; nothing when encoding failed.
    std::optional<QByteArray> finish() {
        // zip_close encodes every added entry into m_source. m_archive is cleared only on success,
        // so after a failed close the destructor still discards it. The source is then reopened,
        // its size is found by seeking to the end, and all of it is read back; a short read or a
        // size of zero gives nothing.
        if (!m_archive)
            return std::nullopt;
        const int closed = zip_close(m_archive);
        if (closed < 0)
            return std::nullopt;
        m_archive = nullptr;
        if (zip_source_open(m_source) < 0)
            return std::nullopt;
        QByteArray bytes;
        if (zip_source_seek(m_source, 0, SEEK_END) == 0) {
            const zip_int64_t size = zip_source_tell(m_source);
            if (size >= 0 && zip_source_seek(m_source, 0, SEEK_SET) == 0) {
                bytes.resize(qsizetype(size));
                if (zip_source_read(m_source, bytes.data(), zip_uint64_t(size)) != size)
                    bytes.clear();
            }
        }
        zip_source_close(m_source);
        if (bytes.isEmpty())
            return std::nullopt;
        return bytes;
    }

private:
    zip_error_t m_error;
    zip_source_t* m_source = nullptr;
    zip_t* m_archive = nullptr;
    std::vector<QByteArray> m_kept;
};

// Adds the config first, then one entry per managed favourite image, then the manifest and the
// checksum list, and only then encodes and writes the file. Each limit the reader checks is tested
// before writing, and a failure before the final write leaves the target untouched.
Result<void> writeBundle(const QString& target, const QByteArray& configText, const QList<BundleFavorite>& favorites,
                         const QString& supportFolder, const QDateTime& createdAt) {
    if (configText.size() > kMaxBundleConfigBytes)
        return Result<void>::failure(kConfigTooLargeToExport);
    ZipWriter zip;
    QStringList checksumLines;
    qint64 entries = 0;
    qint64 unpacked = 0;
    // Records one checksum line per entry, made of the digest, two spaces and the name, which is
    // the form parseChecksums reads back. It also adds to the entry count and the unpacked total.
    // The manifest and the checksum list are added directly, so they have no checksum line.
    const auto addEntry = [&](const QString& name, const QByteArray& bytes) {
        checksumLines.append(sha256Hex(bytes) + u"  "_s + name);
        ++entries;
        unpacked += bytes.size();
        return zip.add(name, bytes);
    };
    if (!addEntry(kConfigEntry, configText))
        return Result<void>::failure(kNotWritten);

    const QString folder = pastedImagesFolder(supportFolder);
    Json managed = Json::array();
    Json external = Json::array();
    QSet<QString> entryNames;
    for (const BundleFavorite& favorite : favorites) {
        // A network path is never looked at; it is listed as not seen.
        const bool network = isNetworkPath(favorite.path);
        // A favourite outside the pasted-images folder is only described in externalFavorites.
        // existsAtBackup is true for any web address without looking, and for a local path only
        // when the path exists now.
        if (network || !isManagedFile(favorite.path, folder)) {
            Json item = Json::object();
            item["favoriteId"] = json::text(favorite.id);
            item["name"] = json::text(favorite.name);
            item["path"] = json::text(favorite.path);
            item["existsAtBackup"] = isWebAddress(favorite.path) || (!network && QFileInfo::exists(favorite.path));
            external.push_back(std::move(item));
            continue;
        }
        // The manifest and the checksum list follow the attachments.
        if (entries + 1 > kMaxBundleEntries - 2)
            return Result<void>::failure(kTooManyToExport);
        // The config already counts as one entry and two slots are reserved for the final entries,
        // so at most kMaxBundleEntries - 3 images fit. An image larger than
        // kMaxBundleAttachmentBytes comes back as tooLarge.
        const FileRead image = readFileCapped(favorite.path, kMaxBundleAttachmentBytes);
        if (image.status == FileRead::Status::tooLarge)
            return Result<void>::failure(kAttachmentTooLarge);
        if (image.status != FileRead::Status::ok)
            return Result<void>::failure(kUnreadableFile);
        // Both parts are reduced to the characters cleanBundleName allows, so neither can carry a
        // slash or a backslash into the entry name.
        const QString idPart = cleanBundleName(favorite.id);
        const QString namePart = cleanBundleName(baseName(favorite.path));
        // Two favourites may share an id and a file name; every entry name must stay unique, or the
        // bundle could not be restored.
        QString entry = kAttachmentPrefix + idPart + u'-' + namePart;
        // For id a1 and file photo.png, the first entry is attachments/a1-photo.png, a second
        // attachments/a1-2-photo.png and a third attachments/a1-3-photo.png.
        for (int n = 2; entryNames.contains(entry); ++n)
            entry = kAttachmentPrefix + idPart + u'-' + QString::number(n) + u'-' + namePart;
        entryNames.insert(entry);
        if (!addEntry(entry, image.bytes))
            return Result<void>::failure(kNotWritten);
        // The manifest item ties the favourite id to its entry. readBundle takes the id, the entry
        // path and fileName from it, and checks the bytes against the checksum list.
        Json item = Json::object();
        item["favoriteId"] = json::text(favorite.id);
        item["path"] = json::text(entry);
        item["fileName"] = json::text(namePart);
        item["bytes"] = qint64(image.bytes.size());
        item["sha256"] = json::text(sha256Hex(image.bytes));
        managed.push_back(std::move(item));
    }

    Json manifest = Json::object();
    manifest["format"] = kFormat;
    manifest["formatVersion"] = kFormatVersion;
    manifest["appVersion"] = kProductVersion;
    manifest["appBuild"] = "1";
    // Times carry milliseconds only, so the microsecond digits never apply.
    manifest["createdAt"] = json::text(createdAt.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s));
    manifest["config"] = json::text(kConfigEntry);
    manifest["managedAttachments"] = std::move(managed);
    manifest["externalFavorites"] = std::move(external);
    const QByteArray manifestText = json::dump(manifest);
    // Every line ends with a newline, the last one included; parseChecksums drops the single empty
    // piece that this trailing newline leaves.
    const QByteArray checksumText = (checksumLines.join(u'\n') + u'\n').toUtf8();
    // These are the same per-entry and total unpacked limits that ZipReader::open and
    // requiredBytes apply on restore.
    if (manifestText.size() > kMaxBundleEntryBytes || checksumText.size() > kMaxBundleEntryBytes)
        return Result<void>::failure(kListTooLargeToExport);
    if (unpacked + manifestText.size() + checksumText.size() > kMaxBundleUnpackedBytes)
        return Result<void>::failure(kArchiveTooLarge);
    if (!zip.add(kManifestEntry, manifestText) || !zip.add(kChecksumsEntry, checksumText))
        return Result<void>::failure(kNotWritten);

    const std::optional<QByteArray> archive = zip.finish();
    if (!archive)
        return Result<void>::failure(kNotWritten);
    // readBundle refuses a file larger than kMaxBundleFileBytes, so such an archive is refused
    // here rather than written.
    if (archive->size() > kMaxBundleFileBytes)
        return Result<void>::failure(kArchiveTooLarge);
    if (!writeFileAtomically(target, *archive))
        return Result<void>::failure(kNotWritten);
    return {};
}

// ---- reading ----

// An archive opened for reading, with the running count of bytes actually unpacked: the limits
// hold for what comes out of an entry, whatever sizes the archive declares.
class ZipReader final {
public:
    // Keeps only a reference to bytes, and the buffer source reads them in place, so the array
    // must outlive the reader. readBundle holds the file it read for the whole function.
    explicit ZipReader(const QByteArray& bytes) : m_bytes(bytes) {}

    // Opens the archive and checks every entry's name, kind and declared size.
    Result<void> open() {
        // ZIP_CHECKCONS makes libzip check the archive's consistency while opening, before any
        // entry is read. The source is freed here only when no archive took it.
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
        if (source) {
            m_archive.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
            if (!m_archive)
                zip_source_free(source);
        }
        // Two entries of one name are refused by the consistency check; the second could hide the first.
        const bool repeatedName = zip_error_code_zip(&error) == ZIP_ER_EXISTS;
        zip_error_fini(&error);
        if (!m_archive)
            return Result<void>::failure(repeatedName ? kUnsafe : kDamagedArchive);

        // A negative count means libzip could not read the directory.
        const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
        if (count < 0)
            return Result<void>::failure(kDamagedArchive);
        if (count > kMaxBundleEntries)
            return Result<void>::failure(kTooManyEntries);
        qint64 declaredSum = 0;
        // Each entry needs a name and a declared size. An entry is refused as unsafe when it is a
        // symbolic link, declares more than one entry may hold, or repeats a name already seen
        // once decoded from UTF-8.
        for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(m_archive.get(), i, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME) ||
                !(stat.valid & ZIP_STAT_SIZE))
                return Result<void>::failure(kDamagedArchive);
            const QString name = QString::fromUtf8(stat.name);
            if (isSymbolicLink(i) || stat.size > zip_uint64_t(kMaxBundleEntryBytes) || m_entries.contains(name))
                return Result<void>::failure(kUnsafe);
            m_entries.insert(name, Entry{i, qint64(stat.size)});
            declaredSum += qint64(stat.size);
        }
        // The declared sizes give only an early refusal; requiredBytes counts what is really
        // unpacked.
        if (declaredSum > kMaxBundleUnpackedBytes)
            return Result<void>::failure(kUnpackedTooLarge);
        return {};
    }

    // The unpacked bytes of a plain file entry; refuses an entry that unpacks to more than it declares.
    Result<QByteArray> requiredBytes(const QString& name) {
        const auto it = m_entries.constFind(name);
        if (it == m_entries.constEnd() || name.endsWith(u'/'))
            return Result<QByteArray>::failure(name + kNotInBundle);
        const std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(m_archive.get(), it->index, 0));
        if (!file)
            return Result<QByteArray>::failure(kDamagedArchive);
        const qint64 limit = std::min(it->declared, kMaxBundleEntryBytes);
        QByteArray bytes;
        while (bytes.size() <= limit) {
            const qint64 want = std::min(kReadChunk, limit + 1 - bytes.size());
            const qsizetype at = bytes.size();
            bytes.resize(at + want);
            const zip_int64_t got = zip_fread(file.get(), bytes.data() + at, zip_uint64_t(want));
            if (got < 0)
                return Result<QByteArray>::failure(kDamagedArchive);
            bytes.resize(at + got);
            if (got == 0)
                break;
        }
        if (bytes.size() > limit)
            return Result<QByteArray>::failure(kUnsafe);
        // m_unpacked adds up over every call, so the manifest, the checksum list, the config and
        // all images together must stay under the total limit.
        m_unpacked += bytes.size();
        if (m_unpacked > kMaxBundleUnpackedBytes)
            return Result<QByteArray>::failure(kUnpackedTooLarge);
        return bytes;
    }

private:
    struct Entry {
        zip_uint64_t index = 0;
        qint64 declared = 0;
    };

    // Unix entries keep the file mode in the upper 16 bits of the external attributes; the mask
    // and the value are the standard file-type bits and the symbolic-link type. An entry from
    // another system, or one whose attributes cannot be read, is not treated as a link.
    bool isSymbolicLink(zip_uint64_t index) const {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_archive.get(), index, 0, &system, &attributes) < 0)
            return false;
        constexpr zip_uint32_t kTypeMask = 0170000;
        constexpr zip_uint32_t kLink = 0120000;
        return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kLink;
    }

    const QByteArray& m_bytes;
    ZipHandle m_archive;
    QHash<QString, Entry> m_entries;
    qint64 m_unpacked = 0;
};

// The checksum list: entry name → digest. Nothing when any line is malformed.
std::optional<QHash<QString, QString>> parseChecksums(const QString& text) {
    // Each line must be 64 lowercase hex digits, two spaces and a name without a backslash. CR LF
    // and lone CR are first turned into LF, and only one trailing empty line is dropped, so a
    // blank line anywhere else fails. A name listed twice keeps its last digest, and an empty text
    // gives an empty list that verifies nothing.
    static const QRegularExpression line(QRegularExpression::anchoredPattern(u"([0-9a-f]{64})  ([^\\\\]+)"_s));
    QString unified = text;
    unified.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QStringList lines = unified.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QHash<QString, QString> digests;
    for (const QString& l : lines) {
        const QRegularExpressionMatch match = line.match(l);
        if (!match.hasMatch())
            return std::nullopt;
        digests.insert(match.captured(2), match.captured(1));
    }
    return digests;
}

// An entry with no line in the list fails, as does a different digest.
bool verified(const QString& name, const QByteArray& bytes, const QHash<QString, QString>& checksums) {
    const auto it = checksums.constFind(name);
    return it != checksums.constEnd() && *it == sha256Hex(bytes);
}

// Refuses anything outside attachments/, any .. sequence and any backslash, so a manifest item
// cannot name the config, the manifest or a path above that folder.
bool isSafeAttachmentPath(const QString& path) {
    return path.startsWith(kAttachmentPrefix) && !path.contains(u".."_s) && !path.contains(u'\\');
}

// The small manifest and checksum list are checked before the config and the images are unpacked,
// and each image is verified as it is read. The config's UTF-8 is checked last, after all
// attachments, so a bad config text is reported only when the rest of the bundle is sound.
Result<BackupBundleContents> readBundle(const QString& path) {
    using Failure = Result<BackupBundleContents>;
    const FileRead file = readFileCapped(path, kMaxBundleFileBytes);
    if (file.status == FileRead::Status::tooLarge)
        return Failure::failure(kFileTooLarge);
    if (file.status != FileRead::Status::ok)
        return Failure::failure(kUnreadableFile);

    ZipReader zip(file.bytes);
    if (const Result<void> opened = zip.open(); !opened)
        return Failure::failure(opened.error());

    Result<QByteArray> manifestBytes = zip.requiredBytes(kManifestEntry);
    if (!manifestBytes)
        return Failure::failure(manifestBytes.error());
    Result<QByteArray> checksumBytes = zip.requiredBytes(kChecksumsEntry);
    if (!checksumBytes)
        return Failure::failure(checksumBytes.error());

    const Result<Json> manifest = json::parse(*manifestBytes);
    if (!manifest || !manifest->is_object())
        return Failure::failure(kForeignFormat);
    const Json* format = json::member(*manifest, "format");
    const Json* version = json::member(*manifest, "formatVersion");
    // formatVersion must be a JSON number equal to 1; the string "1" is refused.
    if (!format || *format != kFormat || !version || !version->is_number() || *version != kFormatVersion)
        return Failure::failure(kForeignFormat);

    const std::optional<QString> checksumText = decodeUtf8(*checksumBytes);
    const std::optional<QHash<QString, QString>> checksums =
        checksumText ? parseChecksums(*checksumText) : std::nullopt;
    if (!checksums)
        return Failure::failure(kBadChecksums);

    Result<QByteArray> configBytes = zip.requiredBytes(kConfigEntry);
    if (!configBytes)
        return Failure::failure(configBytes.error());
    if (configBytes->size() > kMaxBundleConfigBytes)
        return Failure::failure(kBundleConfigTooLarge.toString());
    if (!verified(kConfigEntry, *configBytes, *checksums))
        return Failure::failure(kConfigEntry + kDamagedEntry);

    const Json* list = json::member(*manifest, "managedAttachments");
    if (!list || !list->is_array())
        return Failure::failure(kNoAttachmentList);
    BackupBundleContents contents;
    // An entry listed again is taken once: a small bundle must not make a restore write thousands of
    // files.
    QSet<QString> listed;
    // A missing or non-string field is reported as an unsafe path, the same as an entry name
    // outside attachments/.
    for (const Json& item : *list) {
        if (!item.is_object())
            return Failure::failure(kBadAttachmentItem);
        const Json* id = json::member(item, "favoriteId");
        const Json* entry = json::member(item, "path");
        const Json* fileName = json::member(item, "fileName");
        if (!id || !id->is_string() || !entry || !entry->is_string() || !fileName || !fileName->is_string())
            return Failure::failure(kUnsafeAttachmentPath);
        const QString entryName = qstr(entry->get<std::string>());
        if (!isSafeAttachmentPath(entryName))
            return Failure::failure(kUnsafeAttachmentPath);
        // Skipped before unpacking, so a repeated item neither reads the entry again nor adds to
        // the unpacked count.
        if (listed.contains(entryName))
            continue;
        listed.insert(entryName);
        Result<QByteArray> image = zip.requiredBytes(entryName);
        if (!image)
            return Failure::failure(image.error());
        if (!verified(entryName, *image, *checksums))
            return Failure::failure(entryName + kDamagedEntry);
        // The fileName from the manifest goes through cleanBundleName again, because here it comes
        // from the bundle file and not from writeBundle.
        contents.attachments.append(BackupAttachment{qstr(id->get<std::string>()),
                                                     cleanBundleName(qstr(fileName->get<std::string>())),
                                                     std::move(image).value()});
    }

    if (!decodeUtf8(*configBytes))
        return Failure::failure(kBadConfigText);
    contents.configText = std::move(configBytes).value();
    return contents;
}

} // namespace

// The stamp comes from backupStamp at the clock's current time.
QString backupFileName(const Clock& clock) {
    return u"Veltro-백업-"_s + backupStamp(clock.now()) + u".vtbackup"_s;
}

// Every UTF-16 unit other than an ASCII digit or letter, a Hangul syllable, a dot, an underscore
// or a hyphen becomes an underscore, so "사진 1.png" gives "사진_1.png". An empty text becomes "file".
// A name too long in units or in UTF-8 bytes keeps a short extension and loses characters from the
// end of its stem.
QString cleanBundleName(const QString& text) {
    // Counted in UTF-16 code units, so a character outside the basic plane becomes two underscores.
    const auto allowed = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
               (c >= u'가' && c <= u'힣') || c == u'.' || c == u'_' || c == u'-';
    };
    QString name = text;
    for (QChar& c : name) {
        if (!allowed(c))
            c = u'_';
    }
    if (name.isEmpty())
        return u"file"_s;
    // Only ASCII and Hangul syllables are left, so the UTF-8 length is one or three bytes a character.
    const auto bytesOf = [](QStringView part) {
        qsizetype bytes = 0;
        for (const QChar c : part)
            bytes += c.unicode() < 0x80 ? 1 : 3;
        return bytes;
    };
    // The extension is kept only when its dot is not the first character and it is at most
    // kMaxKeptExtensionLength units long. The stem is first cut by unit count, then chopped one
    // unit at a time until stem and extension fit the byte limit.
    if (name.size() > kMaxBundleFileNameLength || bytesOf(name) > kMaxBundleFileNameBytes) {
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString extension = dot > 0 && name.size() - dot <= kMaxKeptExtensionLength ? name.mid(dot) : QString();
        QString stem = name.left(std::min(name.size() - extension.size(), kMaxBundleFileNameLength - extension.size()));
        const qsizetype room = kMaxBundleFileNameBytes - bytesOf(extension);
        while (bytesOf(stem) > room)
            stem.chop(1);
        name = stem + extension;
    }
    return name;
}

// True when the path starts with two separators of either kind, as in \\server\share or
// //server/share.
bool isNetworkPath(const QString& path) {
    const auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

bool isWebAddress(const QString& path) {
    const QString lower = path.toLower();
    return lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s);
}

QString pastedImagesFolder(const QString& supportFolder) {
    return QDir(supportFolder).filePath(u"favorites/pasted-images"_s);
}

// Both paths are resolved to canonical form, which follows links and removes . and .., then
// lowercased, so the comparison ignores letter case. A missing file, a missing folder, or a file
// in a sibling folder whose name merely starts with the folder's name all give false; the sibling
// case is ruled out by the appended slash.
bool isManagedFile(const QString& file, const QString& folder) {
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath().toLower();
    if (resolvedFolder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    const QString resolvedFile = info.canonicalFilePath().toLower();
    return !resolvedFile.isEmpty() && resolvedFile.startsWith(resolvedFolder + u'/');
}

// Only the id, name and path of each favourite are copied, and the lambda captures everything by
// value, so the worker thread never touches the document after this returns.
QFuture<Result<void>> writeBackupBundle(const AppConfig& document, const QByteArray& configText, const QString& target,
                                        const QString& supportFolder, const QDateTime& createdAt) {
    QList<BundleFavorite> favorites;
    favorites.reserve(document.favorites.size());
    for (const Favorite& favorite : document.favorites)
        favorites.append(BundleFavorite{favorite.id, favorite.name, favorite.path});
    return QtConcurrent::run([target, configText, favorites, supportFolder, createdAt] {
        return writeBundle(target, configText, favorites, supportFolder, createdAt);
    });
}

// A quick size check on the calling thread avoids starting a worker for an oversized file.
// readBundle caps the read again, since the file may change in between.
QFuture<Result<BackupBundleContents>> readBackupBundle(const QString& path) {
    if (QFileInfo(path).size() > kMaxBundleFileBytes)
        return QtFuture::makeReadyFuture(Result<BackupBundleContents>::failure(kFileTooLarge));
    return QtConcurrent::run([path] { return readBundle(path); });
}

// A zip archive begins with the bytes PK, so only the first two bytes are read; a shorter or
// unreadable file gives false.
bool isBackupBundle(const QString& path) {
    // Only a plain file is opened: a pipe would never answer.
    if (probePath(path).kind != PathKind::file)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(2) == "PK";
}

// Any failure of the full read and verification gives nothing; otherwise only the config text is
// passed on.
QFuture<std::optional<QByteArray>> backupBundleSummary(const QString& path) {
    return readBackupBundle(path).then([](const Result<BackupBundleContents>& contents) {
        return contents ? std::optional<QByteArray>(contents->configText) : std::nullopt;
    });
}

} // namespace veltro
