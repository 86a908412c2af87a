/*
 * Finds the command that waits for a device in a list of unhandled actions, and cancels a command
 * by writing a failed copy of it through the action service.
 */
#include "widgets/state/pending_command.h"

#include "foundation/time_service.h"
#include "services/action_service.h"

namespace zentavo {

std::optional<Action> PendingCommand::find(
    const QList<Action>& unhandled, const QString& actionText, const std::optional<QString>& targetDeviceId)
{
    if (!targetDeviceId)
        return std::nullopt;
    for (const Action& action : unhandled) {
        if (action.action() == actionText && action.targetDeviceId() == targetDeviceId)
            return action;
    }
    return std::nullopt;
}

// `pending` is taken by value, so the coroutine keeps its own copy while the write is awaited.
QCoro::Task<Outcome<void>> PendingCommand::cancel(
    ActionService& actions, const TimeService& time, Action pending)
{
    const Action canceled = pending.copyWith({ .failedAt = time.now(), .failureReason = canceledReason });
    QCoro::Task<Outcome<void>> writing = actions.set(canceled);
    co_return co_await std::move(writing);
}

} // namespace zentavo
