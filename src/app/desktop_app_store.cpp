#include "app/desktop_app_store.h"

#include "cloud/clock_delay.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/session_control.h"

namespace zentavo {

namespace {

const QString className = QStringLiteral("DesktopAppStore");

} // namespace

DesktopAppStore::DesktopAppStore(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , deps_(std::move(dependencies))
{
    networkListener_ = deps_.networkStatus.listen(
        [this](const std::optional<NetworkStatusEnum>& status) { setNetworkStatus(status); });
    subscribeAuthStateChanges();
    deps_.desktop.setupDesktopWindowsTimer();
    nativeSubscription_
        = deps_.desktop.nativeEvents().listen([this](const QString& event) { handleNativeEvent(event); });
}

DesktopAppStore::~DesktopAppStore()
{
    *alive_ = false;
    dispose();
}

void DesktopAppStore::setNetworkStatus(std::optional<NetworkStatusEnum> status)
{
    if (!status || *status == networkStatus_)
        return;
    networkStatus_ = *status;
    Q_EMIT networkStatusChanged();
}

void DesktopAppStore::setShowQuitPinDialog(bool show)
{
    if (show == showQuitPinDialog_)
        return;
    showQuitPinDialog_ = show;
    Q_EMIT showQuitPinDialogChanged(show);
}

void DesktopAppStore::subscribeAuthStateChanges()
{
    authSubscription_.cancel();
    authSubscription_
        = deps_.authUsers.listen([this](const std::optional<AuthUser>& user) { onUser(user).then([] {}); });
}

QCoro::Task<void> DesktopAppStore::onUser(std::optional<AuthUser> user)
{
    if (!user)
        co_return;
    const std::optional<QString> current = deps_.holder.authUid().currentValue();
    if (current && *current == user->uid)
        co_return;
    co_await deps_.handleUser(*user);
}

bool DesktopAppStore::pinRequired() const
{
    // Registered PC: the holder keeps this device's id from the moment it is known, long
    // before the device's record arrives.
    const std::optional<QString> deviceId = deps_.holder.deviceId().currentValue();
    const bool registered = (deviceId && !deviceId->isEmpty()) || deps_.selectedDevice().has_value();
    if (!registered)
        return false;
    const std::optional<Avatar> avatar = deps_.selectedAvatar();
    return !avatar || !avatar->isAdmin();
}

QCoro::Task<void> DesktopAppStore::handleQuitRequest(QString eventName)
{
    const DocumentMap extra { { QStringLiteral("methodName"), eventName },
        { QStringLiteral("className"), className } };
    if (pinRequired()) {
        deps_.log.info(pinRequiredText, extra);
        if (!showQuitPinDialog_)
            setShowQuitPinDialog(true);
        co_return;
    }
    deps_.log.info(noPinRequiredText, extra);
    co_await forceExit();
}

void DesktopAppStore::pinDialogClosed(bool rightPin)
{
    setShowQuitPinDialog(false);
    if (rightPin)
        forceExit().then([] {});
}

QCoro::Task<void> DesktopAppStore::sendNotification(QString message)
{
    if (!isOnline())
        co_return;
    const std::optional<QString> deviceId = deps_.holder.deviceId().currentValue();
    co_await deps_.notifyParents(deviceId, message);
}

QCoro::Task<void> DesktopAppStore::forceExit()
{
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<Device> device = deps_.selectedDevice();
    const QString text = StringExtensions::inject(
        LocKey(QStringLiteral("global"), QStringLiteral("notification_app_need_attention")).text(),
        device ? std::optional<QString>(device->name()) : std::nullopt);
    co_await sendNotification(text);
    if (!*alive)
        co_return;
    const std::optional<QString> reason = closedReason;
    co_await deps_.session.toggleSession(false, reason);
    co_await ClockDelay { quitDelayMs };
    if (*alive)
        deps_.desktop.desktopNativeBridge().quit();
}

QCoro::Task<void> DesktopAppStore::stopSession(QString reason, bool stopTimers)
{
    if (stopTimers)
        deps_.stopHubTimers();
    const std::optional<QString> stopReason = reason;
    co_await deps_.session.toggleSession(false, stopReason);
}

QCoro::Task<void> DesktopAppStore::runInTurn(std::function<QCoro::Task<void>()> handler)
{
    const std::shared_ptr<bool> alive = alive_;
    auto guard = co_await eventTurns_.lock();
    if (!*alive)
        co_return;
    co_await handler();
}

void DesktopAppStore::handleNativeEvent(const QString& event)
{
    if (event == QLatin1String("closeWindowClick") || event == QLatin1String("quitMenuClick")) {
        handleQuitRequest(event).then([] {});
        return;
    }
    std::function<QCoro::Task<void>()> handler;
    if (event == QLatin1String("screenIsLocked")) {
        handler = [this] { return stopSession(lockedReason, true); };
    } else if (event == QLatin1String("screenIsUnlocked")) {
        handler = [this]() -> QCoro::Task<void> {
            deps_.startHubTimers();
            co_await deps_.session.toggleSession(true);
        };
    } else if (event == QLatin1String("multiUsersScreenLocked")) {
        handler = [this]() -> QCoro::Task<void> {
            const std::shared_ptr<bool> alive = alive_;
            co_await stopSession(multiUserReason, true);
            co_await ClockDelay { quitDelayMs };
            if (*alive)
                deps_.desktop.desktopNativeBridge().quit();
        };
    } else if (event == QLatin1String("willPowerOff")) {
        handler = [this] { return stopSession(powerOffReason, false); };
    } else {
        // "quitShortcut" belongs to the shell's quit-code listener.
        return;
    }
    runInTurn(std::move(handler)).then([] {});
}

QCoro::Task<void> DesktopAppStore::drainEvents()
{
    auto guard = co_await eventTurns_.lock();
}

void DesktopAppStore::dispose()
{
    if (networkListener_) {
        deps_.networkStatus.removeListener(*networkListener_);
        networkListener_.reset();
    }
    authSubscription_.cancel();
    nativeSubscription_.cancel();
}

} // namespace zentavo

#include "moc_desktop_app_store.cpp"
