#pragma once

#include "core/store/clock.h"

#include <QPointF>
#include <optional>

class QMouseEvent;

namespace veltro {

// Two presses of the primary mouse button at most 500 ms and 8 logical pixels apart, timed by the
// board's clock. Touches (and the mouse presses the system makes up from them), other buttons and
// presses of several buttons break a pair, so children tapping a touch board never make one; a third
// press right after a double click starts a new pair.
class MouseDoubleClick final {
public:
    static constexpr qint64 kMaxMs = 500;
    static constexpr qreal kMaxDistance = 8;

    explicit MouseDoubleClick(const Clock& clock) : m_clock(&clock) {}

    // Feeds one press; true when it completes a double click.
    bool press(const QMouseEvent& event);
    bool press(bool fromMouse, Qt::MouseButtons buttons, QPointF screenPosition);

private:
    const Clock* m_clock;
    std::optional<qint64> m_lastMs;
    QPointF m_lastPosition;
};

} // namespace veltro
