#include "app/app_shell.h"

#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "app/window_ops.h"
#include "core/data/board_data_store.h"
#include "core/data/neis_client.h"
#include "core/data/weather_client.h"
#include "core/data/weather_store.h"
#include "core/print/print_html.h"
#include "core/store/config_store.h"
#include "core/system/startup.h"
#include "platform/startup_entry.h"
#include "core/store/secret_store.h"
#include "core/store/usage_stats_store.h"

#include <QGuiApplication>
#include <QTimer>

namespace veltro {

AppShell::AppShell(KeyVault& vault, BoardWindow::ExitFunction exitProgram, QObject* parent)
    : QObject(parent), m_vault(vault), m_exit(std::move(exitProgram)) {}

AppShell::~AppShell() {
    // Screens go before the stores they read.
    m_window.reset();
    if (m_weather)
        m_weather->dispose();
    if (m_boardData)
        m_boardData->dispose();
}

AppStores AppShell::stores() const {
    return {m_config.get(), m_secrets.get(), m_usage.get(), m_boardData.get(), m_weather.get()};
}

void AppShell::start() {
    m_usage = std::make_unique<UsageStatsStore>(m_clock);
    m_usage->load();
    m_config = std::make_unique<ConfigStore>(m_usage.get(), m_clock);
    m_config->load();

    // The window closes the shared HTTP client last, after the document is safely on disk.
    m_window = std::make_unique<BoardWindow>(stores(), [exit = m_exit](int code) {
        NeisClient::closeShared();
        if (exit)
            exit(code);
    });
    // The window paints nothing until the board is in it: its first frame is the board's, not an empty
    // window filled at each size it passes through on its way to full screen and then painted over.
    m_window->setUpdatesEnabled(false);
    showFirstTime();

    m_secrets = std::make_unique<SecretStore>(m_vault, &SecretStore::installationNeisKey, m_clock);
    m_secrets->load();
    m_boardData = std::make_unique<BoardDataStore>(m_clock);
    m_boardData->load();
    // The start-at-login entry follows the program when it was moved or updated; it never holds up
    // the board, and a failure leaves the entry as it was.
    QTimer::singleShot(0, this, [] {
        if (const std::unique_ptr<StartupEntry> entry = StartupEntry::forThisSystem())
            repairStartup(*entry);
    });
    // Pages printed in an earlier run may hold pupils' records; they are not kept past their time.
    QTimer::singleShot(0, this, [this] { removeOldPrintPages(m_clock); });

    m_weatherClient = std::make_unique<WeatherClient>(NeisClient::sharedNetwork(), m_clock);
    m_weather = std::make_unique<WeatherStore>(*m_weatherClient);
    new FullScreenShortcut(m_window.get());
    // The window system hands the window its full-screen size through the event loop, and the key store
    // answers through it: taking both now builds the board once, at the size and with the band it is first
    // shown with, instead of building it again when they arrive.
    QGuiApplication::sync();
    BoardController::Services services;
    services.clock = &m_clock;
    services.timers = &m_timers;
    services.sound = m_sound;
    services.sync = BoardSync::stores(stores());
    m_root = new VeltroApp(stores(), std::move(services), m_window.get());
    m_window->setContent(m_root);
    connect(m_window.get(), &BoardWindow::finishingEdits, m_root->page(), &BoardPage::finishOverlay);
    m_window->setUpdatesEnabled(true);
}

void AppShell::showFirstTime() {
    // Moving a window in Qt is immediate, so the move needs no time limit; an unknown or blank
    // display id leaves the window where the system put it, and it goes full screen there.
    BoardWindow& window = *m_window;
    showBoardWindow(window);
    moveToDisplay(window, m_config->config().startup.displayId.value_or(QString()));
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    showBoardWindow(window);
}

} // namespace veltro
