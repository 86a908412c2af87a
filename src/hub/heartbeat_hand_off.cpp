#include "hub/heartbeat_hand_off.h"

#include "cloud/public_ip_lookup.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "hub/heartbeat_target.h"
#include "hub/hub_streams.h"
#include "services/device_service.h"
#include "services/selected_ids_source.h"

namespace zentavo {

HeartbeatHandOff::HeartbeatHandOff(HubStreams& streams, SelectedIdsSource& ids, PublicIpLookup& publicIp,
    DeviceService& devices, LogService& log, Outlets outlets)
    : streams_(streams)
    , ids_(ids)
    , publicIp_(publicIp)
    , devices_(devices)
    , log_(log)
    , outlets_(std::move(outlets))
    , alive_(std::make_shared<int>(0))
{
}

HeartbeatHandOff::~HeartbeatHandOff() = default;

void HeartbeatHandOff::setupHeartbeatData()
{
    if (!SecurePlatform::isDesktopHost())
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
    if (alive.expired())
        co_return;
    std::optional<QString> ip;
    if (address.ok())
        ip = address.value();
    else
        log_.warnN(QStringLiteral("Public address lookup failed, heartbeat without it: ")
            + address.error().toString());
    if (outlets_.heartbeat) {
        outlets_.heartbeat->configure(deviceId, accountId, std::move(userId), ip, std::move(avatarId));
        outlets_.heartbeat->start();
    }
    if (accountId)
        handToChat(ip);
}

void HeartbeatHandOff::handToChat(const std::optional<QString>& ip)
{
    if (!outlets_.chatUser)
        return;
    DocumentMap details;
    try {
        details = devices_.getDeviceDetails();
    } catch (const std::exception& e) {
        log_.error(QStringLiteral("Desktop device details for chat failed: ") + QString::fromUtf8(e.what()));
        details = DocumentMap();
    }
    details.insert(QStringLiteral("ip"), ip ? DocumentValue(*ip) : DocumentValue(nullptr));
    details.insert(QStringLiteral("appVersion"),
        outlets_.preferences ? DocumentValue(outlets_.preferences->appVersion()) : DocumentValue(nullptr));
    const std::optional<User>& user = streams_.selectedUser.currentValue();
    outlets_.chatUser(streams_.selectedAccount.currentValue(), streams_.selectedAvatar.currentValue(),
        details, user ? user->fields().email : std::nullopt);
}

} // namespace zentavo
