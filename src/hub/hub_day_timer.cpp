#include "hub/hub_day_timer.h"

#include "foundation/clock_source.h"
#include "foundation/log_service.h"
#include "foundation/text_form.h"
#include "foundation/time_service.h"

namespace zentavo {

HubDayTimer::HubDayTimer(
    TimeService& time, LogService& log, std::function<void()> onNewDay, std::function<void()> onTick)
    : time_(time)
    , log_(log)
    , onNewDay_(std::move(onNewDay))
    , onTick_(std::move(onTick))
{
}

void HubDayTimer::start()
{
    const QDateTime now = time_.dateTimeNow();
    if (!currentDay_ || currentDay_->date() == now.date()) {
        currentDay_ = now;
    } else {
        log_.info(QStringLiteral("startUpdateDay: day changed while timer was stopped (")
            + textFormOf(*currentDay_) + QStringLiteral(" -> ") + textFormOf(now)
            + QStringLiteral("), refreshing sessions"));
        currentDay_ = now;
        if (onNewDay_)
            onNewDay_();
    }
    timer_.cancel();
    timer_ = ClockSource::aligned(periodMs, nullptr, [this] { tick(); });
}

void HubDayTimer::stop()
{
    timer_.cancel();
}

void HubDayTimer::tick()
{
    const QDateTime now = time_.dateTimeNow();
    if (currentDay_ && currentDay_->date() != now.date()) {
        log_.info(QStringLiteral("startUpdateDay timer: new day detected (") + textFormOf(*currentDay_)
            + QStringLiteral(" -> ") + textFormOf(now) + QStringLiteral("), refreshing sessions"));
        currentDay_ = now;
        if (onNewDay_)
            onNewDay_();
    }
    if (onTick_)
        onTick_();
}

} // namespace zentavo
