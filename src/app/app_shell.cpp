#include "app/app_shell.h"

#include "app/veltro_app.h"
#include "app/window_ops.h"
#include "core/store/config_store.h"
#include "core/store/secret_store.h"
#include "core/store/usage_stats_store.h"

namespace veltro {

AppShell::AppShell(KeyVault& vault, BoardWindow::ExitFunction exitProgram, QObject* parent)
    : QObject(parent), m_vault(vault), m_exit(std::move(exitProgram)) {}

AppShell::~AppShell() {
    // Screens go before the stores they read.
    m_window.reset();
}

AppStores AppShell::stores() const {
    return {m_config.get(), m_secrets.get(), m_usage.get()};
}

void AppShell::start() {
    m_usage = std::make_unique<UsageStatsStore>();
    m_usage->load();
    m_config = std::make_unique<ConfigStore>(m_usage.get());
    m_config->load();

    m_window = std::make_unique<BoardWindow>(stores(), m_exit);
    showFirstTime();

    m_secrets = std::make_unique<SecretStore>(m_vault);
    m_secrets->load();

    new FullScreenShortcut(m_window.get());
    m_root = new VeltroApp(stores(), m_window.get());
    m_window->setContent(m_root);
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
