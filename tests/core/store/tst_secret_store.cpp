/*
 * Tests SecretStore, which takes the NEIS key from a key delivered with the installation, from a
 * credential store (an in-memory vault here) or from a plain secret.json in the data folder. In
 * every case tested, load emits changed once. A readable plain file is moved into the vault and
 * deleted only when the vault write succeeds. An unreadable file is renamed aside with a warning
 * that can be dismissed. setUserKey trims its input, uses the key for the run even when the vault
 * refuses it, and reports the outcome through a callback.
 */
#include "core/store/damaged_file.h"
#include "core/store/secret_store.h"
#include "support/fake_clock.h"
#include "support/memory_key_vault.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Delivered-key source that delivers nothing, so the stores below fall through to the file and the
// vault.
QString noKey() {
    return {};
}

using test::readFile;

} // namespace

class TestSecretStore : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 4, 7), QTime(8, 30, 15))};

private Q_SLOTS:
    // A delivered key takes precedence over everything else. The damaged file is not touched, no
    // copy is set aside, the vault is never read and userKey stays empty.
    void deliveredKeyWinsAndTheFileIsLeftAlone() {
        test::TempAppFolder folder;
        const QString file = folder.file(u"secret.json"_s);
        QVERIFY(test::writeFile(file, "{ not json"));
        test::MemoryKeyVault vault;
        vault.stored = u"mine"_s;
        int deliveredReads = 0;
        SecretStore store(
            vault, [&] { return ++deliveredReads, u"DELIVERED"_s; }, m_clock);
        QSignalSpy changed(&store, &SecretStore::changed);
        bool done = false;
        store.load([&] { done = true; });
        QVERIFY(done);
        QCOMPARE(changed.size(), 1);
        QVERIFY(store.hasBundledKey());
        QCOMPARE(store.neisKey(), u"DELIVERED"_s);
        QCOMPARE(store.userKey(), QString());
        QVERIFY(!store.loadWarning());
        QCOMPARE(readFile(file), QByteArray("{ not json"));
        QCOMPARE(QDir(folder.dataDir()).entryList(QDir::Files), QStringList{u"secret.json"_s});
        QCOMPARE(vault.reads, 0);
        QCOMPARE(deliveredReads, 1); // read once, then fixed for the run
    }

    void withoutFileTheCredentialStoreAnswers() {
        test::TempAppFolder folder;
        test::MemoryKeyVault vault;
        SecretStore empty(vault, noKey, m_clock);
        QSignalSpy changed(&empty, &SecretStore::changed);
        empty.load();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(empty.neisKey(), QString());
        QVERIFY(!empty.hasBundledKey());
        QVERIFY(!empty.loadWarning());

        // With no file and no delivered key, the vault's value becomes the key.
        vault.stored = u"abc123"_s;
        SecretStore stored(vault, noKey, m_clock);
        stored.load();
        QCOMPARE(stored.neisKey(), u"abc123"_s);

        // A credential store that cannot be read leaves the key empty and says so; the program goes on.
        vault.failReads = true;
        SecretStore locked(vault, noKey, m_clock);
        locked.load();
        QCOMPARE(locked.neisKey(), QString());
        QCOMPARE(locked.loadWarning(),
                 std::optional(u"NEIS 키 파일을 읽지 못했고 따로 보관하지도 못했습니다. 설정에서 키를 다시 확인해 주세요."_s));
    }

    // Each row is a file the store must reject: not JSON, not an object, neisKey not a string, no
    // neisKey at all, and an empty file.
    void damagedKeyFileIsKeptAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("neisKey=abc");
        QTest::newRow("array") << QByteArray("[\"abc\"]");
        QTest::newRow("key is a number") << QByteArray("{\"neisKey\": 123}");
        QTest::newRow("no key") << QByteArray("{\"key\": \"abc\"}");
        QTest::newRow("empty") << QByteArray();
    }
    void damagedKeyFileIsKeptAside() {
        QFETCH(QByteArray, bytes);
        test::TempAppFolder folder;
        const QString file = folder.file(u"secret.json"_s);
        QVERIFY(test::writeFile(file, bytes));
        test::MemoryKeyVault vault;
        SecretStore store(vault, noKey, m_clock);
        QSignalSpy changed(&store, &SecretStore::changed);
        // The file is renamed to a name matching secret.손상-*.json with its bytes unchanged, the
        // warning quotes that new name, and nothing reaches the vault.
        store.load();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(store.neisKey(), QString());
        QVERIFY(!QFile::exists(file));
        const QStringList kept = QDir(folder.dataDir()).entryList({u"secret.손상-*.json"_s}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(folder.file(kept.first())), bytes);
        QCOMPARE(store.loadWarning(),
                 u"NEIS 키 파일을 읽지 못해 "_s + kept.first() + u"로 보관했습니다. 설정에서 키를 다시 넣어 주세요."_s);
        QVERIFY(!vault.stored);

        // The second dismiss emits nothing, so the count is one from load plus one.
        store.dismissLoadWarning();
        store.dismissLoadWarning();
        QVERIFY(!store.loadWarning());
        QCOMPARE(changed.size(), 2);
    }

    // A valid file wins over the vault's older value and overwrites it; extra members such as
    // "note" are ignored, and the file is deleted after the move.
    void plainKeyFileMovesIntoTheCredentialStore() {
        test::TempAppFolder folder;
        const QString file = folder.file(u"secret.json"_s);
        QVERIFY(test::writeFile(file, "{\"neisKey\": \"from-file\", \"note\": 1}"));
        test::MemoryKeyVault vault;
        vault.stored = u"older"_s;
        SecretStore store(vault, noKey, m_clock);
        store.load();
        QCOMPARE(store.neisKey(), u"from-file"_s);
        QCOMPARE(vault.stored, u"from-file"_s);
        QVERIFY(!QFile::exists(file));
        QVERIFY(!store.loadWarning());
    }

    // When the vault refuses the write, the key is still served from the file, and the file stays
    // byte for byte so the key is not lost.
    void plainKeyFileStaysWhenTheCredentialStoreRefuses() {
        test::TempAppFolder folder;
        const QString file = folder.file(u"secret.json"_s);
        QVERIFY(test::writeFile(file, "{\"neisKey\": \"from-file\"}"));
        test::MemoryKeyVault vault;
        vault.failWrites = true;
        SecretStore store(vault, noKey, m_clock);
        store.load();
        QCOMPARE(store.neisKey(), u"from-file"_s);
        QCOMPARE(readFile(file), QByteArray("{\"neisKey\": \"from-file\"}"));
    }

    // The vault refuses the first entry, so the callback gets an error with a message, the trimmed
    // key serves this run, and the old file stays. Once the vault accepts, the file is removed.
    void teacherEntersAKey() {
        test::TempAppFolder folder;
        const QString file = folder.file(u"secret.json"_s);
        test::MemoryKeyVault vault;
        vault.failWrites = true;
        QVERIFY(test::writeFile(file, "{\"neisKey\": \"old\"}"));
        SecretStore store(vault, noKey, m_clock);
        store.load();
        // The spy starts after load, so it counts only the two setUserKey calls.
        QSignalSpy changed(&store, &SecretStore::changed);

        std::optional<Result<void>> answer;
        store.setUserKey(u" new-key "_s, [&](const Result<void>& r) { answer = r; });
        QVERIFY(answer && !answer->ok() && !answer->error().isEmpty());
        QCOMPARE(store.neisKey(), u"new-key"_s); // serves this run
        QVERIFY(QFile::exists(file));

        vault.failWrites = false;
        answer.reset();
        store.setUserKey(u"new-key"_s, [&](const Result<void>& r) { answer = r; });
        QVERIFY(answer && answer->ok());
        QCOMPARE(vault.stored, u"new-key"_s);
        QVERIFY(!QFile::exists(file)); // the old plain key must not come back at the next start
        QCOMPARE(changed.size(), 2);

        // Input that is blank after trimming clears both the vault and the key.
        store.setUserKey(u"  "_s);
        QVERIFY(!vault.stored);
        QCOMPARE(store.neisKey(), QString());
    }

    // installationNeisKey reads key under [neis] in veltro.ini next to the executable, trimming
    // the spaces around the value; with no such file it returns an empty string.
    void deliveredKeyComesFromTheSettingsBesideTheProgram() {
        const QString ini = QDir(QCoreApplication::applicationDirPath()).filePath(u"veltro.ini"_s);
        QVERIFY(!QFile::exists(ini));
        QCOMPARE(SecretStore::installationNeisKey(), QString());
        // The guard is set before the file is written, so the file is removed even if a later
        // check returns early.
        const auto cleanup = qScopeGuard([&] { QFile::remove(ini); });
        QVERIFY(test::writeFile(ini, "[neis]\nkey = delivered-123\n"));
        QCOMPARE(SecretStore::installationNeisKey(), u"delivered-123"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestSecretStore)
#include "tst_secret_store.moc"
