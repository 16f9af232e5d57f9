#pragma once

#include "core/store/timers.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

namespace veltro {

// Turns a press held still on a widget (or anything inside it) into one call, for mouse and touch alike.
// Moving past a small distance or letting go first cancels it; once it fired, the release that follows is
// swallowed, so no click comes after a long press.
//
// A long press belongs to the nearest control that takes it: a press on a widget inside the target that
// has a long press of its own (a filter of its own) is left to that widget, and a hold during which a
// menu or a dialog came up was taken by whatever opened it. So a board's long press over a card fires only
// where nothing on the card answers the press itself.
class LongPressFilter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LongPressFilter)

public:
    static constexpr int kHoldMs = 500;
    static constexpr int kSlopPx = 10;

    // Watches `target` and its children (present and future); `onLongPress` gets the press position
    // in `target`'s coordinates. The hold is timed on `timers`, the screen's own.
    LongPressFilter(QWidget* target, std::function<void(QPoint)> onLongPress, Timers& timers);
    ~LongPressFilter() override;

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] QWidget* target() const { return m_target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    void fire();
    void stopTimer();
    [[nodiscard]] bool inside(QObject* object) const;
    [[nodiscard]] bool takenInside(QObject* pressed) const;
    [[nodiscard]] bool takenElsewhere() const;

    QWidget* m_target;
    std::function<void(QPoint)> m_onLongPress;
    Timers& m_timers;
    std::optional<Timers::Id> m_timer;
    QPoint m_pressGlobal;
    quint64 m_pressStamp = 0;
    bool m_down = false;    // a press seen and not yet let go
    bool m_pressed = false; // ... and this filter's to time
    bool m_swallowRelease = false;
    bool m_enabled = true;
};

} // namespace veltro
