#include "app/veltro_app.h"

#include "app/board/board_page.h"
#include "core/store/config_store.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

BoardController::Services programServices(AppStores stores) {
    BoardController::Services services;
    services.sound = BoardSound::player();
    services.sync = BoardSync::stores(stores);
    return services;
}

} // namespace

VeltroApp::VeltroApp(AppStores stores, QWidget* parent) : VeltroApp(stores, programServices(stores), parent) {}

VeltroApp::VeltroApp(AppStores stores, BoardController::Services services, QWidget* parent)
    : QWidget(parent), m_stores(stores) {
    setObjectName(u"veltro-app"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    applyAppearance();
    m_page = new BoardPage(stores, std::move(services), this);
    layout->addWidget(m_page);
    connect(m_stores.config, &ConfigStore::changed, this, &VeltroApp::applyAppearance);
}

void VeltroApp::applyAppearance() {
    const BoardTheme next = BoardTheme::fromAppearance(m_stores.config->config().appearance);
    if (m_placed && next.sameLook(m_theme))
        return;
    m_theme = next;
    m_placed = true;
    BoardTheme::place(this, m_theme);
}

} // namespace veltro
