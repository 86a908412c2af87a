#pragma once

#include "foundation/timer_handle.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <source_location>

class QObject;

namespace zentavo {

// The process-wide source of device time and timers. Logic takes time and timers from
// here, so tests can install a fake clock and move it.
class ClockSource {
public:
    virtual ~ClockSource();
    ClockSource(const ClockSource&) = delete;
    ClockSource& operator=(const ClockSource&) = delete;

    // Milliseconds since the epoch, device time.
    virtual qint64 nowMs() const = 0;
    // Milliseconds on the clock the timers run on: it only moves forward, and a change of the
    // device time does not move it. Its origin is the source's own.
    virtual qint64 elapsedMs() const = 0;
    // Runs action after delayMs (negative counts as 0), then every periodMs when periodMs > 0.
    // An action that throws is reported to the UncaughtErrorRegistry. Returns the id for cancel().
    virtual quint64 schedule(qint64 delayMs, qint64 periodMs, std::function<void()> action) = 0;
    // Unknown or finished ids are ignored; an action may cancel its own timer.
    virtual void cancel(quint64 id) = 0;

    // The installed source, else the system one.
    static ClockSource& instance();
    // nullptr restores the system source. The caller keeps ownership.
    static void install(ClockSource* source);

    // Timers on the installed source, cancelled when the handle goes or context dies
    // (context may be nullptr). `where` names the code that started the timer, for the
    // firing observer.
    [[nodiscard]] static TimerHandle singleShot(qint64 delayMs, QObject* context,
        std::function<void()> action, std::source_location where = std::source_location::current());
    // Throws ArgumentError when periodMs is not positive.
    [[nodiscard]] static TimerHandle periodic(qint64 periodMs, QObject* context, std::function<void()> action,
        std::source_location where = std::source_location::current());

    // A periodic timer for a fixed cadence whose phase nothing depends on (a refresh, a
    // supervision pass, a resend): it fires on the multiples of periodMs counted from one
    // origin on the timers' clock that every such timer of the source shares (the start of the
    // first), so those due at the same moment fire together, in one wake-up of the program: a
    // 5 s one with each 10 s and 60 s one. The first firing comes within one period of the
    // start. Throws ArgumentError when periodMs is not positive.
    [[nodiscard]] static TimerHandle aligned(qint64 periodMs, QObject* context, std::function<void()> action,
        std::source_location where = std::source_location::current());
    // A single-shot timer whose moment nothing depends on to the second (a deferred write, a
    // retry): it fires once, on the first multiple of gridMs on the aligned timers' shared
    // origin that lies at least delayMs ahead, so it comes in the wake-up of an aligned timer
    // due then (a visible 1 s countdown's tick) rather than in one of its own. Throws
    // ArgumentError when gridMs is not positive.
    [[nodiscard]] static TimerHandle alignedSingleShot(qint64 delayMs, qint64 gridMs, QObject* context,
        std::function<void()> action, std::source_location where = std::source_location::current());

    // Told, on the thread the timer runs on, of every timer started here as it fires, with the
    // place that started it, before its action runs; the program's wake-up report uses it.
    // nullptr (the default) tells nobody.
    using FiringObserver = void (*)(const std::source_location& where);
    static void observeFirings(FiringObserver observer);

    // Aligned timers started and neither cancelled nor gone with their context.
    qsizetype alignedTimerCount() const;

protected:
    ClockSource();
    // The source's own timer that wakes the aligned ones, 0 when none is armed.
    quint64 alignedWakeId() const;

private:
    friend class TimerHandle;
    friend struct TimerHandle::State;
    struct AlignedTimers;

    enum class Kind { singleShot, periodic, aligned, alignedOnce };
    static TimerHandle start(Kind kind, qint64 delayMs, qint64 periodMs, QObject* context,
        std::function<void()> action, std::source_location where);
    // The aligned timers share one timer of the source, armed for the earliest of them.
    // Due first at the first multiple of periodMs at least delayMs ahead; once: fires one time.
    quint64 addAligned(qint64 delayMs, qint64 periodMs, bool once, std::function<void()> action);
    void cancelAligned(quint64 id);
    void armAligned();
    void fireAligned();

    // Handles hold a weak reference, so a handle outliving its source does nothing.
    std::shared_ptr<ClockSource*> self_;
    std::unique_ptr<AlignedTimers> aligned_;
};

} // namespace zentavo
