/*
 * Keeps a timer running exactly as long as a handle holds its state, unless it finishes sooner.
 * Moving passes the state on and leaves the source empty, so cancelling or destroying that one
 * does nothing.
 */
#include "foundation/timer_handle.h"

#include "foundation/timer_state.h"

#include <utility>

namespace zentavo {

TimerHandle::TimerHandle(std::shared_ptr<State> state)
    : state_(std::move(state))
{
}

TimerHandle::TimerHandle(TimerHandle&& other) noexcept
    : state_(std::move(other.state_))
{
}

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept
{
    if (this != &other) {
        // Stops the timer held so far, which would otherwise lose its handle while still running.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

TimerHandle::~TimerHandle()
{
    cancel();
}

void TimerHandle::cancel()
{
    if (state_) {
        state_->stop();
        state_.reset();
    }
}

bool TimerHandle::isActive() const
{
    return state_ && state_->active;
}

} // namespace zentavo
