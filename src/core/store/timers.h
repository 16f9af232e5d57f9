#pragma once

#include <QtGlobal>
#include <functional>

namespace veltro {

// One-shot timers on the UI thread, behind an interface so that waits of many seconds (music fades,
// the pause before an announcement) run instantly in tests. The program uses Timers::system().
class Timers {
public:
    using Id = quint64;
    virtual ~Timers() = default;

    // Runs `fire` once, `ms` milliseconds from now. The id stays unique for the whole run.
    virtual Id start(qint64 ms, std::function<void()> fire) = 0;
    // Drops a pending timer; an id that already fired or was cancelled is ignored.
    virtual void cancel(Id id) = 0;

    [[nodiscard]] static Timers& system();
};

} // namespace veltro
