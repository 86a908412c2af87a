/*
 * Provides live streams of an avatar's stays and splits a list of stays into one track per device.
 * Both streams find the account's collection, read each document into an optional stay, and drop
 * the unreadable ones in a later mapping step. The split is independent of the streams and of the
 * service's state: it cleans each device's track, picks a primary one, and moves into it the stays
 * of other devices that are compatible with all it already holds. Tracks are kept newest first
 * throughout, and the merging depends on that.
 */
#include "services/avatar_location_service.h"

#include "cloud/query.h"
#include "foundation/log_service.h"
#include "foundation/timestamp.h"
#include "model/list_avatar_breadcrumb.h"
#include "services/account_collection.h"
#include "services/breadcrumb_reach_tree.h"
#include "services/record_stream.h"

#include <algorithm>

namespace zentavo {

namespace {
const QString avatarLocationServiceClassName = QStringLiteral("AvatarLocationService");
const QString kCollection = QStringLiteral("avatar_location_breadcrumbs");

// False for two stays that tie, in either order, as the standard sorting algorithms require of a
// comparison.
bool newerThan(const AvatarBreadcrumb& a, const AvatarBreadcrumb& b)
{
    return a.compareByTimeTo(b) < 0;
}

// A stable sort, newest first. The store gives the stays in time order, so the usual list is
// already in order, or in the opposite order with no two alike, and costs one walk.
void sortNewestFirst(QList<AvatarBreadcrumb>& breadcrumbs)
{
    if (std::is_sorted(breadcrumbs.cbegin(), breadcrumbs.cend(), newerThan))
        return;
    // Searches for a neighbour that is not strictly newer than the one before it; finding none
    // means the list runs strictly oldest to newest. Times 1, 2, 3 are just reversed, while 1, 2,
    // 2 falls through to the sort, because reversing would swap the two that tie.
    if (std::adjacent_find(breadcrumbs.cbegin(), breadcrumbs.cend(),
            [](const AvatarBreadcrumb& a, const AvatarBreadcrumb& b) { return !newerThan(b, a); })
        == breadcrumbs.cend()) {
        std::reverse(breadcrumbs.begin(), breadcrumbs.end());
        return;
    }
    std::stable_sort(breadcrumbs.begin(), breadcrumbs.end(), newerThan);
}

double trackLength(const QList<AvatarBreadcrumb>& newestFirst)
{
    double total = 0;
    // Sums the distances between neighbours, so three stays give two terms and an empty or
    // single-stay track has length 0.
    for (qsizetype i = 0; i + 1 < newestFirst.size(); ++i)
        total += newestFirst[i].distanceTo(newestFirst[i + 1].latLng());
    return total;
}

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
    // The collection is looked up once per call, so a stream stays with the account that was
    // selected then; after a switch the caller must ask for a new one.
    const std::optional<CollectionReference> collection = AccountCollection::of(database_, ids_, kCollection);
    if (!collection)
        return std::nullopt;
    // The range filter and the ordering use the same field because Firestore expects a range field
    // to come first in the order. Combined with the equality filter, the query needs a composite
    // index.
    const Query query = collection->where(QStringLiteral("avatarId"), QueryOperator::Equal, avatarId)
                            .where(QStringLiteral("lastRecordedAt"), QueryOperator::GreaterOrEqual, since)
                            .orderBy(QStringLiteral("lastRecordedAt"), true);
    // The callbacks capture this pointer instead of the service, so the stream depends on the
    // logger's lifetime and not on the service's.
    LogService* log = &log_;
    const RecordStream::Context context { log, avatarLocationServiceClassName,
        QStringLiteral("avatarBreadcrumbs"), false };
    // The element type is optional so that a stay that cannot be read becomes an empty entry,
    // which readable removes at the end.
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
    // Only one document is fetched. If the latest stay cannot be read, the result is none, not the
    // stay before it.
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
            // An empty value here means the account has no readable latest stay for this avatar,
            // whereas a missing stream means there was no collection to ask.
            const QList<AvatarBreadcrumb> found = readable(list);
            return found.isEmpty() ? std::nullopt : std::optional<AvatarBreadcrumb>(found.first());
        },
        context);
}

QList<BreadcrumbDeviceGroup> AvatarLocationService::splitBreadcrumbsByDevice(
    const QList<AvatarBreadcrumb>& breadcrumbs)
{
    // Remembers the devices in order of first appearance. A QHash has no stable iteration order,
    // and the order decides both full ties for the primary track and the order of the leftovers.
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
        // The movement threshold is applied to the track from oldest to newest, so it is sorted
        // and reversed first, then put back to newest first afterwards.
        sortNewestFirst(track);
        std::reverse(track.begin(), track.end());
        track = ListAvatarBreadcrumb::reapplyMovementThreshold(track);
        // A device left without stays gets no track, so every track below has a first stay to
        // compare.
        if (track.isEmpty())
            continue;
        sortNewestFirst(track);
        tracks.append({ device, track });
    }
    // With one track there is nothing to join, and with none there would be no tracks[0] to start
    // from below.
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
        // With lengths of 500 each, a track of four stays beats one of three. With equal counts,
        // first() is each track's newest stay and the later end wins. The comparisons are strict,
        // so an earlier track keeps its place on a full tie.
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

    // Every stay of the other devices may join the primary track when it may merge with every
    // stay the track holds by then.
    QList<AvatarBreadcrumb> all = tracks[primary].breadcrumbs;
    // The tree refers to stays by their position in this list: the primary track first, then the
    // other tracks in order. The joining loop below must visit them in the same order.
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (i != primary)
            all.append(tracks[i].breadcrumbs);
    }
    BreadcrumbReachTree kept(all);
    qsizetype next = 0;
    // The primary's own stays are kept without asking admits, and next ends at the first stay of
    // the other devices. With three primary stays they are 0 to 2, and the next candidate is 3.
    for (; next < tracks[primary].breadcrumbs.size(); ++next)
        kept.keep(next);
    QList<AvatarBreadcrumb> primaryTrack = tracks[primary].breadcrumbs;
    // Marks the end of the sorted part of primaryTrack; stays that join are appended behind it
    // until the merge.
    qsizetype sortedUpTo = primaryTrack.size();
    // The primary group takes the first place now, and its stays are filled in once all devices
    // have been merged.
    QList<BreadcrumbDeviceGroup> result { { tracks[primary].deviceId, {} } };
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (i == primary)
            continue;
        BreadcrumbDeviceGroup leftovers { tracks[i].deviceId, {} };
        for (const AvatarBreadcrumb& candidate : std::as_const(tracks[i].breadcrumbs)) {
            // Candidates are judged against everything kept so far, including stays joined a
            // moment ago, so the order of devices and stays affects which ones fit.
            if (kept.admits(next)) {
                kept.keep(next);
                primaryTrack.append(candidate);
            } else {
                leftovers.breadcrumbs.append(candidate);
            }
            // Advances for joined and left-over stays alike; otherwise the index would no longer
            // match the candidate in the tree.
            ++next;
        }
        // The device's joined stays, newest first as its track is, merged into the track: each
        // placed after those it ties with, as a stable sort after each join would place it.
        std::inplace_merge(
            primaryTrack.begin(), primaryTrack.begin() + sortedUpTo, primaryTrack.end(), newerThan);
        // The whole track is sorted again, so the next device's stays start here: five stays plus
        // two joined move the mark from 5 to 7.
        sortedUpTo = primaryTrack.size();
        // A device whose stays all joined the primary track gets no group of its own.
        if (!leftovers.breadcrumbs.isEmpty()) {
            sortNewestFirst(leftovers.breadcrumbs);
            result.append(leftovers);
        }
    }
    result.first().breadcrumbs = primaryTrack;
    return result;
}

} // namespace zentavo
