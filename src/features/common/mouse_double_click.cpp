#include "features/common/mouse_double_click.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>

namespace veltro {

bool MouseDoubleClick::press(const QMouseEvent& event) {
    const QPointingDevice* device = event.pointingDevice();
    // Presses made up from touches carry the touch screen as their device, or say they were made up.
    const bool fromMouse = (!device || device->type() == QInputDevice::DeviceType::Mouse) &&
                           event.source() == Qt::MouseEventNotSynthesized;
    return press(fromMouse, event.buttons(), event.globalPosition());
}

bool MouseDoubleClick::press(bool fromMouse, Qt::MouseButtons buttons, QPointF screenPosition) {
    if (!fromMouse || buttons != Qt::LeftButton) {
        m_lastMs.reset();
        return false;
    }
    const qint64 now = m_clock->nowMs();
    if (m_lastMs && now - *m_lastMs <= kMaxMs && QLineF(m_lastPosition, screenPosition).length() <= kMaxDistance) {
        m_lastMs.reset();
        return true;
    }
    m_lastMs = now;
    m_lastPosition = screenPosition;
    return false;
}

} // namespace veltro
