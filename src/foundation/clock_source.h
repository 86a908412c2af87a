#pragma once

#include "foundation/timer_handle.h"

#include <QtGlobal>

#include <functional>
#include <memory>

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
    // (context may be nullptr).
    [[nodiscard]] static TimerHandle singleShot(
        qint64 delayMs, QObject* context, std::function<void()> action);
    // Throws ArgumentError when periodMs is not positive.
    [[nodiscard]] static TimerHandle periodic(
        qint64 periodMs, QObject* context, std::function<void()> action);

protected:
    ClockSource();

private:
    friend class TimerHandle;
    static TimerHandle start(qint64 delayMs, qint64 periodMs, QObject* context, std::function<void()> action);

    // Handles hold a weak reference, so a handle outliving its source does nothing.
    std::shared_ptr<ClockSource*> self_;
};

} // namespace zentavo
