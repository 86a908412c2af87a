#pragma once

#include "foundation/action_type.h"
#include "foundation/async_lock.h"
#include "foundation/result.h"
#include "foundation/timer_handle.h"
#include "foundation/value_stream_controller.h"
#include "hub/session_allowance.h"
#include "hub/session_control.h"
#include "hub/session_multipliers.h"
#include "hub/session_validity.h"
#include "model/action.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/web_rules.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class Account;
class ActionService;
class AppCategory;
class AppLifecycleStateService;
class AppSharedPreferences;
class Avatar;
class Device;
class GlobalDataHolder;
class LocalNotificationService;
class LogService;
class ModeRule;
class ModeRuleService;
class OnlineStatusService;
class Profile;
class ScreenLockService;
class SelectedDependenciesService;
class SessionService;
class TimeBarService;
class TimeService;
class WindowsAppsBlockerService;

// The session engine of this PC. While a child (or parent) uses the PC in a mode it keeps one
// session running: it starts it, ticks it, charges the elapsed time to it and writes it after
// every tick, and stops it when the time or the rules run out, when the PC locks or when
// someone asks for it. Each tick also hands the web rules and the process lists to the apps
// blocker and drives the tracking notifications. A stop or a refused start locks the
// program's window; a start unlocks it.
//
// Ticks run one at a time: a timer tick due while one runs is skipped, and a start's first
// tick or a stop's last tick waits for it, so each tick charges exactly the time since the
// session's last update and no restart runs twice. A clock set back is never refunded.
//
// The session stops when its time runs out, not at a later tick: each tick sets a timer for
// the moment the child's, the mode's or the matched rule's allowance is used up (or the time
// slot or a dated rule ends) when that comes before the next tick, and a tick that finds the
// allowance used up after charging stops the session. A change of the mode rules (a temporary
// block, an access pass given or taken back) or of the mode in force is checked at once.
//
// The engine never enforces from a record the store could not read (a placeholder): with
// such a child, mode or device it keeps the rules and the lock state it applied last.
//
// Lives as long as the program; UI thread only.
class TrackingService final : public SessionControl {
public:
    static constexpr int defaultTickSeconds = 20;
    static constexpr int defaultStartRetries = 3;
    static constexpr qint64 startRetryMs = 1000;
    // A gap between the session's last update and now beyond this restarts the session.
    static constexpr qint64 clockJumpSeconds = 600;
    // A stop within this time of the session's start charges one last tick first.
    static constexpr qint64 lastTickWindowSeconds = 60;

    static inline const QString textPage = QStringLiteral("service_tracking");
    static inline const QString retryExceeded
        = QStringLiteral("Could NOT start session. Retry count exceeded");

    TrackingService(LocalNotificationService& notifications, LogService& log, GlobalDataHolder& holder,
        ActionService& actions, SessionService& sessions, SelectedDependenciesService& hub, TimeService& time,
        ModeRuleService& modeRules, OnlineStatusService& onlineStatus, ScreenLockService& screenLock,
        AppLifecycleStateService& lifecycle, AppSharedPreferences& preferences, TimeBarService& timeBar,
        WindowsAppsBlockerService* appsBlocker = nullptr);
    ~TrackingService() override;
    TrackingService(const TrackingService&) = delete;
    TrackingService& operator=(const TrackingService&) = delete;

    // ---- SessionControl ----
    // start true starts a session, false stops it (see toggle()).
    QCoro::Task<void> toggleSession(bool start, std::optional<QString> reason = std::nullopt) override;
    [[nodiscard]] QCoro::Task<Outcome<void>> clearWebRules() override;

    // ---- Life cycle ----
    // Stop (yes) or start (no), with the shared-PC auto-logout and the child's auto-lock
    // checked before a start after a lock. Yes without a selected account.
    QCoro::Task<bool> toggle(bool stop, std::optional<QString> stopReason = std::nullopt);
    // Starts a session for the selected child, mode and device; retries every second while one
    // of them is missing, then signs the child out.
    QCoro::Task<bool> startSession(int retry = defaultStartRetries);
    QCoro::Task<bool> stopSession(std::optional<QString> reason);
    // Restarts the tick timer and ticks at once.
    void startTimer();
    // One pass of the engine; skipped when a pass runs already.
    QCoro::Task<void> tick(bool checkRestartConditions = true);

    // Set by the desktop main screen: yes asks for the lock, no for the unlock.
    void setLockCallback(std::function<void(bool)> callback) { lockCallback_ = std::move(callback); }
    // Yes after a stop or a refused start, no after a start.
    ValueStreamController<bool>& locked() { return locked_; }
    // Why the PC was locked last: the stop's reason or why a start was refused ("" for none).
    ValueStreamController<QString>& lockReason() { return lockReason_; }
    const std::optional<Session>& currentSession() const { return currentSession_; }
    const std::optional<QString>& startActionId() const { return startActionId_; }
    const std::optional<WebRules>& lastWebRules() const { return lastWebRules_; }
    bool isTimerRunning() const;
    // Whether a timer waits for the moment the session's time runs out (or its rules change).
    bool isAllowanceTimerRunning() const;

    // ---- Pieces, public for the screens and the tests ----
    Result<Session> prepareNewSession(
        const QString& modeId, const QString& userId, const QString& deviceId, const Avatar& avatar) const;
    static Result<bool> validateSessionData(const std::optional<QString>& modeId);
    Result<bool> nullCheck(const std::optional<Session>& session) const;
    // Records a "Start" or "Stop" entry for the session and gives it once written (a failed
    // write is logged by the action service); none without a session.
    QCoro::Task<std::optional<Action>> makeAndSendAction(
        std::optional<Session> session, ActionType type, QString text, bool done);
    void showStyledToast(const QString& message);
    // "tick_interval" of the tracking texts; 20 s when missing or not a whole number.
    static int tickSeconds();

    // ---- Restriction and web rules ----
    QCoro::Task<void> restrictDesktopApps(
        const Avatar& avatar, const Profile& mode, const QList<AppCategory>& categories);
    WebRules computeWebRules(const Profile& mode, const std::optional<Session>& session) const;
    WebRules withSessionIds(const WebRules& rules, const std::optional<Session>& session) const;
    void sendWebRules(const WebRules& rules);
    void pushWebRulesToNative(const WebRules& rules);

    // Today's sessions of the child in force; those over but still open in the store (left
    // open by an ended program) count as finished.
    QList<Session> sessions() const;
    std::optional<QString> accountId() const;

private:
    struct Inputs;

    QCoro::Task<void> runTick(bool checkRestartConditions);
    // A stop asked for from inside a tick, which already holds the tick lock.
    QCoro::Task<bool> stopFromTick(std::optional<QString> reason);
    QCoro::Task<bool> stop(std::optional<QString> reason, bool holdingTick);
    QCoro::Task<bool> restartFromTick(QString reason);
    QCoro::Task<bool> checkBeforeStart();
    void retryStart(int retry);
    void charge(const Inputs& in, const std::optional<ModeRule>& rule);
    // After a tick's charge: why the session must stop now (its time is used up), or none,
    // with a timer set for the moment it will be when that comes before the next tick.
    std::optional<QString> checkAllowance(const Inputs& in, const std::optional<ModeRule>& rule);
    // Why a start must be refused although the rules let it: no time left to charge.
    std::optional<QString> nothingLeftToStart(const Avatar& avatar, const Profile& mode, const Device& device,
        const Session& fresh, const QList<Session>& sessions, const std::optional<ModeRule>& rule) const;
    // The reason of a stop for time used up: the validity check's message on what is charged
    // now, or that the child has no time left.
    QString timeUpReason(const Avatar& avatar, const Profile& mode, const Device& device,
        const QList<Session>& sessions, double tokensLeft, const std::optional<ModeRule>& rule) const;
    // Today's sessions of the child with the running one as charged now, and the balance
    // with its tokens taken off: the hub's copies lag one write behind the engine.
    QList<Session> sessionsWith(const QList<Session>& sessions, const Session& current) const;
    double tokensWith(const QList<Session>& sessions, const Session& current, double hubTokens) const;
    double hubTokensLeft(const Avatar& avatar) const;
    // A tick soon for a change of the rules or of the mode in force while a session runs.
    void checkSoon();
    void listenForRuleChanges();
    void writeSession(const Session& session);
    // Ends this PC's sessions that a program which ended without stopping them (a crash, a
    // kill) left open, as they were at their last update; each once.
    void endSessionsLeftOpen(const Device& device);
    void setLock(bool lock, const QString& reason = QString());
    // Whether any record in force is a placeholder; logged once per record.
    bool holdsPlaceholder(const Avatar& avatar, const Profile& mode, const Device& device);
    SessionValidity::Context validityContext(const Avatar& avatar, const Device& device) const;

    LocalNotificationService& notifications_;
    LogService& log_;
    GlobalDataHolder& holder_;
    ActionService& actions_;
    SessionService& sessions_;
    SelectedDependenciesService& hub_;
    TimeService& time_;
    ModeRuleService& modeRules_;
    OnlineStatusService& onlineStatus_;
    ScreenLockService& screenLock_;
    AppLifecycleStateService& lifecycle_;
    AppSharedPreferences& preferences_;
    TimeBarService& timeBar_;
    WindowsAppsBlockerService* appsBlocker_;

    SessionValidity validity_;
    SessionMultipliers multipliers_;
    SessionAllowance allowance_;
    TimerHandle tickTimer_;
    TimerHandle allowanceTimer_;
    ValueStreamController<QList<ModeRule>>::Handle rulesListener_;
    ValueStreamController<Profile>::Handle modeListener_;
    TimerHandle retryTimer_;
    AsyncLock tickLock_;
    std::optional<Session> currentSession_;
    ValueStreamController<bool> locked_ { false };
    ValueStreamController<QString> lockReason_ { QString() };
    std::optional<QString> startActionId_;
    std::function<void(bool)> lockCallback_;
    std::optional<WebRules> lastWebRules_;
    std::optional<QString> refusedPlaceholder_;
    QSet<QString> endedLeftOpen_;
    bool changeCheckPosted_ = false;
    // One PIN pad at a time, for the whole process.
    static inline bool pinDialogOpen_ = false;
    // Asynchronous continuations check it, so an engine torn down in a test leaves nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
