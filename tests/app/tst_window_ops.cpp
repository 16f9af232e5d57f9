/*
 * Exercises the window helpers on a board window placed across two displays named HDMI-1 and
 * HDMI-2. The tests cover listing and labelling displays, moving between displays, toggling full
 * screen, bringing full screen back after a minimise, returning to a saved spot, and the F11 and
 * Escape shortcut. Each test makes its window through freshWindow, and cleanup destroys it, so no
 * window state carries from one test to the next. Operations that finish later report through a
 * callback, and the tests wait on that callback before they check the window.
 */
#include "app/board_window.h"
#include "app/window_ops.h"
#include "support/ui_two_screens.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// The rectangle that HDMI-2's visible area must equal. It starts at x 1920, right of a
// 1920-pixel-wide first display.
const QRect kSecondDisplay(1920, 0, 1280, 800);

// Counts the Escape presses that reach it, as a dialog closing on Escape would see them.
class EscapeWatcher final : public QLineEdit {
public:
    int escapes = 0;

protected:
    // The press is still passed to QLineEdit, so the field edits as usual. The count only records
    // that Escape reached it.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

class TestWindowOps : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<BoardWindow> m_window;

    // Assigning the new window destroys any earlier one. The fixed windowed geometry gives the
    // move and full-screen tests a known starting rectangle.
    BoardWindow& freshWindow() {
        m_window = std::make_unique<BoardWindow>(AppStores{}, nullptr);
        m_window->setGeometry(100, 100, 1024, 640);
        m_window->show();
        return *m_window;
    }

private Q_SLOTS:
    void cleanup() { m_window.reset(); }

    void listsDisplaysInOrder() {
        const QList<DisplayInfo> all = displays();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].id, u"HDMI-1"_s);
        QCOMPARE(all[1].id, u"HDMI-2"_s);
        QCOMPARE(all[1].size, QSizeF(1280, 800));
        QCOMPARE(all[1].visibleArea, std::optional(kSecondDisplay));
    }

    void labelsDisplays_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::newRow("named") << u"Main"_s << QSizeF(1920, 1080) << 1 << u"2번 · Main · 1920×1080"_s;
        QTest::newRow("unnamed") << QString() << QSizeF(1920, 1080) << 0 << u"1번 · 1920×1080"_s;
        QTest::newRow("blank name") << u"   "_s << QSizeF(1920, 1080) << 0 << u"1번 · 1920×1080"_s;
        // The index is shown one higher, so index 2 reads 3번. The name is trimmed, and a blank
        // name is dropped with its separator. The size is rounded: 1366.4 becomes 1366 and 767.5
        // becomes 768.
        QTest::newRow("fractional size") << u" TV "_s << QSizeF(1366.4, 767.5) << 2 << u"3번 · TV · 1366×768"_s;
    }
    void labelsDisplays() {
        QFETCH(QString, name);
        QFETCH(QSizeF, size);
        QFETCH(int, index);
        QFETCH(QString, label);
        QCOMPARE(displayLabel(DisplayInfo{u"id"_s, name, size, std::nullopt}, index), label);
    }

    void movesOnlyToAKnownDisplay() {
        BoardWindow& window = freshWindow();
        const QRect before = window.geometry();
        // An empty id and an id no display has are both ignored, so the geometry stays exactly as
        // it was.
        moveToDisplay(window, QString());
        moveToDisplay(window, u"DP-9"_s);
        QCOMPARE(window.geometry(), before);

        moveToDisplay(window, u"HDMI-2"_s);
        // A known display makes the window take that display's visible area exactly, not keep its
        // old size.
        QCOMPARE(window.geometry(), kSecondDisplay);
        QCOMPARE(window.screen()->name(), u"HDMI-2"_s);
    }

    void togglesAndLeavesFullScreen() {
        BoardWindow& window = freshWindow();
        leaveFullScreen(window);
        QVERIFY(!window.isFullScreen());
        toggleFullScreen(window);
        QVERIFY(window.isFullScreen());
        leaveFullScreen(window);
        QVERIFY(!window.isFullScreen());
    }

    void restoresFullScreenOnlyAfterMinimisingFromIt() {
        BoardWindow& window = freshWindow();
        // Windowed: minimise and restore keep it windowed.
        minimizeBoard(window);
        QVERIFY(window.isMinimized());
        window.setWindowState(Qt::WindowNoState);
        // Waiting past twice the pause shows that no full screen is brought back late for a window
        // that was windowed.
        QTest::qWait(kBreatheMs * 2);
        QVERIFY(!window.isFullScreen());

        // Full screen: the restore puts it back after the pause, once.
        toggleFullScreen(window);
        minimizeBoard(window);
        QVERIFY(window.isMinimized());
        QVERIFY(!window.isFullScreen());
        window.setWindowState(Qt::WindowNoState);
        // Full screen is not brought back at once on restore, only after the pause, which qWaitFor
        // then allows for.
        QVERIFY(!window.isFullScreen());
        QVERIFY(QTest::qWaitFor([&] { return window.isFullScreen(); }));

        leaveFullScreen(window);
        // After leaveFullScreen, a minimise and restore leaves the window windowed, so the earlier
        // full screen is not remembered.
        window.setWindowState(Qt::WindowMinimized);
        window.setWindowState(Qt::WindowNoState);
        QTest::qWait(kBreatheMs * 2);
        QVERIFY(!window.isFullScreen());
    }

    void showsOnAnotherDisplayKeepingFullScreen() {
        BoardWindow& window = freshWindow();
        bool done = false;
        showOnDisplay(window, u"HDMI-2"_s, [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }));
        // Moved from windowed, the window stays windowed but fills the target display's area.
        QVERIFY(!window.isFullScreen());
        QCOMPARE(window.geometry(), kSecondDisplay);

        moveToDisplay(window, u"HDMI-1"_s);
        toggleFullScreen(window);
        done = false;
        showOnDisplay(window, u"HDMI-2"_s, [&] { done = true; });
        // The move from full screen takes longer than a plain move, so it gets a five-second wait.
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        QVERIFY(window.isFullScreen());
        QCOMPARE(window.screen()->name(), u"HDMI-2"_s);
        QCOMPARE(window.geometry(), kSecondDisplay);
    }

    void goesBackToASpot() {
        BoardWindow& window = freshWindow();
        const QRect windowed(200, 150, 1100, 700);
        window.setGeometry(windowed);
        // The spot records the current bounds and whether the window is full screen. Here that is
        // the windowed rectangle with the flag off.
        const std::optional<WindowSpot> spot = windowSpot(window);
        QVERIFY(spot);
        QCOMPARE(spot->bounds, windowed);
        QVERIFY(!spot->fullScreen);

        // A windowed spot, from full screen on the other display: windowed again at the old bounds.
        showOnDisplay(window, u"HDMI-2"_s);
        toggleFullScreen(window);
        bool done = false;
        // Going back from full screen on HDMI-2 must first leave full screen and then restore the
        // saved bounds on the first display.
        backToSpot(window, *spot, [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        QVERIFY(!window.isFullScreen());
        QCOMPARE(window.geometry(), windowed);

        // A full-screen spot, from windowed: full screen again.
        done = false;
        // The bounds matter only for a windowed spot. With the flag set, the window ends full
        // screen.
        backToSpot(window, WindowSpot{windowed, true}, [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        QVERIFY(window.isFullScreen());
    }

    void mapsOnlyTheTwoKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("action"); // -1: none
        QTest::newRow("F11") << int(Qt::Key_F11) << int(FullScreenKey::toggle);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(FullScreenKey::leave);
        QTest::newRow("F12") << int(Qt::Key_F12) << -1;
        QTest::newRow("Enter") << int(Qt::Key_Return) << -1;
        QTest::newRow("letter") << int(Qt::Key_A) << -1;
    }
    void mapsOnlyTheTwoKeys() {
        QFETCH(int, key);
        QFETCH(int, action);
        const std::optional<FullScreenKey> got = fullScreenKeyAction(key);
        // A missing mapping is compared as -1, so F12, Return and letters must map to no action at
        // all.
        QCOMPARE(got ? int(*got) : -1, action);
    }

    void keysActOnceAndEscapeGoesOn() {
        BoardWindow& window = freshWindow();
        auto* field = new EscapeWatcher;
        window.setContent(field);
        FullScreenShortcut shortcut(&window);
        field->setFocus();
        // Key events go to the active window's focus widget, so the window must be active before
        // the clicks are sent.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWindow* handle = window.windowHandle();

        QTest::keyClick(handle, Qt::Key_F11);
        QVERIFY(window.isFullScreen());
        // Holding F11 down repeats the press; the repeats change nothing.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(handle, &repeat);
        QVERIFY(window.isFullScreen());
        QTest::keyRelease(handle, Qt::Key_F11);
        QVERIFY(window.isFullScreen());

        QTest::keyClick(handle, Qt::Key_Escape);
        QVERIFY(!window.isFullScreen());
        // Escape both leaves full screen and still reaches the focused field, so a dialog
        // listening for Escape would also close.
        QCOMPARE(field->escapes, 1);
        // Windowed, Escape only reaches the screen.
        QTest::keyClick(handle, Qt::Key_Escape);
        QVERIFY(!window.isFullScreen());
        QCOMPARE(field->escapes, 2);
    }
};

VELTRO_TWO_SCREEN_TEST_MAIN(TestWindowOps)
#include "tst_window_ops.moc"
