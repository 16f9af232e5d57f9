/*
 * Turns every mouse press or touch start anywhere in the application into a check against one
 * field, through an application-wide event filter that lasts as long as this object. A press
 * outside the field and its children, and not in a pop-up or dialog of another window, runs the
 * callback once.
 */
#include "features/notices/outside_press.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QWidget>

namespace veltro {

OutsidePress::OutsidePress(QWidget* field, std::function<void()> onOutside)
    : QObject(field), m_field(field), m_onOutside(std::move(onOutside)) {
    qApp->installEventFilter(this);
}

OutsidePress::~OutsidePress() {
    qApp->removeEventFilter(this);
}

bool OutsidePress::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) && m_field &&
        m_field->hasFocus() && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* window = target->window();
        const bool inPopupOrDialog = window != m_field->window() &&
                                     (window->windowType() == Qt::Popup || qobject_cast<QDialog*>(window) != nullptr);
        // A press that no widget takes travels up to the parents and passes this filter again each time.
        const auto* input = static_cast<const QInputEvent*>(event);
        // The press counts as already handled only when both the event pointer and its timestamp
        // match the last one seen.
        const bool seen = event == m_lastEvent && input->timestamp() == m_lastTimestamp;
        m_lastEvent = event;
        m_lastTimestamp = input->timestamp();
        if (!seen && target != m_field && !m_field->isAncestorOf(target) && !inPopupOrDialog && m_onOutside) {
            m_onOutside();
        }
    }
    // Returning false lets the press still reach its target after the callback has run.
    return false;
}

} // namespace veltro
