#pragma once

#include <coroutine>
#include <optional>
#include <utility>

namespace zentavo {

// A value that arrives later, awaited by one coroutine. The first set() wins and
// resumes the waiter at once; later ones are ignored.
template <class T> class PendingValue {
public:
    bool isSet() const { return m_value.has_value(); }

    void set(T value)
    {
        if (m_value) {
            return;
        }
        m_value.emplace(std::move(value));
        if (auto waiter = std::exchange(m_waiter, nullptr)) {
            waiter.resume();
        }
    }

    struct Awaiter {
        PendingValue* self;
        bool await_ready() const noexcept { return self->m_value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { self->m_waiter = handle; }
        T await_resume() { return std::move(*self->m_value); }
    };

    // co_await pending.wait(): the value, once set.
    Awaiter wait() { return Awaiter { this }; }

private:
    std::optional<T> m_value;
    std::coroutine_handle<> m_waiter;
};

} // namespace zentavo
