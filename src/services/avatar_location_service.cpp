#include "services/avatar_location_service.h"

#include "cloud/query.h"
#include "foundation/log_service.h"
#include "foundation/timestamp.h"
#include "model/list_avatar_breadcrumb.h"
#include "services/account_collection.h"
#include "services/record_stream.h"

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace {
const QString avatarLocationServiceClassName = QStringLiteral("AvatarLocationService");
const QString kCollection = QStringLiteral("avatar_location_breadcrumbs");

void sortNewestFirst(QList<AvatarBreadcrumb>& breadcrumbs)
{
    std::stable_sort(breadcrumbs.begin(), breadcrumbs.end(),
        [](const AvatarBreadcrumb& a, const AvatarBreadcrumb& b) { return a.compareByTimeTo(b) < 0; });
}

double trackLength(const QList<AvatarBreadcrumb>& newestFirst)
{
    double total = 0;
    for (qsizetype i = 0; i + 1 < newestFirst.size(); ++i)
        total += newestFirst[i].distanceTo(newestFirst[i + 1].latLng());
    return total;
}

// The primary device's track while the other devices' stays are merged into it, newest first.
// A stay joins only when it may merge with every kept stay, but only the kept stays near it in
// time need asking: the distance from the stay to any kept one is at most its distance to an
// anchor plus the furthest kept stay's distance from that anchor, and a kept stay further away
// in time than that distance takes at the speed of a merge is within reach anyway. A day of one
// stay a minute is then merged in about n log n, not n squared.
struct KeptTrack {
    QList<AvatarBreadcrumb> stays;
    MapLatLng anchor;
    double reachMetres = 0;
    qint64 longestStayMs = 0;
    // A kept stay without a usable position: no stay merges with it, so every one is asked.
    bool askEvery = false;

    explicit KeptTrack(QList<AvatarBreadcrumb> newestFirst)
        : stays(std::move(newestFirst))
        , anchor(stays.first().latLng())
    {
        for (const AvatarBreadcrumb& stay : std::as_const(stays))
            measure(stay);
    }

    void measure(const AvatarBreadcrumb& stay)
    {
        const double distance = stay.distanceTo(anchor);
        if (!std::isfinite(distance))
            askEvery = true;
        else
            reachMetres = std::max(reachMetres, distance);
        longestStayMs = std::max(longestStayMs,
            stay.lastRecordedAt().toMillisecondsSinceEpoch() - stay.startAt().toMillisecondsSinceEpoch());
    }

    bool admits(const AvatarBreadcrumb& candidate) const
    {
        const auto joins
            = [&candidate](const AvatarBreadcrumb& kept) { return candidate.canMergeWith(kept); };
        // A little more than the bound, for the rounding of the distances.
        const double bound = (candidate.distanceTo(anchor) + reachMetres) * (1 + 1e-9) + 1;
        if (askEvery || !std::isfinite(bound))
            return std::all_of(stays.cbegin(), stays.cend(), joins);
        // Whole seconds of gap beyond this give every kept stay its reach.
        const qint64 nearMs
            = (static_cast<qint64>(std::ceil(bound / AvatarBreadcrumb::mergeMetresPerSecond)) + 1) * 1000;
        const qint64 from = candidate.startAt().toMillisecondsSinceEpoch() - nearMs;
        const qint64 until = candidate.lastRecordedAt().toMillisecondsSinceEpoch() + nearMs + longestStayMs;
        // Newest first: the kept stays that end before `until` follow those that end later.
        auto it = std::partition_point(stays.cbegin(), stays.cend(), [until](const AvatarBreadcrumb& kept) {
            return kept.lastRecordedAt().toMillisecondsSinceEpoch() >= until;
        });
        for (; it != stays.cend() && it->lastRecordedAt().toMillisecondsSinceEpoch() > from; ++it) {
            if (!joins(*it))
                return false;
        }
        return true;
    }

    // Kept in the place a stable sort of the track with the stay at its end would give it.
    void add(const AvatarBreadcrumb& stay)
    {
        const auto at = std::upper_bound(stays.begin(), stays.end(), stay,
            [](const AvatarBreadcrumb& a, const AvatarBreadcrumb& b) { return a.compareByTimeTo(b) < 0; });
        stays.insert(at, stay);
        measure(stay);
    }
};

QList<AvatarBreadcrumb> readable(const QList<std::optional<AvatarBreadcrumb>>& read)
{
    QList<AvatarBreadcrumb> list;
    for (const auto& breadcrumb : read) {
        if (breadcrumb)
            list.append(*breadcrumb);
    }
    return list;
}
} // namespace

AvatarLocationService::AvatarLocationService(
    std::shared_ptr<DocumentDatabase> database, SelectedIdsSource& ids, LogService& log)
    : database_(std::move(database))
    , ids_(ids)
    , log_(log)
{
}

std::optional<Stream<QList<AvatarBreadcrumb>>> AvatarLocationService::avatarBreadcrumbs(
    const QString& avatarId, const Timestamp& since)
{
    const std::optional<CollectionReference> collection = AccountCollection::of(database_, ids_, kCollection);
    if (!collection)
        return std::nullopt;
    const Query query = collection->where(QStringLiteral("avatarId"), QueryOperator::Equal, avatarId)
                            .where(QStringLiteral("lastRecordedAt"), QueryOperator::GreaterOrEqual, since)
                            .orderBy(QStringLiteral("lastRecordedAt"), true);
    LogService* log = &log_;
    const RecordStream::Context context { log, avatarLocationServiceClassName,
        QStringLiteral("avatarBreadcrumbs"), false };
    const auto stream = RecordStream::live<std::optional<AvatarBreadcrumb>>(
        QStringLiteral("AvatarLocationService.avatarBreadcrumbs"), query,
        [log](const DocumentSnapshot& snapshot) {
            return AvatarBreadcrumb::fromDocumentSnapshot(snapshot.id(), snapshot.data(), *log);
        },
        context);
    if (!stream)
        return std::nullopt;
    // Errors are logged here and still reach the listener.
    const Stream<QList<std::optional<AvatarBreadcrumb>>> logged(
        [source = *stream, log](Stream<QList<std::optional<AvatarBreadcrumb>>>::Listener listener) {
            return source.listen([listener](const auto& list) { listener.data(list); },
                [listener, log](const Error& error) {
                    log->error(error.message(),
                        DocumentMap { { QStringLiteral("methodName"), QStringLiteral("avatarBreadcrumbs") },
                            { QStringLiteral("className"), avatarLocationServiceClassName } });
                    listener.error(error);
                },
                [listener] { listener.done(); });
        });
    return RecordStream::map<QList<std::optional<AvatarBreadcrumb>>, QList<AvatarBreadcrumb>>(
        logged, readable, context);
}

std::optional<Stream<std::optional<AvatarBreadcrumb>>> AvatarLocationService::lastAvatarBreadcrumb(
    const QString& avatarId)
{
    const std::optional<CollectionReference> collection = AccountCollection::of(database_, ids_, kCollection);
    if (!collection)
        return std::nullopt;
    const Query query = collection->where(QStringLiteral("avatarId"), QueryOperator::Equal, avatarId)
                            .orderBy(QStringLiteral("startAt"), true)
                            .limit(1);
    LogService* log = &log_;
    const RecordStream::Context context { log, avatarLocationServiceClassName,
        QStringLiteral("lastAvatarBreadcrumb"), false };
    const auto stream = RecordStream::live<std::optional<AvatarBreadcrumb>>(
        QStringLiteral("AvatarLocationService.lastAvatarBreadcrumb"), query,
        [log](const DocumentSnapshot& snapshot) {
            return AvatarBreadcrumb::fromDocumentSnapshot(snapshot.id(), snapshot.data(), *log);
        },
        context);
    if (!stream)
        return std::nullopt;
    return RecordStream::map<QList<std::optional<AvatarBreadcrumb>>, std::optional<AvatarBreadcrumb>>(
        *stream,
        [](const QList<std::optional<AvatarBreadcrumb>>& list) {
            const QList<AvatarBreadcrumb> found = readable(list);
            return found.isEmpty() ? std::nullopt : std::optional<AvatarBreadcrumb>(found.first());
        },
        context);
}

QList<BreadcrumbDeviceGroup> AvatarLocationService::splitBreadcrumbsByDevice(
    const QList<AvatarBreadcrumb>& breadcrumbs)
{
    QStringList order;
    QHash<QString, QList<AvatarBreadcrumb>> byDevice;
    for (const AvatarBreadcrumb& breadcrumb : breadcrumbs) {
        const QString& device = breadcrumb.fields().deviceId;
        if (!byDevice.contains(device))
            order.append(device);
        byDevice[device].append(breadcrumb);
    }
    QList<BreadcrumbDeviceGroup> tracks;
    for (const QString& device : order) {
        QList<AvatarBreadcrumb> track = byDevice.value(device);
        sortNewestFirst(track);
        std::reverse(track.begin(), track.end());
        track = ListAvatarBreadcrumb::reapplyMovementThreshold(track);
        if (track.isEmpty())
            continue;
        sortNewestFirst(track);
        tracks.append({ device, track });
    }
    if (tracks.size() <= 1)
        return tracks;

    // The primary device: longest distance, then most stays, then the latest end; the first
    // to appear on a full tie.
    qsizetype primary = 0;
    double primaryLength = trackLength(tracks[0].breadcrumbs);
    for (qsizetype i = 1; i < tracks.size(); ++i) {
        const double length = trackLength(tracks[i].breadcrumbs);
        const auto& candidate = tracks[i].breadcrumbs;
        const auto& best = tracks[primary].breadcrumbs;
        bool better = length > primaryLength;
        if (length == primaryLength) {
            if (candidate.size() != best.size())
                better = candidate.size() > best.size();
            else
                better = candidate.first().lastRecordedAt().toMillisecondsSinceEpoch()
                    > best.first().lastRecordedAt().toMillisecondsSinceEpoch();
        }
        if (better) {
            primary = i;
            primaryLength = length;
        }
    }

    KeptTrack primaryTrack(tracks[primary].breadcrumbs);
    QList<BreadcrumbDeviceGroup> result { { tracks[primary].deviceId, {} } };
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (i == primary)
            continue;
        BreadcrumbDeviceGroup leftovers { tracks[i].deviceId, {} };
        for (const AvatarBreadcrumb& candidate : tracks[i].breadcrumbs) {
            if (primaryTrack.admits(candidate)) {
                primaryTrack.add(candidate);
            } else {
                leftovers.breadcrumbs.append(candidate);
            }
        }
        if (!leftovers.breadcrumbs.isEmpty()) {
            sortNewestFirst(leftovers.breadcrumbs);
            result.append(leftovers);
        }
    }
    result.first().breadcrumbs = std::move(primaryTrack.stays);
    return result;
}

} // namespace zentavo
