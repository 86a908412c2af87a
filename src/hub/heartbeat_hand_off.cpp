#include "hub/heartbeat_hand_off.h"

#include "cloud/public_ip_lookup.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "hub/heartbeat_target.h"
#include "hub/hub_streams.h"

namespace zentavo {

HeartbeatHandOff::HeartbeatHandOff(HubStreams& streams, GlobalDataHolder& ids, PublicIpLookup& publicIp,
    LogService& log, HeartbeatTarget* target)
    : streams_(streams)
    , ids_(ids)
    , publicIp_(publicIp)
    , log_(log)
    , target_(target)
    , alive_(std::make_shared<int>(0))
{
}

HeartbeatHandOff::~HeartbeatHandOff() = default;

void HeartbeatHandOff::setupHeartbeatData()
{
    if (!SecurePlatform::isDesktopHost() || !target_)
        return;
    const std::optional<Avatar>& avatar = streams_.selectedAvatar.currentValue();
    [[maybe_unused]] auto configuring = configure(ids_.accountId().currentValue(),
        avatar ? std::optional<QString>(avatar->userId()) : std::nullopt,
        avatar ? std::optional<QString>(avatar->id()) : std::nullopt);
}

QCoro::Task<void> HeartbeatHandOff::configure(
    std::optional<QString> accountId, std::optional<QString> userId, std::optional<QString> avatarId)
{
    const std::weak_ptr<int> alive = alive_;
    const std::optional<QString> deviceId = ids_.deviceId().currentValue();
    const Outcome<QString> address = co_await publicIp_.lookup();
    if (alive.expired() || !target_)
        co_return;
    std::optional<QString> ip;
    if (address.ok())
        ip = address.value();
    else
        log_.warnN(QStringLiteral("Public address lookup failed, heartbeat without it: ")
            + address.error().toString());
    target_->configure(deviceId, std::move(accountId), std::move(userId), std::move(ip), std::move(avatarId));
    target_->start();
}

} // namespace zentavo
