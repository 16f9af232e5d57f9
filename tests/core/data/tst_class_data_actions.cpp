/*
 * Tests exporting, restoring and clearing a class's data through a ConfigStore. Each test builds
 * one or two Computer fixtures: each has its own data folder, a disk writer that can be made to
 * fail, and a store loaded from that folder. A shared clock and a temporary folder outside both
 * computers link the steps. Export writes a bundle from the first computer's store. Restore reads
 * a bundle or plain file into another store, and clearing empties the class. Each action is
 * checked by its result, the store's memory, config.json on disk, the before-action copy it leaves
 * and the store's restore note.
 */
#include "core/data/backup_bundle.h"
#include "core/data/class_data_actions.h"
#include "core/store/atomic_file.h"
#include "core/logic/classroom/class_clearing.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"

#include "support/test_files.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::readFile;
using test::waitFor;
using test::writeFile;

// Every file under a folder with its bytes, to show that a refused restore wrote nothing.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    // Hidden entries are listed too, so a stray dot file or temporary file written by a refused
    // action still changes the snapshot. Folders recurse and their files are keyed by a path
    // relative to the top folder joined with '/'. Two snapshots are therefore equal only when
    // layout and bytes match.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir()) {
            for (const auto& [inner, bytes] : snapshot(path).asKeyValueRange())
                files.insert(name + u'/' + inner, bytes);
        } else {
            files.insert(name, readFile(path));
        }
    }
    return files;
}

// Sets a school name besides the students, so a restored or cleared config differs from a default
// one in more than one field.
AppConfig classWith(QStringList students) {
    AppConfig config;
    config.school.schoolName = u"한빛초등학교"_s;
    config.students = std::move(students);
    return config;
}

// One computer: its own data folder and a loaded store.
struct Computer {
    test::TempAppFolder folder;
    // Every config.json write of this computer's store goes through this writer. Tests can arm it
    // to fail and later heal it.
    test::FailingDisk disk{u"config.json"_s, 10, ENOSPC, 0};
    ConfigStore store;

    // The writer is set before load(), so every save, including the first, passes through the
    // failing disk.
    explicit Computer(const Clock& clock) : store(nullptr, clock) {
        store.setFileWriter(disk);
        store.load();
    }
    // The store is disposed before the folder member is destroyed, because members are destroyed
    // in reverse order of declaration.
    ~Computer() { store.dispose(); }

    void seed(const AppConfig& config) {
        // The lambda ignores the current config and puts the given one in its place.
        store.update([config](const AppConfig&) { return config; });
        // update() only starts a save. Waiting until no save runs and config.json exists makes
        // later reads of the file see the seeded config. The wait gives up after 60 seconds.
        QVERIFY(QTest::qWaitFor([&] { return !store.isSaving() && QFile::exists(configFile()); }, 60'000));
    }
    [[nodiscard]] QString configFile() const { return folder.file(u"config.json"_s); }
    [[nodiscard]] AppConfig onDisk() const { return parseStoredConfig(readFile(configFile())); }
    [[nodiscard]] QString pasted(const QString& name) const {
        return QDir(pastedImagesFolder(folder.dataDir())).filePath(name);
    }
};

} // namespace

class TestClassDataActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 3, 3), QTime(8, 15, 2))};
    QTemporaryDir m_outside; // a USB stick: outlives either computer's data folder

    QString outside(const QString& name) const { return m_outside.filePath(name); }

private Q_SLOTS:
    // Resets the clock before every test, because a test that advances it would otherwise shift
    // the timestamps in the file names expected by later tests.
    void init() { m_clock.set(QDateTime(QDate(2025, 3, 3), QTime(8, 15, 2))); }

    void bundleRestoresOnAnotherComputer() {
        AppConfig original = classWith({u"김서준"_s, u"이하윤"_s});
        {
            // The braces end the first computer before the second is made, so the restore can use
            // only what went into the bundle on the outside folder.
            Computer first(m_clock);
            QVERIFY(writeFile(first.pasted(u"사진 1.png"_s), "first image"));
            QVERIFY(writeFile(first.pasted(u"b.jpg"_s), "second image"));
            // The favourites cover two pasted images, a web address, a local file that does not
            // exist, and two network paths in backslash and slash form. Each kind is counted
            // differently in the restore note.
            original.favorites = {
                Favorite{u"f1"_s, first.pasted(u"사진 1.png"_s), u"첫 사진"_s},
                Favorite{u"web"_s, u"https://example.org"_s, u"학교"_s},
                Favorite{u"f2"_s, first.pasted(u"b.jpg"_s), u"둘째"_s},
                Favorite{u"gone"_s, first.folder.path() + u"/없는 파일.hwp"_s, u"없는 파일"_s},
                Favorite{u"share"_s, u"\\\\교무실\\공유\\주간 계획.hwp"_s, u"공유 폴더"_s},
                Favorite{u"unix-share"_s, u"//server/share/plan.hwp"_s, u"서버"_s},
            };
            first.seed(original);
            const Result<void> exported = waitFor(exportTo(first.store, outside(u"class.vtbackup"_s), m_clock));
            QVERIFY2(exported.ok(), qPrintable(exported.error()));
        }

        Computer second(m_clock);
        const AppConfig before = classWith({u"다른 반"_s});
        second.seed(before);
        QSignalSpy changed(&second.store, &ConfigStore::changed);
        // After 60 seconds the clock reads 08:16:02. That time names the before-restore copy
        // below, 20250303-081602.
        m_clock.advanceSeconds(60);
        const Result<QString> restored = waitFor(restoreFrom(second.store, outside(u"class.vtbackup"_s), m_clock));
        QVERIFY2(restored.ok(), qPrintable(restored.error()));

        // The copy beside config.json undoes the restore.
        QCOMPARE(*restored, second.folder.file(u"config.되돌리기-직전-20250303-081602.json"_s));
        // The copy holds the config the second computer had before the restore, not the restored
        // one.
        QCOMPARE(parseStoredConfig(readFile(*restored)), before);

        // Restored images are named from the clock's milliseconds times 1000, the image's index
        // among the attachments and its old name. The space in "사진 1.png" becomes an underscore,
        // as the expected name shows.
        const QString stamp = QString::number(m_clock.nowMs() * 1000);
        const QString image1 = QDir::toNativeSeparators(second.pasted(u"복원-"_s + stamp + u"-0-사진_1.png"_s));
        const QString image2 = QDir::toNativeSeparators(second.pasted(u"복원-"_s + stamp + u"-1-b.jpg"_s));
        QCOMPARE(readFile(image1), "first image");
        QCOMPARE(readFile(image2), "second image");
        // Only favourites 0 and 2 point at pasted images, so only they are moved to the new files.
        // The web, missing and network entries keep their paths.
        QList<Favorite> repointed = original.favorites;
        repointed[0].path = image1;
        repointed[2].path = image2;
        const AppConfig expected = original.copyWith({.favorites = repointed});
        QCOMPARE(second.store.config(), expected);
        QCOMPARE(second.onDisk(), expected);
        // At least one change signal is required, not an exact count, because a restore may emit
        // more than one.
        QVERIFY(changed.count() >= 1);
        // Network paths are not asked after: that would reach out to those hosts.
        QCOMPARE(second.store.restoreNote(),
                 std::optional<QString>(u"붙여 넣은 사진 2개 복원 · 찾지 못한 외부 즐겨찾기 1개 · "
                                        u"확인하지 않은 네트워크 즐겨찾기 2개"_s));
    }

    // A bundle can carry an image whose favourite is not in its document. The restore must bring
    // back only images still referenced.
    void imagesOfRemovedFavouritesStayOut() {
        Computer computer(m_clock);
        QVERIFY(writeFile(computer.pasted(u"a.png"_s), "a"));
        QVERIFY(writeFile(computer.pasted(u"b.png"_s), "b"));
        AppConfig withImages;
        withImages.favorites = {Favorite{u"a"_s, computer.pasted(u"a.png"_s), {}},
                                Favorite{u"b"_s, computer.pasted(u"b.png"_s), {}}};
        // The bundle's document no longer has favourite "b", but its image travelled.
        const AppConfig document = withImages.copyWith({.favorites = QList<Favorite>{withImages.favorites[0]}});
        // Writes the bundle directly: withImages supplies the images, and the encoded document,
        // which lacks favourite "b", is what gets restored.
        QVERIFY(waitFor(writeBackupBundle(withImages, encodeStoredConfig(document, 1), outside(u"b.vtbackup"_s),
                                          computer.folder.dataDir(), m_clock.now()))
                    .ok());
        // Removing both originals means any image found after the restore came from the bundle.
        QVERIFY(QFile::remove(computer.pasted(u"a.png"_s)));
        QVERIFY(QFile::remove(computer.pasted(u"b.png"_s)));

        QVERIFY(waitFor(restoreFrom(computer.store, outside(u"b.vtbackup"_s), m_clock)).ok());
        const QStringList images = QDir(pastedImagesFolder(computer.folder.dataDir())).entryList(QDir::Files);
        QCOMPARE(images.size(), 1);
        // Only "a" comes back. It is index 0 in the attachments, so its name ends in -0-a.png.
        QVERIFY(images[0].endsWith(u"-0-a.png"_s));
        QCOMPARE(computer.store.restoreNote(), std::optional<QString>(u"붙여 넣은 사진 1개 복원"_s));
    }

    void plainFilesRestore_data() {
        QTest::addColumn<bool>("envelope");
        QTest::newRow("stored config") << true;
        QTest::newRow("bare document") << false;
    }
    void plainFilesRestore() {
        QFETCH(bool, envelope);
        Computer computer(m_clock);
        computer.seed(classWith({u"지난 반"_s}));
        const AppConfig wanted = classWith({u"김서준"_s});
        // Tests both input forms: the stored-config envelope and the bare JSON of the config.
        const QByteArray text = envelope ? encodeStoredConfig(wanted, 1) : json::dump(wanted.toJson());
        QVERIFY(writeFile(outside(u"plain.json"_s), text));

        const Result<QString> restored = waitFor(restoreFrom(computer.store, outside(u"plain.json"_s), m_clock));
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QCOMPARE(computer.store.config(), wanted);
        QCOMPARE(computer.onDisk(), wanted);
        // A plain file gives an empty note, not no note. A refused restore, by contrast, leaves
        // the note as nullopt.
        QCOMPARE(computer.store.restoreNote(), std::optional<QString>(QString()));
        // A plain file carries no images, so the pasted-images folder is not even created.
        QVERIFY(!QDir(pastedImagesFolder(computer.folder.dataDir())).exists());

        // Restoring the before-restore copy undoes the restore.
        QVERIFY(waitFor(restoreFrom(computer.store, *restored, m_clock)).ok());
        QCOMPARE(computer.store.config(), classWith({u"지난 반"_s}));
    }

    void refusedFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Each row pairs input bytes with the exact error text the restore must return. The last
        // three rows use markers rather than content: an empty array means no file at all or a
        // file padded past the limit, and "<pipe>" means a named pipe.
        QTest::newRow("not JSON") << QByteArray("{config") << u"읽을 수 없는 파일이에요"_s;
        QTest::newRow("a list") << QByteArray("[1]") << u"읽을 수 없는 파일이에요"_s;
        QTest::newRow("broken UTF-8") << QByteArray("{\"school\": {}, \"schedule\": {}, \"x\": \"\xff\"}")
                                      << u"읽을 수 없는 파일이에요"_s;
        QTest::newRow("someone else's file")
            << QByteArray("{\"school\": \"한빛\", \"schedule\": {}}") << u"이 앱에서 빼낸 설정 파일이 아닌 것 같아요"_s;
        QTest::newRow("damaged bundle") << QByteArray("PK\x03\x04 and nothing more")
                                        << u"백업 파일이 손상되어 열 수 없어요"_s;
        QTest::newRow("no file") << QByteArray() << u"그 자리에 파일이 없어요"_s;
        // Opening a pipe would wait forever.
        QTest::newRow("a pipe") << QByteArray("<pipe>") << u"읽을 수 없는 파일이에요"_s;
        QTest::newRow("larger than a configuration may be") << QByteArray() << u"설정 자료가 너무 커서 열지 않았어요"_s;
    }
    void refusedFilesChangeNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Computer computer(m_clock);
        const AppConfig kept = classWith({u"김서준"_s});
        computer.seed(kept);
        const QString path = outside(u"chosen.json"_s);
        QFile::remove(path);
        // A named pipe is made in place of a file, so a restore that opened and read it would
        // block instead of failing.
        if (bytes == "<pipe>") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (!bytes.isEmpty()) {
            QVERIFY(writeFile(path, bytes));
        } else if (message != u"그 자리에 파일이 없어요") {
            // A stored config padded past the limit: refused before it is read whole.
            QFile file(path);
            // resize() sets the length without writing content, one byte past
            // kMaxBundleConfigBytes. The restore must refuse by size alone.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(kMaxBundleConfigBytes + 1));
        }
        // The snapshot is taken after the chosen file is prepared. It covers only the computer's
        // own folder, which no refused restore may touch.
        const QMap<QString, QByteArray> before = snapshot(computer.folder.path());
        QSignalSpy changed(&computer.store, &ConfigStore::changed);

        const Result<QString> restored = waitFor(restoreFrom(computer.store, path, m_clock));
        QVERIFY(!restored.ok());
        QCOMPARE(restored.error(), message);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(computer.store.config(), kept);
        QCOMPARE(snapshot(computer.folder.path()), before);
        // nullopt here, unlike the empty string of a successful plain restore, shows that no
        // restore note was set.
        QCOMPARE(computer.store.restoreNote(), std::nullopt);
    }

    void restoreWaitsForTheRunningSave() {
        Computer computer(m_clock);
        computer.seed(classWith({u"처음"_s}));
        const AppConfig wanted = classWith({u"복원"_s});
        QVERIFY(writeFile(outside(u"w.json"_s), encodeStoredConfig(wanted, 1)));
        // The grade change plus the explicit save() leaves a save running when the restore starts.
        computer.store.update([](const AppConfig& c) { return c.copyWith({.grade = 6}); });
        const QFuture<void> saving = computer.store.save();
        const Result<QString> restored = waitFor(restoreFrom(computer.store, outside(u"w.json"_s), m_clock));
        QVERIFY(restored.ok());
        // The restore finishes only after the earlier save, so the earlier save cannot overwrite
        // the restored config afterwards.
        QVERIFY(saving.isFinished());
        QCOMPARE(computer.onDisk(), wanted);
        // No leftover .tmp file next to config.json means both writes completed their replace
        // step.
        QVERIFY(!QFile::exists(computer.configFile() + u".tmp"_s));
    }

    void clearingKeepsACopyAndSaves() {
        Computer computer(m_clock);
        AppConfig year = classWith({u"김서준"_s, u"이하윤"_s});
        year.favorites = {Favorite{u"web"_s, u"https://example.org"_s, u"학교"_s}};
        year.allergies = {1, 2};
        computer.seed(year);
        QSignalSpy changed(&computer.store, &ConfigStore::changed);

        const Result<QString> cleared = waitFor(clearClass(computer.store, m_clock));
        QVERIFY2(cleared.ok(), qPrintable(cleared.error()));
        // The clock was not advanced, so the before-clearing copy carries the starting time
        // 08:15:02.
        QCOMPARE(*cleared, computer.folder.file(u"config.지우기-직전-20250303-081502.json"_s));
        QCOMPARE(parseStoredConfig(readFile(*cleared)), year);
        // clearClassData is the reference for what clearing keeps: the store and the file must
        // match it exactly.
        QCOMPARE(computer.store.config(), clearClassData(year));
        QCOMPARE(computer.onDisk(), clearClassData(year));
        QVERIFY(changed.count() >= 1);
    }

    // Two clearings in one second each keep their own copy: the second copy holds the already
    // cleared class, and only the first can undo the clearing.
    void beforeActionCopiesNeverReplaceOneAnother() {
        Computer computer(m_clock);
        const AppConfig year = classWith({u"김서준"_s});
        computer.seed(year);
        const Result<QString> first = waitFor(clearClass(computer.store, m_clock));
        const Result<QString> second = waitFor(clearClass(computer.store, m_clock));
        QVERIFY(first.ok() && second.ok());
        QCOMPARE(*first, computer.folder.file(u"config.지우기-직전-20250303-081502.json"_s));
        // The second copy in the same second gets "-2" before .json instead of replacing the
        // first.
        QCOMPARE(*second, computer.folder.file(u"config.지우기-직전-20250303-081502-2.json"_s));
        QCOMPARE(parseStoredConfig(readFile(*first)), year);
        QCOMPARE(parseStoredConfig(readFile(*second)), clearClassData(year));
    }

    // An image whose name is long in bytes (Hangul takes three) still restores.
    void longHangulImageNamesRestore() {
        const QString bundle = outside(u"long-name.vtbackup"_s);
        {
            Computer first(m_clock);
            QVERIFY(writeFile(first.pasted(u"a.png"_s), "image"));
            AppConfig config = classWith({u"김서준"_s});
            config.favorites = {Favorite{u"f1"_s, first.pasted(u"a.png"_s), u"사진"_s}};
            first.seed(config);
            QVERIFY(waitFor(exportTo(first.store, bundle, m_clock)).ok());
        }
        {
            // The name the image had on a computer that allows it: 100 syllables, 300 bytes.
            int error = 0;
            zip_t* zip = zip_open(QFile::encodeName(bundle).constData(), 0, &error);
            QVERIFY(zip);
            zip_stat_t stat;
            QVERIFY(zip_stat(zip, "manifest.json", 0, &stat) == 0);
            // The buffer is sized from zip_stat, and the read must fill it exactly, so a short
            // read fails the test.
            QByteArray text(qsizetype(stat.size), '\0');
            zip_file_t* file = zip_fopen(zip, "manifest.json", 0);
            QCOMPARE(zip_fread(file, text.data(), stat.size), zip_int64_t(stat.size));
            zip_fclose(file);
            Json manifest = json::parse(text).value();
            // 100 syllables of three UTF-8 bytes each plus ".png" make a 304-byte name, beyond the
            // 255-byte limit the restore must respect.
            manifest["managedAttachments"][0]["fileName"] = utf8(QString(100, u'가') + u".png"_s);
            const QByteArray edited = json::dump(manifest);
            // With freep 0, libzip does not take the buffer. It reads from edited when zip_close
            // writes the archive, so edited must stay in scope until then.
            zip_source_t* source = zip_source_buffer(zip, edited.constData(), zip_uint64_t(edited.size()), 0);
            // ZIP_FL_OVERWRITE replaces the existing manifest entry instead of failing on the
            // duplicate name.
            QVERIFY(zip_file_add(zip, "manifest.json", source, ZIP_FL_OVERWRITE) >= 0);
            QCOMPARE(zip_close(zip), 0);
        }
        Computer second(m_clock);
        const Result<QString> restored = waitFor(restoreFrom(second.store, bundle, m_clock));
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        const QString path = second.store.config().favorites.value(0).path;
        // Only the byte length of the restored name is checked, so any shortening is accepted as
        // long as the image's bytes survive.
        QVERIFY(QFileInfo(path).fileName().toUtf8().size() <= 255);
        QCOMPARE(readFile(path), QByteArray("image"));
    }

    // A clearing whose config.json could not be written stays done in memory; the store shows the
    // save error and retries until the file is written.
    void clearingOutlivesAFailedSave() {
        Computer computer(m_clock);
        const AppConfig year = classWith({u"김서준"_s});
        computer.seed(year);
        // Arms the disk with ENOSPC so the save after clearing fails.
        computer.disk.arm(ENOSPC, 10);
        const Result<QString> cleared = waitFor(clearClass(computer.store, m_clock));
        QVERIFY2(cleared.ok(), qPrintable(cleared.error()));
        QVERIFY(computer.store.saveError().has_value());
        QCOMPARE(computer.store.config(), clearClassData(year));
        // The disk still holds the uncleared year while memory holds the cleared one, and the
        // store shows a save error.
        QCOMPARE(computer.onDisk(), year);
        computer.disk.heal();
        // Once the disk is healed, the store's retry is waited for, up to 10 seconds, until the
        // error clears and the file matches.
        QTRY_VERIFY_WITH_TIMEOUT(!computer.store.saveError().has_value(), 10'000);
        QCOMPARE(computer.onDisk(), clearClassData(year));
    }

    // When config.json could not be read at start the store writes nothing over it, so a restore
    // or a clearing is refused rather than seeming to succeed.
    void heldSavesRefuseRestoreAndClearing() {
        test::TempAppFolder folder;
        // A folder named config.json makes load() fail to read it, which puts the store into held
        // saves.
        QVERIFY(QDir(folder.dataDir()).mkdir(u"config.json"_s)); // there, but not readable as a file
        ConfigStore store(nullptr, m_clock);
        store.load();
        QVERIFY(store.savesHeld());
        const QString bundle = outside(u"held.vtbackup"_s);
        // The bundle content does not matter: the held store must refuse before the file's content
        // decides anything.
        QVERIFY(writeFile(bundle, "{}"));
        const Result<QString> restored = waitFor(restoreFrom(store, bundle, m_clock));
        const Result<QString> cleared = waitFor(clearClass(store, m_clock));
        QVERIFY(!restored.ok());
        QVERIFY(!cleared.ok());
        QVERIFY(restored.error().contains(u"저장을 멈춘"_s));
        QVERIFY(QFileInfo(folder.file(u"config.json"_s)).isDir());
        // Neither refusal wrote a before-action copy or any other file into the data folder.
        QCOMPARE(QDir(folder.dataDir()).entryList(QDir::Files).size(), 0);
        store.dispose();
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestClassDataActions)
#include "tst_class_data_actions.moc"
