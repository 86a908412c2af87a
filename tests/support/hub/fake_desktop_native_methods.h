#pragma once

#include "hub/desktop_native_methods.h"
#include "support/hub/call_journal.h"

namespace zentavo {

// Native methods that record the calls the hub makes as "native.<call>[:argument]" in a
// journal; every other call answers a harmless default and records its name.
class FakeDesktopNativeMethods final : public DesktopNativeMethods {
public:
    explicit FakeDesktopNativeMethods(CallJournal& journal)
        : journal_(journal)
    {
    }

    // The last protection asked for, none before any request.
    std::optional<bool> protection() const { return protection_; }

    void forceLock() override { journal_.record(QStringLiteral("native.forceLock")); }
    void forceUnlock() override { journal_.record(QStringLiteral("native.forceUnlock")); }
    void enableMinimizeButton() override { }
    void disableMinimizeButton() override { }
    QCoro::Task<bool> setUninstallProtection(bool enabled) override;
    void createMonitoringBackgroundProcess() override
    {
        journal_.record(QStringLiteral("native.watchdog:start"));
    }
    void stopMonitoringBackgroundProcess() override
    {
        journal_.record(QStringLiteral("native.watchdog:stop"));
    }
    QCoro::Task<Outcome<void>> setWebRules(WebRules rules) override;
    QCoro::Task<Outcome<void>> clearWebRules() override;
    QCoro::Task<Outcome<DocumentValue>> fetchRunningApps() override;
    QCoro::Task<Outcome<bool>> terminateApps(QStringList processNames) override;
    QCoro::Task<Outcome<QString>> getProcessDisplayName(QString processName) override;
    void moveWindowsToFront() override { }
    void quit() override { journal_.record(QStringLiteral("native.quit")); }
    void sleepDevice() override { journal_.record(QStringLiteral("native.power:sleep")); }
    void restartDevice() override { journal_.record(QStringLiteral("native.power:restart")); }
    void shutdownDevice() override { journal_.record(QStringLiteral("native.power:shutdown")); }
    QCoro::Task<Outcome<bool>> isOrvaneInstalled() override;
    Stream<QString> nativeEventsStream() override;

private:
    CallJournal& journal_;
    std::optional<bool> protection_;
};

} // namespace zentavo
