#include "features/common/popup_menu.h"

#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace veltro {

namespace {

// Below the anchor, moved left to stay on its screen, or above it when there is no room below.
QPoint pointBelow(const QWidget* anchor, QSize size) {
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        if (at.y() + size.height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
    }
    return at;
}

} // namespace

void popupBelow(QMenu* menu, const QWidget* anchor) {
    menu->popup(pointBelow(anchor, menu->sizeHint()));
}

void showBelow(QWidget* popup, const QWidget* anchor) {
    popup->adjustSize();
    popup->move(pointBelow(anchor, popup->size()));
    popup->show();
}

} // namespace veltro
