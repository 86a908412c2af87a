#pragma once

#include "foundation/outcome.h"
#include "model/action.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class ActionService;
class TimeService;

// A device command still waiting for its device, as the cards and panels show it: found in
// the hub's unhandled list by its action text and target device, and cancelled by writing it
// back as failed ("The action was canceled"). What shows it stops when the hub drops it.
class PendingCommand {
public:
    static inline const QString canceledReason = QStringLiteral("The action was canceled");

    PendingCommand() = delete;

    // The first unhandled command of that text aimed at the device; none without a device.
    static std::optional<Action> find(const QList<Action>& unhandled, const QString& actionText,
        const std::optional<QString>& targetDeviceId);
    [[nodiscard]] static QCoro::Task<Outcome<void>> cancel(
        ActionService& actions, const TimeService& time, Action pending);
};

} // namespace zentavo
