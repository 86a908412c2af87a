#pragma once

#include "foundation/timer_handle.h"

#include <functional>

namespace zentavo {

// When the support chat looks for unread staff replies: 1, 2, 3 … 20 minutes apart after
// the chat was opened (20 checks in 210 minutes), then no more until it is opened again.
class UnreadCheckSchedule {
public:
    static constexpr int lastStep = 20;
    static constexpr qint64 minuteMs = 60'000;

    explicit UnreadCheckSchedule(std::function<void()> check);

    // From the first step again.
    void restart();
    // Stops the pending check and goes back to the first step.
    void reset();
    int step() const { return step_; }
    bool isPending() const { return timer_.isActive(); }

private:
    void arm();

    std::function<void()> check_;
    int step_ = 1;
    TimerHandle timer_;
};

} // namespace zentavo
