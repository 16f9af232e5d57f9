/*
 * Tests that start the whole app shell, each over a temporary app folder and an in-memory key
 * vault, and check what the teacher first sees and how closing ends the program. A test either
 * starts with no config file, which makes a first run, or writes one with writeConfig before
 * start, after which the shell loads the board instead. PaintsBeforeTheBoard is installed as an
 * application event filter only around start(), so it records only paints made while start() runs.
 * The exit callback given to AppShell records exit codes, so the closing tests can see whether and
 * when the program would end.
 */
#include "app/app_shell.h"
#include "app/veltro_app.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "support/memory_key_vault.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"
#include "support/ui_screenshot.h"
#include "support/ui_two_screens.h"

#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <cerrno>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// Encodes the config as a stored document in the folder's config.json. It must be called before
// shell.start(), since start is when the shell reads the file.
void writeConfig(const test::TempAppFolder& folder, const AppConfig& config) {
    QFile file(folder.file(u"config.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    Json json = config.toJson();
    file.write(encodeStoredDocument(json, 0));
}

// The widgets painted in a window that holds no board page yet.
class PaintsBeforeTheBoard : public QObject {
public:
    // Object names in paint order, one entry per paint event; unnamed widgets add an empty string.
    QStringList painted;

protected:
    // Counts a paint only when the painted widget's top-level window has no board-page anywhere
    // beneath it. Returning false lets every paint go through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* top = static_cast<QWidget*>(watched)->window();
            if (!top->findChild<QWidget*>(u"board-page"_s))
                painted.append(watched->objectName());
        }
        return false;
    }
};

} // namespace

class TestAppShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No config is written here, so the store reports a first run and the setup must open.
    void firstStartOpensTheSetupFullScreen() {
        test::TempAppFolder folder;
        test::MemoryKeyVault vault;
        AppShell shell(vault, nullptr);
        shell.setBoardSound({}); // the test makes no sound
        shell.start();

        BoardWindow& window = shell.window();
        QCOMPARE(window.windowTitle(), u"Veltro"_s);
        QCOMPARE(window.minimumSize(), QSize(1024, 640));
        QVERIFY(window.isVisible());
        QVERIFY(window.isFullScreen());
        QVERIFY(shell.stores().config->firstRun());
        // The setup lies over the board from its first frame.
        const QWidget* setup = window.findChild<QWidget*>(u"setup-wizard"_s);
        QVERIFY(setup);
        // The setup is a child of the board page, not a window of its own, so it lies over the
        // board inside the same window.
        QCOMPARE(setup->parentWidget(), window.findChild<QWidget*>(u"board-page"_s));

        // For a person to look at: the first-run setup at both board sizes, in two palettes.
        for (const QString& palette : {u"cream"_s, u"forest"_s}) {
            // Each palette is applied through the store and then shot at both sizes, which gives
            // four screenshots, for example app-first-run-cream-1920x1080.
            shell.stores().config->update([&](const AppConfig& c) {
                return c.copyWith({.appearance = c.appearance.copyWith({.palette = palette})});
            });
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)})
                QVERIFY(
                    !test::saveScreenshot(*shell.root(), size,
                                          u"app-first-run-%1-%2x%3"_s.arg(palette).arg(size.width()).arg(size.height()))
                         .isEmpty());
        }
    }

    void showsOnTheSavedDisplay_data() {
        QTest::addColumn<QString>("displayId");
        QTest::addColumn<QString>("screen");
        // A saved display that exists is used. In the other two rows, a saved id with no matching
        // screen or no saved id at all, the window is expected on HDMI-1.
        QTest::newRow("second display") << u"HDMI-2"_s << u"HDMI-2"_s;
        QTest::newRow("display gone") << u"DP-7"_s << u"HDMI-1"_s;
        QTest::newRow("none saved") << QString() << u"HDMI-1"_s;
    }
    void showsOnTheSavedDisplay() {
        QFETCH(QString, displayId);
        QFETCH(QString, screen);
        test::TempAppFolder folder;
        AppConfig config;
        // With an empty id the default config is written unchanged, so no startup display is
        // stored.
        if (!displayId.isEmpty())
            config = config.copyWith({.startup = StartupConfig{.displayId = displayId}});
        writeConfig(folder, config);

        test::MemoryKeyVault vault;
        AppShell shell(vault, nullptr);
        shell.setBoardSound({}); // the test makes no sound
        shell.start();
        QVERIFY(!shell.stores().config->firstRun());
        QVERIFY(shell.window().findChild<QWidget*>(u"board-page"_s));
        QVERIFY(shell.window().isFullScreen());
        QCOMPARE(shell.window().screen()->name(), screen);
        // Full screen here means the window's geometry is exactly its screen's, not only a
        // full-screen flag.
        QCOMPARE(shell.window().geometry(), shell.window().screen()->geometry());
    }

    // The board is built at the size and with the band it is first shown with: nothing is laid out, scaled
    // and styled a second time when the window system's and the key store's answers come through the event
    // loop (here the key store cannot be reached, so the band tells the teacher). The window's first frame
    // is the board's: it is not painted empty first.
    void theBoardIsBuiltAtTheSizeItIsShownIn() {
        test::TempAppFolder folder;
        writeConfig(folder, AppConfig());
        test::MemoryKeyVault vault;
        // Reads fail and their answers come later through the event loop, so the band must be
        // built already visible rather than appear on a later pass.
        vault.failReads = true;
        vault.readsAnswerLater = true;
        AppShell shell(vault, nullptr);
        shell.setBoardSound({}); // the test makes no sound
        PaintsBeforeTheBoard early;
        qApp->installEventFilter(&early);
        shell.start();
        qApp->removeEventFilter(&early);
        // An empty list means no widget was painted while its window still lacked the board page.
        QCOMPARE(early.painted, QStringList());
        const QWidget* page = shell.window().findChild<QWidget*>(u"board-page"_s);
        const QWidget* grid = shell.window().findChild<QWidget*>(u"board-grid"_s);
        QVERIFY(page && grid);
        QCOMPARE(page->size(), shell.window().screen()->size());
        QVERIFY(shell.window().findChild<QWidget*>(u"save-band"_s)->isVisibleTo(page));
        // Geometries of the grid's direct children named grid-slot-, in the order findChildren
        // returns them.
        const auto slots = [grid] {
            QList<QRect> placed;
            for (const QWidget* slot : grid->findChildren<QWidget*>(QRegularExpression(u"^grid-slot-"_s),
                                                                    Qt::FindDirectChildrenOnly))
                placed << slot->geometry();
            return placed;
        };
        const QList<QRect> built = slots();
        QVERIFY(!built.isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
        QTest::qWait(50);
        // After the window is exposed and late answers have had 50 ms to arrive, unchanged slot
        // geometries show the grid was not laid out again.
        QCOMPARE(slots(), built);
    }

    void closingWaitsForAGoodSave() {
        test::TempAppFolder folder;
        writeConfig(folder, AppConfig{});
        test::MemoryKeyVault vault;
        test::FailingDisk disk(u"config.json"_s, 0, ENOSPC, 0);
        QList<int> exits;
        AppShell shell(vault, [&](int code) { exits.append(code); });
        shell.setBoardSound({}); // the test makes no sound
        shell.start();
        ConfigStore& store = *shell.stores().config;
        // From here on, the store's saves go through the failing disk.
        store.setFileWriter(disk);

        // Armed with ENOSPC, the disk makes the save of the next edit fail.
        disk.arm(ENOSPC);
        store.update([](const AppConfig& c) { return c.copyWith({.classNo = u"햇살반"_s}); });
        shell.window().close();
        QVERIFY(QTest::qWaitFor([&] { return store.saveError().has_value(); }));
        QTest::qWait(50);
        // While the save is failing, the close does not reach the exit callback, and the window
        // stays up.
        QVERIFY(exits.isEmpty());
        QVERIFY(shell.window().isVisible());

        // Once the disk is healed, a second close saves the edit and exits with code 0; the file
        // then holds the edited class name.
        disk.heal();
        shell.window().close();
        QVERIFY(QTest::qWaitFor([&] { return !exits.isEmpty(); }));
        QCOMPARE(exits, QList<int>{0});
        QFile file(folder.file(u"config.json"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(u"햇살반"_s));
    }

    void closingWritesAnEditStillWaitingForItsSave() {
        test::TempAppFolder folder;
        writeConfig(folder, AppConfig{});
        test::MemoryKeyVault vault;
        QList<int> exits;
        AppShell shell(vault, [&](int code) { exits.append(code); });
        shell.setBoardSound({}); // the test makes no sound
        shell.start();
        shell.stores().config->update([](const AppConfig& c) { return c.copyWith({.classNo = u"별빛반"_s}); });
        shell.window().close(); // before the zero-delay save timer has run
        // The exit comes only after the pending edit has been written, which the file's contents
        // confirm.
        QVERIFY(QTest::qWaitFor([&] { return !exits.isEmpty(); }));
        QFile file(folder.file(u"config.json"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(u"별빛반"_s));
    }

    void aNewLookReachesTheWholeTree() {
        test::TempAppFolder folder;
        writeConfig(folder, AppConfig{});
        test::MemoryKeyVault vault;
        AppShell shell(vault, nullptr);
        shell.setBoardSound({}); // the test makes no sound
        shell.start();
        QVERIFY(shell.root());
        shell.stores().config->update([](const AppConfig& c) {
            return c.copyWith({.appearance = c.appearance.copyWith({.palette = u"forest"_s, .fontScale = 1.2})});
        });
        // These checks run right after update, with no wait, so the new palette and font scale
        // reach the root and the board page within the update call.
        QCOMPARE(shell.root()->theme().palette.id, paletteOf(u"forest"_s).id);
        QCOMPARE(BoardTheme::of(shell.window().findChild<QWidget*>(u"board-page"_s)).scale, 1.2);
    }
};

VELTRO_TWO_SCREEN_TEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
