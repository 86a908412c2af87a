#pragma once

#include "foundation/map_lat_lng.h"
#include "foundation/tuple.h"
#include "model/avatar_breadcrumb.h"

#include <QList>

// What the location maps do with a child's stays: their mean position, visit groups of
// nearby stays, and a track without jitter.
namespace zentavo::ListAvatarBreadcrumb {

// Stays within this distance of a group's centre join the group.
inline constexpr double groupRadiusMetres = 100.0;
// Stays reported less precisely than this are left out of a track.
inline constexpr double trackAccuracyMetres = 100.0;

// The plain mean of the stored degrees, normalised; (0, 0) for no stays.
MapLatLng getLatLon(const QList<AvatarBreadcrumb>& breadcrumbs);

// Groups of stays within 100 m of the group's centre (the mean of its members so far), in
// the order the groups were made. Each group carries, per member in joining order, the list
// length minus the member's index (the input's last stay is number 1), and the members.
QList<Tuple<QList<qint64>, QList<AvatarBreadcrumb>>> groupByDistance(
    const QList<AvatarBreadcrumb>& breadcrumbs);

// One device's track, oldest first, without imprecise stays, with stays too close to the
// last kept one merged into it (extending its end) and lone outliers dropped.
QList<AvatarBreadcrumb> reapplyMovementThreshold(const QList<AvatarBreadcrumb>& track);

} // namespace zentavo::ListAvatarBreadcrumb
