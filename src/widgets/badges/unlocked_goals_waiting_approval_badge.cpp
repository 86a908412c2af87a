/*
 * Feeds the shared list badge with the number of goals in one status, ignoring the others.
 */
#include "widgets/badges/unlocked_goals_waiting_approval_badge.h"

#include <algorithm>

namespace zentavo {

// The counter is static, so the base constructor can already call it while this object is still
// being built.
UnlockedGoalsWaitingApprovalBadge::UnlockedGoalsWaitingApprovalBadge(
    ValueStreamController<QList<UnlockedGoal>>& unlockedGoals, QWidget* parent)
    : ListCountBadge(unlockedGoals, &UnlockedGoalsWaitingApprovalBadge::waitingCount, parent)
{
}

int UnlockedGoalsWaitingApprovalBadge::waitingCount(const QList<UnlockedGoal>& goals)
{
    return int(std::count_if(goals.cbegin(), goals.cend(),
        [](const UnlockedGoal& goal) { return goal.status() == UnlockedGoalStatus::waiting_approval; }));
}

} // namespace zentavo
