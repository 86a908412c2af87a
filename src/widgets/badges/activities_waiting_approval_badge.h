#pragma once

#include "model/activities_agenda.h"
#include "widgets/badges/list_count_badge.h"

namespace zentavo {

// Today's activities that wait for a parent's approval, summed over all children.
class ActivitiesWaitingApprovalBadge : public ListCountBadge<ActivitiesAgenda> {
public:
    // Follows the hub's agendas of today until the badge goes.
    explicit ActivitiesWaitingApprovalBadge(
        ValueStreamController<QList<ActivitiesAgenda>>& agendas, QWidget* parent = nullptr);

    static int waitingCount(const QList<ActivitiesAgenda>& agendas);
    void setWaitingForApprovalActivities(const QList<ActivitiesAgenda>& agendas) { recount(agendas); }
};

} // namespace zentavo
