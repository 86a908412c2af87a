/*
 * Chains single-shot timers: each firing runs the check, then arms the next with a delay one
 * minute longer.
 */
#include "services/unread_check_schedule.h"

#include "foundation/clock_source.h"

namespace zentavo {

UnreadCheckSchedule::UnreadCheckSchedule(std::function<void()> check)
    : check_(std::move(check))
{
}

void UnreadCheckSchedule::restart()
{
    step_ = 1;
    arm();
}

void UnreadCheckSchedule::reset()
{
    timer_.cancel();
    step_ = 1;
}

void UnreadCheckSchedule::arm()
{
    timer_ = ClockSource::singleShot(step_ * minuteMs, nullptr, [this] {
        check_();
        ++step_;
        // After the 20th check step_ is 21 and nothing is armed until restart.
        if (step_ <= lastStep)
            arm();
    });
}

} // namespace zentavo
