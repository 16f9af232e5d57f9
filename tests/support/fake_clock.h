/*
 * A Clock whose now() returns a stored time, a fixed morning unless the constructor is given
 * another. The time changes only through set or the advance calls; FakeTimers calls set when it
 * moves time on.
 */
#pragma once

#include "core/store/clock.h"

namespace veltro::test {

// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2025, 3, 3), QTime(8, 0))) : m_now(std::move(start)) {}

    [[nodiscard]] QDateTime now() const override { return m_now; }
    void set(const QDateTime& at) { m_now = at; }
    void set(const QDate& date, const QTime& time) { m_now = QDateTime(date, time); }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void advanceDays(qint64 days) { m_now = m_now.addDays(days); }

private:
    QDateTime m_now;
};

} // namespace veltro::test
