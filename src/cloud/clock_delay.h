#pragma once

#include "foundation/clock_source.h"

#include <coroutine>

namespace zentavo {

// Awaitable pause on the clock source (tests move it with the fake clock); no pause for 0.
struct ClockDelay {
    qint64 delayMs = 0;

    bool await_ready() const noexcept { return delayMs <= 0; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        ClockSource::instance().schedule(delayMs, 0, [handle]() { handle.resume(); });
    }
    void await_resume() const noexcept { }
};

} // namespace zentavo
