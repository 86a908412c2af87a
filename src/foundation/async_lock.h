#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>

namespace zentavo {

// Mutual exclusion for asynchronous sections (sign-out, role updates, command processing):
// one holder at a time, waiters admitted in the order they arrived.
//
//     auto guard = co_await lock.lock();   // held until `guard` goes out of scope
//     co_await lock.run([&]() -> QCoro::Task<int> { ... });
//
// Releasing hands the lock straight to the oldest waiter, which resumes before release()
// returns; a newcomer can therefore never overtake a waiter. A body that throws releases the
// lock on the way out. The lock's state is shared with its guards and waiters, so destroying
// an AsyncLock while it is held is safe (the waiters still run in turn).
class AsyncLock {
    struct State {
        bool locked = false;
        std::deque<std::coroutine_handle<>> waiters;
    };
    template <class R> struct TaskValue {
        using type = R;
        static constexpr bool isTask = false;
    };
    template <class R> struct TaskValue<QCoro::Task<R>> {
        using type = R;
        static constexpr bool isTask = true;
    };

public:
    // Proof of holding the lock; releases it when destroyed (or by release()).
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept
            : m_state(std::move(other.m_state))
        {
        }
        Guard& operator=(Guard&& other) noexcept
        {
            if (this != &other) {
                release();
                m_state = std::move(other.m_state);
            }
            return *this;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { release(); }

        bool ownsLock() const { return m_state != nullptr; }

        void release()
        {
            if (auto state = std::move(m_state)) {
                AsyncLock::handOver(*state);
            }
        }

    private:
        friend class AsyncLock;
        explicit Guard(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        std::shared_ptr<State> m_state;
    };

    AsyncLock()
        : m_state(std::make_shared<State>())
    {
    }
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // Completes (possibly already on return) once the caller holds the lock.
    [[nodiscard]] QCoro::Task<Guard> lock()
    {
        auto state = m_state;
        co_await Acquire { state.get() };
        co_return Guard(std::move(state));
    }

    // Runs body() under the lock and gives its result; body returns a value or a QCoro::Task.
    // The lock is released when the body finishes, whether it returned or threw.
    template <class Body>
    auto run(Body body) -> QCoro::Task<typename TaskValue<std::invoke_result_t<Body&>>::type>
    {
        using Result = typename TaskValue<std::invoke_result_t<Body&>>::type;
        // The lock may be destroyed while the body runs: keep only the shared state.
        auto state = m_state;
        co_await Acquire { state.get() };
        Guard guard(std::move(state));
        if constexpr (TaskValue<std::invoke_result_t<Body&>>::isTask) {
            if constexpr (std::is_void_v<Result>) {
                co_await body();
            } else {
                co_return co_await body();
            }
        } else {
            if constexpr (std::is_void_v<Result>) {
                body();
            } else {
                co_return body();
            }
        }
    }

    bool isLocked() const { return m_state->locked; }
    // Callers waiting for the lock (the holder not counted).
    qsizetype waiting() const { return static_cast<qsizetype>(m_state->waiters.size()); }

private:
    // Holds a plain pointer: the awaiting frame keeps the state alive, and GCC 12 mishandles
    // awaiter temporaries with non-trivial destructors.
    struct Acquire {
        State* state;
        bool await_ready() const noexcept
        {
            if (state->locked) {
                return false;
            }
            state->locked = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
        void await_resume() const noexcept { }
    };

    static void handOver(State& state)
    {
        if (state.waiters.empty()) {
            state.locked = false;
            return;
        }
        // The lock stays taken: ownership passes to the oldest waiter.
        auto next = state.waiters.front();
        state.waiters.pop_front();
        next.resume();
    }

    std::shared_ptr<State> m_state;
};

} // namespace zentavo
