#pragma once

#include "foundation/stream_controller.h"
#include "foundation/timer_handle.h"
#include "hub/desktop_native_methods.h"

#include <QMetaObject>

#include <optional>

namespace zentavo {

class NativeHost;

// The program's side of the native host: each operation is one named call on the method
// channel with a fixed argument, and each answer is read as the operation promises.
//
// Lock and unlock are debounced: every request replaces the pending one and restarts a
// 500 ms timer, so of a burst of requests less than 500 ms apart only the last reaches the
// host, 500 ms after it was made, always with its minimise-button call after it. A
// local-development build never locks and never starts the watchdog.
class DesktopNativeBridge final : public DesktopNativeMethods {
public:
    static constexpr qint64 lockDebounceMs = 500;

    explicit DesktopNativeBridge(NativeHost& host);
    ~DesktopNativeBridge() override;
    DesktopNativeBridge(const DesktopNativeBridge&) = delete;
    DesktopNativeBridge& operator=(const DesktopNativeBridge&) = delete;

    void forceLock() override;
    void forceUnlock() override;
    void enableMinimizeButton() override;
    void disableMinimizeButton() override;
    QCoro::Task<bool> setUninstallProtection(bool enabled) override;
    void createMonitoringBackgroundProcess() override;
    void stopMonitoringBackgroundProcess() override;
    QCoro::Task<Outcome<void>> setWebRules(WebRules rules) override;
    QCoro::Task<Outcome<void>> clearWebRules() override;
    QCoro::Task<Outcome<DocumentValue>> fetchRunningApps() override;
    QCoro::Task<Outcome<std::optional<DocumentValue>>> fetchInstalledApps() override;
    QCoro::Task<Outcome<bool>> terminateApps(QStringList processNames) override;
    QCoro::Task<Outcome<QString>> getProcessDisplayName(QString processName) override;
    void moveWindowsToFront() override;
    void quit() override;
    void sleepDevice() override;
    void restartDevice() override;
    void shutdownDevice() override;
    QCoro::Task<Outcome<bool>> isOrvaneInstalled() override;
    Stream<QString> nativeEventsStream() override;

    // The request waiting for the debounce timer: yes for lock, no for unlock.
    std::optional<bool> pendingLockRequest() const { return pendingLockRequest_; }
    // The last request the debounce let through (yes for lock), also in a local-development
    // build, which does not send a lock; nothing before the first.
    std::optional<bool> lastLockRequest() const { return lastLockRequest_; }

private:
    void send(const QString& method, DocumentValue argument = {});
    void debouncedLockUnlock(bool lock);
    void sendPendingLockRequest();

    NativeHost& host_;
    StreamController<QString> events_;
    std::optional<bool> lastLockRequest_;
    QMetaObject::Connection eventConnection_;
    TimerHandle lockDebounceTimer_;
    std::optional<bool> pendingLockRequest_;
};

} // namespace zentavo
