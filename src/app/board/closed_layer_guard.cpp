#include "app/board/closed_layer_guard.h"

#include <QMouseEvent>

namespace veltro {

void ClosedLayerGuard::closed(const QRect& area) {
    // Two layers closing together (a drawer opened from a tool screen, then the screen) leave both areas.
    m_area = justClosed() ? m_area.united(area) : area;
    m_closedMs = m_clock->nowMs();
}

bool ClosedLayerGuard::justClosed() const {
    // A clock set back since the close is no reason to keep taking presses.
    const qint64 since = m_clock->nowMs() - m_closedMs;
    return since >= 0 && since <= kAfterMs;
}

bool ClosedLayerGuard::takes(const QMouseEvent& event, bool underLayers) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        m_taking = underLayers && justClosed() && m_area.contains(event.position().toPoint());
        return m_taking;
    case QEvent::MouseButtonDblClick:
        // The system follows the second press of a quick pair with a double click at once.
        return m_taking;
    case QEvent::MouseButtonRelease: {
        const bool taken = m_taking;
        if (event.buttons() == Qt::NoButton)
            m_taking = false;
        return taken;
    }
    default:
        return false;
    }
}

} // namespace veltro
