#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/web_rules.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentavo {

// What the desktop program asks of the operating system, with each answer already read the
// way the callers use it. Operations without a result are sent without waiting.
class DesktopNativeMethods {
public:
    virtual ~DesktopNativeMethods() = default;

    // Lock and unlock reach the host only as the last request of a burst (see the bridge).
    virtual void forceLock() = 0;
    virtual void forceUnlock() = 0;
    virtual void enableMinimizeButton() = 0;
    virtual void disableMinimizeButton() = 0;
    // Whether protection is now on; no on any failure or a missing answer.
    [[nodiscard]] virtual QCoro::Task<bool> setUninstallProtection(bool enabled) = 0;
    virtual void createMonitoringBackgroundProcess() = 0;
    virtual void stopMonitoringBackgroundProcess() = 0;
    // The rules go to the host as the method channel's arguments; a host error is swallowed,
    // any other failure is given back.
    [[nodiscard]] virtual QCoro::Task<Outcome<void>> setWebRules(WebRules rules) = 0;
    [[nodiscard]] virtual QCoro::Task<Outcome<void>> clearWebRules() = 0;
    // The host's answer as it came: normally a text holding a JSON array of process names.
    [[nodiscard]] virtual QCoro::Task<Outcome<DocumentValue>> fetchRunningApps() = 0;
    // The applications a parent may pick for this PC, in the same form; a host without such a
    // list (by default) answers none, and the running programs stand in for it.
    [[nodiscard]] virtual QCoro::Task<Outcome<std::optional<DocumentValue>>> fetchInstalledApps()
    {
        co_return std::optional<DocumentValue>();
    }
    // Whether the processes were terminated; no for a missing answer.
    [[nodiscard]] virtual QCoro::Task<Outcome<bool>> terminateApps(QStringList processNames) = 0;
    // The display name, or the process name itself when the host has none.
    [[nodiscard]] virtual QCoro::Task<Outcome<QString>> getProcessDisplayName(QString processName) = 0;
    virtual void moveWindowsToFront() = 0;
    virtual void quit() = 0;
    virtual void sleepDevice() = 0;
    virtual void restartDevice() = 0;
    virtual void shutdownDevice() = 0;
    // Whether the companion browser product is installed; no for a missing answer or a host
    // error; other failures are given back.
    [[nodiscard]] virtual QCoro::Task<Outcome<bool>> isOrvaneInstalled() = 0;
    // The host's events, as they come.
    virtual Stream<QString> nativeEventsStream() = 0;
};

} // namespace zentavo
