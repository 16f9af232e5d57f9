#pragma once

#include "core/store/app_stores.h"
#include "app/board/board_controller.h"
#include "core/theme/app_theme.h"

#include <QWidget>
#include <memory>

class QStackedLayout;

namespace veltro {

class BoardPage;
class StartupEntry;

// The root of every screen: carries the classroom's look (palette, font, text size) from the stored
// appearance, so a change in the settings reaches every open screen at once, and holds the board page.
class VeltroApp final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VeltroApp)

public:
    // The board on the given services: the program's clock, sound and syncing, or a fixed clock and
    // silent sound for pictures and tests.
    VeltroApp(AppStores stores, BoardController::Services services, QWidget* parent = nullptr);
    ~VeltroApp() override;

    [[nodiscard]] BoardPage* page() const { return m_page; }

    // The look now placed on the tree.
    [[nodiscard]] const BoardTheme& theme() const { return m_theme; }

private:
    void applyAppearance();
    // The screens that change the stores themselves find the run's services on this root.
    void placeServices(const BoardController::Services& services);

    AppStores m_stores;
    std::unique_ptr<StartupEntry> m_startupEntry;
    BoardTheme m_theme;
    bool m_placed = false;
    BoardPage* m_page = nullptr;
};

} // namespace veltro
