/*
 * Counts nested busy scopes in one shared state and holds back actions while the count is above
 * zero. Such an action joins a queue, and a flush is posted to the event loop. The flush runs the
 * queue in order or, when a scope is still held, leaves it for the last scope to post again.
 */
#include "foundation/ui_busy.h"

#include "foundation/uncaught_error_registry.h"

#include <QCoreApplication>

#include <exception>
#include <vector>

namespace zentavo {

namespace {

struct Queued {
    QPointer<QObject> context;
    // Tells an action given no context, which still runs, from one whose context died; both show a
    // null pointer.
    bool hasContext = false;
    std::function<void()> action;
};

struct BusyState {
    int depth = 0;
    bool flushPosted = false;
    std::vector<Queued> queue;
};

BusyState& uiBusyState()
{
    static BusyState s;
    return s;
}

} // namespace

UiBusy::Scope::Scope()
{
    ++uiBusyState().depth;
}

UiBusy::Scope::~Scope()
{
    UiBusy::leave();
}

bool UiBusy::isBusy()
{
    return uiBusyState().depth > 0;
}

int UiBusy::pendingCount()
{
    return static_cast<int>(uiBusyState().queue.size());
}

void UiBusy::runWhenIdle(QObject* context, std::function<void()> action)
{
    if (!isBusy()) {
        action();
        return;
    }
    uiBusyState().queue.push_back(Queued { context, context != nullptr, std::move(action) });
    postFlush();
}

void UiBusy::leave()
{
    BusyState& s = uiBusyState();
    --s.depth;
    if (s.depth == 0 && !s.queue.empty())
        postFlush();
}

void UiBusy::postFlush()
{
    BusyState& s = uiBusyState();
    if (s.flushPosted)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return; // nothing to post to; the queue runs when the last scope ends with a loop
    s.flushPosted = true;
    QMetaObject::invokeMethod(
        app, [] { flush(); }, Qt::QueuedConnection);
}

void UiBusy::flush()
{
    BusyState& s = uiBusyState();
    // Cleared before the busy check; left set, it would keep leave() from ever posting another
    // flush.
    s.flushPosted = false;
    if (isBusy())
        return; // the last scope to end posts the next run
    // Emptied by a swap, so actions queued during the run do not grow the vector being walked.
    std::vector<Queued> due;
    due.swap(s.queue);
    for (Queued& item : due) {
        if (item.hasContext && item.context.isNull())
            continue;
        UncaughtErrorRegistry::guard(QStringLiteral("UiBusy queued action"), item.action);
    }
}

} // namespace zentavo
