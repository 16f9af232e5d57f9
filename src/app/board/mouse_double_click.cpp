/*
 * Recognises a double click from a stream of presses. The event overload reduces a QMouseEvent to
 * its source, buttons and screen position, and the second overload keeps the last qualifying
 * press's time and place between calls.
 */
#include "app/board/mouse_double_click.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>

namespace veltro {

MouseDoubleClick::MouseDoubleClick(std::function<QDateTime()> clock) : m_clock(std::move(clock)) {}

bool MouseDoubleClick::press(const QMouseEvent& event) {
    const QPointingDevice* device = event.pointingDevice();
    // Presses made up from touches carry the touch screen as their device.
    const bool fromMouse = !device || device->type() == QInputDevice::DeviceType::Mouse;
    return press(fromMouse, event.buttons(), event.globalPosition());
}

bool MouseDoubleClick::press(bool fromMouse, Qt::MouseButtons buttons, QPointF screenPosition) {
    if (!fromMouse || buttons != Qt::LeftButton) {
        m_lastTime.reset();
        return false;
    }
    const QDateTime now = m_clock();
    // Both limits are inclusive: a press at 0 ms at (10,10) and one at 400 ms at (14,13) are 5
    // pixels apart, so they pair.
    if (m_lastTime && m_lastPosition && m_lastTime->msecsTo(now) <= kMaxMs &&
        QLineF(*m_lastPosition, screenPosition).length() <= kMaxDistance) {
        m_lastTime.reset();
        return true;
    }
    m_lastTime = now;
    m_lastPosition = screenPosition;
    return false;
}

} // namespace veltro
