#pragma once

#include <QKeyCombination>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Placing the board window on a display, full screen on and off, minimising and restoring. The
// window manager is always asked for the full-screen state; nothing here caches it. Operations that
// need the platform to settle between steps pause 250 ms and report through `done` when finished.

namespace veltro {

// One display as the system reports it, in the window manager's logical pixels.
struct DisplayInfo {
    QString id;
    QString name;
    QSizeF size;
    std::optional<QRect> visibleArea; // the part not covered by task bars

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// Where the window stood, to put it back when the teacher does not keep a move to another display.
struct WindowSpot {
    QRect bounds;
    bool fullScreen = false;

    friend bool operator==(const WindowSpot&, const WindowSpot&) = default;
};

enum class FullScreenKey { toggle, leave };

using Done = std::function<void()>;

// Between two window changes the platform needs a moment, or the second one acts on stale bounds.
inline constexpr int kBreatheMs = 250;

[[nodiscard]] QList<DisplayInfo> displays();
// "2번 · Main · 1920×1080"; the name part is left out when blank.
[[nodiscard]] QString displayLabel(const DisplayInfo& display, int index);

// Puts the window on the visible area of the display with this id; nothing for an unknown or blank id.
void moveToDisplay(QWidget& window, const QString& displayId);
void toggleFullScreen(QWidget& window);
void leaveFullScreen(QWidget& window);
void minimizeBoard(QWidget& window);
// Called on every restore of the minimised window: full screen again when minimising left it.
void restoreBoard(QWidget& window, const Done& done = {});
void showOnDisplay(QWidget& window, const QString& displayId, const Done& done = {});
[[nodiscard]] std::optional<WindowSpot> windowSpot(const QWidget& window);
void backToSpot(QWidget& window, const WindowSpot& spot, const Done& done = {});

// F11 toggles, Escape leaves; every other key is not ours.
[[nodiscard]] std::optional<FullScreenKey> fullScreenKeyAction(int key);

// Shows the window active, restoring it first when minimised.
void showBoardWindow(QWidget& window);

} // namespace veltro
