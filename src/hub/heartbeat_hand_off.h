#pragma once

#include "foundation/document_map.h"
#include "model/account.h"
#include "model/avatar.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class DeviceService;
class HeartbeatTarget;
class LogService;
class PublicIpLookup;
class SelectedIdsSource;
struct HubStreams;

// Hands the selection (device, account, child and its user) and this machine's public
// address to the desktop heartbeat, and who asks to the support chat. Without an address
// the heartbeat still starts, the address sent as null, so parents never see a working PC
// as offline; the next hand-off asks for the address again.
class HeartbeatHandOff {
public:
    // The support chat's user: account, child, session data (this machine's facts, "ip" and
    // "appVersion") and the user's e-mail.
    using ChatUserSink
        = std::function<void(const std::optional<Account>& account, const std::optional<Avatar>& avatar,
            const DocumentMap& extraData, const std::optional<QString>& email)>;

    struct Outlets {
        // May be null (no heartbeat on this host).
        HeartbeatTarget* heartbeat = nullptr;
        // Empty: no support chat.
        ChatUserSink chatUser {};
        // For the program's version in the chat's session data; may be null.
        const AppSharedPreferences* preferences = nullptr;
    };

    HeartbeatHandOff(HubStreams& streams, SelectedIdsSource& ids, PublicIpLookup& publicIp,
        DeviceService& devices, LogService& log, Outlets outlets);
    ~HeartbeatHandOff();
    HeartbeatHandOff(const HeartbeatHandOff&) = delete;
    HeartbeatHandOff& operator=(const HeartbeatHandOff&) = delete;

    // On the desktop host: configures and starts the heartbeat once the address is known.
    void setupHeartbeatData();

    QCoro::Task<void> configure(
        std::optional<QString> accountId, std::optional<QString> userId, std::optional<QString> avatarId);

private:
    void handToChat(const std::optional<QString>& ip);

    HubStreams& streams_;
    SelectedIdsSource& ids_;
    PublicIpLookup& publicIp_;
    DeviceService& devices_;
    LogService& log_;
    Outlets outlets_;
    // Lookups still under way when this object goes configure nothing.
    std::shared_ptr<int> alive_;
};

} // namespace zentavo
