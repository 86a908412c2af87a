#pragma once

#include "model/unlocked_goal.h"
#include "widgets/badges/list_count_badge.h"

namespace zentavo {

// Goals the children unlocked that wait for a parent's approval.
class UnlockedGoalsWaitingApprovalBadge : public ListCountBadge<UnlockedGoal> {
public:
    // Follows the hub's unlocked goals of the account until the badge goes.
    explicit UnlockedGoalsWaitingApprovalBadge(
        ValueStreamController<QList<UnlockedGoal>>& unlockedGoals, QWidget* parent = nullptr);

    static int waitingCount(const QList<UnlockedGoal>& goals);
    void setWaitingForApprovalUnlockedGoals(const QList<UnlockedGoal>& goals) { recount(goals); }
};

} // namespace zentavo
