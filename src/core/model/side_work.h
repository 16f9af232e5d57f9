#pragma once

#include "platform/large_pages.h"

#include <QThreadPool>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace veltro {

// A piece of work done beside the caller on a thread of the shared pool, for the reading of a long-kept
// class's document and the board's first values. The pool keeps its threads between pieces: starting a
// thread of its own for each piece cost a quarter of a millisecond or more, twenty times over at start.
//
// `take` gives the work's result or throws what the work threw. Work no thread has started yet is taken
// back and done by the caller itself, so waiting never depends on a free thread: pieces started from
// inside other pieces cannot block each other, even with a pool of one thread. A piece left untaken is
// taken back, or waited for when it is already running, so it never outlives what it works on.
template <class T> class SideWork {
public:
    explicit SideWork(std::function<T()> work, QThreadPool* pool = QThreadPool::globalInstance())
        : m_state(std::make_shared<State>(std::move(work))), m_result(m_state->promise.get_future()) {
        if (!pool) {
            m_state->claimed = true; // no pool (the program is ending): `take` does the work
            m_byCaller = true;
            return;
        }
        pool->start([state = m_state] {
            if (state->claimed.exchange(true))
                return;
            // Pieces allocate much (records, parsed values): the pool's threads take their memory in large pages.
            platform::largePagesOnThisThread();
            try {
                state->promise.set_value(state->work());
            } catch (...) {
                state->promise.set_exception(std::current_exception());
            }
        });
    }
    SideWork(SideWork&&) noexcept = default;
    SideWork& operator=(SideWork&&) = delete;
    SideWork(const SideWork&) = delete;
    SideWork& operator=(const SideWork&) = delete;

    ~SideWork() {
        if (!m_state || m_taken)
            return;
        if (!m_byCaller && m_state->claimed.exchange(true))
            m_result.wait();
    }

    [[nodiscard]] T take() {
        m_taken = true;
        if (m_byCaller || !m_state->claimed.exchange(true))
            return m_state->work();
        return m_result.get();
    }

private:
    struct State {
        explicit State(std::function<T()> w) : work(std::move(w)) {}
        std::function<T()> work;
        std::atomic<bool> claimed = false;
        std::promise<T> promise;
    };

    std::shared_ptr<State> m_state;
    std::future<T> m_result;
    bool m_byCaller = false;
    bool m_taken = false;
};

} // namespace veltro
