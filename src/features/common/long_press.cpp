#include "features/common/long_press.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>
#include <optional>
#include <utility>

namespace veltro {

namespace {

// Where a mouse event or the first point of a touch event is, on the screen.
std::optional<QPoint> globalPointOf(QEvent* event) {
    if (auto* touch = dynamic_cast<QTouchEvent*>(event)) {
        if (touch->points().isEmpty())
            return std::nullopt;
        return touch->points().constFirst().globalPosition().toPoint();
    }
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event))
        return mouse->globalPosition().toPoint();
    return std::nullopt;
}

// The filter a widget carries for a long press of its own, when it is switched on.
const LongPressFilter* ownFilterOf(const QWidget* widget) {
    for (const QObject* child : widget->children()) {
        const auto* filter = qobject_cast<const LongPressFilter*>(child);
        if (filter && filter->target() == widget && filter->isEnabled())
            return filter;
    }
    return nullptr;
}

} // namespace

LongPressFilter::LongPressFilter(QWidget* target, std::function<void(QPoint)> onLongPress, Timers& timers)
    : QObject(target), m_target(target), m_onLongPress(std::move(onLongPress)), m_timers(timers) {
    // Presses reach the child under the pointer first, so the filter sits on every widget inside the
    // target and on each one that comes later; nothing outside the target passes through it.
    watch(target);
}

LongPressFilter::~LongPressFilter() {
    stopTimer();
}

void LongPressFilter::watch(QObject* object) {
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

void LongPressFilter::stopTimer() {
    if (m_timer)
        m_timers.cancel(*std::exchange(m_timer, std::nullopt));
}

void LongPressFilter::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        stopTimer();
        m_pressed = false;
        m_down = false;
    }
}

bool LongPressFilter::inside(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == m_target || m_target->isAncestorOf(widget));
}

bool LongPressFilter::takenInside(QObject* pressed) const {
    for (auto* widget = qobject_cast<QWidget*>(pressed); widget && widget != m_target;
         widget = widget->parentWidget()) {
        if (ownFilterOf(widget))
            return true;
    }
    return false;
}

bool LongPressFilter::takenElsewhere() const {
    // While a menu or a dialog is up, presses outside it never reach the target: one that came up
    // during the hold was opened by the press.
    const QWidget* window = m_target->window();
    const QWidget* popup = QApplication::activePopupWidget();
    const QWidget* modal = QApplication::activeModalWidget();
    return (popup && popup != window) || (modal && modal != window);
}

bool LongPressFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        // A widget moved out again keeps the filter, which lets its presses pass (they are not inside).
        if (inside(watched))
            watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (!m_enabled)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
        if (!inside(watched) || !m_target->isVisible())
            return false;
        const std::optional<QPoint> at = globalPointOf(event);
        if (!at ||
            (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton))
            return false;
        // A press the widget under the pointer leaves goes on to its parents: the same press, seen again.
        const quint64 stamp = static_cast<QInputEvent*>(event)->timestamp();
        if (m_down && stamp == m_pressStamp && *at == m_pressGlobal)
            return false;
        m_pressGlobal = *at;
        m_pressStamp = stamp;
        m_down = true;
        m_swallowRelease = false;
        stopTimer();
        m_pressed = !takenInside(watched);
        if (m_pressed) {
            m_timer = m_timers.start(kHoldMs, [this] {
                m_timer.reset();
                fire();
            });
        }
        return false;
    }
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        if (m_pressed && inside(watched)) {
            const std::optional<QPoint> at = globalPointOf(event);
            if (at && (*at - m_pressGlobal).manhattanLength() > kSlopPx) {
                stopTimer();
                m_pressed = false;
            }
        }
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        stopTimer();
        m_pressed = false;
        m_down = false;
        if (m_swallowRelease && inside(watched)) {
            m_swallowRelease = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void LongPressFilter::fire() {
    if (!m_pressed)
        return;
    m_pressed = false;
    if (takenElsewhere())
        return;
    m_swallowRelease = true;
    if (m_onLongPress)
        m_onLongPress(m_target->mapFromGlobal(m_pressGlobal));
}

} // namespace veltro
