/*
 * Checks that privateFolderIn returns a folder under the given parent that only its owner may use.
 * A missing folder is made owner-only. An existing folder that others may use has those rights
 * taken away and is returned. When the name is taken by a symbolic link or a plain file, a new
 * folder is returned whose name is the taken path plus a dash and a suffix. Each case works inside
 * its own QTemporaryDir, which is removed when the slot ends.
 */
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veltro;

namespace {
// Read, write and execute for the owner only: the rights a new private folder must end up with.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
}

class TestPrivateFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void madeForTheOwnerOnly();
    void looseFolderOfOursIsTightened();
    void nameTakenByALinkOrFileGivesAFreshFolder();
};

void TestPrivateFolder::madeForTheOwnerOnly() {
    QTemporaryDir parent;
    const std::optional<QString> folder = privateFolderIn(parent.path(), QStringLiteral("veltro"));
    QCOMPARE(folder, parent.filePath(QStringLiteral("veltro")));
    // The User bits are masked out because QFile::permissions also reports the running user's own
    // rights in them, which here would repeat the owner bits.
    QCOMPARE(QFile::permissions(*folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kOwnerOnly);
    // Asking again gives the same folder.
    QCOMPARE(privateFolderIn(parent.path(), QStringLiteral("veltro")), folder);
}

void TestPrivateFolder::looseFolderOfOursIsTightened() {
    QTemporaryDir parent;
    const QString path = parent.filePath(QStringLiteral("veltro"));
    QVERIFY(QDir().mkdir(path));
    // The folder starts open to everyone, so privateFolderIn has to narrow an existing folder
    // rather than make one.
    QVERIFY(QFile::setPermissions(path, kOwnerOnly | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther));
    QCOMPARE(privateFolderIn(parent.path(), QStringLiteral("veltro")), path);
    // Only the bits for others are checked here; the group bits are not examined.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), QFile::Permissions());
}

// Someone who can write the shared temporary folder put a link (or a file) where our folder goes: the
// generated files must not follow it.
void TestPrivateFolder::nameTakenByALinkOrFileGivesAFreshFolder() {
    QTemporaryDir parent;
    QTemporaryDir elsewhere;
    const QString path = parent.filePath(QStringLiteral("veltro"));
    QVERIFY(QFile::link(elsewhere.path(), path));
    const std::optional<QString> folder = privateFolderIn(parent.path(), QStringLiteral("veltro"));
    QVERIFY(folder);
    QVERIFY(*folder != path);
    // The new folder's name is the taken name followed by a dash and something else.
    QVERIFY(folder->startsWith(path + QLatin1Char('-')));
    QVERIFY(QFileInfo(*folder).isDir());
    QVERIFY(!QFileInfo(*folder).isSymLink());

    QTemporaryDir parent2;
    // The temporary QFile creates an empty file and closes it at the end of the statement, so the
    // name is taken by a plain file instead of a link.
    QFile(parent2.filePath(QStringLiteral("veltro"))).open(QIODevice::WriteOnly);
    const std::optional<QString> second = privateFolderIn(parent2.path(), QStringLiteral("veltro"));
    QVERIFY(second && QFileInfo(*second).isDir());
}

QTEST_GUILESS_MAIN(TestPrivateFolder)
#include "tst_private_folder.moc"
