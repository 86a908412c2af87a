#include "widgets/state/async_action.h"

#include <QPointer>
#include <exception>

namespace zentavo {

QCoro::Task<Outcome<void>> runAsyncAction(AsyncAction action)
{
    if (!action)
        co_return Outcome<void>::success();
    try {
        co_return co_await action();
    } catch (const std::exception& e) {
        co_return Error(QStringLiteral("exception"), QString::fromUtf8(e.what()));
    } catch (...) {
        co_return Error(QStringLiteral("exception"), QStringLiteral("unknown exception"));
    }
}

namespace {
QCoro::Task<void> runGuarded(
    QPointer<const QObject> guard, AsyncAction action, std::function<void(const Outcome<void>&)> done)
{
    // The action's task is made outside the co_await: GCC 12 destroys a temporary of the
    // awaited expression (here the moved action) a second time when the coroutine ends.
    QCoro::Task<Outcome<void>> running = runAsyncAction(std::move(action));
    const Outcome<void> outcome = co_await std::move(running);
    if (guard)
        done(outcome);
}
} // namespace

void runAsyncActionFor(
    const QObject* guard, AsyncAction action, std::function<void(const Outcome<void>&)> done)
{
    runGuarded(guard, std::move(action), std::move(done));
}

} // namespace zentavo
