#pragma once

#include "foundation/timer_handle.h"

#include <QList>

#include <optional>

#include <functional>
#include <list>

namespace zentavo {

// Ends processes: a polite SIGTERM first, SIGKILL to those still running after a grace
// period, then a last look. A process is held by a pid file descriptor from the moment it is
// chosen, so a pid that ends and is taken by another process on the way is never signalled;
// one whose start time is no longer the one chosen is left alone.
class ProcessEnder {
public:
    struct Target {
        qint64 pid = 0;
        // Clock ticks after boot, as the process table read it.
        quint64 startTime = 0;
    };
    // Whether every target ended; false also when none could be held.
    using Done = std::function<void(bool allEnded)>;

    static constexpr qint64 graceMs = 1500;
    static constexpr qint64 settleMs = 300;

    // The start time of a live process, as the table reads it; none when it is gone.
    using StartTimeOf = std::function<std::optional<quint64>(qint64 pid)>;

    explicit ProcessEnder(StartTimeOf startTimeOf);
    ~ProcessEnder();
    ProcessEnder(const ProcessEnder&) = delete;
    ProcessEnder& operator=(const ProcessEnder&) = delete;

    // Starts ending them; done is called once, on a later clock-source timer.
    void end(const QList<Target>& targets, Done done);

private:
    struct Run;
    StartTimeOf startTimeOf_;
    std::list<Run> runs_;
};

} // namespace zentavo
