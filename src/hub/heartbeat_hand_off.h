#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class GlobalDataHolder;
class HeartbeatTarget;
class LogService;
class PublicIpLookup;
struct HubStreams;

// Hands the selection (device, account, child and its user) and this machine's public
// address to the desktop heartbeat. Without an address the heartbeat still starts, the
// address sent as null, so parents never see a working PC as offline; the next hand-off
// asks for the address again.
class HeartbeatHandOff {
public:
    // `target` may be null (no heartbeat on this host).
    HeartbeatHandOff(HubStreams& streams, GlobalDataHolder& ids, PublicIpLookup& publicIp, LogService& log,
        HeartbeatTarget* target);
    ~HeartbeatHandOff();
    HeartbeatHandOff(const HeartbeatHandOff&) = delete;
    HeartbeatHandOff& operator=(const HeartbeatHandOff&) = delete;

    // On the desktop host: configures and starts the heartbeat once the address is known.
    void setupHeartbeatData();

    QCoro::Task<void> configure(
        std::optional<QString> accountId, std::optional<QString> userId, std::optional<QString> avatarId);

private:
    HubStreams& streams_;
    GlobalDataHolder& ids_;
    PublicIpLookup& publicIp_;
    LogService& log_;
    HeartbeatTarget* target_;
    // Lookups still under way when this object goes configure nothing.
    std::shared_ptr<int> alive_;
};

} // namespace zentavo
