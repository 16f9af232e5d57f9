/*
 * Exercises the store's file helpers: replacing a file through a ".tmp" sibling, mapping system
 * error codes to problem kinds, reads capped by size that tell a missing path from an unreadable
 * one, and moving damaged files aside under stamped names. Each test works in its own temporary
 * application folder. A FailingDisk passed to writeFileAtomically makes a write fail after a set
 * number of bytes with a chosen errno. Data-driven slots pair a _data function that declares
 * columns and rows with a test that fetches them by column name.
 */
#include "core/store/atomic_file.h"
#include "core/logic/links/favorites.h"
#include "core/store/damaged_file.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace veltro {
class TestAtomicFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replacesTheFileAndLeavesNoTemporary() {
        test::TempAppFolder folder;
        const QString path = folder.file(u"config.json"_s);
        QVERIFY(test::writeFile(path, "old"));
        QVERIFY(writeFileAtomically(path, "new text"));
        QCOMPARE(test::readFile(path), QByteArray("new text"));
        QVERIFY(!QFileInfo::exists(path + u".tmp"_s));
    }

    // Each row gives the bytes the disk accepts before failing, the errno it then reports, and the
    // problem kind that code should map to; rows at zero and midway show the outcome does not
    // depend on how far the write got.
    void writeFailingAfterSomeBytesKeepsTheOldFile_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("problem");
        QTest::newRow("disk full at once") << qint64(0) << ENOSPC << int(FileProblem::diskFull);
        QTest::newRow("disk full midway") << qint64(5) << ENOSPC << int(FileProblem::diskFull);
        QTest::newRow("i/o error") << qint64(3) << EIO << int(FileProblem::other);
    }
    void writeFailingAfterSomeBytesKeepsTheOldFile() {
        QFETCH(qint64, bytes);
        QFETCH(int, code);
        QFETCH(int, problem);
        test::TempAppFolder folder;
        const QString path = folder.file(u"config.json"_s);
        QVERIFY(test::writeFile(path, "the old document"));
        // faultsGiven() below confirms a single fault was given, and the second write with the
        // same disk then goes through.
        test::FailingDisk disk(u"config.json"_s, bytes, code, 1);
        const FileResult outcome = writeFileAtomically(path, "a much longer new document", disk);
        QVERIFY(!outcome);
        QCOMPARE(outcome.error().osCode, code);
        QCOMPARE(int(outcome.error().problem()), problem);
        QCOMPARE(disk.faultsGiven(), 1);
        // The failed write changes nothing the reader sees: the old bytes stay and no temporary
        // file is left over.
        QCOMPARE(test::readFile(path), QByteArray("the old document"));
        QVERIFY(!QFileInfo::exists(path + u".tmp"_s));
        // The device recovered: the next write goes through.
        QVERIFY(writeFileAtomically(path, "second try", disk));
        QCOMPARE(test::readFile(path), QByteArray("second try"));
    }

    void writeIntoAFileWhereAFolderIsExpectedFails() {
        test::TempAppFolder folder;
        QVERIFY(test::writeFile(folder.file(u"blocker"_s), "a file, not a folder"));
        // The parent of this path is a regular file, so no file can be made there; the problem
        // comes out as pathNotFound and the blocking file keeps its bytes.
        const FileResult outcome = writeFileAtomically(folder.file(u"blocker/config.json"_s), "x");
        QVERIFY(!outcome);
        QCOMPARE(outcome.error().problem(), FileProblem::pathNotFound);
        QCOMPARE(test::readFile(folder.file(u"blocker"_s)), QByteArray("a file, not a folder"));
    }

    void systemCodesHaveTheirMeaning_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("problem");
        QTest::newRow("EACCES") << EACCES << int(FileProblem::accessDenied);
        QTest::newRow("EPERM") << EPERM << int(FileProblem::accessDenied);
        QTest::newRow("EROFS") << EROFS << int(FileProblem::accessDenied);
        QTest::newRow("ENOSPC") << ENOSPC << int(FileProblem::diskFull);
        QTest::newRow("ENOENT") << ENOENT << int(FileProblem::pathNotFound);
        QTest::newRow("ENOTDIR") << ENOTDIR << int(FileProblem::pathNotFound);
        // Codes without a specific meaning fall into the catch-all kind.
        QTest::newRow("EIO") << EIO << int(FileProblem::other);
    }
    void systemCodesHaveTheirMeaning() {
        QFETCH(int, code);
        QFETCH(int, problem);
        QCOMPARE(int(fileProblemOf(code)), problem);
        // A default-constructed fault also reports the catch-all kind.
        QCOMPARE(FileFault{}.problem(), FileProblem::other);
    }

    void readsAreCappedAndTellMissingFromUnreadable() {
        test::TempAppFolder folder;
        const QString path = folder.file(u"a.json"_s);
        QCOMPARE(readFileCapped(path, 10).status, FileRead::Status::missing);
        QVERIFY(test::writeFile(path, "0123456789"));
        const FileRead ok = readFileCapped(path, 10);
        QCOMPARE(ok.status, FileRead::Status::ok);
        QCOMPARE(ok.bytes, QByteArray("0123456789"));
        // The cap is inclusive: a ten-byte file fits a cap of 10 but is tooLarge at 9.
        QCOMPARE(readFileCapped(path, 9).status, FileRead::Status::tooLarge);
        QVERIFY(QDir(folder.dataDir()).mkdir(u"folder.json"_s));
        // A folder exists but cannot be read as a file, so it is unreadable, not missing.
        QCOMPARE(readFileCapped(folder.file(u"folder.json"_s), 10).status, FileRead::Status::unreadable);
    }

    // Only "no such file" is missing. A pipe must not block the read, and a path whose look fails
    // for another reason (here a loop of links; in a classroom a folder without access or an offline
    // network folder) is unreadable, never missing.
    void onlyNoSuchFileIsMissing() {
        test::TempAppFolder folder;
        const QString pipe = folder.file(u"pipe.json"_s);
        // A named pipe would make a plain open wait for a writer, so the capped read must return
        // unreadable instead of blocking, and probePath classes it as other.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(readFileCapped(pipe, 10).status, FileRead::Status::unreadable);
        QCOMPARE(probePath(pipe).kind, PathKind::other);

        const QString loop = folder.file(u"loop.json"_s);
        // A link to itself makes the lookup fail with ELOOP; the code is kept in the fault, and
        // probePath answers unknown rather than missing.
        QVERIFY(QFile::link(loop, loop));
        const FileRead looped = readFileCapped(loop, 10);
        QCOMPARE(looped.status, FileRead::Status::unreadable);
        QCOMPARE(looped.fault.osCode, ELOOP);
        QCOMPARE(probePath(loop).kind, PathKind::unknown);

        // A missing parent folder and a parent that is a regular file both count as missing, in
        // line with ENOENT and ENOTDIR mapping to pathNotFound.
        QCOMPARE(readFileCapped(folder.file(u"gone/a.json"_s), 10).status, FileRead::Status::missing);
        QVERIFY(test::writeFile(folder.file(u"plain"_s), "x"));
        QCOMPARE(readFileCapped(folder.file(u"plain/a.json"_s), 10).status, FileRead::Status::missing);
    }

    void damagedFilesAreKeptUnderFreeNames() {
        test::TempAppFolder folder;
        const QDateTime at(QDate(2025, 3, 11), QTime(7, 5, 9));
        const QString path = folder.file(u"config.json"_s);
        QVERIFY(test::writeFile(path, "broken 1"));
        // The stamp from the given time goes before the extension; a second file kept in the same
        // second gets "-2" added instead of overwriting the first, and the original path is left
        // empty.
        const std::optional<QString> first = preserveDamagedFile(path, at);
        QVERIFY(test::writeFile(path, "broken 2"));
        const std::optional<QString> second = preserveDamagedFile(path, at);
        QVERIFY(first && second);
        QCOMPARE(baseName(*first), u"config.손상-20250311-070509.json"_s);
        QCOMPARE(baseName(*second), u"config.손상-20250311-070509-2.json"_s);
        QCOMPARE(test::readFile(*first), QByteArray("broken 1"));
        QCOMPARE(test::readFile(*second), QByteArray("broken 2"));
        QVERIFY(!QFileInfo::exists(path));
        // With nothing left at the path there is nothing to keep, so the result is empty.
        QVERIFY(!preserveDamagedFile(path, at));
    }

    void damagedNamesSplitAtTheLastDotOfTheFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kept");
        QTest::newRow("extension") << u"/x/secret.json"_s << u"/x/secret.손상-20250311-070509.json"_s;
        QTest::newRow("no dot") << u"/x/notes"_s << u"/x/notes.손상-20250311-070509"_s;
        // Only the file's own name is split: a dot in a folder name is ignored, and a name without
        // a dot takes the stamp at its end.
        QTest::newRow("dot in folder") << u"/x.d/notes"_s << u"/x.d/notes.손상-20250311-070509"_s;
    }
    void damagedNamesSplitAtTheLastDotOfTheFileName() {
        QFETCH(QString, path);
        QFETCH(QString, kept);
        QCOMPARE(damagedFileName(path, QDateTime(QDate(2025, 3, 11), QTime(7, 5, 9))), kept);
    }

};

} // namespace veltro

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(veltro::TestAtomicFile)
#include "tst_atomic_file.moc"
