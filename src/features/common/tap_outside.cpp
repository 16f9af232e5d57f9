#include "features/common/tap_outside.h"

#include <QApplication>
#include <QDialog>
#include <QInputEvent>
#include <QWidget>

namespace veltro {

TapOutsideWatcher::TapOutsideWatcher(QWidget* window, std::function<void()> onOutside)
    : QObject(window), m_window(window), m_onOutside(std::move(onOutside)) {
    qApp->installEventFilter(this);
}

TapOutsideWatcher::~TapOutsideWatcher() {
    qApp->removeEventFilter(this);
}

void TapOutsideWatcher::setInside(const QList<QWidget*>& group) {
    m_inside.clear();
    for (QWidget* widget : group)
        m_inside.append(widget);
}

void TapOutsideWatcher::addInside(QWidget* widget) {
    m_inside.append(widget);
}

void TapOutsideWatcher::setActive(bool active) {
    m_active = active;
}

TapOutsideWatcher* watchFieldFocus(QWidget* field, std::function<void()> onOutside) {
    auto* watcher = new TapOutsideWatcher(field, [field, onOutside = std::move(onOutside)] {
        if (field->hasFocus()) {
            onOutside();
        }
    });
    watcher->setInside({field});
    watcher->setActive(true);
    return watcher;
}

bool TapOutsideWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (!m_active || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin))
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // A press a widget ignores is offered to its parents as the same event: only the first offer (the
    // widget under the pointer) is a new press.
    auto* input = static_cast<QInputEvent*>(event);
    if (input == m_lastEvent && input->timestamp() == m_lastStamp)
        return false;
    m_lastEvent = input;
    m_lastStamp = input->timestamp();
    if (!target || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    if (target->window() != m_window->window())
        return false;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (qobject_cast<QDialog*>(w))
            return false;
    }
    for (const QPointer<QWidget>& inside : m_inside) {
        if (inside && inside->isVisible() && (inside == target || inside->isAncestorOf(target)))
            return false;
    }
    if (m_onOutside)
        m_onOutside();
    return false;
}

} // namespace veltro
