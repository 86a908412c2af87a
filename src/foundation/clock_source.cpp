/*
 * Starts timers on the installed clock source and lets the aligned ones share a single wake-up.
 * The public starters end in start(), which wraps the action in a check of the handle's state and
 * passes it to schedule() or, for the aligned kinds, to addAligned(). Aligned timers sit in a map;
 * armAligned() keeps one source timer set for the earliest, and fireAligned() collects what is
 * due, moves periodic ones on, arms again and only then runs the actions. Stopping an active
 * handle, or losing its context, leads back to cancel() or cancelAligned().
 */
#include "foundation/clock_source.h"

#include "foundation/argument_error.h"
#include "foundation/system_clock_source.h"
#include "foundation/timer_state.h"
#include "foundation/uncaught_error_registry.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <map>
#include <vector>

namespace zentavo {

namespace {

ClockSource*& installedSource()
{
    static ClockSource* installed = nullptr;
    return installed;
}

ClockSource::FiringObserver& firingObserver()
{
    static ClockSource::FiringObserver observer = nullptr;
    return observer;
}

ClockSource& systemSource()
{
    // Never destroyed: timers may still be cancelled while static objects go away.
    static SystemClockSource* system = new SystemClockSource;
    return *system;
}

} // namespace

// Ends the handle's side only: the source's timer is left alone, which suits a single shot that is
// just firing. Dropping the connection keeps a long-lived context from gathering links to finished
// timers.
void TimerHandle::State::finish()
{
    active = false;
    if (contextConnection) {
        QObject::disconnect(contextConnection);
        contextConnection = {};
    }
}

void TimerHandle::State::stop()
{
    // Read before finish() clears it, so the source is asked to cancel at most once and a second
    // stop does nothing.
    const bool wasActive = active;
    finish();
    if (wasActive) {
        if (auto alive = source.lock()) {
            // Aligned ids come from a counter of their own and may equal a source timer's id, so
            // each goes back to where it was issued.
            if (aligned) {
                (*alive)->cancelAligned(id);
            } else {
                (*alive)->cancel(id);
            }
        }
    }
}

struct ClockSource::AlignedTimers {
    struct Timer {
        qint64 periodMs = 0;
        qint64 dueMs = 0;
        bool once = false;
        // Shared so that a running action outlives its entry when it cancels its own timer.
        std::shared_ptr<std::function<void()>> action;
    };

    // The first multiple of the period, counted from the origin, after the moment.
    qint64 nextDue(qint64 afterMs, qint64 periodMs) const
    {
        // With origin 1000 and period 5000, 5999 gives 6000 and 6000 gives 11000. The moment must
        // not lie before the origin, since the division rounds towards zero.
        return originMs + ((afterMs - originMs) / periodMs + 1) * periodMs;
    }

    // Keyed by id, which grows with the order of starting: timers due together fire in it.
    std::map<quint64, Timer> timers;
    quint64 nextId = 1;
    qint64 originMs = 0;
    // A flag of its own, as 0 is a valid origin.
    bool hasOrigin = false;
    // The source's own timer that wakes them (0: none), and the moment it is armed for.
    quint64 wakeId = 0;
    qint64 wakeDueMs = 0;
};

ClockSource::ClockSource()
    : self_(std::make_shared<ClockSource*>(this))
    , aligned_(std::make_unique<AlignedTimers>())
{
}

ClockSource::~ClockSource() = default;

ClockSource& ClockSource::instance()
{
    ClockSource* installed = installedSource();
    return installed ? *installed : systemSource();
}

// Timers already running stay with the source that started them, since their handles refer to it.
void ClockSource::install(ClockSource* source)
{
    installedSource() = source;
}

void ClockSource::observeFirings(FiringObserver observer)
{
    firingObserver() = observer;
}

TimerHandle ClockSource::singleShot(
    qint64 delayMs, QObject* context, std::function<void()> action, std::source_location where)
{
    return start(Kind::singleShot, delayMs, 0, context, std::move(action), where);
}

TimerHandle ClockSource::periodic(
    qint64 periodMs, QObject* context, std::function<void()> action, std::source_location where)
{
    // schedule() would take a period of 0 as a timer that fires once.
    if (periodMs <= 0) {
        throw ArgumentError(QStringLiteral("periodMs"), QStringLiteral("A period must be positive"));
    }
    return start(Kind::periodic, periodMs, periodMs, context, std::move(action), where);
}

TimerHandle ClockSource::aligned(
    qint64 periodMs, QObject* context, std::function<void()> action, std::source_location where)
{
    if (periodMs <= 0) {
        throw ArgumentError(QStringLiteral("periodMs"), QStringLiteral("A period must be positive"));
    }
    return start(Kind::aligned, 0, periodMs, context, std::move(action), where);
}

TimerHandle ClockSource::alignedSingleShot(
    qint64 delayMs, qint64 gridMs, QObject* context, std::function<void()> action, std::source_location where)
{
    if (gridMs <= 0) {
        throw ArgumentError(QStringLiteral("gridMs"), QStringLiteral("A grid must be positive"));
    }
    return start(Kind::alignedOnce, delayMs, gridMs, context, std::move(action), where);
}

TimerHandle ClockSource::start(Kind kind, qint64 delayMs, qint64 periodMs, QObject* context,
    std::function<void()> action, std::source_location where)
{
    ClockSource& source = instance();
    auto state = std::make_shared<TimerHandle::State>();
    state->source = source.self_;
    const bool aligned = kind == Kind::aligned || kind == Kind::alignedOnce;
    state->aligned = aligned;
    // Kept apart from the guarded pointer, which is null both for no context and for a destroyed
    // one.
    const bool hasContext = context != nullptr;
    QPointer<QObject> guardedContext(context);
    std::weak_ptr<TimerHandle::State> weakState = state;
    const bool singleShot = kind == Kind::singleShot || kind == Kind::alignedOnce;
    std::function<void()> fire
        = [weakState, guardedContext, hasContext, singleShot, where, action = std::move(action)] {
              auto current = weakState.lock();
              if (!current || !current->active || (hasContext && !guardedContext)) {
                  return;
              }
              if (const FiringObserver observer = firingObserver()) {
                  observer(where);
              }
              // Finished before the action, so an action that cancels its own handle finds nothing
              // left to stop.
              if (singleShot) {
                  current->finish();
              }
              action();
          };
    state->id = aligned ? source.addAligned(delayMs, periodMs, kind == Kind::alignedOnce, std::move(fire))
                        : source.schedule(delayMs, periodMs, std::move(fire));
    if (context) {
        std::weak_ptr<TimerHandle::State> watched = state;
        state->contextConnection = QObject::connect(context, &QObject::destroyed, [watched] {
            if (auto current = watched.lock()) {
                current->stop();
            }
        });
    }
    return TimerHandle(std::move(state));
}

qsizetype ClockSource::alignedTimerCount() const
{
    return static_cast<qsizetype>(aligned_->timers.size());
}

quint64 ClockSource::alignedWakeId() const
{
    return aligned_->wakeId;
}

// The 1 taken off the delayed moment turns "after" into "at or after". With origin 1000, now 3000
// and period 5000, a delay of 3000 gives 6000, while 3001 gives 11000.
quint64 ClockSource::addAligned(qint64 delayMs, qint64 periodMs, bool once, std::function<void()> action)
{
    AlignedTimers& a = *aligned_;
    const qint64 now = elapsedMs();
    if (!a.hasOrigin) {
        a.originMs = now;
        a.hasOrigin = true;
    }
    const quint64 id = a.nextId++;
    // The first multiple at or after the moment delayMs ahead (a periodic one: after now).
    const qint64 dueMs = delayMs > 0 ? a.nextDue(now + delayMs - 1, periodMs) : a.nextDue(now, periodMs);
    a.timers.emplace(id,
        AlignedTimers::Timer {
            periodMs, dueMs, once, std::make_shared<std::function<void()>>(std::move(action)) });
    armAligned();
    return id;
}

void ClockSource::cancelAligned(quint64 id)
{
    aligned_->timers.erase(id);
    // One that was not the last is left to find nothing due when the wake comes.
    if (aligned_->timers.empty()) {
        armAligned();
    }
}

void ClockSource::armAligned()
{
    AlignedTimers& a = *aligned_;
    if (a.timers.empty()) {
        if (a.wakeId != 0) {
            cancel(a.wakeId);
            a.wakeId = 0;
        }
        return;
    }
    qint64 earliest = a.timers.begin()->second.dueMs;
    for (const auto& [id, timer] : a.timers) {
        earliest = std::min(earliest, timer.dueMs);
    }
    if (a.wakeId != 0 && a.wakeDueMs == earliest) {
        return;
    }
    if (a.wakeId != 0) {
        cancel(a.wakeId);
    }
    a.wakeDueMs = earliest;
    a.wakeId = schedule(earliest - elapsedMs(), 0, [this] {
        // The wake has fired, so its id is cleared before armAligned() runs again and could take
        // it for one still armed.
        aligned_->wakeId = 0;
        fireAligned();
    });
}

void ClockSource::fireAligned()
{
    // A timer of the system clock may come a millisecond short of the moment it was armed for.
    constexpr qint64 earlyByMs = 2;
    AlignedTimers& a = *aligned_;
    const qint64 now = elapsedMs();
    struct Due {
        quint64 id;
        bool once;
        std::shared_ptr<std::function<void()>> action;
    };
    // The due timers are gathered before any action runs, because actions may start or cancel
    // timers and so change the map.
    std::vector<Due> due;
    for (auto it = a.timers.begin(); it != a.timers.end();) {
        AlignedTimers::Timer& timer = it->second;
        if (timer.dueMs > now + earlyByMs) {
            ++it;
            continue;
        }
        due.push_back({ it->first, timer.once, timer.action });
        if (timer.once) {
            it = a.timers.erase(it);
            continue;
        }
        // An early wake must not pick the same moment again: at 5998 for a timer due at 6000, the
        // larger value leads on to 11000. A late wake skips the multiples it missed: at 17000 the
        // next is 21000 (origin 1000, period 5000).
        timer.dueMs = a.nextDue(std::max(now, timer.dueMs), timer.periodMs);
        ++it;
    }
    armAligned();
    for (const Due& timer : due) {
        // An earlier action may have cancelled it (a single-shot one then finds its handle
        // stopped when it runs).
        if (!timer.once && !a.timers.contains(timer.id)) {
            continue;
        }
        const std::shared_ptr<std::function<void()>>& action = timer.action;
        UncaughtErrorRegistry::guard(QStringLiteral("timer"), [&action] { (*action)(); });
    }
}

} // namespace zentavo
