/*
 * Picks the stays of a device's track that are worth drawing, keeping their order.
 */
#include "services/breadcrumb_device_group.h"

namespace zentavo {

QList<AvatarBreadcrumb> BreadcrumbDeviceGroup::displayBreadcrumbs() const
{
    QList<AvatarBreadcrumb> shown;
    for (qsizetype i = 0; i < breadcrumbs.size(); ++i) {
        const AvatarBreadcrumb& stay = breadcrumbs[i];
        // Integer division drops the part minute: a stay of 179,999 ms counts as 2 minutes and is
        // left out, one of 180,000 ms counts as 3 and is shown.
        const qint64 minutes
            = (stay.lastRecordedAt().toMillisecondsSinceEpoch() - stay.startAt().toMillisecondsSinceEpoch())
            / 60'000;
        if (i == 0 || minutes >= minimumDisplayMinutes)
            shown.append(stay);
    }
    return shown;
}

} // namespace zentavo
