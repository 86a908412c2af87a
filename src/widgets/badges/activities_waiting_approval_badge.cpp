/*
 * Feeds the shared list badge with a sum over agendas, not with the length of the list.
 */
#include "widgets/badges/activities_waiting_approval_badge.h"

namespace zentavo {

ActivitiesWaitingApprovalBadge::ActivitiesWaitingApprovalBadge(
    ValueStreamController<QList<ActivitiesAgenda>>& agendas, QWidget* parent)
    : ListCountBadge(agendas, &ActivitiesWaitingApprovalBadge::waitingCount, parent)
{
}

int ActivitiesWaitingApprovalBadge::waitingCount(const QList<ActivitiesAgenda>& agendas)
{
    // Adding in 64 bits keeps a partial total from overflowing int; the narrowing happens once, at
    // the return.
    qint64 sum = 0;
    for (const ActivitiesAgenda& agenda : agendas)
        sum += agenda.fields().forApproval;
    return int(sum);
}

} // namespace zentavo
