/*
 * Builds the root widget. It first places the run's services and the current theme on itself, then
 * holds the board page in a layout with no margins. Each change the config store reports runs
 * applyAppearance again, but a theme is placed again only when the look differs from the one
 * already placed.
 */
#include "app/veltro_app.h"

#include "app/board/board_page.h"
#include "app/window_ops.h"
#include "core/store/config_store.h"
#include "features/common/field_start.h"
#include "features/common/screen_services.h"
#include "platform/startup_entry.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

VeltroApp::VeltroApp(AppStores stores, BoardController::Services services, QWidget* parent)
    : QWidget(parent), m_stores(stores) {
    setObjectName(u"veltro-app"_s);
    keepFieldStartsShown();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The theme and the services are placed before the page is built, so both are already on this
    // root when the page's constructor runs.
    applyAppearance();
    placeServices(services);
    m_page = new BoardPage(stores, std::move(services), this);
    layout->addWidget(m_page);
    connect(m_stores.config, &ConfigStore::changed, this, &VeltroApp::applyAppearance);
}

VeltroApp::~VeltroApp() = default;

void VeltroApp::placeServices(const BoardController::Services& services) {
    // The startup entry is owned here; the services keep only its raw pointer, which is valid
    // while this root lives.
    m_startupEntry = StartupEntry::forThisSystem();
    ScreenServices placed{.stores = m_stores,
                          .clock = services.clock,
                          .timers = services.timers,
                          .sound = services.sound.nowPlaying,
                          .neisBase = {},
                          .startupEntry = m_startupEntry.get(),
                          .window = {}};
    // Each window operation acts on the top-level window that holds this widget, looked up when it
    // is called rather than captured.
    placed.window = {
        .displays = [] { return displays(); },
        .windowSpot = [this] { return veltro::windowSpot(*window()); },
        .showOnDisplay = [this](const QString& id, const Done& done) { showOnDisplay(*window(), id, done); },
        .backToSpot = [this](const WindowSpot& spot, const Done& done) { backToSpot(*window(), spot, done); },
    };
    ScreenServices::place(this, placed);
}

void VeltroApp::applyAppearance() {
    const BoardTheme next = BoardTheme::fromAppearance(m_stores.config->config().appearance);
    // The first call always places a theme; later calls skip when the look is unchanged.
    if (m_placed && next.sameLook(m_theme))
        return;
    m_theme = next;
    m_placed = true;
    BoardTheme::place(this, m_theme);
}

} // namespace veltro
