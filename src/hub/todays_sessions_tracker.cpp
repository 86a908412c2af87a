#include "hub/todays_sessions_tracker.h"

#include "foundation/clock_source.h"
#include "foundation/time_service.h"
#include "hub/hub_streams.h"
#include "services/session_service.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace zentavo {

namespace {

std::optional<QDateTime> timeOf(const std::optional<QDateTime>& time)
{
    return time;
}
std::optional<QDateTime> timeOf(const QDateTime& time)
{
    return time;
}

// Sets the key to the session's start unless it holds a start at or after it; a session
// list comes newest first, so an older session never replaces a newer time.
template <class Map> void keepNewest(Map& map, const Pair<QString, QString>& key, const Session& session)
{
    const QDateTime createdAt = session.fields().createdAt.toDateTime();
    const auto held = map.constFind(key);
    if (held != map.cend()) {
        const std::optional<QDateTime> time = timeOf(held.value());
        if (time && *time >= createdAt)
            return;
    }
    map.insert(key, createdAt);
}

} // namespace

// The reads of the avatars missing from the device map, each after a short delay; the map is
// published once all have finished, in whatever order they do.
struct TodaysSessionsTracker::PendingReads {
    std::weak_ptr<int> generation;
    QStringList avatarIds;
    QList<std::optional<Session>> results;
    std::vector<TimerHandle> delays;
    int remaining = 0;
};

TodaysSessionsTracker::TodaysSessionsTracker(HubStreams& streams, SessionService& sessions, TimeService& time)
    : streams_(streams)
    , sessions_(sessions)
    , time_(time)
    , generation_(std::make_shared<int>(0))
{
}

TodaysSessionsTracker::~TodaysSessionsTracker() = default;

void TodaysSessionsTracker::subscribe()
{
    cancel();
    const std::optional<Stream<QList<Session>>> stream = sessions_.todaysAccountSessionsStream();
    if (!stream)
        return;
    subscription_ = stream->listen([this](const QList<Session>& sessions) { onSessions(sessions); });
}

void TodaysSessionsTracker::cancel()
{
    subscription_.cancel();
    generation_ = std::make_shared<int>(0);
    pendingReads_.clear();
}

void TodaysSessionsTracker::refreshIfStale()
{
    const Timestamp now = time_.now();
    if (lastRefresh_
        && std::llabs(now.toMillisecondsSinceEpoch() - lastRefresh_->toMillisecondsSinceEpoch())
            < refreshPeriodMs)
        return;
    const std::optional<QList<Session>> current = streams_.listOfTodaysAccountSessions.currentValue();
    if (current) {
        // Published again although equal: listeners that compare values still hear it, as the
        // day's figures derived from the list (time used, time left) move on with the clock.
        streams_.listOfTodaysAccountSessions.setCurrentValue(std::nullopt);
        streams_.listOfTodaysAccountSessions.add(current);
    }
    lastRefresh_ = now;
}

void TodaysSessionsTracker::onSessions(const QList<Session>& sessions)
{
    streams_.listOfTodaysAccountSessions.add(sessions);

    HubStreams::LastSessionByDevice byDevice
        = streams_.lastSessionByAvatarAndDevice.currentValue().value_or(HubStreams::LastSessionByDevice {});
    for (const Session& session : sessions)
        keepNewest(byDevice, { session.fields().avatarId, session.fields().deviceId }, session);
    streams_.lastSessionByAvatarAndDevice.setCurrentValue(std::move(byDevice));

    readMissingAvatars();

    HubStreams::LastSessionByMode byMode
        = streams_.lastSessionByAvatarAndMode.currentValue().value_or(HubStreams::LastSessionByMode {});
    for (const Session& session : sessions)
        keepNewest(byMode, { session.fields().avatarId, session.fields().profileId }, session);
    streams_.lastSessionByAvatarAndMode.setCurrentValue(std::move(byMode));

    lastRefresh_ = time_.now();
}

void TodaysSessionsTracker::readMissingAvatars()
{
    const auto& avatars = streams_.listOfAvatars.currentValue();
    if (!avatars)
        return;
    QSet<QString> listed;
    if (const auto& map = streams_.lastSessionByAvatarAndDevice.currentValue()) {
        for (auto it = map->cbegin(); it != map->cend(); ++it)
            listed.insert(it.key().first());
    }
    auto reads = std::make_shared<PendingReads>();
    reads->generation = generation_;
    for (const Avatar& avatar : *avatars) {
        if (!listed.contains(avatar.id()) && !reads->avatarIds.contains(avatar.id()))
            reads->avatarIds.append(avatar.id());
    }
    if (reads->avatarIds.isEmpty()) {
        publishDeviceMap(*reads);
        return;
    }
    reads->results.resize(reads->avatarIds.size());
    reads->remaining = static_cast<int>(reads->avatarIds.size());
    for (qsizetype i = 0; i < reads->avatarIds.size(); ++i) {
        std::weak_ptr<PendingReads> weak = reads;
        reads->delays.push_back(ClockSource::singleShot(lastSessionReadDelayMs, nullptr, [this, weak, i] {
            const std::shared_ptr<PendingReads> pending = weak.lock();
            if (!pending || pending->generation.expired())
                return;
            sessions_.getAvatarLastSession(pending->avatarIds.at(i))
                .then([this, pending, i](const Outcome<std::optional<Session>>& outcome) {
                    if (outcome.ok())
                        pending->results[i] = outcome.value();
                    if (--pending->remaining != 0 || pending->generation.expired())
                        return;
                    std::erase(pendingReads_, pending);
                    publishDeviceMap(*pending);
                });
        }));
    }
    // Held here until the last read finished; the timers see the reads only weakly.
    pendingReads_.push_back(std::move(reads));
}

void TodaysSessionsTracker::publishDeviceMap(const PendingReads& reads)
{
    HubStreams::LastSessionByDevice map
        = streams_.lastSessionByAvatarAndDevice.currentValue().value_or(HubStreams::LastSessionByDevice {});
    for (qsizetype i = 0; i < reads.avatarIds.size(); ++i) {
        const std::optional<Session>& last = reads.results.value(i);
        if (!last)
            map.insert(Pair<QString, QString>(reads.avatarIds.at(i), unknownDevice), std::nullopt);
        else
            map.insert(Pair<QString, QString>(reads.avatarIds.at(i), last->fields().deviceId),
                last->fields().createdAt.toDateTime());
    }
    // A new object on purpose: the screens listen for the map as a whole.
    streams_.lastSessionByAvatarAndDevice.setCurrentValue(std::nullopt);
    streams_.lastSessionByAvatarAndDevice.add(std::move(map));
}

} // namespace zentavo
