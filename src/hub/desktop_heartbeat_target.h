#pragma once

#include "hub/heartbeat_target.h"

namespace zentavo {

class HeartbeatDesktopService;

// The hub's selection handed to the program's desktop heartbeat.
class DesktopHeartbeatTarget final : public HeartbeatTarget {
public:
    explicit DesktopHeartbeatTarget(HeartbeatDesktopService& service);

    void configure(std::optional<QString> deviceId, std::optional<QString> accountId,
        std::optional<QString> userId, std::optional<QString> ip, std::optional<QString> avatarId) override;
    void start() override;

private:
    HeartbeatDesktopService& service_;
};

} // namespace zentavo
