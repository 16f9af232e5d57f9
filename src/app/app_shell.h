#pragma once

#include "core/store/app_stores.h"
#include "app/board/board_controller.h"
#include "app/board_window.h"

#include <QObject>
#include <memory>

namespace veltro {

class BoardDataStore;
class ConfigStore;
class KeyVault;
class SecretStore;
class UsageStatsStore;
class VeltroApp;
class WeatherClient;
class WeatherStore;

// One run of the board: creates the stores in the order the data depends on, shows the window on the
// teacher's display in full screen and mounts the screens. The stores outlive every screen.
class AppShell final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppShell)

public:
    // `vault` keeps the teacher's NEIS key; `exitProgram` ends the run once closing is safe.
    AppShell(KeyVault& vault, BoardWindow::ExitFunction exitProgram, QObject* parent = nullptr);
    ~AppShell() override;

    // How the board sounds: the sound player unless set otherwise before start() (tests keep quiet).
    void setBoardSound(BoardSound sound) { m_sound = std::move(sound); }
    void start();

    [[nodiscard]] AppStores stores() const;
    [[nodiscard]] BoardWindow& window() { return *m_window; }
    [[nodiscard]] VeltroApp* root() const { return m_root; }

private:
    void showFirstTime();

    KeyVault& m_vault;
    // The one real clock and timers of the run: every store, client and screen below reads the time from them.
    const Clock& m_clock = Clock::system();
    Timers& m_timers = Timers::system();
    BoardSound m_sound = BoardSound::player();
    BoardWindow::ExitFunction m_exit;
    std::unique_ptr<UsageStatsStore> m_usage;
    std::unique_ptr<ConfigStore> m_config;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<BoardDataStore> m_boardData;
    std::unique_ptr<WeatherClient> m_weatherClient;
    std::unique_ptr<WeatherStore> m_weather;
    std::unique_ptr<BoardWindow> m_window;
    VeltroApp* m_root = nullptr;
};

} // namespace veltro
