#pragma once

#include "core/store/app_stores.h"
#include "core/store/clock.h"
#include "core/store/timers.h"
#include "features/common/displays.h"

#include <QUrl>
#include <functional>

class QWidget;

namespace veltro {

class InstalledFontCatalog;
class NeisClient;
class SoundPlayer;
class StartupEntry;

// What the screens may do with the board's window: list the displays, read where the window stands and
// move it. The program binds these to the real window; tests hand in displays of their own.
struct WindowOps {
    std::function<QList<DisplayInfo>()> displays;
    std::function<std::optional<WindowSpot>()> windowSpot;
    std::function<void(const QString& displayId, const Done& done)> showOnDisplay;
    std::function<void(const WindowSpot& spot, const Done& done)> backToSpot;
};

// The run's services, placed once on the root of the screen tree and found from any widget below it, the
// way the theme is: the screens that read and change the stores themselves (the settings, the setup)
// take them from here instead of having them handed down.
struct ScreenServices {
    AppStores stores;
    const Clock* clock = nullptr; // required in every placement: the board's clock, or a test's
    Timers* timers = &Timers::system();
    SoundPlayer* sound = nullptr;
    QUrl neisBase; // empty: the school-data hub itself
    StartupEntry* startupEntry = nullptr;
    WindowOps window;
    InstalledFontCatalog* fonts = nullptr; // none: the run's own catalog of installed fonts

    // A school-data client with the key of the moment and the run's shared network access.
    [[nodiscard]] NeisClient neisClient() const;
    // The installed fonts the board may use, found once per run.
    [[nodiscard]] InstalledFontCatalog& fontCatalog() const;

    // Places `services` on `host` for its whole subtree; a later placement on the same host replaces it.
    static void place(QWidget* host, const ScreenServices& services);
    // The services seen by `widget`: the nearest placement on it or above it. Outside every placement
    // there are no stores and no clock, and the screens show nothing that needs them.
    [[nodiscard]] static ScreenServices of(const QWidget* widget);
};

} // namespace veltro
