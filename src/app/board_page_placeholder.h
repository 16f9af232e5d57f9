#pragma once

#include "app/app_stores.h"

#include <QWidget>

class QLabel;

namespace veltro {

// Stands where the board page goes until the page itself is built: a themed, clearly labelled
// surface, and on the first run (no class file existed) the place where the setup begins.
class BoardPagePlaceholder final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardPagePlaceholder)

public:
    explicit BoardPagePlaceholder(AppStores stores, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppStores m_stores;
};

} // namespace veltro
