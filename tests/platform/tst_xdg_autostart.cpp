/*
 * Checks XdgAutostartEntry, a desktop entry file inside an autostart folder, both directly and
 * through setStartupEnabled, isStartupEnabled and storedProgram. It covers turning startup on and
 * off, the exact bytes written, and program paths that must come back unchanged through the Exec
 * quoting. It also checks that read gives nothing for a broken entry or one marked hidden.
 */
#include "core/system/startup.h"
#include "platform/linux/xdg_autostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veltro;

class TestXdgAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writeReadRemove();
    void pathsSurviveQuoting_data();
    void pathsSurviveQuoting();
    void malformedOrHiddenEntriesReadAsOff();
};

void TestXdgAutostart::writeReadRemove() {
    QTemporaryDir config;
    // The autostart folder does not exist yet, so read finds no entry and startup counts as off.
    XdgAutostartEntry entry(config.filePath(QStringLiteral("autostart")));
    QCOMPARE(entry.read(), std::nullopt);
    QVERIFY(!isStartupEnabled(entry));

    QVERIFY(setStartupEnabled(entry, true, QStringLiteral("/opt/veltro/veltro")));
    QFile file(entry.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte, and the program path must appear in double quotes
    // on the Exec line.
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("[Desktop Entry]\nType=Application\nName=Veltro\n"
                                                               "Exec=\"/opt/veltro/veltro\"\n"
                                                               "X-GNOME-Autostart-enabled=true\n"));
    QVERIFY(isStartupEnabled(entry));
    QCOMPARE(storedProgram(*entry.read()), QStringLiteral("/opt/veltro/veltro"));

    QVERIFY(setStartupEnabled(entry, false, {}));
    QVERIFY(!QFile::exists(entry.filePath()));
    QVERIFY(!isStartupEnabled(entry));
    // Turning startup off a second time, with no file left on disk, reports false.
    QVERIFY(!setStartupEnabled(entry, false, {}));
}

void TestXdgAutostart::pathsSurviveQuoting_data() {
    // Each row is a path whose characters a plain Exec value could misread: spaces and non-Latin
    // letters, shell signs, desktop-entry percent codes, and a line break followed by text shaped
    // like a second Exec key.
    QTest::addColumn<QString>("path");
    QTest::newRow("spaces and Korean") << QStringLiteral("/home/교사/내 프로그램/veltro");
    QTest::newRow("shell characters") << QStringLiteral("/tmp/a\"b`c$(d)\\e;f|g&h/veltro");
    QTest::newRow("percent codes") << QStringLiteral("/tmp/%f %u %%/veltro");
    QTest::newRow("line break") << QStringLiteral("/tmp/a\nExec=/bin/evil/veltro");
}

// Whatever the folder is called, the entry starts that program and nothing else.
void TestXdgAutostart::pathsSurviveQuoting() {
    QFETCH(QString, path);
    QTemporaryDir config;
    XdgAutostartEntry entry(config.path());
    QVERIFY(entry.write(path));
    // Building the Exec value and parsing it back must give the exact path for every row.
    QCOMPARE(XdgAutostartEntry::programOfExec(XdgAutostartEntry::execValue(path)), path);
    QFile file(entry.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Five lines ending in a newline split into six pieces, so a line break in the path must not
    // add a line to the file.
    QCOMPARE(lines.size(), 6);
    // Exactly one Exec line, even for the row whose path holds "\nExec=".
    QCOMPARE(std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("Exec="); }), 1);
    const std::optional<StartupValue> value = entry.read();
    QVERIFY(value);
    // read gives the command as the decoded path wrapped in double quotes.
    QCOMPARE(value->command, QString(QLatin1Char('"') + path + QLatin1Char('"')));
}

void TestXdgAutostart::malformedOrHiddenEntriesReadAsOff() {
    QTemporaryDir config;
    XdgAutostartEntry entry(config.path());
    const auto put = [&](const QByteArray& text) {
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // An Exec value whose quote never closes reads as no entry.
    put("[Desktop Entry]\nExec=\"/opt/veltro\n");
    QCOMPARE(entry.read(), std::nullopt);
    // A well-formed entry marked Hidden=true also reads as no entry.
    put("[Desktop Entry]\nExec=/opt/veltro/veltro\nHidden=true\n");
    QCOMPARE(entry.read(), std::nullopt);
    // An unquoted Exec with arguments still reads, and storedProgram keeps only the part before
    // the first space.
    put("[Desktop Entry]\nExec=/opt/veltro/veltro --x\n");
    QCOMPARE(storedProgram(*entry.read()), QStringLiteral("/opt/veltro/veltro"));
}

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdg_autostart.moc"
