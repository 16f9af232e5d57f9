#pragma once

#include <QDateTime>
#include <QPointF>
#include <functional>
#include <optional>

class QMouseEvent;

namespace veltro {

// Two presses of the primary mouse button at most 500 ms and 8 logical pixels apart. Touches, other
// buttons and presses of several buttons break a pair; a third press right after a double click starts
// a new one.
class MouseDoubleClick final {
public:
    static constexpr qint64 kMaxMs = 500;
    static constexpr qreal kMaxDistance = 8;

    explicit MouseDoubleClick(std::function<QDateTime()> clock);

    // Feeds one press; true when it completes a double click.
    bool press(const QMouseEvent& event);
    bool press(bool fromMouse, Qt::MouseButtons buttons, QPointF screenPosition);

private:
    std::function<QDateTime()> m_clock;
    std::optional<QDateTime> m_lastTime;
    std::optional<QPointF> m_lastPosition;
};

} // namespace veltro
