#include "hub/desktop_native_bridge.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "host/native_host.h"
#include "host/native_names.h"

#include <QObject>

#include <utility>

namespace zentavo {

namespace {

// A flag answer: anything but a true flag reads as no.
bool isYes(const NativeReply& reply)
{
    return reply.isValue() && reply.result().isBool() && reply.result().toBool();
}

} // namespace

DesktopNativeBridge::DesktopNativeBridge(NativeHost& host)
    : host_(host)
{
    eventConnection_ = QObject::connect(
        &host_, &NativeHost::nativeEvent, &host_, [this](const QString& event) { events_.add(event); });
}

DesktopNativeBridge::~DesktopNativeBridge()
{
    QObject::disconnect(eventConnection_);
}

void DesktopNativeBridge::send(const QString& method, DocumentValue argument)
{
    // Nobody reads these answers; the host's failures of them are not observed.
    static_cast<void>(host_.invoke(NativeNames::methodChannel, method, std::move(argument)));
}

void DesktopNativeBridge::forceLock()
{
    debouncedLockUnlock(true);
}

void DesktopNativeBridge::forceUnlock()
{
    debouncedLockUnlock(false);
}

void DesktopNativeBridge::debouncedLockUnlock(bool lock)
{
    lockDebounceTimer_.cancel();
    pendingLockRequest_ = lock;
    lockDebounceTimer_
        = ClockSource::singleShot(lockDebounceMs, nullptr, [this] { sendPendingLockRequest(); });
}

void DesktopNativeBridge::sendPendingLockRequest()
{
    const auto request = std::exchange(pendingLockRequest_, std::nullopt);
    if (!request) {
        return;
    }
    lastLockRequest_ = request;
    if (*request) {
        if (!AppSharedPreferences::isLocalDev()) {
            send(NativeNames::forceLock);
            send(NativeNames::disableMinimizeButton);
        }
    } else {
        send(NativeNames::forceUnlock);
        send(NativeNames::enableMinimizeButton);
    }
}

void DesktopNativeBridge::enableMinimizeButton()
{
    send(NativeNames::enableMinimizeButton);
}

void DesktopNativeBridge::disableMinimizeButton()
{
    send(NativeNames::disableMinimizeButton);
}

QCoro::Task<bool> DesktopNativeBridge::setUninstallProtection(bool enabled)
{
    const NativeReply reply
        = co_await host_.invoke(NativeNames::methodChannel, NativeNames::setUninstallProtection, enabled);
    co_return isYes(reply);
}

void DesktopNativeBridge::createMonitoringBackgroundProcess()
{
    if (AppSharedPreferences::isLocalDev()) {
        return;
    }
    send(NativeNames::createMonitoringBackgroundProcess, NativeNames::watchdogName);
}

void DesktopNativeBridge::stopMonitoringBackgroundProcess()
{
    send(NativeNames::stopMonitoringBackgroundProcess, NativeNames::watchdogName);
}

QCoro::Task<Outcome<void>> DesktopNativeBridge::setWebRules(WebRules rules)
{
    const NativeReply reply = co_await host_.invoke(
        NativeNames::methodChannel, NativeNames::setWebRules, DocumentValue(rules.toChannelArgs()));
    if (reply.isFailure() && !reply.isHostError()) {
        co_return reply.toError();
    }
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> DesktopNativeBridge::clearWebRules()
{
    const NativeReply reply = co_await host_.invoke(NativeNames::methodChannel, NativeNames::clearWebRules);
    if (reply.isFailure() && !reply.isHostError()) {
        co_return reply.toError();
    }
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<DocumentValue>> DesktopNativeBridge::fetchRunningApps()
{
    const NativeReply reply = co_await host_.invoke(NativeNames::methodChannel, NativeNames::getRunningApps);
    if (reply.isFailure()) {
        co_return reply.toError();
    }
    co_return reply.result();
}

QCoro::Task<Outcome<std::optional<DocumentValue>>> DesktopNativeBridge::fetchInstalledApps()
{
    const NativeReply reply
        = co_await host_.invoke(NativeNames::methodChannel, NativeNames::getInstalledApps);
    // A host without the list says so, or answers nothing.
    if (reply.kind() == NativeReply::Kind::NotImplemented || (reply.isValue() && reply.result().isNull())) {
        co_return std::optional<DocumentValue>();
    }
    if (reply.isFailure()) {
        co_return reply.toError();
    }
    co_return std::optional<DocumentValue>(reply.result());
}

QCoro::Task<Outcome<bool>> DesktopNativeBridge::terminateApps(QStringList processNames)
{
    DocumentList names;
    for (const QString& name : std::as_const(processNames)) {
        names.append(name);
    }
    const NativeReply reply = co_await host_.invoke(
        NativeNames::methodChannel, NativeNames::terminateApps, DocumentValue(std::move(names)));
    if (reply.isFailure()) {
        co_return reply.toError();
    }
    co_return isYes(reply);
}

QCoro::Task<Outcome<QString>> DesktopNativeBridge::getProcessDisplayName(QString processName)
{
    const NativeReply reply
        = co_await host_.invoke(NativeNames::methodChannel, NativeNames::getProcessDisplayName, processName);
    if (reply.isFailure()) {
        co_return reply.toError();
    }
    if (reply.result().isText()) {
        co_return reply.result().toText();
    }
    co_return processName;
}

void DesktopNativeBridge::moveWindowsToFront()
{
    send(NativeNames::moveWindowsToFront);
}

void DesktopNativeBridge::quit()
{
    send(NativeNames::quit);
}

void DesktopNativeBridge::sleepDevice()
{
    send(NativeNames::sleepDevice);
}

void DesktopNativeBridge::restartDevice()
{
    send(NativeNames::restartDevice);
}

void DesktopNativeBridge::shutdownDevice()
{
    send(NativeNames::shutdownDevice);
}

QCoro::Task<Outcome<bool>> DesktopNativeBridge::isOrvaneInstalled()
{
    const DocumentValue buildType = AppSharedPreferences::env().value(QStringLiteral("buildType"));
    // Named before the await: GCC 12 destroys a conditional temporary inside an awaited call twice.
    const DocumentValue argument = buildType.isText() ? buildType : DocumentValue();
    const NativeReply reply
        = co_await host_.invoke(NativeNames::methodChannel, NativeNames::isOrvaneInstalled, argument);
    if (reply.isFailure() && !reply.isHostError()) {
        co_return reply.toError();
    }
    co_return isYes(reply);
}

Stream<QString> DesktopNativeBridge::nativeEventsStream()
{
    return events_.stream();
}

} // namespace zentavo
