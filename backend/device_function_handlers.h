#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class FunctionDispatcher;

class BackendAuthority;
class WebLinkBase;

// The functions a PC calls about itself, which write to the store:
// "heartbeatDesktop" keeps one "device_healthcheck" document per device and
// minute (30 days) and, for a beat that names an account, sets the device's
// "desktopData.lastRunningAt" (its last active time); "requestPairing" issues an unused five-character code
// and leaves its sign-in hand-off ("authentication"/{code}) for ten minutes.
//
// A heartbeat is recorded only with the ID token of a member of a family (401 without a
// valid token, 403 for a token of no family), for a device of that family and, when it names
// an account, for that one (403 otherwise): a script on the PC cannot keep a stopped
// program's device looking alive to the parents. A PC nobody is signed in on sends beats the
// backend refuses; they are not recorded.
class DeviceFunctionHandlers {
public:
    static constexpr qint64 heartbeatRetentionMs = 30LL * 24 * 3600 * 1000;
    static constexpr int pairingCodeLength = 5;
    static inline const QString heartbeatCollection = QStringLiteral("device_healthcheck");
    static inline const QString handOffCollection = QStringLiteral("authentication");

    struct Context {
        // The backend's own admin handle.
        std::shared_ptr<DocumentDatabase> store;
        // Sent with pairing codes: where a parent links the PC.
        std::shared_ptr<const WebLinkBase> webLinks;
        // Checks the ID tokens heartbeats carry.
        BackendAuthority& authority;
    };

    // One minute's heartbeat sample of a device: its document id (device and minute) and data.
    // A desktop beat carries no lock state, so "isDeviceLocked" is left out.
    struct HeartbeatSample {
        QString id;
        DocumentMap data;
    };
    static HeartbeatSample heartbeatSample(const QString& deviceId, const std::optional<QString>& accountId,
        const std::optional<QString>& avatarId, qint64 atMs);

    static void registerWith(FunctionDispatcher& dispatcher, Context context);
    // The signs of a pairing code: A–Z and 2–9 without I and O.
    static constexpr const char* pairingCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // A code of pairingCodeAlphabet drawn without bias.
    static QString newPairingCode();
};

} // namespace zentavo
