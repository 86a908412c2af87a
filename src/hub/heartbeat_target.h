#pragma once

#include <QString>

#include <optional>

namespace zentavo {

// What the hub hands its selection to so the backend hears this PC is alive: the desktop
// heartbeat in the program, a recording stand-in in tests.
class HeartbeatTarget {
public:
    virtual ~HeartbeatTarget() = default;

    virtual void configure(std::optional<QString> deviceId, std::optional<QString> accountId,
        std::optional<QString> userId, std::optional<QString> ip, std::optional<QString> avatarId)
        = 0;
    // A beat at once, then the regular beats.
    virtual void start() = 0;
};

} // namespace zentavo
