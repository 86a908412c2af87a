#pragma once

#include "foundation/outcome.h"
#include "foundation/stream_subscription.h"
#include "foundation/timer_handle.h"
#include "hub/apps_blocker_rules.h"
#include "model/desktop_application.h"
#include "model/web_rules.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace zentavo {

class ApplicationService;
class DesktopNativeMethods;
class DesktopService;
class DeviceService;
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
// It also holds the web rules in force, re-sent to the host every 30 s, and every 900 s
// records on the device's document whether the companion browser product is installed
// (written only when that changed). Without a device it tries again every 20 s, and logs the
// skip once until a device comes.
//
// Passes are started by the timer whether or not the last one finished, so a slow host can
// have two in flight, each ending what it found. While neither list is in force a pass only
// counts, so the supervision then sleeps until the next sync pass (or until a list comes),
// the count moving on as if the passes between had run.
class WindowsAppsBlockerService {
public:
    static constexpr qint64 superviseIntervalMs = 3000;
    static constexpr qint64 deviceRetryMs = 10000;
    static constexpr qint64 webRulesResendMs = 30000;
    static constexpr qint64 orvaneSyncMs = 900000;
    static constexpr qint64 orvaneRetryMs = 20000;
    static constexpr qint64 retryGridMs = 1000;
    static inline const QString orvaneInstalledField = QStringLiteral("desktopData.orvaneInstalled");

    // `protectedNames`: this program's own process name and the session's essentials; they
    // are never ended. `desktop` answers the companion-product question (none: not installed).
    // Starts the companion-flag sync at once.
    WindowsAppsBlockerService(DesktopNativeMethods& native, LogService& log,
        LocalNotificationService& notifications, ApplicationService& applications, DeviceService& devices,
        DesktopService* desktop, SelectedIdsSource& selectedIds, const HubStreams& hub,
        QStringList protectedNames);
    ~WindowsAppsBlockerService();
    WindowsAppsBlockerService(const WindowsAppsBlockerService&) = delete;
    WindowsAppsBlockerService& operator=(const WindowsAppsBlockerService&) = delete;

    // Starts (or restarts) the 3 s supervision with one pass at once, and the live list of
    // this device's known applications (retried every 10 s while the device id is unknown).
    void startAppsBlocker();
    // One supervision pass.
    QCoro::Task<void> superviseApps();
    // Uploads the running programs not known on this device, one display name at a time.
    QCoro::Task<void> startSyncInstalledApps(QStringList running);

    // Replaces the lists with those the session engine computed, each name replaced by the
    // names the migration mapping gives for it.
    void restrictedApps(const QStringList& allowed = {}, const QStringList& blocked = {});
    const QStringList& blocked() const { return blocked_; }
    const QStringList& allowed() const { return allowed_; }
    int passCounter() const { return passCounter_; }

    // Hands the rules to the host now and every 30 s.
    void setWebRules(const WebRules& rules);
    // Stops the re-sending and clears the host's rules.
    [[nodiscard]] QCoro::Task<Outcome<void>> clearWebRules();
    const std::optional<WebRules>& webRules() const { return webRules_; }

    // The companion-flag timer (900 s) with one sync at once.
    void startSyncOrvaneState();
    QCoro::Task<void> syncOrvaneState();

private:
    // The host's running programs; nothing (logged) when the answer is not a JSON array text.
    QCoro::Task<std::optional<QStringList>> fetchRunning();
    // The host's applications to pick from; nothing when it has no such list (or, logged, when
    // the answer is not a JSON array text).
    QCoro::Task<std::optional<QStringList>> fetchInstalled();
    // The names of a JSON array text; nothing (logged, naming `what`) for anything else.
    std::optional<QStringList> namesOf(const DocumentValue& answer, const QString& what);
    QCoro::Task<void> terminate(QStringList offending);
    // The old-to-new process names mapping; read again while its text is a JSON null.
    const QHash<QString, QStringList>* appsMapping();
    void sendWebRules();
    // The 3 s supervision on the clock; with `passed` passes counted that did not run.
    void superviseEveryInterval(int passed);
    // Sleeps the supervision until the next sync pass.
    void idleUntilSyncPass();

    DesktopNativeMethods& native_;
    LogService& log_;
    LocalNotificationService& notifications_;
    QStringList protectedNames_;
    QStringList blocked_;
    QStringList allowed_;
    AppsBlockerRules rules_;
    int passCounter_ = 0;
    TimerHandle superviseTimer_;
    bool supervising_ = false;
    // Since when (on the timers' clock) the supervision sleeps, no list being in force.
    std::optional<qint64> idleSinceMs_;
    ApplicationService& applications_;
    SelectedIdsSource& selectedIds_;
    const HubStreams& hub_;
    std::optional<QList<DesktopApplication>> savedProcesses_;
    StreamSubscription savedAppsSubscription_;
    TimerHandle deviceRetryTimer_;
    std::optional<QHash<QString, QStringList>> appsMapping_;
    std::optional<WebRules> webRules_;
    TimerHandle webRulesResendTimer_;
    DeviceService& devices_;
    DesktopService* desktop_;
    TimerHandle orvaneSyncTimer_;
    TimerHandle orvaneRetryTimer_;
    std::optional<QString> lastOrvaneState_;
    // The sync's skip for want of a device was logged and the device has not come since.
    bool orvaneSkipLogged_ = false;
    // Asynchronous continuations check it, so a blocker torn down in a test leaves nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
