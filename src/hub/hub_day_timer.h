#pragma once

#include "foundation/timer_handle.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace zentavo {

class LogService;
class TimeService;

// Notices a new local day: a check at once, then every 60 s. On a new day it calls
// onNewDay (the hub reloads what belongs to "today"); every tick ends with onTick.
class HubDayTimer {
public:
    static constexpr qint64 periodMs = 60'000;

    HubDayTimer(
        TimeService& time, LogService& log, std::function<void()> onNewDay, std::function<void()> onTick);

    // Cancels a running timer before starting the new one, so a start without a stop never
    // leaves a timer nobody can stop.
    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    const std::optional<QDateTime>& currentDay() const { return currentDay_; }

private:
    void tick();

    TimeService& time_;
    LogService& log_;
    std::function<void()> onNewDay_;
    std::function<void()> onTick_;
    std::optional<QDateTime> currentDay_;
    TimerHandle timer_;
};

} // namespace zentavo
