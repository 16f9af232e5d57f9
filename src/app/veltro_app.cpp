#include "app/veltro_app.h"

#include "app/board_page_placeholder.h"
#include "core/store/config_store.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

VeltroApp::VeltroApp(AppStores stores, QWidget* parent) : QWidget(parent), m_stores(stores) {
    setObjectName(u"veltro-app"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    applyAppearance();
    layout->addWidget(new BoardPagePlaceholder(stores, this));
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
