#pragma once

#include "core/store/clock.h"

#include <QMouseEvent>
#include <QPointF>
#include <QPointingDevice>
#include <optional>

namespace veltro {

// Tells a double click of the mouse's primary button from any other presses. The QR view closes on it;
// pupils' touches on a touch board must not close it, so touch presses (and the mouse presses the
// system makes up from them) never count and clear the first press.
class QrDoubleClick final {
public:
    static constexpr qint64 windowMs = 500;
    static constexpr qreal slopPx = 8;

    explicit QrDoubleClick(const Clock& clock = Clock::system()) : m_clock(&clock) {}

    // Feeds one press; true when it completes a double click (the pair is then forgotten).
    bool press(const QMouseEvent& event) {
        const bool fromMouse = event.pointingDevice() != nullptr &&
                               event.pointingDevice()->type() == QInputDevice::DeviceType::Mouse &&
                               event.source() == Qt::MouseEventNotSynthesized;
        if (!fromMouse || event.button() != Qt::LeftButton) {
            m_first.reset();
            return false;
        }
        const qint64 now = m_clock->nowMs();
        const QPointF at = event.globalPosition();
        if (m_first && now - m_first->ms <= windowMs && QLineF(m_first->at, at).length() <= slopPx) {
            m_first.reset();
            return true;
        }
        m_first = First{now, at};
        return false;
    }
    // Any press that is not a mouse press (a touch) clears the first press.
    void otherPress() { m_first.reset(); }

private:
    struct First {
        qint64 ms;
        QPointF at;
    };
    const Clock* m_clock;
    std::optional<First> m_first;
};

} // namespace veltro
