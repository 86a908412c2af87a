#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace zentavo {

// The process-wide "UI busy" flag. Kit widgets hold a Scope around layout, paint and view
// rebuilds; work that must not run in the middle of those waits in a queue that runs after
// the current event.
class UiBusy {
public:
    // Marks the UI busy while alive; scopes nest.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static bool isBusy();

    // Runs `action` at once when the UI is idle; otherwise queues it to run after the current
    // event, once no scope is held. A queued action whose context has died is dropped.
    static void runWhenIdle(QObject* context, std::function<void()> action);

    // Queued actions not yet run (for tests).
    static int pendingCount();

private:
    static void leave();
    static void postFlush();
    static void flush();
};

} // namespace zentavo
