#include "core/store/atomic_file.h"
#include "core/logic/links/favorites.h"
#include "core/store/damaged_file.h"
#include "support/temp_app_folder.h"
#include "store_test_files.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace veltro {
class TestAtomicFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replacesTheFileAndLeavesNoTemporary() {
        test::TempAppFolder folder;
        const QString path = folder.file(u"config.json"_s);
        test::putFile(path, "old");
        QVERIFY(!writeFileAtomically(path, "new text"));
        QCOMPARE(test::fileBytes(path), QByteArray("new text"));
        QVERIFY(!QFileInfo::exists(path + u".tmp"_s));
    }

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
        test::putFile(path, "the old document");
        {
            ScopedWriteFault fault(u"config.json"_s, bytes, code, 1);
            const FileOutcome outcome = writeFileAtomically(path, "a much longer new document");
            QVERIFY(outcome);
            QCOMPARE(outcome->osCode, code);
            QCOMPARE(int(outcome->problem()), problem);
            QCOMPARE(fault.faultsGiven(), 1);
            // The fault was used up: the next write goes through.
            QVERIFY(!writeFileAtomically(folder.file(u"other.json"_s), "x"));
            QCOMPARE(test::fileBytes(path), QByteArray("the old document"));
            QVERIFY(!QFileInfo::exists(path + u".tmp"_s));
            QVERIFY(!writeFileAtomically(path, "second try"));
        }
        QCOMPARE(test::fileBytes(path), QByteArray("second try"));
    }

    void writeIntoAFileWhereAFolderIsExpectedFails() {
        test::TempAppFolder folder;
        test::putFile(folder.file(u"blocker"_s), "a file, not a folder");
        const FileOutcome outcome = writeFileAtomically(folder.file(u"blocker/config.json"_s), "x");
        QVERIFY(outcome);
        QCOMPARE(outcome->problem(), FileProblem::pathNotFound);
        QCOMPARE(test::fileBytes(folder.file(u"blocker"_s)), QByteArray("a file, not a folder"));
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
        QTest::newRow("EIO") << EIO << int(FileProblem::other);
    }
    void systemCodesHaveTheirMeaning() {
        QFETCH(int, code);
        QFETCH(int, problem);
        QCOMPARE(int(fileProblemOf(code)), problem);
        QCOMPARE(FileFault{}.problem(), FileProblem::other);
    }

    void readsAreCappedAndTellMissingFromUnreadable() {
        test::TempAppFolder folder;
        const QString path = folder.file(u"a.json"_s);
        QCOMPARE(readFileCapped(path, 10).status, FileRead::Status::missing);
        test::putFile(path, "0123456789");
        const FileRead ok = readFileCapped(path, 10);
        QCOMPARE(ok.status, FileRead::Status::ok);
        QCOMPARE(ok.bytes, QByteArray("0123456789"));
        QCOMPARE(readFileCapped(path, 9).status, FileRead::Status::tooLarge);
        QVERIFY(QDir(folder.dataDir()).mkdir(u"folder.json"_s));
        QCOMPARE(readFileCapped(folder.file(u"folder.json"_s), 10).status, FileRead::Status::unreadable);
    }

    void damagedFilesAreKeptUnderFreeNames() {
        test::TempAppFolder folder;
        const QDateTime at(QDate(2025, 3, 11), QTime(7, 5, 9));
        const QString path = folder.file(u"config.json"_s);
        test::putFile(path, "broken 1");
        const std::optional<QString> first = preserveDamagedFile(path, at);
        test::putFile(path, "broken 2");
        const std::optional<QString> second = preserveDamagedFile(path, at);
        QVERIFY(first && second);
        QCOMPARE(baseName(*first), u"config.손상-20250311-070509.json"_s);
        QCOMPARE(baseName(*second), u"config.손상-20250311-070509-2.json"_s);
        QCOMPARE(test::fileBytes(*first), QByteArray("broken 1"));
        QCOMPARE(test::fileBytes(*second), QByteArray("broken 2"));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!preserveDamagedFile(path, at));
    }

    void damagedNamesSplitAtTheLastDotOfTheFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kept");
        QTest::newRow("extension") << u"/x/secret.json"_s << u"/x/secret.손상-20250311-070509.json"_s;
        QTest::newRow("no dot") << u"/x/notes"_s << u"/x/notes.손상-20250311-070509"_s;
        QTest::newRow("dot in folder") << u"/x.d/notes"_s << u"/x.d/notes.손상-20250311-070509"_s;
    }
    void damagedNamesSplitAtTheLastDotOfTheFileName() {
        QFETCH(QString, path);
        QFETCH(QString, kept);
        QCOMPARE(damagedFileName(path, QDateTime(QDate(2025, 3, 11), QTime(7, 5, 9))), kept);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestAtomicFile)
#include "tst_atomic_file.moc"
