#pragma once

#include <QDateTime>

namespace veltro {

// The only reader of the current time. The program uses Clock::system(); tests pass a FakeClock.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0; // local time
    [[nodiscard]] qint64 nowMs() const { return now().toMSecsSinceEpoch(); }

    [[nodiscard]] static Clock& system();
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
};

inline Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

} // namespace veltro
