#include "features/common/popup_menu.h"

#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace veltro {

void popupBelow(QMenu* menu, const QWidget* anchor) {
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = menu->sizeHint();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        if (at.y() + size.height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
    }
    menu->popup(at);
}

} // namespace veltro
