#include "features/common/tap_outside.h"

#include <QApplication>
#include <QDialog>
#include <QInputEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace veltro {

namespace tap_outside_detail {

// The one application filter of all watchers: it sits on the application only while a watcher lives, and
// hands each new press to the watchers, the newest first.
class PressHub final : public QObject {
public:
    static void add(TapOutsideWatcher* watcher) {
        QPointer<PressHub>& hub = instance();
        if (!hub) {
            hub = new PressHub(qApp);
            qApp->installEventFilter(hub);
        }
        hub->m_watchers.prepend(watcher);
    }

    static void remove(TapOutsideWatcher* watcher) {
        QPointer<PressHub>& hub = instance();
        if (!hub)
            return;
        hub->m_watchers.removeOne(watcher);
        if (hub->m_watchers.isEmpty()) {
            // The last watcher may go from inside the hub's own call.
            qApp->removeEventFilter(hub);
            std::exchange(hub, nullptr)->deleteLater();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin)
            return false;
        // A press a widget ignores is offered to its parents as the same event: only the first offer (the
        // widget under the pointer) is a new press.
        auto* input = static_cast<QInputEvent*>(event);
        if (input == m_lastEvent && input->timestamp() == m_lastStamp)
            return false;
        m_lastEvent = input;
        m_lastStamp = input->timestamp();
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target)
            return false;
        // A watcher's call may end watchers (its own included) or start new ones: those started now wait
        // for the next press.
        const QList<QPointer<TapOutsideWatcher>> watchers(m_watchers.cbegin(), m_watchers.cend());
        for (const QPointer<TapOutsideWatcher>& watcher : watchers) {
            if (watcher)
                watcher->pressed(target);
        }
        return false;
    }

private:
    using QObject::QObject;

    static QPointer<PressHub>& instance() {
        static QPointer<PressHub> hub;
        return hub;
    }

    QList<TapOutsideWatcher*> m_watchers;
    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastStamp = 0;
};

} // namespace tap_outside_detail

TapOutsideWatcher::TapOutsideWatcher(QWidget* window, std::function<void()> onOutside)
    : QObject(window), m_window(window), m_onOutside(std::move(onOutside)) {
    tap_outside_detail::PressHub::add(this);
}

TapOutsideWatcher::~TapOutsideWatcher() {
    tap_outside_detail::PressHub::remove(this);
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

void TapOutsideWatcher::pressed(QWidget* target) {
    if (!m_active || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    if (target->window() != m_window->window())
        return;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (qobject_cast<QDialog*>(w))
            return;
    }
    for (const QPointer<QWidget>& inside : m_inside) {
        if (inside && inside->isVisible() && (inside == target || inside->isAncestorOf(target)))
            return;
    }
    if (m_onOutside)
        m_onOutside();
}

} // namespace veltro
