/*
 * Tests the backup bundle, a zip archive that holds config.json, manifest.json, checksums.sha256,
 * and an attachments/ entry for each pasted image a favourite points to. Other favourites are
 * listed in the manifest as external. Writing and reading return futures, which the tests wait on
 * while the event loop runs. Each test gets a fresh TempAppFolder in init, and the clock is fixed
 * for names and timestamps. The refusal tests start from a good bundle, alter it with ZipEdit or
 * by editing raw bytes, and then check the exact message. They also check that reading left the
 * folder unchanged and that the summary is empty.
 */
#include "core/data/backup_bundle.h"

#include "support/test_files.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::readFile;
using test::waitFor;
using test::writeFile;

// A file of zeros of the given size without writing them (sparse where the file system allows).
bool makeZeros(const QString& path, qint64 size) {
    // Creates the missing parent folders first, since the image paths lie in folders that do not
    // exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // resize grows the empty file to the size without writing the bytes.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// Lower-case hex of the SHA-256 digest, the form the checksums file lists.
QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Edits an archive on disk with libzip, as someone tampering with a bundle would.
class ZipEdit final {
public:
    explicit ZipEdit(const QString& path) {
        int error = 0;
        // The error code is not checked; if opening fails, m_archive stays null.
        m_archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    }
    ~ZipEdit() { close(); }
    ZipEdit(const ZipEdit&) = delete;
    ZipEdit& operator=(const ZipEdit&) = delete;

    // Looks up the entry size first and reads the whole entry in one call. A missing name gives an
    // empty array.
    [[nodiscard]] QByteArray read(const QString& name) const {
        zip_stat_t stat;
        if (zip_stat(m_archive, name.toUtf8().constData(), 0, &stat) < 0)
            return {};
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen(m_archive, name.toUtf8().constData(), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        return bytes;
    }
    // The buffer source is given no freeing flag, so libzip does not own the bytes and reads them
    // when the archive is written at zip_close. m_kept holds them until then. ZIP_FL_OVERWRITE
    // replaces an entry of the same name.
    void put(const QString& name, const QByteArray& bytes) {
        m_kept.push_back(bytes);
        zip_source_t* source = zip_source_buffer(m_archive, m_kept.back().constData(), zip_uint64_t(bytes.size()), 0);
        QVERIFY(zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0);
    }
    void remove(const QString& name) {
        // The name is turned into an index before deleting; the check requires the deletion to
        // succeed.
        QVERIFY(zip_delete(m_archive, zip_uint64_t(zip_name_locate(m_archive, name.toUtf8().constData(), 0))) == 0);
    }
    // Sets Unix external attributes to mode 0120777, the symbolic-link file type with all
    // permissions, shifted into the upper 16 bits where zip keeps Unix modes.
    void makeLink(const QString& name) {
        const zip_int64_t index = zip_name_locate(m_archive, name.toUtf8().constData(), 0);
        QVERIFY(zip_file_set_external_attributes(m_archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                 zip_uint32_t(0120777) << 16) == 0);
    }
    // Writes the changes and checks the result. The pointer is cleared so the destructor does not
    // close the archive a second time.
    void close() {
        if (m_archive)
            QCOMPARE(zip_close(m_archive), 0);
        m_archive = nullptr;
    }

private:
    zip_t* m_archive = nullptr;
    std::vector<QByteArray> m_kept;
};

// Rewrites the uncompressed size that both the local and the central header declare for an entry.
void patchDeclaredSize(QByteArray& zip, const QByteArray& name, quint32 size) {
    int patched = 0;
    const auto patchAt = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((size >> (8 * i)) & 0xff);
        ++patched;
    };
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 1)) {
        if (zip.mid(at + 30, name.size()) == name)
            patchAt(at + 22);
    }
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 1)) {
        if (zip.mid(at + 46, name.size()) == name)
            patchAt(at + 24);
    }
    // Exactly one local and one central header must have matched the name.
    QCOMPARE(patched, 2);
}

} // namespace

class TestBackupBundle : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppFolder> m_folder;
    // The milliseconds show up in the manifest's createdAt; the proposed file name drops them.
    test::FakeClock m_clock{QDateTime(QDate(2025, 3, 3), QTime(8, 15, 2, 345))};

    QString support() const { return m_folder->dataDir(); }
    // Paths inside the pasted-images folder of the temporary data folder.
    QString pasted(const QString& name) const { return QDir(pastedImagesFolder(support())).filePath(name); }
    QString bundlePath() const { return m_folder->path() + u"/bundle.vtbackup"_s; }

    // A class whose favourites are two pasted images, a web link and a file that is gone.
    AppConfig document() const {
        AppConfig config;
        config.favorites = {
            Favorite{u"f1"_s, pasted(u"사진 1.png"_s), u"첫 사진"_s},
            Favorite{u"https-link"_s, u"https://example.org/a"_s, u"학교"_s},
            Favorite{u"f2"_s, pasted(u"b.jpg"_s), u"둘째"_s},
            Favorite{u"gone"_s, m_folder->path() + u"/nowhere.txt"_s, u"없는 파일"_s},
        };
        return config;
    }

    // Writes to bundlePath and waits for the write to finish.
    Result<void> write(const AppConfig& config, const QByteArray& text = "{\"config\": {}}") {
        return waitFor(writeBackupBundle(config, text, bundlePath(), support(), m_clock.now()));
    }

    // Writes the bundle of document() with both images present.
    void writeGoodBundle(const QByteArray& text = "{\"config\": {}}") {
        QVERIFY(writeFile(pasted(u"사진 1.png"_s), "first image"));
        QVERIFY(writeFile(pasted(u"b.jpg"_s), QByteArray(5000, 'b')));
        const Result<void> written = write(document(), text);
        QVERIFY2(written.ok(), qPrintable(written.error()));
    }

private Q_SLOTS:
    void init() { m_folder = std::make_unique<test::TempAppFolder>(); }
    void cleanup() { m_folder.reset(); }

    // The stamp is yyyyMMdd-HHmmss taken from the clock.
    void proposedNameCarriesTheStamp() { QCOMPARE(backupFileName(m_clock), u"Veltro-백업-20250303-081502.vtbackup"_s); }

    // Spaces, separators and colons become "_". An emoji, two UTF-16 units, becomes "__", and an
    // empty name becomes "file". The byte limit caps 300 "가" plus ".jpeg" at 65 syllables: 65×3 +
    // 5 = 200 bytes. 100 syllables become 66, since 66×3 = 198 and 67 would pass 200.
    void namesAreCleaned_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("blank and hangul") << u"사진 1.png"_s << u"사진_1.png"_s;
        // Slashes, the backslash and the colon each become "_", while the dots are kept.
        QTest::newRow("path pieces") << u"../..\\x:y"_s << u".._.._x_y"_s;
        QTest::newRow("astral character") << u"a😀.png"_s << u"a__.png"_s;
        QTest::newRow("empty") << QString() << u"file"_s;
        // Hangul takes three bytes in UTF-8: names are held to 200 bytes as well as to 100 characters.
        QTest::newRow("long name keeps its extension")
            << QString(300, u'가') + u".jpeg"_s << QString(65, u'가') + u".jpeg"_s;
        QTest::newRow("100 Hangul syllables") << QString(100, u'가') << QString(66, u'가');
        QTest::newRow("long name without extension") << QString(300, u'a') << QString(100, u'a');
    }
    void namesAreCleaned() {
        QFETCH(QString, raw);
        QFETCH(QString, cleaned);
        QCOMPARE(cleanBundleName(raw), cleaned);
    }

    // Any two leading separators, slash or backslash, mark a network path, device paths included.
    // A drive letter or a single separator does not.
    void networkPathsBeginWithTwoSeparatorsOfEitherKind_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("network");
        QTest::newRow("backslashes") << u"\\\\host\\share"_s << true;
        QTest::newRow("slashes") << u"//host/share"_s << true;
        QTest::newRow("backslash slash") << u"\\/host/share"_s << true;
        QTest::newRow("slash backslash") << u"/\\host\\share"_s << true;
        QTest::newRow("device") << u"\\\\.\\pipe\\x"_s << true;
        QTest::newRow("local") << u"/home/t/a.png"_s << false;
        QTest::newRow("drive") << u"C:\\a.png"_s << false;
        QTest::newRow("one separator") << u"\\a"_s << false;
    }
    void networkPathsBeginWithTwoSeparatorsOfEitherKind() {
        QFETCH(QString, path);
        QFETCH(bool, network);
        QCOMPARE(isNetworkPath(path), network);
    }

    // Export refuses what a restore would refuse, so a bundle once made can always be read back.
    void exportRefusesAConfigurationARestoreWouldRefuse() {
        // One byte over the config limit makes the write fail with its message and leaves no
        // bundle behind.
        const Result<void> written = write(AppConfig{}, QByteArray(kMaxBundleConfigBytes + 1, ' '));
        QVERIFY(!written.ok());
        QCOMPARE(written.error(), u"설정 자료가 25MB를 넘어 백업할 수 없어요"_s);
        QVERIFY(!QFileInfo::exists(bundlePath()));
    }

    // A manifest that lists one entry again and again brings it back once.
    void repeatedListingsAreTakenOnce() {
        writeGoodBundle();
        {
            ZipEdit zip(bundlePath());
            Json manifest = json::parse(zip.read(u"manifest.json"_s)).value();
            const Json first = manifest["managedAttachments"][0];
            // Five thousand extra copies of the first listing still give two attachments, so
            // repeated listings are read once.
            for (int i = 0; i < 5000; ++i)
                manifest["managedAttachments"].push_back(first);
            zip.put(u"manifest.json"_s, json::dump(manifest));
        }
        const Result<BackupBundleContents> read = waitFor(readBackupBundle(bundlePath()));
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read->attachments.size(), 2);
    }

    // A pipe chosen as a bundle is neither opened (it would block) nor taken for one.
    void aPipeIsNoBundle() {
        const QString pipe = m_folder->path() + u"/pipe.vtbackup"_s;
        // mkfifo creates a named pipe; both checks must return without blocking on it.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!isBackupBundle(pipe));
        QVERIFY(!waitFor(readBackupBundle(pipe)).ok());
    }

    void writtenBundleReadsBackByteForByte() {
        // Whitespace and key order are part of the text, so a byte-for-byte match shows the config
        // is stored untouched.
        const QByteArray text = "{\n  \"config\": {\"school\": {}, \"schedule\": {}},\n  \"updatedAt\": 1\n}";
        writeGoodBundle(text);

        const Result<BackupBundleContents> read = waitFor(readBackupBundle(bundlePath()));
        QVERIFY2(read.ok(), qPrintable(read.error()));
        const BackupBundleContents expected{
            text,
            {BackupAttachment{u"f1"_s, u"사진_1.png"_s, "first image"},
             BackupAttachment{u"f2"_s, u"b.jpg"_s, QByteArray(5000, 'b')}},
        };
        QCOMPARE(*read, expected);
        QCOMPARE(waitFor(backupBundleSummary(bundlePath())), std::optional<QByteArray>(text));

        ZipEdit zip(bundlePath());
        const QByteArray checksums = zip.read(u"checksums.sha256"_s);
        // One line per file, "<hex>  <name>", with config first and then each attachment as
        // attachments/<id>-<cleaned name>.
        QCOMPARE(checksums,
                 (hex(text) + u"  config.json\n"_s + hex("first image") + u"  attachments/f1-사진_1.png\n"_s +
                  hex(QByteArray(5000, 'b')) + u"  attachments/f2-b.jpg\n"_s)
                     .toUtf8());
        const Json manifest = json::parse(zip.read(u"manifest.json"_s)).value();
        QVERIFY(manifest["format"] == "veltro-backup");
        QVERIFY(manifest["createdAt"] == "2025-03-03T08:15:02.345");
        QVERIFY(manifest["managedAttachments"][1]["bytes"] == 5000);
        const Json& external = manifest["externalFavorites"];
        QCOMPARE(external.size(), size_t(2));
        // The web link counts as existing at backup, and the missing file is marked false.
        QVERIFY(external[0]["favoriteId"] == "https-link" && external[0]["existsAtBackup"] == true);
        QVERIFY(external[1]["favoriteId"] == "gone" && external[1]["existsAtBackup"] == false);
    }

    void deletedImageTravelsAsExternal() {
        // Only b.jpg exists, so f1 cannot be attached and travels as external, leaving one
        // attachment.
        QVERIFY(writeFile(pasted(u"b.jpg"_s), "b"));
        QVERIFY(write(document()).ok());
        const Result<BackupBundleContents> read = waitFor(readBackupBundle(bundlePath()));
        QCOMPARE(read->attachments.size(), 1);
        QCOMPARE(read->attachments[0].favoriteId, u"f2"_s);
    }

    // The two favourites share an id and a file name, yet both images come back in order.
    void repeatedEntryNamesStillRestore() {
        // The same id and file name twice: both images must come back.
        QVERIFY(writeFile(pasted(u"a/x.png"_s), "one"));
        QVERIFY(writeFile(pasted(u"b/x.png"_s), "two"));
        AppConfig config;
        config.favorites = {Favorite{u"same"_s, pasted(u"a/x.png"_s), {}},
                            Favorite{u"same"_s, pasted(u"b/x.png"_s), {}}};
        QVERIFY(write(config).ok());
        const Result<BackupBundleContents> read = waitFor(readBackupBundle(bundlePath()));
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read->attachments.size(), 2);
        QCOMPARE(read->attachments[0].bytes, "one");
        QCOMPARE(read->attachments[1].bytes, "two");
        QCOMPARE(read->attachments[1].fileName, u"x.png"_s);
    }

    // A file is managed only when its resolved path lies inside the pasted folder. Reaching it
    // through a link to that folder counts. A link inside the folder that points outside does not,
    // and neither does a missing file or the folder itself.
    void managedMeansResolvedInsideThePastedFolder() {
        QVERIFY(writeFile(pasted(u"in.png"_s), "in"));
        QVERIFY(writeFile(m_folder->path() + u"/outside/out.png"_s, "out"));
        const QString viaLink = m_folder->path() + u"/link-to-pasted"_s;
        QVERIFY(QFile::link(pastedImagesFolder(support()), viaLink));
        QVERIFY(QFile::link(m_folder->path() + u"/outside/out.png"_s, pasted(u"escape.png"_s)));

        QVERIFY(isManagedFile(pasted(u"in.png"_s), pastedImagesFolder(support())));
        QVERIFY(isManagedFile(viaLink + u"/in.png"_s, pastedImagesFolder(support())));
        QVERIFY(!isManagedFile(pasted(u"escape.png"_s), pastedImagesFolder(support())));
        QVERIFY(!isManagedFile(pasted(u"missing.png"_s), pastedImagesFolder(support())));
        QVERIFY(!isManagedFile(pastedImagesFolder(support()), pastedImagesFolder(support())));
    }

    void attachmentLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("taken");
        // The limit is inclusive: exactly kMaxBundleAttachmentBytes is taken.
        QTest::newRow("exactly 25 MiB") << kMaxBundleAttachmentBytes << true;
        QTest::newRow("one byte more") << kMaxBundleAttachmentBytes + 1 << false;
    }
    void attachmentLimit() {
        QFETCH(qint64, size);
        QFETCH(bool, taken);
        QVERIFY(makeZeros(pasted(u"big.png"_s), size));
        AppConfig config;
        config.favorites = {Favorite{u"big"_s, pasted(u"big.png"_s), {}}};
        const Result<void> written = write(config);
        QCOMPARE(written.ok(), taken);
        if (taken)
            return;
        QCOMPARE(written.error(), u"붙여 넣은 사진 하나가 25MB를 넘어 백업할 수 없어요"_s);
        // A refused write leaves neither the bundle nor its .tmp file.
        QVERIFY(!QFile::exists(bundlePath()));
        QVERIFY(!QFile::exists(bundlePath() + u".tmp"_s));
    }

    void hostileBundlesAreRefused_data() {
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QString>("message");
        QTest::newRow("zip-slip path in the manifest") << u"slip"_s << u"백업 사진 경로가 안전하지 않아요"_s;
        QTest::newRow("backslash path") << u"backslash"_s << u"백업 사진 경로가 안전하지 않아요"_s;
        QTest::newRow("path outside attachments") << u"absolute"_s << u"백업 사진 경로가 안전하지 않아요"_s;
        QTest::newRow("attachment item not an object") << u"itemKind"_s << u"백업 목록이 잘못됐어요"_s;
        QTest::newRow("attachment list missing") << u"noList"_s << u"백업 목록을 읽을 수 없어요"_s;
        QTest::newRow("inflates past its declared size") << u"bomb"_s << u"안전하게 열 수 없는 백업이에요"_s;
        QTest::newRow("declares more than 25 MiB") << u"bigEntry"_s << u"안전하게 열 수 없는 백업이에요"_s;
        QTest::newRow("symbolic link entry") << u"link"_s << u"안전하게 열 수 없는 백업이에요"_s;
        QTest::newRow("501 entries") << u"crowd"_s << u"백업 안의 파일이 너무 많아요"_s;
        QTest::newRow("changed config") << u"tampered"_s << u"config.json이 손상되었어요"_s;
        QTest::newRow("changed image") << u"tamperedImage"_s << u"attachments/f2-b.jpg이 손상되었어요"_s;
        QTest::newRow("missing manifest") << u"noManifest"_s << u"manifest.json이 백업에 없어요"_s;
        QTest::newRow("missing checksums") << u"noChecksums"_s << u"checksums.sha256이 백업에 없어요"_s;
        QTest::newRow("missing image") << u"noImage"_s << u"attachments/f1-사진_1.png이 백업에 없어요"_s;
        QTest::newRow("another format") << u"format"_s << u"지원하지 않는 백업 형식이에요"_s;
        QTest::newRow("format version 2") << u"version"_s << u"지원하지 않는 백업 형식이에요"_s;
        QTest::newRow("manifest not JSON") << u"manifestJunk"_s << u"지원하지 않는 백업 형식이에요"_s;
        QTest::newRow("upper-case digests") << u"upperCase"_s << u"백업 검증표가 잘못됐어요"_s;
        QTest::newRow("empty checksum line") << u"emptyLine"_s << u"백업 검증표가 잘못됐어요"_s;
        QTest::newRow("duplicate names") << u"duplicate"_s << u"안전하게 열 수 없는 백업이에요"_s;
        QTest::newRow("truncated archive") << u"truncated"_s << u"백업 파일이 손상되어 열 수 없어요"_s;
        QTest::newRow("not an archive at all") << u"garbage"_s << u"백업 파일이 손상되어 열 수 없어요"_s;
    }
    void hostileBundlesAreRefused() {
        QFETCH(QString, attack);
        QFETCH(QString, message);
        writeGoodBundle();
        const QString path = bundlePath();
        // Parses the manifest, applies the change and puts it back. The archive is written when
        // zip goes out of scope.
        const auto editManifest = [&](const std::function<void(Json&)>& change) {
            ZipEdit zip(path);
            Json manifest = json::parse(zip.read(u"manifest.json"_s)).value();
            change(manifest);
            zip.put(u"manifest.json"_s, json::dump(manifest));
        };
        const auto setFirstPath = [&](const char* entry) {
            editManifest([&](Json& m) { m["managedAttachments"][0]["path"] = entry; });
        };
        if (attack == u"slip") {
            setFirstPath("attachments/../../evil.png");
        } else if (attack == u"backslash") {
            setFirstPath("attachments/..\\evil.png");
        } else if (attack == u"absolute") {
            setFirstPath("/etc/passwd");
        } else if (attack == u"itemKind") {
            editManifest([](Json& m) { m["managedAttachments"][0] = "attachments/f1"; });
        } else if (attack == u"noList") {
            editManifest([](Json& m) { m.erase("managedAttachments"); });
        } else if (attack == u"bomb") {
            {
                ZipEdit zip(path);
                zip.put(u"attachments/f2-b.jpg"_s, QByteArray(26 * 1024 * 1024, '\0'));
            }
            QByteArray bytes = readFile(path);
            patchDeclaredSize(bytes, "attachments/f2-b.jpg", 5000);
            QVERIFY(writeFile(path, bytes));
        } else if (attack == u"bigEntry") {
            ZipEdit zip(path);
            // A single entry one byte over kMaxBundleEntryBytes.
            zip.put(u"extra.bin"_s, QByteArray(kMaxBundleEntryBytes + 1, '\0'));
        } else if (attack == u"link") {
            ZipEdit zip(path);
            zip.makeLink(u"attachments/f2-b.jpg"_s);
        } else if (attack == u"crowd") {
            ZipEdit zip(path);
            // Tiny extra entries push the archive past its entry limit.
            for (int i = 0; i < 497; ++i)
                zip.put(u"extra/"_s + QString::number(i), "x");
        } else if (attack == u"tampered") {
            ZipEdit zip(path);
            zip.put(u"config.json"_s, "{\"config\": {\"students\": [\"x\"]}}");
        } else if (attack == u"tamperedImage") {
            ZipEdit zip(path);
            zip.put(u"attachments/f2-b.jpg"_s, QByteArray(5000, 'c'));
        } else if (attack == u"noManifest") {
            // The temporary ZipEdit is destroyed at the end of the statement, which writes the
            // deletion.
            ZipEdit(path).remove(u"manifest.json"_s);
        } else if (attack == u"noChecksums") {
            ZipEdit(path).remove(u"checksums.sha256"_s);
        } else if (attack == u"noImage") {
            ZipEdit(path).remove(u"attachments/f1-사진_1.png"_s);
        } else if (attack == u"format") {
            editManifest([](Json& m) { m["format"] = "other-backup"; });
        } else if (attack == u"version") {
            editManifest([](Json& m) { m["formatVersion"] = 2; });
        } else if (attack == u"manifestJunk") {
            ZipEdit(path).put(u"manifest.json"_s, "{\"format\": ");
        } else if (attack == u"upperCase" || attack == u"emptyLine") {
            ZipEdit zip(path);
            QByteArray list = zip.read(u"checksums.sha256"_s);
            if (attack == u"upperCase")
                list = list.toUpper();
            else
                list.insert(list.indexOf('\n'), '\n');
            zip.put(u"checksums.sha256"_s, list);
        } else if (attack == u"duplicate") {
            {
                ZipEdit zip(path);
                zip.put(u"config.jsoX"_s, "{}");
            }
            QByteArray bytes = readFile(path);
            bytes.replace("config.jsoX", "config.json");
            QVERIFY(writeFile(path, bytes));
        } else if (attack == u"truncated") {
            const QByteArray bytes = readFile(path);
            // Keeping half the bytes cuts off the central directory at the end of the archive.
            QVERIFY(writeFile(path, bytes.left(bytes.size() / 2)));
        } else if (attack == u"garbage") {
            QVERIFY(writeFile(path, "PK but nothing more"));
        }
        // The listing is taken before the read, to show afterwards that a refused read writes
        // nothing into the folder.
        const QStringList before = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const Result<BackupBundleContents> read = waitFor(readBackupBundle(path));
        QVERIFY(!read.ok());
        QCOMPARE(read.error(), message);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // The summary is empty for every refused bundle as well.
        QCOMPARE(waitFor(backupBundleSummary(path)), std::nullopt);
    }

    void windowsLineEndsInTheChecksumsAreAccepted() {
        writeGoodBundle();
        {
            ZipEdit zip(bundlePath());
            // Every line end becomes CRLF, and the read still succeeds.
            zip.put(u"checksums.sha256"_s, zip.read(u"checksums.sha256"_s).replace("\n", "\r\n"));
        }
        const Result<BackupBundleContents> read = waitFor(readBackupBundle(bundlePath()));
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read->attachments.size(), 2);
    }

    void oversizedFileIsRefusedAtOnce() {
        QVERIFY(makeZeros(bundlePath(), kMaxBundleFileBytes + 1));
        const QFuture<Result<BackupBundleContents>> future = readBackupBundle(bundlePath());
        // The future is already finished on return, so the size is checked before any work is
        // handed to a worker.
        QVERIFY(future.isFinished());
        QCOMPARE(future.result().error(), u"백업 파일이 너무 커서 열지 않았어요"_s);
    }

    void recognisesArchives_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("bundle");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("one byte") << QByteArray("P") << false;
        QTest::newRow("stored config") << QByteArray("{\"config\": {}}") << false;
        // Recognition rests on the leading "PK\x03\x04" bytes. Empty input, a single byte, a
        // stored JSON config and a missing path are not bundles.
        QTest::newRow("zip") << QByteArray("PK\x03\x04") << true;
    }
    void recognisesArchives() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, bundle);
        QVERIFY(writeFile(bundlePath(), bytes));
        QCOMPARE(isBackupBundle(bundlePath()), bundle);
        QVERIFY(!isBackupBundle(m_folder->path() + u"/missing"_s));
    }

    void otherZipFileHasNoManifest() {
        // Writing creates the parent folder, and removing the file lets zip_open with ZIP_CREATE
        // start a new archive.
        QVERIFY(writeFile(bundlePath(), QByteArray()));
        QFile::remove(bundlePath());
        {
            int error = 0;
            zip_t* zip = zip_open(QFile::encodeName(bundlePath()).constData(), ZIP_CREATE, &error);
            zip_source_t* source = zip_source_buffer(zip, "sheet", 5, 0);
            zip_file_add(zip, "xl/workbook.xml", source, 0);
            QCOMPARE(zip_close(zip), 0);
        }
        // Any zip passes the signature check, but reading it fails at the missing manifest.
        QVERIFY(isBackupBundle(bundlePath()));
        QCOMPARE(waitFor(readBackupBundle(bundlePath())).error(), u"manifest.json이 백업에 없어요"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBackupBundle)
#include "tst_backup_bundle.moc"
