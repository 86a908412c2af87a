#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zentavo {

// Shares one pending operation between concurrent callers: the first run() starts the
// operation, every run() made while it is pending waits for it instead of starting another,
// and all of them get the same value, or the same exception rethrown. Once the operation has
// finished, the next run() starts a new one.
//
// The operation is a callable giving QCoro::Task<T> (or T). Callers that joined a pending
// operation resume before the first caller does, in the order they joined.
template <class T> class SingleFlight {
    static_assert(!std::is_void_v<T>, "SingleFlight needs a value; use Outcome<void> for none");

    struct Flight {
        std::optional<T> value;
        std::exception_ptr error;
        bool finished = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct State {
        std::shared_ptr<Flight> pending;
    };

public:
    SingleFlight()
        : m_state(std::make_shared<State>())
    {
    }
    SingleFlight(const SingleFlight&) = delete;
    SingleFlight& operator=(const SingleFlight&) = delete;

    template <class Operation> [[nodiscard]] QCoro::Task<T> run(Operation operation)
    {
        // Keep only the shared state: the helper may be destroyed while the operation runs.
        auto state = m_state;
        if (auto flight = state->pending) {
            co_return co_await Join { flight.get() };
        }
        auto flight = std::make_shared<Flight>();
        state->pending = flight;
        try {
            if constexpr (IsTask<std::invoke_result_t<Operation&>>::value) {
                flight->value.emplace(co_await operation());
            } else {
                flight->value.emplace(operation());
            }
        } catch (...) {
            flight->error = std::current_exception();
        }
        if (state->pending == flight) {
            state->pending.reset();
        }
        flight->finished = true;
        const auto waiters = std::move(flight->waiters);
        for (auto waiter : waiters) {
            waiter.resume();
        }
        if (flight->error) {
            std::rethrow_exception(flight->error);
        }
        co_return *flight->value;
    }

    bool isPending() const { return m_state->pending != nullptr; }

private:
    template <class R> struct IsTask : std::false_type {
    };
    template <class R> struct IsTask<QCoro::Task<R>> : std::true_type {
    };

    // Holds a plain pointer: the awaiting frame keeps the flight alive, and GCC 12 mishandles
    // awaiter temporaries with non-trivial destructors.
    struct Join {
        Flight* flight;
        bool await_ready() const noexcept { return flight->finished; }
        void await_suspend(std::coroutine_handle<> waiter) { flight->waiters.push_back(waiter); }
        T await_resume() const
        {
            if (flight->error) {
                std::rethrow_exception(flight->error);
            }
            return *flight->value;
        }
    };

    std::shared_ptr<State> m_state;
};

} // namespace zentavo
