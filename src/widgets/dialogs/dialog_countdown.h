#pragma once

#include "foundation/timer_handle.h"

#include <QObject>
#include <functional>

namespace zentavo {

// The countdown of the confirmations: from `seconds` down to 0, one step a second on the clock
// source, telling its owner after each step. Ends at 0 or with its owner.
class DialogCountdown {
public:
    DialogCountdown(QObject* owner, std::function<void()> onTick);

    // Nothing when seconds is 0 or less.
    void start(int seconds);
    int remaining() const { return remaining_; }
    bool isRunning() const { return timer_.isActive(); }

private:
    QObject* owner_;
    std::function<void()> onTick_ {};
    int remaining_ = 0;
    TimerHandle timer_;
};

} // namespace zentavo
