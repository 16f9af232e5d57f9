#include "features/events/bottom_say.h"

#include "features/common/bottom_message.h"

#include <QWidget>

namespace veltro {

void sayAtBottom(QWidget* from, const QString& text) {
    if (!from)
        return;
    // One message at a time on a screen: reuse the bar of the nearest ancestor that has one.
    for (QWidget* w = from->parentWidget(); w; w = w->parentWidget()) {
        if (auto* bar = w->findChild<BottomMessage*>(QString(), Qt::FindDirectChildrenOnly)) {
            bar->show(text);
            return;
        }
    }
    (new BottomMessage(from->window()))->show(text);
}

} // namespace veltro
