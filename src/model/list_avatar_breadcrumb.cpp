/*
 * Condenses location breadcrumbs in two independent ways: grouping them around moving centres, and
 * thinning a track into stays. Grouping uses the mean position of each group's members, while
 * thinning compares neighbours in track order, so the order of the input matters to both.
 */
#include "model/list_avatar_breadcrumb.h"

#include <algorithm>

namespace zentavo::ListAvatarBreadcrumb {

namespace {
// Within the larger of 1.5 times the stay's accuracy and 10 m, a stay is the same place.
bool samePlace(const AvatarBreadcrumb& last, const AvatarBreadcrumb& next)
{
    // The accuracy is that of `next`: 20 m allows 30 m, while 4 m gives 6 and is raised to 10. A
    // distance exactly at the limit is another place.
    return last.distanceTo(next.latLng()) < std::max(1.5 * next.fields().accuracy, 10.0);
}
} // namespace

MapLatLng getLatLon(const QList<AvatarBreadcrumb>& breadcrumbs)
{
    // Keeps the division below from running with a count of zero.
    if (breadcrumbs.isEmpty())
        return MapLatLng {};
    double lat = 0;
    double lon = 0;
    for (const AvatarBreadcrumb& breadcrumb : breadcrumbs) {
        lat += breadcrumb.fields().lat;
        lon += breadcrumb.fields().lon;
    }
    const auto count = static_cast<double>(breadcrumbs.size());
    return MapLatLng { lat / count, lon / count }.normalized();
}

QList<Tuple<QList<qint64>, QList<AvatarBreadcrumb>>> groupByDistance(
    const QList<AvatarBreadcrumb>& breadcrumbs)
{
    struct Group {
        QList<qint64> numbers;
        QList<AvatarBreadcrumb> members;
    };
    QList<Group> groups;
    const qint64 count = breadcrumbs.size();
    for (qint64 index = 0; index < count; ++index) {
        const AvatarBreadcrumb& breadcrumb = breadcrumbs.at(index);
        Group* nearest = nullptr;
        double nearestMetres = 0;
        for (Group& group : groups) {
            // The centre shifts as members join, so it is computed afresh. On equal distances the
            // earlier group wins.
            const double metres = breadcrumb.distanceTo(getLatLon(group.members));
            if (metres <= groupRadiusMetres && (!nearest || metres < nearestMetres)) {
                nearest = &group;
                nearestMetres = metres;
            }
        }
        if (!nearest) {
            groups.append(Group {});
            nearest = &groups.last();
        }
        // Numbers run down to 1: of three breadcrumbs, the first gets 3 and the last 1.
        nearest->numbers.append(count - index);
        nearest->members.append(breadcrumb);
    }
    QList<Tuple<QList<qint64>, QList<AvatarBreadcrumb>>> result;
    result.reserve(groups.size());
    for (Group& group : groups)
        result.append({ std::move(group.numbers), std::move(group.members) });
    return result;
}

QList<AvatarBreadcrumb> reapplyMovementThreshold(const QList<AvatarBreadcrumb>& track)
{
    QList<AvatarBreadcrumb> precise;
    std::copy_if(
        track.cbegin(), track.cend(), std::back_inserter(precise), [](const AvatarBreadcrumb& breadcrumb) {
            return breadcrumb.fields().accuracy <= trackAccuracyMetres;
        });
    if (precise.isEmpty())
        return {};

    QList<AvatarBreadcrumb> result { precise.first() };
    qsizetype j = 1;
    while (j < precise.size()) {
        const AvatarBreadcrumb& current = precise.at(j);
        AvatarBreadcrumb& last = result.last();
        // A stay takes over the later time only, so its position does not drift.
        if (samePlace(last, current)) {
            last = last.copyWith(current.lastRecordedAt());
            j += 1;
        } else if (j + 1 < precise.size() && samePlace(last, precise.at(j + 1))) {
            // One stray point between two at the same place is dropped: of A, B, A only one A
            // remains, with the last time.
            last = last.copyWith(precise.at(j + 1).lastRecordedAt());
            j += 2;
        } else {
            result.append(current);
            j += 1;
        }
    }
    return result;
}

} // namespace zentavo::ListAvatarBreadcrumb
