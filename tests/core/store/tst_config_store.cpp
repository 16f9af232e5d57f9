#include "core/store/app_paths.h"
#include "core/store/automatic_backups.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/store/usage_stats_store.h"
#include "support/test_files.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QByteArray kValidDocument = "{\"school\":{\"schoolName\":\"한빛초\"},\"schedule\":{},\"grade\":4}";

AppConfig withGrade(qint64 grade) {
    return AppConfig{}.copyWith({.grade = grade});
}

ConfigEdit setGrade(qint64 grade) {
    return [grade](const AppConfig& c) { return c.copyWith({.grade = grade}); };
}

qint64 gradeOnDisk(const QString& path) {
    try {
        return parseStoredConfig(test::readFile(path)).grade;
    } catch (const FormatError&) {
        return -1;
    }
}

bool settled(const QFuture<void>& future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10'000);
}

QStringList damagedCopies(const QString& folder) {
    return QDir(folder).entryList({u"*손상*"_s}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// A store over a private data folder, with statistics that count its writes.
struct Fixture {
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 3), QTime(8, 0))};
    test::FailingDisk disk{u"config.json"_s, 0, EIO, 0};
    UsageStatsStore stats{clock};
    ConfigStore store{&stats, clock};
    QString file = folder.file(u"config.json"_s);

    Fixture() { store.setFileWriter(disk); }
    ~Fixture() {
        stats.dispose();
        store.dispose();
    }
    // Writes of config.json over all days the clock went through.
    [[nodiscard]] qint64 writes() const {
        qint64 total = 0;
        for (const auto& [day, usage] : stats.recentDays())
            total += usage.localWrites;
        return total;
    }
    [[nodiscard]] QString automatic(const QString& name) const {
        return QDir(automaticBackupFolder(file)).filePath(name);
    }
};

} // namespace

class TestConfigStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartWritesNothingUntilTheFirstSave() {
        Fixture f;
        QSignalSpy changed(&f.store, &ConfigStore::changed);
        f.store.load();
        QVERIFY(f.store.firstRun());
        QVERIFY(f.store.loaded());
        QCOMPARE(changed.count(), 1);
        QVERIFY(f.store.config() == AppConfig{});
        QCOMPARE(f.store.configPath(), std::optional<QString>(f.file));
        QVERIFY(!QFileInfo::exists(f.file));
        QVERIFY(!QFileInfo::exists(automaticBackupFolder(f.file)));

        f.store.update(setGrade(6));
        QTRY_COMPARE(f.writes(), 1);
        QCOMPARE(gradeOnDisk(f.file), 6);
        QVERIFY(QFileInfo::exists(f.automatic(u"daily-20250303.json"_s)));
        QVERIFY(QFileInfo::exists(f.automatic(u"weekly-2025-W10.json"_s)));
        QVERIFY(f.store.firstRun()); // set only by load
    }

    void loadReadsTheStoredDocument() {
        Fixture f;
        QVERIFY(test::writeFile(f.file, kValidDocument));
        QVERIFY(test::writeFile(f.file + u".tmp"_s, "left over from an interrupted save"));
        f.store.load();
        QVERIFY(!f.store.firstRun());
        QCOMPARE(f.store.config().grade, 4);
        QVERIFY(!f.store.loadWarning());
        QCOMPARE(f.stats.today().localReads, 1);
        QVERIFY(damagedCopies(f.folder.dataDir()).isEmpty());
        // The leftover temporary file is simply replaced by the next save.
        QVERIFY(settled(f.store.save()));
        QCOMPARE(gradeOnDisk(f.file), 4);
        QVERIFY(!QFileInfo::exists(f.file + u".tmp"_s));
    }

    // What was read ahead is what the load would have read; damage found ahead is handled as ever, and a
    // file read ahead for another folder is not taken.
    void aFileReadAheadLoadsAsUsual() {
        {
            Fixture f;
            QVERIFY(test::writeFile(f.file, kValidDocument));
            ConfigStore::readAhead();
            f.store.load();
            QCOMPARE(f.store.config().grade, 4);
            QCOMPARE(f.stats.today().localReads, 1);
        }
        {
            Fixture f;
            QVERIFY(test::writeFile(f.file, kValidDocument.left(20)));
            ConfigStore::readAhead();
            f.store.load();
            QVERIFY(f.store.config() == AppConfig{});
            QCOMPARE(damagedCopies(f.folder.dataDir()).size(), 1);
        }
        Fixture before;
        QVERIFY(test::writeFile(before.file, kValidDocument));
        ConfigStore::readAhead();
        Fixture f; // its own data folder from here on
        QVERIFY(test::writeFile(f.file, QByteArray(kValidDocument).replace("\"grade\":4", "\"grade\":6")));
        f.store.load();
        QCOMPARE(f.store.config().grade, 6);
    }

    void damagedFilesAreKeptAsideAndDefaultsUsed_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("truncated") << kValidDocument.left(20);
        QTest::newRow("not JSON") << QByteArray("<html>oops</html>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a list") << QByteArray("[1,2,3]");
        QTest::newRow("no schedule") << QByteArray("{\"school\":{}}");
        QTest::newRow("wrong kind inside") << QByteArray("{\"school\":{},\"schedule\":{},\"students\":\"가,나\"}");
        QTest::newRow("wrong kind deeper")
            << QByteArray("{\"config\":{\"school\":{},\"schedule\":{},\"homework\":[3]}}");
        // Nesting this deep used to overflow the stack before the damage could be handled.
        QTest::newRow("nested too deep") << QByteArray(10'000, '[');
        QTest::newRow("number beyond a double") << QByteArray("{\"school\":{},\"schedule\":{},\"grade\":1e400}");
    }
    void damagedFilesAreKeptAsideAndDefaultsUsed() {
        QFETCH(QByteArray, text);
        Fixture f;
        QVERIFY(test::writeFile(f.file, text));
        QSignalSpy changed(&f.store, &ConfigStore::changed);
        f.store.load();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!f.store.firstRun());
        QVERIFY(f.store.config() == AppConfig{});
        const QStringList kept = damagedCopies(f.folder.dataDir());
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().startsWith(u"config.손상-20250303-080000"_s));
        QCOMPARE(test::readFile(QDir(f.folder.dataDir()).filePath(kept.first())), text);
        QCOMPARE(*f.store.loadWarning(),
                 u"설정 파일을 읽지 못했고 되살릴 사본도 없습니다. "_s + kept.first() +
                     u"로 손상 원본을 보관했습니다. 설정의 자료 메뉴에서 백업을 복원해 주세요."_s);
        QVERIFY(!QFileInfo::exists(f.file)); // the defaults reach the disk with the first save
        QVERIFY(!f.store.savesHeld());
    }

    void recoveryTakesTheNewestGoodCopy() {
        Fixture f;
        QVERIFY(QDir().mkpath(automaticBackupFolder(f.file)));
        const QString daily = f.automatic(u"daily-20250302.json"_s);
        QVERIFY(test::writeFile(daily, encodeStoredConfig(withGrade(2), 1)));
        QVERIFY(test::writeFile(f.file + u".tmp"_s, encodeStoredConfig(withGrade(5), 2)));
        QVERIFY(test::writeFile(f.automatic(u"daily-20250301.json"_s), "{ broken"));
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        QFile(daily).setFileTime(old, QFileDevice::FileModificationTime);
        QFile(f.automatic(u"daily-20250301.json"_s)).setFileTime(old.addSecs(60), QFileDevice::FileModificationTime);
        QVERIFY(test::writeFile(f.file, "{\"config\": {\"school\""));

        f.store.load();
        QCOMPARE(f.store.config().grade, 5);
        QVERIFY(!f.store.firstRun());
        QCOMPARE(gradeOnDisk(f.file), 5);
        QCOMPARE(f.writes(), 1);
        const QString kept = damagedCopies(f.folder.dataDir()).value(0);
        QCOMPARE(*f.store.loadWarning(),
                 u"설정 파일을 읽지 못해 "_s + kept + u"을(를) 보관하고, config.json.tmp에서 자료를 되살렸습니다."_s);

        QSignalSpy changed(&f.store, &ConfigStore::changed);
        f.store.dismissLoadWarning();
        f.store.dismissLoadWarning();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!f.store.loadWarning());
    }

    void anUnreadableFileIsNeitherMovedNorOverwritten() {
        Fixture f;
        // A config.json that exists but cannot be read (here a folder; in a classroom a file held
        // open by another program).
        QVERIFY(QDir().mkpath(f.file));
        QVERIFY(test::writeFile(f.file + u"/inside"_s, "the teacher's data"));
        QVERIFY(test::writeFile(f.file + u".tmp"_s, encodeStoredConfig(withGrade(5), 2)));
        f.store.load();
        QVERIFY(f.store.savesHeld());
        QVERIFY(!f.store.firstRun());
        QVERIFY(f.store.loadWarning()->startsWith(u"config.json을(를) 열지 못해"_s));
        QVERIFY(f.store.config() == AppConfig{});
        QVERIFY(damagedCopies(f.folder.dataDir()).isEmpty());

        f.store.update(setGrade(6));
        QVERIFY(settled(f.store.save()));
        const QFuture<bool> mayClose = saveAllowsClose(f.store);
        QVERIFY(QTest::qWaitFor([&] { return mayClose.isFinished(); }));
        QVERIFY(mayClose.result());
        QCOMPARE(f.writes(), 0);
        QVERIFY(QFileInfo(f.file).isDir());
        QCOMPARE(test::readFile(f.file + u"/inside"_s), QByteArray("the teacher's data"));
        QCOMPARE(gradeOnDisk(f.file + u".tmp"_s), 5);
    }

    void updateCountsOnlyReturnedDocuments() {
        Fixture f;
        f.store.load();
        QSignalSpy changed(&f.store, &ConfigStore::changed);
        const auto before = f.store.configPtr();
        f.store.update([](const AppConfig&) { return std::nullopt; });
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.store.configPtr(), before);
        QVERIFY(!f.store.hasPendingSave());
        QCOMPARE(f.writes(), 0);

        f.store.update([](const AppConfig& c) { return c; }); // equal, but a new document
        QCOMPARE(changed.count(), 1);
        QVERIFY(f.store.configPtr() != before);
        QTRY_COMPARE(f.writes(), 1);
    }

    void tenUpdatesInOneTurnSaveOnce() {
        Fixture f;
        f.store.load();
        for (int grade = 1; grade <= 10; ++grade)
            f.store.update(setGrade(grade));
        QTRY_COMPARE(f.writes(), 1);
        QTRY_VERIFY(!f.store.isSaving());
        QVERIFY(!f.store.hasPendingSave());
        QCOMPARE(f.writes(), 1);
        QCOMPARE(gradeOnDisk(f.file), 10);
    }

    void updatesDuringASaveCauseOneMoreWithTheLastValue() {
        Fixture f;
        f.store.load();
        const QFuture<void> first = f.store.save();
        QVERIFY(f.store.isSaving());
        for (int grade = 1; grade <= 5; ++grade)
            f.store.update(setGrade(grade));
        const QFuture<void> again = f.store.save();
        QVERIFY(settled(again));
        QVERIFY(first.isFinished());
        QCOMPARE(f.writes(), 2);
        QCOMPARE(gradeOnDisk(f.file), 5);
        QVERIFY(!f.store.hasPendingSave());
        QCOMPARE(f.writes(), 2);
    }

    void replacingTheDocumentWaitsForTheRunningSave() {
        Fixture f;
        f.store.load();
        f.store.update(setGrade(2));
        const QFuture<void> running = f.store.save();
        const QFuture<void> restored = f.store.replaceAndSave(withGrade(6));
        QVERIFY(settled(restored));
        QCOMPARE(f.writes(), 2);
        QCOMPARE(gradeOnDisk(f.file), 6);
        QCOMPARE(f.store.config().grade, 6);
    }

    void failedSavesSayWhy_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only") << EACCES << u"설정 파일에 쓸 권한이 없어 담지 못했어요"_s;
        QTest::newRow("read-only file system") << EROFS << u"설정 파일에 쓸 권한이 없어 담지 못했어요"_s;
        QTest::newRow("disk full") << ENOSPC << u"디스크가 가득 차 담지 못했어요"_s;
        QTest::newRow("folder gone") << ENOENT << u"설정을 담을 폴더를 찾지 못했어요"_s;
        QTest::newRow("other") << EIO << u"자료를 담지 못했어요"_s;
    }
    void failedSavesSayWhy() {
        QFETCH(int, code);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(test::writeFile(f.file, kValidDocument));
        f.store.load();
        f.disk.arm(code, 10);
        QSignalSpy changed(&f.store, &ConfigStore::changed);
        f.store.update(setGrade(6));
        QTRY_VERIFY(f.store.saveError().has_value());
        QCOMPARE(*f.store.saveError(), message);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(f.writes(), 0);
        QCOMPARE(gradeOnDisk(f.file), 4); // the earlier file is intact
        QVERIFY(!QFileInfo::exists(f.file + u".tmp"_s));
        QCOMPARE(f.store.config().grade, 6); // and the board keeps showing the edit
        QCOMPARE(ConfigStore::saveErrorMessage(FileFault{}), u"자료를 담지 못했어요"_s);
    }

    void aFailedSaveIsRetriedUntilItSucceeds() {
        Fixture f;
        f.store.load();
        f.disk.arm(ENOSPC);
        f.store.update(setGrade(2));
        QTRY_VERIFY(f.store.saveError().has_value());
        const QFuture<bool> blocked = saveAllowsClose(f.store);
        QVERIFY(QTest::qWaitFor([&] { return blocked.isFinished(); }));
        QVERIFY(!blocked.result()); // closing now would lose the edit
        f.store.update(setGrade(3));
        QTRY_VERIFY(f.store.saveError().has_value());

        f.disk.heal(); // space was freed
        QSignalSpy changed(&f.store, &ConfigStore::changed);
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.saveError().has_value(), ConfigStore::kRetryDelayMs * 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(gradeOnDisk(f.file), 3);

        const qint64 before = f.writes();
        const QFuture<bool> mayClose = saveAllowsClose(f.store);
        QVERIFY(QTest::qWaitFor([&] { return mayClose.isFinished(); }));
        QVERIFY(mayClose.result());
        QCOMPARE(f.writes(), before); // the file holds the last edit: the close guard writes nothing
    }

    void aMissingFolderFailsTheSaveUntilItIsThere() {
        Fixture f;
        // A file stands where the data folder should be.
        QVERIFY(test::writeFile(f.folder.file(u"blocker"_s), "not a folder"));
        AppPaths::setDataDir(f.folder.file(u"blocker/data"_s));
        f.store.load();
        QVERIFY(f.store.firstRun());
        f.store.update(setGrade(6));
        QTRY_COMPARE(f.store.saveError().value_or(QString()), u"설정을 담을 폴더를 찾지 못했어요"_s);

        QVERIFY(QFile::remove(f.folder.file(u"blocker"_s)));
        QVERIFY(QDir().mkpath(f.folder.file(u"blocker/data"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(!f.store.saveError().has_value(), ConfigStore::kRetryDelayMs * 2);
        QCOMPARE(gradeOnDisk(f.folder.file(u"blocker/data/config.json"_s)), 6);
    }

    void disposeDropsAScheduledSave() {
        Fixture f;
        f.store.load();
        f.store.update(setGrade(6));
        QVERIFY(f.store.hasPendingSave());
        f.store.dispose();
        QVERIFY(!f.store.hasPendingSave());
        QVERIFY(!QFileInfo::exists(f.file));
    }

    void automaticCopiesFollowTheDayAndTheWeek() {
        Fixture f;
        f.clock.set(QDate(2025, 12, 31), QTime(8, 0)); // a Wednesday in ISO week 1 of 2026
        QVERIFY(test::writeFile(f.file, kValidDocument));
        f.store.load();
        // Made from the bytes just read, off the UI thread.
        QTRY_VERIFY(QFileInfo::exists(f.automatic(u"daily-20251231.json"_s)));
        QTRY_VERIFY(QFileInfo::exists(f.automatic(u"weekly-2026-W01.json"_s)));
        QCOMPARE(test::readFile(f.automatic(u"daily-20251231.json"_s)), kValidDocument);
        // A save queued after the copies settles after them.
        QVERIFY(settled(f.store.save()));

        // Same day: the copies stay as they were, even when they went missing meanwhile.
        QVERIFY(QFile::remove(f.automatic(u"daily-20251231.json"_s)));
        f.store.update(setGrade(5));
        QTRY_COMPARE(f.writes(), 2);
        QVERIFY(!QFileInfo::exists(f.automatic(u"daily-20251231.json"_s)));

        f.clock.set(QDate(2026, 1, 1), QTime(9, 0));
        f.store.update(setGrade(6));
        QTRY_COMPARE(f.writes(), 3);
        QCOMPARE(gradeOnDisk(f.automatic(u"daily-20260101.json"_s)), 6);
        QCOMPARE(gradeOnDisk(f.automatic(u"weekly-2026-W01.json"_s)), 4);

        f.clock.set(QDate(2026, 1, 5), QTime(9, 0));
        f.store.update(setGrade(1));
        QTRY_COMPARE(f.writes(), 4);
        QCOMPARE(gradeOnDisk(f.automatic(u"weekly-2026-W02.json"_s)), 1);
        QVERIFY(!f.store.backupWarning());
    }

    void aFailedBackupWarnsButTheSaveStands() {
        Fixture f;
        f.store.load();
        QVERIFY(test::writeFile(f.folder.file(u"backups"_s), "a file where the backup folder goes"));
        f.store.update(setGrade(6));
        QTRY_COMPARE(f.writes(), 1);
        QVERIFY(!f.store.saveError());
        QCOMPARE(f.store.backupWarning().value_or(QString()),
                 u"자동 백업을 만들지 못했어요. 기본 자료는 정상적으로 담겼습니다."_s);
        QCOMPARE(gradeOnDisk(f.file), 6);

        QSignalSpy changed(&f.store, &ConfigStore::changed);
        f.store.dismissBackupWarning();
        QCOMPARE(changed.count(), 1);
        // The next save tries again and succeeds once the way is clear.
        QVERIFY(QFile::remove(f.folder.file(u"backups"_s)));
        QVERIFY(settled(f.store.save()));
        QVERIFY(QFileInfo::exists(f.automatic(u"daily-20250303.json"_s)));
    }

    void savesCountTheirEstimatedWrites() {
        Fixture f;
        f.store.load();
        QCOMPARE(f.stats.today().estimatedFirestoreReads, 1);
        QVERIFY(settled(f.store.save()));
        QCOMPARE(f.stats.today().estimatedFirestoreWrites, 0);
        f.store.update(setGrade(6));
        QTRY_COMPARE(f.writes(), 2);
        QCOMPARE(f.stats.today().estimatedFirestoreWrites, 1);
    }
    // A failed write leaves the earlier document on disk, so the next good save is counted against that
    // one; edits made while a write is under way are written after it, the last one winning.
    void savesAfterAFailureAndDuringAWriteKeepTheirOrder() {
        Fixture f;
        QVERIFY(test::writeFile(f.file, kValidDocument));
        f.store.load();
        QVERIFY(settled(f.store.save()));
        const qint64 counted = f.stats.today().estimatedFirestoreWrites;
        f.disk.arm(EIO, 0, 1);
        f.store.update(setGrade(6));
        QTRY_VERIFY(f.store.saveError().has_value());
        f.store.update(setGrade(4)); // back to what the file holds
        QTRY_VERIFY(!f.store.saveError().has_value());
        QCOMPARE(gradeOnDisk(f.file), 4);
        QCOMPARE(f.writes(), 2);
        QCOMPARE(f.stats.today().estimatedFirestoreWrites, counted);

        const QFuture<void> running = f.store.save();
        QVERIFY(f.store.isSaving());
        for (int grade = 1; grade <= 5; ++grade)
            f.store.update(setGrade(grade));
        QVERIFY(settled(f.store.save()));
        QVERIFY(running.isFinished());
        QCOMPARE(gradeOnDisk(f.file), 5);
        QCOMPARE(f.writes(), 4);
        QCOMPARE(f.stats.today().estimatedFirestoreWrites, counted + 1);
        QVERIFY(!f.store.hasPendingSave());
    }

    // Anything but "no such file" may hide the classroom's data: the store must not start as a first
    // run and later save an empty class over it. Here the look fails on a loop of links and on a pipe
    // (which would also block an open); in a classroom, a folder without access or an offline share.
    void aFileThatCannotBeLookedAtIsNeverTakenForAFirstRun_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link loop") << u"loop"_s;
        QTest::newRow("pipe") << u"pipe"_s;
        // The data may sit on a drive that is not mounted right now.
        QTest::newRow("dangling link") << u"dangling"_s;
    }
    void aFileThatCannotBeLookedAtIsNeverTakenForAFirstRun() {
        QFETCH(QString, kind);
        Fixture f;
        if (kind == u"loop"_s)
            QVERIFY(QFile::link(f.file, f.file));
        else if (kind == u"dangling"_s)
            QVERIFY(QFile::link(f.folder.file(u"gone/config.json"_s), f.file));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(f.file).constData(), 0600), 0);
        f.store.load();
        QVERIFY(!f.store.firstRun());
        QVERIFY(f.store.savesHeld());
        QVERIFY(f.store.loadWarning().has_value());
        QVERIFY(!f.store.closingNotice());

        f.store.update(setGrade(6));
        QVERIFY(settled(f.store.save()));
        QCOMPARE(f.writes(), 0);
        QVERIFY(QFileInfo(f.file).isSymLink() || !QFileInfo(f.file).isFile());
        // Dismissing the warning does not hide that nothing is being saved, and closing says so.
        f.store.dismissLoadWarning();
        QVERIFY(f.store.heldSavesNotice().has_value());
        QVERIFY(f.store.closingNotice().has_value());
    }

    // A recovery that cannot write (a full disk) keeps every candidate as it was, shows the newest
    // good copy without saving over anything, and the next start recovers even though config.json
    // itself was already set aside.
    void aRecoveryThatCannotWriteKeepsEveryCopyAndTheNextStartRecovers() {
        const QByteArray temporary = encodeStoredConfig(withGrade(5), 2);
        const QByteArray daily = encodeStoredConfig(withGrade(2), 1);
        Fixture f;
        QVERIFY(test::writeFile(f.automatic(u"daily-20250302.json"_s), daily));
        QFile(f.automatic(u"daily-20250302.json"_s))
            .setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
        QVERIFY(test::writeFile(f.file + u".tmp"_s, temporary));
        QVERIFY(test::writeFile(f.file, "{\"config\": {\"school\""));
        f.disk.arm(ENOSPC);
        f.store.load();

        QVERIFY(!f.store.firstRun());
        QVERIFY(f.store.savesHeld());
        QCOMPARE(f.store.config().grade, 5);
        QVERIFY(f.store.loadWarning()->contains(u"config.json.tmp에 사본이 있지만"_s));
        QCOMPARE(test::readFile(f.file + u".tmp"_s), temporary);
        QCOMPARE(test::readFile(f.automatic(u"daily-20250302.json"_s)), daily);
        QCOMPARE(damagedCopies(f.folder.dataDir()).size(), 1);
        QVERIFY(!QFileInfo::exists(f.file));
        f.store.update(setGrade(9));
        QVERIFY(settled(f.store.save()));
        QVERIFY(!QFileInfo::exists(f.file));
        f.store.dispose();

        // The disk has room again; config.json is gone, but the kept files say this was a classroom.
        f.disk.heal();
        ConfigStore next(&f.stats, f.clock);
        next.load();
        QVERIFY(!next.firstRun());
        QVERIFY(!next.savesHeld());
        QCOMPARE(next.config().grade, 5);
        QCOMPARE(gradeOnDisk(f.file), 5);
        QCOMPARE(*next.loadWarning(), u"설정 파일이 없어 config.json.tmp에서 자료를 되살렸습니다."_s);
        next.dispose();
    }

    // The very first save cut off between flush and rename leaves a whole temporary file and no
    // config.json: that file is the class, and the start recovers from it instead of starting empty
    // and writing the empty class over it. A temporary file cut off while being written is no class.
    void aStartWithOnlyATemporaryFile_data() {
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole") << true;
        QTest::newRow("cut off") << false;
    }
    void aStartWithOnlyATemporaryFile() {
        QFETCH(bool, whole);
        const QByteArray whole5 = encodeStoredConfig(withGrade(5), 2);
        const QByteArray temporary = whole ? whole5 : whole5.left(whole5.size() / 2);
        Fixture f;
        QVERIFY(test::writeFile(f.file + u".tmp"_s, temporary));
        f.store.load();
        QCOMPARE(f.store.firstRun(), !whole);
        QCOMPARE(f.store.config().grade, whole ? 5 : AppConfig{}.grade);
        if (!whole) {
            QVERIFY(!f.store.loadWarning());
            QVERIFY(!QFileInfo::exists(f.file));
            return;
        }
        QCOMPARE(*f.store.loadWarning(), u"설정 파일이 없어 config.json.tmp에서 자료를 되살렸습니다."_s);
        QCOMPARE(gradeOnDisk(f.file), 5);
        QCOMPARE(test::readFile(f.file + u".tmp"_s), temporary);
        f.store.update([](const AppConfig& c) { return c.copyWith({.classNo = u"3"_s}); });
        QVERIFY(settled(f.store.save()));
        const AppConfig saved = parseStoredConfig(test::readFile(f.file));
        QCOMPARE(saved.grade, 5);
        QCOMPARE(saved.classNo, u"3"_s);
    }

    // A config.json past the bound could be loaded but never saved again: it is refused at once,
    // kept aside untouched, and the newest good copy is used.
    void aDocumentPastTheBoundIsKeptAsideAtLoad() {
        Fixture f;
        QVERIFY(QDir().mkpath(automaticBackupFolder(f.file)));
        QVERIFY(test::writeFile(f.automatic(u"daily-20250302.json"_s), encodeStoredConfig(withGrade(2), 1)));
        {
            QFile huge(f.file);
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxConfigBytes + 1)); // sparse
        }
        f.store.load();
        QVERIFY(!f.store.firstRun());
        QVERIFY(!f.store.savesHeld());
        QCOMPARE(f.store.config().grade, 2);
        const QString kept = damagedCopies(f.folder.dataDir()).value(0);
        QCOMPARE(QFileInfo(f.folder.file(kept)).size(), kMaxConfigBytes + 1);
        QCOMPARE(*f.store.loadWarning(), u"설정 파일이 256MB를 넘어 열지 않고 "_s + kept +
                                             u"(으)로 보관한 뒤, daily-20250302.json에서 자료를 되살렸습니다."_s);
        QCOMPARE(gradeOnDisk(f.file), 2);
    }

    void aStartWithoutConfigButWithKeptFilesIsNoFirstRun() {
        Fixture f;
        QVERIFY(test::writeFile(f.folder.file(u"config.손상-20250302-080000.json"_s), "{ broken"));
        f.store.load();
        QVERIFY(!f.store.firstRun());
        QVERIFY(f.store.config() == AppConfig{});
        QCOMPARE(*f.store.loadWarning(),
                 u"설정 파일이 없고 되살릴 사본도 없습니다. 설정의 자료 메뉴에서 백업을 복원해 주세요."_s);
        QCOMPARE(test::readFile(f.folder.file(u"config.손상-20250302-080000.json"_s)), QByteArray("{ broken"));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestConfigStore)
#include "tst_config_store.moc"
