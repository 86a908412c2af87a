/*
 * Keeps test time as two counters and a map of timers that fire only inside advance(). Each clock
 * remembers the source it replaced, so clocks can nest. Due times are measured on elapsedMs_,
 * which a change of device time leaves alone, so such a change shifts no timer.
 */
#include "support/foundation/fake_clock.h"

#include "foundation/argument_error.h"
#include "foundation/uncaught_error_registry.h"

#include <algorithm>

namespace zentavo {

FakeClock::FakeClock(qint64 nowMs)
    : previous_(&ClockSource::instance())
    , nowMs_(nowMs)
{
    ClockSource::install(this);
}

FakeClock::~FakeClock()
{
    // A clock destroyed out of order must not take a later one's place away.
    if (&ClockSource::instance() == this) {
        ClockSource::install(previous_);
    }
}

quint64 FakeClock::schedule(qint64 delayMs, qint64 periodMs, std::function<void()> action)
{
    if (periodMs < 0) {
        throw ArgumentError(QStringLiteral("periodMs"), QStringLiteral("A period cannot be negative"));
    }
    const quint64 id = nextId_++;
    // A negative delay counts as 0; such a timer is due at once but still waits for the next
    // advance(), and advance(0) is enough to fire it.
    timers_.emplace(id,
        Timer { elapsedMs_ + std::max<qint64>(delayMs, 0), periodMs,
            std::make_shared<std::function<void()>>(std::move(action)) });
    return id;
}

void FakeClock::cancel(quint64 id)
{
    timers_.erase(id);
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = elapsedMs_ + std::max<qint64>(ms, 0);
    // The map is searched afresh each round because an action may schedule or cancel timers. With
    // a timer of delay and period 30, advance(100) fires at 30, 60 and 90, then the tail below
    // moves time on to 100.
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.dueMs <= target
                && (next == timers_.end() || it->second.dueMs < next->second.dueMs)) {
                next = it;
            }
        }
        if (next == timers_.end()) {
            break;
        }
        const quint64 id = next->first;
        Timer& timer = next->second;
        // An action may itself advance the clock; time never runs backwards.
        if (timer.dueMs > elapsedMs_) {
            nowMs_ += timer.dueMs - elapsedMs_;
            elapsedMs_ = timer.dueMs;
        }
        // This shared pointer keeps the action alive while it runs, even when its timer is erased
        // below or cancelled by the action itself.
        const std::shared_ptr<std::function<void()>> action = timer.action;
        if (timer.periodMs > 0) {
            timer.dueMs += timer.periodMs;
        } else {
            timers_.erase(next);
        }
        UncaughtErrorRegistry::guard(QStringLiteral("timer %1").arg(id), [&action] { (*action)(); });
    }
    if (target > elapsedMs_) {
        nowMs_ += target - elapsedMs_;
        elapsedMs_ = target;
    }
}

std::optional<qint64> FakeClock::msUntilNextTimer() const
{
    std::optional<qint64> soonest;
    for (const auto& [id, timer] : timers_) {
        const qint64 wait = std::max<qint64>(timer.dueMs - elapsedMs_, 0);
        if (!soonest || wait < *soonest) {
            soonest = wait;
        }
    }
    return soonest;
}

} // namespace zentavo
