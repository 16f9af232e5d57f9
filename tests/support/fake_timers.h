#pragma once

#include "core/store/timers.h"
#include "fake_clock.h"

#include <map>
#include <utility>

namespace veltro::test {

// Timers that fire only when the test moves time on, in the order of their due times (equal times in
// the order they were started). Moving time also moves the fake clock, so "now" and "fired" agree.
class FakeTimers final : public Timers {
public:
    explicit FakeTimers(FakeClock* clock = nullptr) : m_clock(clock) {}

    Id start(qint64 ms, std::function<void()> fire) override {
        const Id id = ++m_lastId;
        m_pending.emplace(std::make_pair(m_elapsed + std::max<qint64>(ms, 0), id), std::move(fire));
        return id;
    }

    void cancel(Id id) override {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->first.second == id) {
                m_pending.erase(it);
                return;
            }
        }
    }

    // Fires everything due within the next `ms` milliseconds, including timers those start.
    void advance(qint64 ms) {
        const qint64 until = m_elapsed + ms;
        while (!m_pending.empty() && m_pending.begin()->first.first <= until) {
            auto node = m_pending.extract(m_pending.begin());
            moveTo(node.key().first);
            node.mapped()();
        }
        moveTo(until);
    }

    [[nodiscard]] qint64 elapsed() const { return m_elapsed; }
    [[nodiscard]] int pendingCount() const { return static_cast<int>(m_pending.size()); }
    // Milliseconds from the start of the test at which the pending timers fire, in order.
    [[nodiscard]] QList<qint64> dueTimes() const {
        QList<qint64> out;
        for (const auto& [key, fire] : m_pending)
            out.append(key.first);
        return out;
    }

private:
    void moveTo(qint64 at) {
        if (m_clock)
            m_clock->set(m_clock->now().addMSecs(at - m_elapsed));
        m_elapsed = at;
    }

    FakeClock* m_clock;
    std::map<std::pair<qint64, Id>, std::function<void()>> m_pending;
    qint64 m_elapsed = 0;
    Id m_lastId = 0;
};

} // namespace veltro::test
