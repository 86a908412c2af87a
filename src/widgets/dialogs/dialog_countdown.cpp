/*
 * Counts down on a repeating timer of 1000 ms and calls back after each step.
 */
#include "widgets/dialogs/dialog_countdown.h"

#include "foundation/clock_source.h"

namespace zentavo {

DialogCountdown::DialogCountdown(QObject* owner, std::function<void()> onTick)
    : owner_(owner)
    , onTick_(std::move(onTick))
{
}

void DialogCountdown::start(int seconds)
{
    if (seconds <= 0)
        return;
    remaining_ = seconds;
    timer_ = ClockSource::periodic(1000, owner_, [this] {
        // start(3) reports 2, 1 and 0; the fourth tick cancels the timer.
        if (remaining_ == 0) {
            timer_.cancel();
            return;
        }
        --remaining_;
        onTick_();
    });
}

} // namespace zentavo
