#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "hub/apps_blocker_rules.h"
#include "model/desktop_application.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <QList>

#include <optional>

namespace zentavo {

class ApplicationService;
class DesktopNativeMethods;
struct HubStreams;
class LocalNotificationService;
class LogService;
class SelectedIdsSource;

// Keeps the process lists the session engine computes in force on this PC: every 3 s it
// asks the host for the running programs, has it end those the lists do not permit and
// tells the child which were blocked. The lists stay in force after a session stops.
// On the first pass and every 22nd it uploads the running programs this device's
// applications do not list yet, so parents can pick them for modes and categories.
//
// Passes are started by the timer whether or not the last one finished, so a slow host can
// have two in flight, each ending what it found.
class WindowsAppsBlockerService {
public:
    static constexpr qint64 superviseIntervalMs = 3000;
    static constexpr qint64 deviceRetryMs = 10000;

    // `protectedNames`: this program's own process name and the session's essentials; they
    // are never ended.
    WindowsAppsBlockerService(DesktopNativeMethods& native, LogService& log,
        LocalNotificationService& notifications, ApplicationService& applications,
        SelectedIdsSource& selectedIds, const HubStreams& hub, QStringList protectedNames);

    // Starts (or restarts) the 3 s supervision with one pass at once, and the live list of
    // this device's known applications (retried every 10 s while the device id is unknown).
    void startAppsBlocker();
    // One supervision pass.
    QCoro::Task<void> superviseApps();
    // Uploads the running programs not known on this device, one display name at a time.
    QCoro::Task<void> startSyncInstalledApps(QStringList running);

    // The block and allow lists the session engine computed last.
    void setLists(const QStringList& blocked, const QStringList& allowed);
    const QStringList& blocked() const { return blocked_; }
    const QStringList& allowed() const { return allowed_; }
    int passCounter() const { return passCounter_; }

private:
    // The host's running programs; nothing (logged) when the answer is not a JSON array text.
    QCoro::Task<std::optional<QStringList>> fetchRunning();
    QCoro::Task<void> terminate(QStringList offending);

    DesktopNativeMethods& native_;
    LogService& log_;
    LocalNotificationService& notifications_;
    QStringList protectedNames_;
    QStringList blocked_;
    QStringList allowed_;
    AppsBlockerRules rules_;
    int passCounter_ = 0;
    TimerHandle superviseTimer_;
    ApplicationService& applications_;
    SelectedIdsSource& selectedIds_;
    const HubStreams& hub_;
    std::optional<QList<DesktopApplication>> savedProcesses_;
    StreamSubscription savedAppsSubscription_;
    TimerHandle deviceRetryTimer_;
};

} // namespace zentavo
