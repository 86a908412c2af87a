#include "hub/desktop_heartbeat_target.h"

#include "services/heartbeat_desktop_service.h"

namespace zentavo {

DesktopHeartbeatTarget::DesktopHeartbeatTarget(HeartbeatDesktopService& service)
    : service_(service)
{
}

void DesktopHeartbeatTarget::configure(std::optional<QString> deviceId, std::optional<QString> accountId,
    std::optional<QString> userId, std::optional<QString> ip, std::optional<QString> avatarId)
{
    service_.configure(
        std::move(deviceId), std::move(accountId), std::move(userId), std::move(ip), std::move(avatarId));
}

void DesktopHeartbeatTarget::start()
{
    service_.start();
}

} // namespace zentavo
