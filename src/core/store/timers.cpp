/*
 * Implements Timers with Qt: each start creates its own single-shot QTimer, kept under an id that
 * only grows. The one instance from system() serves the whole program.
 */
#include "core/store/timers.h"

#include <QHash>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace veltro {
namespace {

class QtTimers final : public Timers {
public:
    Id start(qint64 ms, std::function<void()> fire) override {
        const Id id = ++m_lastId;
        auto* timer = new QTimer();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // The timer leaves the map before fire runs, so fire may start new timers or cancel its
        // own id without effect. deleteLater keeps the timer and this lambda alive until fire
        // returns.
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, fire = std::move(fire)] {
            cancel(id);
            fire();
        });
        m_timers.insert(id, timer);
        // QTimer takes an int, so the wait is clamped: -5 starts at 0, and 3,000,000,000 becomes
        // 2,147,483,647.
        timer->start(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
        return id;
    }

    void cancel(Id id) override {
        if (QTimer* timer = m_timers.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    QHash<Id, QTimer*> m_timers;
    Id m_lastId = 0;
};

} // namespace

Timers& Timers::system() {
    static QtTimers timers;
    return timers;
}

} // namespace veltro
