#include "hub/agenda_builder.h"

#include <QHash>

#include <algorithm>

namespace zentavo {

namespace {

bool isOneOf(ActivityStatusEnum status, std::initializer_list<ActivityStatusEnum> statuses)
{
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

} // namespace

bool AgendaBuilder::isExcluded(const Activity& activity, const QString& avatarId, const QString& date)
{
    const QList<Activity::Exclusion>& exclusions = activity.fields().excludeCalendars;
    return std::any_of(exclusions.cbegin(), exclusions.cend(), [&](const Activity::Exclusion& entry) {
        return entry.first() == avatarId && (!entry.third() || *entry.third() == date);
    });
}

QList<ActivitiesAgenda> AgendaBuilder::build(
    const QList<Activity>& activities, const QList<Avatar>& avatars, const QString& today)
{
    QHash<QString, QList<const Activity*>> bySmartId;
    qint64 toApprove = 0;
    for (const Activity& activity : activities) {
        for (const QString& smartId : activity.belongSmartIds()) {
            bySmartId[smartId].append(&activity);
            if (activity.status() == ActivityStatusEnum::approval_required)
                ++toApprove;
        }
    }

    QList<ActivitiesAgenda> agendas;
    agendas.reserve(avatars.size());
    for (const Avatar& avatar : avatars) {
        ActivitiesAgenda::Fields counts;
        counts.avatarId = avatarSmartIdPrefix + avatar.id();
        counts.toApprove = toApprove;
        for (const Activity* activity : bySmartId.value(*counts.avatarId)) {
            const ActivityStatusEnum status = activity->status();
            if (status == ActivityStatusEnum::approval_required)
                ++counts.forApproval;
            else if (status == ActivityStatusEnum::rejected)
                ++counts.rejected;
            else if (isOneOf(status,
                         { ActivityStatusEnum::due, ActivityStatusEnum::nearly_done,
                             ActivityStatusEnum::in_progress })) {
                if (!isExcluded(*activity, avatar.id(), today))
                    ++counts.outstanding;
            } else if (isOneOf(status, { ActivityStatusEnum::done, ActivityStatusEnum::approved }))
                ++counts.completed;
        }
        agendas.append(ActivitiesAgenda(counts));
    }
    return agendas;
}

QList<Activity> AgendaBuilder::outstanding(const QList<Activity>& activities)
{
    QList<Activity> kept;
    for (const Activity& activity : activities) {
        if (!isOneOf(activity.status(), { ActivityStatusEnum::done, ActivityStatusEnum::approved }))
            kept.append(activity);
    }
    return kept;
}

} // namespace zentavo
