/*
 * Drives the board's top-level window through display moves, full screen, minimising and
 * restoring. Changes with several steps are chained with afterBreath pauses of kBreatheMs, and
 * done is called after the last step. The only shared state is the flag that minimizeBoard sets
 * and restoreBoard reads and clears, so the two are expected in that order.
 */
#include "app/window_ops.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Whether the window was full screen when the header's minimise button last ran.
bool fullScreenBeforeMinimize = false;

// Runs `step` after the pause unless the window is gone by then.
void afterBreath(QWidget& window, std::function<void(QWidget&)> step) {
    // Using the window as the timer's context and checking a QPointer to it means a closed window
    // drops the step instead of running it on a destroyed widget.
    QTimer::singleShot(kBreatheMs, &window, [w = QPointer<QWidget>(&window), step = std::move(step)] {
        if (w)
            step(*w);
    });
}

void finish(const Done& done) {
    if (done)
        done();
}

} // namespace

QList<DisplayInfo> displays() {
    QList<DisplayInfo> out;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        // The model name is tried first and the manufacturer is the fallback; the name can still
        // end up empty.
        QString name = screen->model().trimmed();
        if (name.isEmpty())
            name = screen->manufacturer().trimmed();
        out.append({screen->name(), name, QSizeF(screen->geometry().size()), screen->availableGeometry()});
    }
    return out;
}

void moveToDisplay(QWidget& window, const QString& displayId) {
    if (displayId.isEmpty())
        return;
    const QList<DisplayInfo> all = displays();
    const auto it = std::find_if(all.cbegin(), all.cend(), [&](const DisplayInfo& d) { return d.id == displayId; });
    if (it == all.cend())
        return;
    // Without a known visible area, the full display size at the origin is used. An empty area
    // also takes the display size but keeps its own top-left corner.
    QRect area = it->visibleArea.value_or(QRect(QPoint(0, 0), it->size.toSize()));
    if (area.isEmpty())
        area.setSize(it->size.toSize());
    window.setGeometry(area);
}

void toggleFullScreen(QWidget& window) {
    if (window.isFullScreen()) {
        // Showing activates the window, which gives it the keyboard back without taking it from the
        // field that had it.
        window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
        showBoardWindow(window);
    } else {
        // Entering full screen also goes through showBoardWindow, so a minimised window comes back
        // first.
        window.setWindowState(window.windowState() | Qt::WindowFullScreen);
        showBoardWindow(window);
    }
}

void leaveFullScreen(QWidget& window) {
    if (window.isFullScreen())
        toggleFullScreen(window);
}

void minimizeBoard(QWidget& window) {
    // Recorded on every minimise, so a later restore re-enters full screen only when this minimise
    // left it.
    fullScreenBeforeMinimize = window.isFullScreen();
    if (fullScreenBeforeMinimize) {
        // The covered bounds are put back after leaving full screen, so the windowed state keeps
        // the area full screen covered instead of the older normal size.
        const QRect covered = window.geometry();
        window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
        if (covered.isValid())
            window.setGeometry(covered);
    }
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
}

void restoreBoard(QWidget& window, const Done& done) {
    if (!fullScreenBeforeMinimize) {
        finish(done);
        return;
    }
    // Cleared before the pause, so a second restore finishes at once without entering full screen
    // again.
    fullScreenBeforeMinimize = false;
    // The pause lets the un-minimise settle before full screen is asked for.
    afterBreath(window, [done](QWidget& w) {
        if (!w.isFullScreen())
            toggleFullScreen(w);
        finish(done);
    });
}

void showOnDisplay(QWidget& window, const QString& displayId, const Done& done) {
    const bool wasFullScreen = window.isFullScreen();
    auto showAfterBreath = [done](QWidget& w) {
        afterBreath(w, [done](QWidget& w2) {
            showBoardWindow(w2);
            finish(done);
        });
    };
    // A windowed board moves at once; only the final show waits.
    if (!wasFullScreen) {
        moveToDisplay(window, displayId);
        showAfterBreath(window);
        return;
    }
    // From full screen the steps are: leave, pause, move, pause, enter full screen, pause, show.
    // Each step then sees the bounds the previous step set.
    leaveFullScreen(window);
    afterBreath(window, [displayId, showAfterBreath](QWidget& w) {
        moveToDisplay(w, displayId);
        afterBreath(w, [showAfterBreath](QWidget& w2) {
            toggleFullScreen(w2);
            showAfterBreath(w2);
        });
    });
}

std::optional<WindowSpot> windowSpot(const QWidget& window) {
    if (!window.windowHandle() && !window.isWindow())
        return std::nullopt;
    // While full screen or minimised, the current geometry is not the window's own spot, so the
    // normal geometry is taken instead.
    const QRect bounds = window.isFullScreen() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    if (!bounds.isValid())
        return std::nullopt;
    return WindowSpot{bounds, window.isFullScreen()};
}

void backToSpot(QWidget& window, const WindowSpot& spot, const Done& done) {
    // rest sets the saved bounds while the window is not full screen. When the spot was full
    // screen it re-enters full screen after a pause, and it shows the window after one more pause.
    auto rest = [spot, done](QWidget& w) {
        w.setGeometry(spot.bounds);
        auto showAfterBreath = [done](QWidget& w2) {
            afterBreath(w2, [done](QWidget& w3) {
                showBoardWindow(w3);
                finish(done);
            });
        };
        if (!spot.fullScreen) {
            showAfterBreath(w);
            return;
        }
        afterBreath(w, [showAfterBreath](QWidget& w2) {
            toggleFullScreen(w2);
            showAfterBreath(w2);
        });
    };
    if (window.isFullScreen()) {
        leaveFullScreen(window);
        afterBreath(window, rest);
    } else {
        rest(window);
    }
}

std::optional<FullScreenKey> fullScreenKeyAction(int key) {
    switch (key) {
    case Qt::Key_F11:
        return FullScreenKey::toggle;
    case Qt::Key_Escape:
        return FullScreenKey::leave;
    default:
        return std::nullopt;
    }
}

void showBoardWindow(QWidget& window) {
    // Clearing the minimised bit and adding the active bit brings the window back before it is
    // shown, raised and activated.
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace veltro
