#pragma once

#include <QtGlobal>

#include <coroutine>
#include <utility>
#include <vector>

namespace zentavo {

// A point where test coroutines wait until the test opens it: `co_await gate.passage();`.
// Waiters resume inside open(), in the order they arrived; once open, passage() does not wait.
// The awaiter holds a plain pointer because GCC 12 copies an awaitable co_awaited as an lvalue.
class Gate {
public:
    struct Passage {
        Gate* gate;
        bool await_ready() const noexcept { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->m_waiters.push_back(waiter); }
        void await_resume() const noexcept { }
    };

    Passage passage() { return Passage { this }; }
    bool isOpen() const { return m_open; }
    qsizetype waiting() const { return static_cast<qsizetype>(m_waiters.size()); }

    void open()
    {
        m_open = true;
        const auto waiters = std::exchange(m_waiters, {});
        for (auto waiter : waiters) {
            waiter.resume();
        }
    }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace zentavo
