#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace zentavo {

class DocumentDatabase;

// Rewards of approved activities. An activity that is "approved" without the
// no-rewards verdict earns each child of its avatarMap a done "reward" entry of its
// total tokens and gems; an approval that is gone again (undo, rejection, another
// approval time, a child taken off) gets the matching "activity-reject". Entry ids
// come from the activity, the child and the approval time, so each is made once.
class ApprovalRewards {
public:
    static inline const QString rewardAction = QStringLiteral("reward");
    static inline const QString rejectAction = QStringLiteral("activity-reject");

    ApprovalRewards() = delete;

    // Brings the activity's entries in line with its state; the count of entries made.
    [[nodiscard]] static QCoro::Task<Outcome<int>> reconcile(
        std::shared_ptr<DocumentDatabase> store, QString accountId, QString activityId);
};

} // namespace zentavo
