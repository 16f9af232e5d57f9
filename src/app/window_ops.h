#pragma once

#include "features/common/displays.h"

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

enum class FullScreenKey { toggle, leave };

// Between two window changes the platform needs a moment, or the second one acts on stale bounds.
inline constexpr int kBreatheMs = 250;

[[nodiscard]] QList<DisplayInfo> displays();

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
