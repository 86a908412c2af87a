#pragma once

#include "cloud/auth_user.h"
#include "foundation/async_lock.h"
#include "foundation/network_status_enum.h"
#include "foundation/stream.h"
#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class DesktopService;
class GlobalDataHolder;
class LogService;
class SessionControl;

// The desktop program's process-level controller: it mirrors the network status, hands each
// newly signed-in user to the sign-in service, reacts to the host's close, lock, unlock and
// power events and carries out a quit (the PIN while a child could be the one quitting, the
// parents told when online, the session stopped, the program closed 400 ms later).
//
// The lock, unlock, multi-user-lock and power-off handlers run one after another in the
// order their events arrived, so an unlock never overtakes the stop of the lock before it.
// The PIN is asked whenever this PC is registered (the holder keeps a device id) and no
// parent is the selected avatar, also before the device's record has arrived.
class DesktopAppStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool online READ isOnline NOTIFY networkStatusChanged)
    Q_PROPERTY(bool showQuitPinDialog READ showQuitPinDialog WRITE setShowQuitPinDialog NOTIFY
            showQuitPinDialogChanged)

public:
    static constexpr qint64 quitDelayMs = 400;

    static inline const QString closedReason = QStringLiteral("The application has been closed");
    static inline const QString lockedReason = QStringLiteral("Computer locked");
    static inline const QString multiUserReason
        = QStringLiteral("Zentavo is closing due to screen lock on a multi-user device.");
    static inline const QString powerOffReason = QStringLiteral("Computer will power off");
    static inline const QString pinRequiredText = QStringLiteral("Quit request, PIN required");
    static inline const QString noPinRequiredText = QStringLiteral("Quit request, no PIN required");

    struct Dependencies {
        // The sign-in state: each signed-in user, or none after a sign-out.
        Stream<std::optional<AuthUser>> authUsers;
        std::function<QCoro::Task<void>(AuthUser user)> handleUser;
        // Sends the text to the account's parents for this device.
        std::function<QCoro::Task<void>(std::optional<QString> deviceId, QString message)> notifyParents;
        GlobalDataHolder& holder;
        ValueStreamController<NetworkStatusEnum>& networkStatus;
        DesktopService& desktop;
        SessionControl& session;
        // The hub's time-zone and day timers.
        std::function<void()> stopHubTimers;
        std::function<void()> startHubTimers;
        std::function<std::optional<Device>()> selectedDevice;
        std::function<std::optional<Avatar>()> selectedAvatar;
        LogService& log;
    };

    explicit DesktopAppStore(Dependencies dependencies, QObject* parent = nullptr);
    ~DesktopAppStore() override;

    NetworkStatusEnum networkStatus() const { return networkStatus_; }
    bool isOnline() const { return networkStatus_ == NetworkStatusEnum::active; }
    void setNetworkStatus(std::optional<NetworkStatusEnum> status);
    bool showQuitPinDialog() const { return showQuitPinDialog_; }
    void setShowQuitPinDialog(bool show);

    // Follows the sign-in state anew (the sign-up form calls it after making an account).
    void subscribeAuthStateChanges();
    // The quit: parents told (when online), session stopped, host quit 400 ms later.
    QCoro::Task<void> forceExit();
    QCoro::Task<void> sendNotification(QString message);
    // What a close click or the quit menu asks for.
    QCoro::Task<void> handleQuitRequest(QString eventName);
    // The answer of the PIN dialog: it is closed; a right PIN quits.
    void pinDialogClosed(bool rightPin);
    // Whether a quit needs the PIN now.
    bool pinRequired() const;
    // The host event, handled as it names; lock, unlock, multi-user lock and power-off wait
    // for the ones before them.
    void handleNativeEvent(const QString& event);
    // Completes once every queued event handler has run.
    QCoro::Task<void> drainEvents();
    void dispose();

Q_SIGNALS:
    void networkStatusChanged();
    void showQuitPinDialogChanged(bool show);

private:
    QCoro::Task<void> runInTurn(std::function<QCoro::Task<void>()> handler);
    QCoro::Task<void> stopSession(QString reason, bool stopTimers);
    QCoro::Task<void> onUser(std::optional<AuthUser> user);

    Dependencies deps_;
    NetworkStatusEnum networkStatus_ = NetworkStatusEnum::unknown;
    bool showQuitPinDialog_ = false;
    std::optional<ValueStreamController<NetworkStatusEnum>::Handle> networkListener_;
    StreamSubscription authSubscription_;
    StreamSubscription nativeSubscription_;
    AsyncLock eventTurns_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
