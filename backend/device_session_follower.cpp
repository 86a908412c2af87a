#include "backend/device_session_follower.h"

#include "backend/device_session_summary.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "foundation/clock_source.h"

#include <QSet>

namespace zentavo {

DeviceSessionFollower::DeviceSessionFollower(
    std::shared_ptr<DocumentDatabase> store, QString accountId, OnDue onDue)
    : store_(std::move(store))
    , accountId_(std::move(accountId))
    , onDue_(std::move(onDue))
{
    // Removing the registrations drops deliveries still queued, so `this` outlives them.
    devices_ = store_->collection(QStringLiteral("devices"))
                   .where(QStringLiteral("accountIds"), QueryOperator::ArrayContains, accountId_)
                   .snapshots([this](const QuerySnapshot& devices) { devicesChanged(devices); });
}

DeviceSessionFollower::~DeviceSessionFollower()
{
    devices_.remove();
    for (const Followed& followed : std::as_const(followed_)) {
        followed.sessions.remove();
    }
}

void DeviceSessionFollower::recheck() const
{
    for (auto it = followed_.cbegin(); it != followed_.cend(); ++it) {
        check(it.key(), it.value());
    }
}

void DeviceSessionFollower::devicesChanged(const QuerySnapshot& devices)
{
    QSet<QString> present;
    for (const DocumentSnapshot& device : devices.documents()) {
        const QString deviceId = device.id();
        present.insert(deviceId);
        auto found = followed_.find(deviceId);
        if (found != followed_.end()) {
            found->device = device.data();
            check(deviceId, *found);
            continue;
        }
        Followed followed;
        followed.device = device.data();
        followed.sessions = DeviceSessionSummary::newestSessionOf(store_, accountId_, deviceId)
                                .snapshots([this, deviceId](const QuerySnapshot& sessions) {
                                    auto at = followed_.find(deviceId);
                                    if (at == followed_.end()) {
                                        return;
                                    }
                                    at->newestSession = sessions.isEmpty()
                                        ? std::nullopt
                                        : std::optional<DocumentMap>(sessions.documents().first().data());
                                    check(deviceId, *at);
                                });
        followed_.insert(deviceId, std::move(followed));
    }
    for (auto it = followed_.begin(); it != followed_.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        it->sessions.remove();
        it = followed_.erase(it);
    }
}

void DeviceSessionFollower::check(const QString& deviceId, const Followed& followed) const
{
    if (followed.newestSession
        && DeviceSessionSummary::changes(
            followed.device, *followed.newestSession, ClockSource::instance().nowMs())) {
        onDue_(deviceId);
    }
}

} // namespace zentavo
