#pragma once

#include "model/activities_agenda.h"
#include "model/activity.h"
#include "model/avatar.h"

#include <QList>
#include <QString>

namespace zentavo {

// Today's counts per child from today's activities. An activity counts once for every smart
// id it belongs to; activities of the whole account ("acc_" ids) reach no child's counts,
// only the shared number awaiting approval.
class AgendaBuilder {
public:
    AgendaBuilder() = delete;

    static inline const QString avatarSmartIdPrefix = QStringLiteral("avat_");

    // One agenda per avatar, in the avatars' order. `today` is "yyyy-MM-dd", the date an
    // exclusion must name (or name none) to take an activity off a child's outstanding ones.
    static QList<ActivitiesAgenda> build(
        const QList<Activity>& activities, const QList<Avatar>& avatars, const QString& today);

    // Whether the activity's exclusions exempt the avatar on the date (an entry without a
    // date text exempts it on every date).
    static bool isExcluded(const Activity& activity, const QString& avatarId, const QString& date);

    // The activities neither done nor approved.
    static QList<Activity> outstanding(const QList<Activity>& activities);
};

} // namespace zentavo
