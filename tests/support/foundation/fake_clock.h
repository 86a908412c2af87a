#pragma once

#include "foundation/clock_source.h"

#include <QtGlobal>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace zentavo {

// A clock for tests. Constructing it installs it as the process clock source; destroying
// it restores the one before. Time moves only when the test moves it, and timers fire
// inside advance() without sleeping.
//
// Device time (nowMs) and timer time are apart, as with a real machine: setNow() changes
// the device time like a clock change and fires nothing; advance() moves both.
class FakeClock final : public ClockSource {
public:
    explicit FakeClock(qint64 nowMs = 1'700'000'000'000);
    ~FakeClock() override;

    qint64 nowMs() const override { return nowMs_; }
    qint64 elapsedMs() const override { return elapsedMs_; }
    quint64 schedule(qint64 delayMs, qint64 periodMs, std::function<void()> action) override;
    void cancel(quint64 id) override;

    void setNow(qint64 ms) { nowMs_ = ms; }
    // Moves time forward by ms (negative counts as 0), firing due timers in due-time order
    // (ties in scheduling order); a periodic timer fires once for each period that elapses.
    void advance(qint64 ms);

    // Timers scheduled and neither fired (single shot) nor cancelled; each aligned timer counts
    // as one (not the one timer here that wakes them).
    qsizetype pendingTimers() const
    {
        const bool wake = alignedWakeId() != 0 && timers_.count(alignedWakeId()) != 0;
        return static_cast<qsizetype>(timers_.size()) - (wake ? 1 : 0) + alignedTimerCount();
    }
    // Milliseconds until the next timer is due, if any.
    std::optional<qint64> msUntilNextTimer() const;

private:
    struct Timer {
        qint64 dueMs = 0;
        qint64 periodMs = 0;
        std::shared_ptr<std::function<void()>> action;
    };

    ClockSource* previous_ = nullptr;
    qint64 nowMs_ = 0;
    // Timer time: how far advance() has moved since construction.
    qint64 elapsedMs_ = 0;
    // Keyed by id, which grows with scheduling order.
    std::map<quint64, Timer> timers_;
    quint64 nextId_ = 1;
};

} // namespace zentavo
