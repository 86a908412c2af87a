#pragma once

#include "foundation/option.h"
#include "foundation/stream.h"
#include "foundation/stream_controller.h"
#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AuthService;
class Device;
class DeviceService;
class FunctionClient;

// The PC's side of pairing by code: asks the backend for a short code, renews it every 60 s
// with a visible countdown, and watches the sign-in hand-off record of the current code,
// all only while at least one view shows the code. Only the reply to the latest request,
// made after the latest stop, changes anything.
class PairingCodeService {
public:
    static constexpr int countdownLength = 60;
    static constexpr qint64 renewalMs = 60'000;
    static inline const QString functionName = QStringLiteral("requestPairing");

    // None: the last request failed; Some: the current code. Absent while asking or idle.
    using Code = std::optional<Option<QString>>;

    struct Dependencies {
        FunctionClient& functions;
        // This machine as a device record (name and platform go to the backend).
        std::function<Device()> localDevice;
        // Watches the hand-off record of a code, keeping the watch after a record arrives.
        std::function<void(const QString& code)> watch;
        // Ends the watch of a code and deletes its hand-off record.
        std::function<void(const QString& code)> unwatch;
    };

    explicit PairingCodeService(Dependencies dependencies);
    // Watches through the sign-in service and describes this PC through the device service.
    PairingCodeService(AuthService& auth, DeviceService& devices, FunctionClient& functions);
    ~PairingCodeService();
    PairingCodeService(const PairingCodeService&) = delete;
    PairingCodeService& operator=(const PairingCodeService&) = delete;

    // `onChanged` runs after every change of the code; the first subscriber starts the service.
    void subscribe(const void* key, std::function<void()> onChanged);
    // The last subscriber leaving stops the service.
    void unsubscribe(const void* key);

    const Code& pairingCode() const;
    const std::optional<QString>& url() const;
    bool hasActiveCode() const;
    int countdownSeconds() const;
    int subscriberCount() const;
    Stream<int> countdownStream() const;
    Stream<Code> codeStream() const;

    // Asks for a new code at once (also the views' retry).
    void generatePairingCode();
    // The text of the QR code: url + "?code=" + code, the bare code without a url, "" without a code.
    QString getQrImageData() const;
    // Stops timers and the watch, deletes the current code's hand-off record and resets.
    void stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace zentavo
