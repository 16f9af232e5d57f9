/*
 * Tests start-up registration. Text printed by reg query is parsed into an on flag and a program
 * path, and startupNeedsFix compares a stored path with the installed one. installedExePath builds
 * the installed location. repairStartup, setStartupEnabled and isStartupEnabled are driven through
 * MemoryEntry, an in-memory StartupEntry that records each write.
 */
#include "core/system/startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veltro;

namespace {

// Answers of `reg query HKCU\Software\Microsoft\Windows\CurrentVersion\Run /v Veltro`, as Windows prints them.
const QString kRegOn =
    QStringLiteral("\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n"
                   "    Veltro    REG_SZ    \"C:\\Users\\교사\\AppData\\Local\\Programs\\Veltro\\veltro.exe\"\r\n\r\n");
// The value name in another letter case is not taken as on.
const QString kRegOtherCase =
    QStringLiteral("\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n"
                   "    veltro    REG_SZ    \"C:\\v\\veltro.exe\"\r\n\r\n");
// An expandable string type is not taken as on and gives no path.
const QString kRegExpand =
    QStringLiteral("\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n"
                   "    Veltro    REG_EXPAND_SZ    %LOCALAPPDATA%\\Programs\\Veltro\\veltro.exe\r\n\r\n");
// A type with nothing after it counts as on with an empty path.
const QString kRegEmpty = QStringLiteral("\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n"
                                         "    Veltro    REG_SZ    \r\n\r\n");

// A start-up entry kept in memory.
class MemoryEntry final : public StartupEntry {
public:
    std::optional<StartupValue> read() override { return value; }
    bool write(const QString& executable) override {
        writes.append(executable);
        // Stores the executable quoted, with the kind flag true, so a later read sees the form
        // repairStartup compares against.
        value = StartupValue{true, QLatin1Char('"') + executable + QLatin1Char('"')};
        return true;
    }
    // Reports whether a value was there, so removing an absent entry returns false.
    bool remove() override { return std::exchange(value, std::nullopt).has_value(); }
    std::optional<QString> installedExecutable() const override { return installed; }

    std::optional<StartupValue> value;
    std::optional<QString> installed;
    // Every executable passed to write, in order, for the tests to check.
    QStringList writes;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void regOutputs_data();
    void regOutputs();
    void needsFix_data();
    void needsFix();
    void installedPath();
    void repairPointsAnOldEntryAtTheInstalledProgram();
    void repairLeavesOtherCasesAlone();
    void switchingOnAndOff();
};

void TestStartup::regOutputs_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("path");
    QTest::newRow("on") << kRegOn << true
                        << QStringLiteral("C:\\Users\\교사\\AppData\\Local\\Programs\\Veltro\\veltro.exe");
    QTest::newRow("name in other case") << kRegOtherCase << false << QString();
    QTest::newRow("expandable text") << kRegExpand << false << QString();
    QTest::newRow("nothing after the type") << kRegEmpty << true << QString();
    QTest::newRow("missing value") << QString() << false << QString();
    // A lower-case type is accepted, trailing spaces are trimmed, and an unquoted path keeps its
    // inner space.
    QTest::newRow("lower-case type") << QStringLiteral("    Veltro    reg_sz    C:\\a b\\v.exe  \n") << true
                                     << QStringLiteral("C:\\a b\\v.exe");
}

void TestStartup::regOutputs() {
    QFETCH(QString, output);
    QFETCH(bool, on);
    QFETCH(QString, path);
    QCOMPARE(startupIsOn(output), on);
    QCOMPARE(startupPathOf(output), path);
}

void TestStartup::needsFix_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("fix");
    const QString installed = QStringLiteral("C:\\Users\\t\\AppData\\Local\\Programs\\Veltro\\veltro.exe");
    // Letter case, slash direction, surrounding quotes and spaces are all ignored, and an empty
    // stored path never needs a fix.
    QTest::newRow("same") << installed << false;
    QTest::newRow("letter case") << QStringLiteral("c:\\users\\T\\appdata\\local\\programs\\veltro\\VELTRO.EXE")
                                 << false;
    QTest::newRow("slashes") << QStringLiteral("C:/Users/t/AppData/Local/Programs/Veltro/veltro.exe") << false;
    QTest::newRow("quotes and spaces") << QStringLiteral("  \"") + installed + QStringLiteral("\" ") << false;
    QTest::newRow("empty") << QString() << false;
    // Only a genuinely different path needs fixing.
    QTest::newRow("another copy") << QStringLiteral("D:\\usb\\veltro.exe") << true;
}

void TestStartup::needsFix() {
    QFETCH(QString, stored);
    QFETCH(bool, fix);
    QCOMPARE(startupNeedsFix(stored, QStringLiteral("C:\\Users\\t\\AppData\\Local\\Programs\\Veltro\\veltro.exe")),
             fix);
}

void TestStartup::installedPath() {
    QCOMPARE(installedExePath(QStringLiteral("C:\\Users\\t\\AppData\\Local")),
             QStringLiteral("C:\\Users\\t\\AppData\\Local\\Programs\\Veltro\\veltro.exe"));
    // Without the local application data folder there is no installed path.
    QCOMPARE(installedExePath(QString()), std::nullopt);
}

void TestStartup::repairPointsAnOldEntryAtTheInstalledProgram() {
    QTemporaryDir dir;
    const QString installed = dir.filePath(QStringLiteral("veltro.exe"));
    // Creates an empty file so the installed program exists on disk.
    QFile(installed).open(QIODevice::WriteOnly);
    MemoryEntry entry;
    entry.installed = installed;
    entry.value = StartupValue{true, QStringLiteral("\"D:\\usb\\veltro.exe\"")};
    // An enabled entry that points elsewhere is rewritten once, to the installed program.
    repairStartup(entry);
    QCOMPARE(entry.writes, QStringList{installed});
    QVERIFY(isStartupEnabled(entry));
}

void TestStartup::repairLeavesOtherCasesAlone() {
    QTemporaryDir dir;
    const QString installed = dir.filePath(QStringLiteral("veltro.exe"));
    QFile(installed).open(QIODevice::WriteOnly);

    MemoryEntry off;
    off.installed = installed;
    // An entry that is off stays off.
    repairStartup(off);
    QCOMPARE(off.value, std::nullopt);

    MemoryEntry notInstalled;
    // When the installed program is not on disk, the old entry is not repointed.
    notInstalled.installed = dir.filePath(QStringLiteral("missing/veltro.exe"));
    notInstalled.value = StartupValue{true, QStringLiteral("\"D:\\usb\\veltro.exe\"")};
    repairStartup(notInstalled);
    QVERIFY(notInstalled.writes.isEmpty());

    MemoryEntry otherKind;
    otherKind.installed = installed;
    // An entry whose kind flag is false is left alone and does not count as enabled.
    otherKind.value = StartupValue{false, QStringLiteral("D:\\usb\\veltro.exe")};
    repairStartup(otherKind);
    QVERIFY(otherKind.writes.isEmpty());
    QVERIFY(!isStartupEnabled(otherKind));

    MemoryEntry current;
    current.installed = installed;
    // The same path in upper case and in quotes counts as current, so nothing is written.
    current.value = StartupValue{true, QLatin1Char('"') + installed.toUpper() + QLatin1Char('"')};
    repairStartup(current);
    QVERIFY(current.writes.isEmpty());
}

void TestStartup::switchingOnAndOff() {
    QTemporaryDir dir;
    MemoryEntry entry;
    // The installed path does not exist, so enabling writes the running executable instead.
    entry.installed = dir.filePath(QStringLiteral("not-installed.exe"));
    const QString running = dir.filePath(QStringLiteral("copy/veltro"));
    QVERIFY(setStartupEnabled(entry, true, running));
    QCOMPARE(entry.writes, QStringList{running});
    QVERIFY(isStartupEnabled(entry));
    QVERIFY(setStartupEnabled(entry, false, running));
    QVERIFY(!isStartupEnabled(entry));
    // Removing what is not there reports failure, as the settings switch expects.
    QVERIFY(!setStartupEnabled(entry, false, running));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
