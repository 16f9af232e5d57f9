#pragma once

#include "app/app_stores.h"
#include "core/theme/app_theme.h"

#include <QWidget>

class QStackedLayout;

namespace veltro {

// The root of every screen: carries the classroom's look (palette, font, text size) from the stored
// appearance, so a change in the settings reaches every open screen at once, and holds the board page.
class VeltroApp final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VeltroApp)

public:
    explicit VeltroApp(AppStores stores, QWidget* parent = nullptr);

    // The look now placed on the tree.
    [[nodiscard]] const BoardTheme& theme() const { return m_theme; }

private:
    void applyAppearance();

    AppStores m_stores;
    BoardTheme m_theme;
    bool m_placed = false;
};

} // namespace veltro
