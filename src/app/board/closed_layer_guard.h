#pragma once

#include "core/store/clock.h"
#include "features/common/mouse_double_click.h"

#include <QRect>

class QMouseEvent;

namespace veltro {

// A teacher double-taps a screen's 닫기: the first tap closes the screen and the second lands on whatever
// lay under the button, often the board header's power button. So a press where a drawer, spotlight or
// tool screen was is nobody's until a double click's time after that screen finished closing, and so are
// the double click and the release that belong to it. While a drawer slides out, the drawer itself takes
// such presses and does nothing with them. Timed by the board's clock.
class ClosedLayerGuard final {
public:
    static constexpr qint64 kAfterMs = MouseDoubleClick::kMaxMs;

    explicit ClosedLayerGuard(const Clock& clock) : m_clock(&clock) {}

    // A layer that covered `area` (window coordinates) has just finished closing.
    void closed(const QRect& area);
    // A mouse event the window received from the system: true when nobody may have it. `underLayers` is
    // false for a press on what lies above every layer (and so never lay under the closed one).
    [[nodiscard]] bool takes(const QMouseEvent& event, bool underLayers);

private:
    [[nodiscard]] bool justClosed() const;

    const Clock* m_clock;
    QRect m_area;
    qint64 m_closedMs = 0;
    bool m_taking = false; // the buttons held now were pressed where nobody may have them
};

} // namespace veltro
