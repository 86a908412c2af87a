/*
 * Runs the session of the child using this PC: starts it after its checks, charges its time, ends
 * it, and sets the PC's lock and web rules to match. toggle() leads to startSession(), which puts
 * the session into currentSession_ and starts a timer; a tick then validates it again, charges the
 * seconds since its last update and writes it. Records come from the current values of the hub
 * streams, so the steps work on copies that may lag behind currentSession_. tickLock_ keeps ticks
 * and stops apart: code inside a tick ends the session through stopFromTick() or
 * restartFromTick(), because stopSession() would wait for the lock its own tick holds. The
 * destructor clears the shared flag alive_, by which a coroutine can tell after a wait whether the
 * service still exists.
 */
#include "hub/tracking_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/parsing_utils.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "hub/desktop_app_restriction.h"
#include "hub/global_data_holder.h"
#include "hub/hub_shell.h"
#include "hub/local_notification_service.h"
#include "hub/selected_dependencies_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "model/account.h"
#include "model/app_category.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/mode_rule.h"
#include "model/mode_rule_display_name.h"
#include "model/profile.h"
#include "model/user.h"
#include "services/action_service.h"
#include "services/app_lifecycle_state_service.h"
#include "services/mode_rule_service.h"
#include "services/online_status_service.h"
#include "services/screen_lock_service.h"
#include "services/session_service.h"
#include "services/time_bar_service.h"
#include "services/uuid_service.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <exception>

namespace zentavo {

using StringExtensions::inject;

namespace {

// The page holds more than messages: tickSeconds() reads the tick interval from it too.
QString trackingServiceTracking(const QString& key)
{
    return LocKey(TrackingService::textPage, key).text();
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Built once at the first call and returned by reference; marks log entries of errors thrown
// inside a tick.
const DocumentMap& tickFunction()
{
    static const DocumentMap extra { { QStringLiteral("Function"), QStringLiteral("tick") } };
    return extra;
}

} // namespace

// The records one tick works with, read from the hub when it starts.
struct TrackingService::Inputs {
    // The session as it was when the tick began. charge() puts its result into currentSession_, so
    // after that step this copy is the older of the two.
    Session session;
    Account account;
    Avatar avatar;
    Profile mode;
    Device device;
    // Empty when the hub has no list yet, the same as a family without rules.
    QList<ModeRule> rules;
    QList<AppCategory> categories;
    // The result of sessions(): this child's only, with those given up as left open already shown
    // as finished. The running session appears here as the hub last delivered it, or not at all.
    QList<Session> sessions;
};

// appsBlocker may be null, so each use tests it first.
TrackingService::TrackingService(LocalNotificationService& notifications, LogService& log,
    GlobalDataHolder& holder, ActionService& actions, SessionService& sessions,
    SelectedDependenciesService& hub, TimeService& time, ModeRuleService& modeRules,
    OnlineStatusService& onlineStatus, ScreenLockService& screenLock, AppLifecycleStateService& lifecycle,
    AppSharedPreferences& preferences, TimeBarService& timeBar, WindowsAppsBlockerService* appsBlocker)
    : notifications_(notifications)
    , log_(log)
    , holder_(holder)
    , actions_(actions)
    , sessions_(sessions)
    , hub_(hub)
    , time_(time)
    , modeRules_(modeRules)
    , onlineStatus_(onlineStatus)
    , screenLock_(screenLock)
    , lifecycle_(lifecycle)
    , preferences_(preferences)
    , timeBar_(timeBar)
    , appsBlocker_(appsBlocker)
    , validity_(time, modeRules)
    , multipliers_(time)
    , allowance_(time, modeRules, timeBar)
{
    // Comes last, when all members are built: listening can deliver the values at hand at once,
    // and checkSoon() reads currentSession_.
    listenForRuleChanges();
}

// The flag is shared with running coroutines and outlives the service, so they can still read it
// after this. The listeners capture this, so the streams must not keep them.
TrackingService::~TrackingService()
{
    *alive_ = false;
    hub_.streams().listOfModeRules.removeListener(rulesListener_);
    hub_.streams().selectedProfile.removeListener(modeListener_);
}

// The delivered lists are not used here; they only give the sign, and the tick reads the current
// values itself.
void TrackingService::listenForRuleChanges()
{
    HubStreams& hub = hub_.streams();
    // A temporary block or an access pass reaches the PC as a change of the rules; it holds
    // from then on, as a change of mode does, not from the next tick. The values at hand
    // when listening find no session running.
    rulesListener_
        = hub.listOfModeRules.listen([this](const std::optional<QList<ModeRule>>&) { checkSoon(); });
    // A parent's edit of the mode in force (blocked, its limits or slots); another mode is
    // chosen through a command that stops the session first.
    modeListener_ = hub.selectedProfile.listen([this](const std::optional<Profile>& mode) {
        // The stream also delivers a newly chosen mode. Its id differs from the one the session
        // was started with, so it causes no check.
        if (mode && currentSession_ && mode->id() == currentSession_->fields().profileId)
            checkSoon();
    });
}

// Posts one tick to the event loop instead of running it inside the stream's delivery. Three
// changes in a row post one call: the first sets the flag, the other two return.
void TrackingService::checkSoon()
{
    if (!currentSession_ || changeCheckPosted_)
        return;
    // One tick for a burst of deliveries, once the delivering code has returned.
    changeCheckPosted_ = true;
    // The service may be gone when the event loop gets to this call, so the lambda holds only a
    // weak reference to the flag and looks at it before it touches this.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive = std::weak_ptr<bool>(alive_)] {
            // Two signs of a destroyed service: the pointer is empty when nobody holds the flag
            // any more, and the flag is false when a coroutine still waiting keeps it in memory.
            const std::shared_ptr<bool> living = alive.lock();
            if (!living || !*living)
                return;
            // Cleared before the tick, so a change delivered while the tick runs posts another
            // one.
            changeCheckPosted_ = false;
            // The session may have ended between the posting and now.
            if (currentSession_)
                tick();
        },
        Qt::QueuedConnection);
}

// ---- SessionControl ----

QCoro::Task<void> TrackingService::toggleSession(bool start, std::optional<QString> reason)
{
    const std::optional<QString> stopReason = std::move(reason);
    // toggle() takes the opposite flag. Its result is not passed on; a refused start shows itself
    // by toast and lock.
    const bool stop = !start;
    co_await toggle(stop, stopReason);
}

// Takes the rules away and reports success as well where there is no blocker to clear.
QCoro::Task<Outcome<void>> TrackingService::clearWebRules()
{
    // Forgotten first, or sendWebRules() would find the next rules equal to the last ones and not
    // send them, leaving the PC without rules.
    lastWebRules_.reset();
    if (SecurePlatform::isDesktopHost() && appsBlocker_)
        co_return co_await appsBlocker_->clearWebRules();
    co_return Outcome<void>::success();
}

// ---- Life cycle ----

QCoro::Task<bool> TrackingService::toggle(bool stop, std::optional<QString> stopReason)
{
    // Without an account there is nothing to start or stop, and the call counts as handled.
    if (!hub_.streams().selectedAccount.currentValue())
        co_return true;
    if (stop) {
        // The start of the idle time that checkBeforeStart() measures at the next start. It is
        // written whether or not a session was running.
        preferences_.setLastLockTimeStamp(time_.now().toMillisecondsSinceEpoch());
        co_await stopSession(stopReason);
        co_return true;
    }
    // Asked only when no session runs and an earlier lock time is known, so the first start on a
    // PC goes straight on.
    if (!currentSession_ && preferences_.getLastLockTimeStamp()) {
        const std::shared_ptr<bool> alive = alive_;
        // A handled start returns true without a session: the child was signed out or the PIN pad
        // is already open.
        const bool handled = co_await checkBeforeStart();
        if (!*alive || handled)
            co_return true;
    }
    co_return co_await startSession();
}

// The shared PC's auto-logout and the child's auto-lock after the PC stood locked; true
// when one of them answered the start.
QCoro::Task<bool> TrackingService::checkBeforeStart()
{
    // The caller has made sure that a lock time exists; without one this would read an empty
    // optional.
    const qint64 lastLockMs = *preferences_.getLastLockTimeStamp();
    // Whole seconds, cut off: 90,500 ms give 90, which does not yet exceed a timeout of 90. Both
    // checks below need more than their timeout, not just as much.
    const qint64 idleSeconds = (time_.now().toMillisecondsSinceEpoch() - lastLockMs) / 1000;

    const std::optional<Device>& device = hub_.streams().selectedDevice.currentValue();
    const std::optional<DesktopData> desktop = device ? device->fields().desktopData : std::nullopt;
    // Comes before the PIN check, so a shared PC left for too long signs the child out without
    // asking for a PIN.
    if (desktop && desktop->shared() && idleSeconds > desktop->logoutTimeoutSeconds()) {
        holder_.avatarSignOut(trackingServiceTracking(QStringLiteral("auto_logout_shared_device")));
        co_return true;
    }

    const std::optional<Avatar> avatar = hub_.streams().lastAvatar;
    const std::optional<User> user = hub_.streams().selectedUser.currentValue();
    HubShell* shell = holder_.shell();
    if (avatar && avatar->autoLockOnDevice() && idleSeconds > avatar->autoLockTimeoutSeconds() && user
        && user->hasPin() && shell && shell->hasNavigator()) {
        // Locked before the pad opens, so the PC stays locked while the PIN is awaited. An
        // accepted PIN does not unlock by itself; the start that follows does.
        setLock(true);
        // A second start while the pad is open counts as handled. Only the first one waits for the
        // answer and may go on to start the session.
        if (pinDialogOpen_)
            co_return true;
        pinDialogOpen_ = true;
        const QString verifier = *user->pin();
        const Avatar child = *avatar;
        const std::shared_ptr<bool> alive = alive_;
        const bool accepted = co_await shell->showPinPad(verifier, child);
        pinDialogOpen_ = false;
        if (!*alive)
            co_return true;
        // A refused PIN signs the child out. An accepted one falls through to the false below, and
        // toggle() goes on with the start.
        if (!accepted) {
            holder_.avatarSignOut(trackingServiceTracking(QStringLiteral("auto_lock_settings_for_avatar")));
            co_return true;
        }
    }
    co_return false;
}

// Passes a row of checks, each of which returns false when it refuses: no session yet, records
// present, no placeholder, data complete, rules, time left. True means that a session was started,
// even if it has already ended again while its entry was written.
QCoro::Task<bool> TrackingService::startSession(int retry)
{
    if (currentSession_) {
        log_.info(trackingServiceTracking(QStringLiteral("session_already_started")));
        co_return false;
    }
    const std::optional<Avatar> avatar = hub_.streams().lastAvatar;
    const std::optional<Profile> mode = hub_.streams().lastProfile;
    const std::optional<Device> device = hub_.streams().selectedDevice.currentValue();
    const std::optional<QString> modeId = holder_.profileId().currentValue();
    if (avatar && avatar->isAdmin() && !avatar->isPlaceholder() && (!modeId || modeId->isEmpty())) {
        // A parent taken without a mode (the family has none to choose): the console opens,
        // with nothing to track or limit.
        log_.info(
            QStringLiteral("No session for ") + avatar->name() + QStringLiteral(": a parent without a mode"));
        // Only the lock is opened. currentSession_ stays empty and no timer is started, so nothing
        // is charged.
        setLock(false);
        co_return false;
    }
    // The records may still be on their way from the streams, so the start is tried again. With
    // retry at 3, tries with 2, 1 and 0 follow; the one with 0 gives up and signs the child out.
    if (!avatar || !mode || !device) {
        log_.info(QStringLiteral("Could NOT start session. Retry in 1 sec. avatar==null: ") + yesNo(!avatar)
            + QStringLiteral(", profile==null: ") + yesNo(!mode) + QStringLiteral(", device==null: ")
            + yesNo(!device));
        if (retry > 0) {
            retryStart(retry - 1);
        } else {
            showStyledToast(retryExceeded);
            log_.error(retryExceeded);
            holder_.avatarSignOut(retryExceeded);
        }
        co_return false;
    }
    // A record that could not be read is not tried again here and does not change the lock.
    if (holdsPlaceholder(*avatar, *mode, *device))
        co_return false;

    // Runs before sessions() is read below. The sessions it ends are then seen as finished and
    // take no share of the child's time from the new one.
    endSessionsLeftOpen(*device);
    const Result<Session> prepared = prepareNewSession(mode->id(), avatar->userId(), device->id(), *avatar);
    if (!prepared.isSucceed()) {
        showStyledToast(prepared.message());
        co_return false;
    }
    const Session session = *prepared.body();
    const Result<bool> checked = nullCheck(session);
    if (!checked.isSucceed()) {
        const QString message
            = inject(trackingServiceTracking(QStringLiteral("error_start_session")), checked.message());
        // Records the refused start with the message as its failure. It is not awaited, since
        // nothing here needs the entry's id.
        makeAndSendAction(session, ActionType::start, message, false);
        showStyledToast(message);
        co_return false;
    }

    // Uses the same check as a tick, so a start is refused for the reasons that would end a
    // running session.
    const Result<ModeRule> validation = validity_.tickValidationNew(*avatar, *mode,
        hub_.streams().listOfModeRules.currentValue().value_or(QList<ModeRule> {}), sessions(),
        validityContext(*avatar, *device));
    const QString label = QStringLiteral("session for ") + mode->displayName();
    // Passing the rules is not enough: a session with no seconds left is refused here too, instead
    // of being started and ended by its first tick.
    const std::optional<QString> refusal = validation.isSucceed()
        ? nothingLeftToStart(*avatar, *mode, *device, session, sessions(), validation.body())
        : std::optional<QString>(validation.message());
    if (refusal) {
        const QString text
            = inject(trackingServiceTracking(QStringLiteral("error_start_desktop_session")), *refusal);
        makeAndSendAction(session, ActionType::start, text, false);
        showStyledToast(text);
        // The lock gets the bare reason, while the toast and the entry get it set into the
        // sentence about the failed start.
        setLock(true, *refusal);
        co_return false;
    }

    setLock(false);
    // Set before the timer starts, because the first tick runs at once and works on
    // currentSession_.
    currentSession_ = session;
    // The session is not written here; charge() does it in the first tick. When a tick restarts
    // the session, it still holds the lock, so the new session's first tick waits until that one
    // is done.
    startTimer();
    const QString started
        = inject(trackingServiceTracking(QStringLiteral("action_user_started_session")), label);
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<Session> starting = session;
    // Awaited, because the id of the stored entry becomes the parent of the session's later
    // entries.
    const std::optional<Action> action
        = co_await makeAndSendAction(starting, ActionType::start, started, true);
    // The session did start, so the answer is true even though the service has ended meanwhile.
    if (!*alive)
        co_return true;
    // A stop while the entry was written has already ended this session.
    if (action && currentSession_ && currentSession_->id() == session.id())
        startActionId_ = action->id();
    log_.info(label + QStringLiteral(" started. Avatar: ") + avatar->name() + QStringLiteral(", Mode: ")
        + mode->displayName());
    co_return true;
}

// The number of tries left travels in the lambda. The timer is held in a member so that stop() can
// cancel it.
void TrackingService::retryStart(int retry)
{
    retryTimer_ = ClockSource::singleShot(startRetryMs, nullptr, [this, retry] { startSession(retry); });
}

// For callers outside a tick: it waits for a running tick to end. Called from inside a tick it
// would wait for itself.
QCoro::Task<bool> TrackingService::stopSession(std::optional<QString> reason)
{
    const std::optional<QString> stopReason = std::move(reason);
    co_return co_await stop(stopReason, false);
}

// For use inside a tick, with tickLock_ held. It notes the lock time as toggle() does for a stop
// on command, so the next start also measures the idle time after an automatic stop.
QCoro::Task<bool> TrackingService::stopFromTick(std::optional<QString> reason)
{
    preferences_.setLastLockTimeStamp(time_.now().toMillisecondsSinceEpoch());
    const std::optional<QString> stopReason = std::move(reason);
    co_return co_await stop(stopReason, true);
}

// Ends the session in a fixed order: timers, a last charge, rules and lock, then the finished
// session and its entry. holdingTick tells that the caller already has tickLock_; the lock is then
// not taken again.
QCoro::Task<bool> TrackingService::stop(std::optional<QString> reason, bool holdingTick)
{
    const std::shared_ptr<bool> alive = alive_;
    // A stop waits for a running tick, so the tick never writes a session the stop finished.
    AsyncLock::Guard guard;
    if (!holdingTick)
        guard = co_await tickLock_.lock();
    if (!*alive)
        co_return false;

    // Cancelled only once the lock is held, as a tick still running could set the allowance timer
    // again.
    tickTimer_.cancel();
    allowanceTimer_.cancel();
    // A start still retrying for a missing child or mode would undo the stop.
    retryTimer_.cancel();
    log_.info(QStringLiteral("SetupBlockSchedule timer canceled"));
    if (currentSession_) {
        // A session whose age since its creation has reached the window is finished without a last
        // charge and keeps the figures of its last tick.
        const qint64 age = time_.now().seconds() - currentSession_->fields().createdAt.seconds();
        if (age < lastTickWindowSeconds) {
            try {
                // With false the tick only charges. It neither stops nor restarts the session, so
                // it cannot lead back into this method.
                co_await runTick(false);
            } catch (const std::exception& error) {
                // A failed last charge is logged and the stop goes on, so the session is still
                // finished and the PC locked.
                log_.error(QString::fromUtf8(error.what()), tickFunction());
            }
            if (!*alive)
                co_return false;
        }
    }

    // Taken only after the last tick, so it includes that charge. From here on currentSession_ is
    // empty, and a check posted earlier finds nothing to do.
    std::optional<Session> finishing = std::exchange(currentSession_, std::nullopt);
    const std::optional<Profile> mode = hub_.streams().lastProfile;
    // The mode's rules stay in force without a session, but carry no session ids. Without a mode
    // the last rules sent remain.
    if (mode)
        sendWebRules(computeWebRules(*mode, std::nullopt));
    // Locks even when no session is found below, so a stop leads to a locked PC in both cases.
    setLock(true, reason.value_or(QString()));

    // No session in memory, for example after a restart of the program: the first one still open
    // for this child on this PC is finished instead. Those given up as left open show as finished
    // in sessions() and are passed over.
    if (!finishing) {
        const std::optional<Avatar> avatar = hub_.streams().lastAvatar;
        const std::optional<Device> device = hub_.streams().selectedDevice.currentValue();
        for (const Session& session : sessions()) {
            if (!session.fields().finished && avatar && device && session.fields().userId == avatar->userId()
                && session.fields().deviceId == device->id()) {
                finishing = session;
                break;
            }
        }
        if (!finishing)
            co_return false;
    }

    writeSession(finishing->copyWith({ .finished = true }));
    notifications_.cancelNotification(LocalNotificationService::trackingErrorsKey);
    notifications_.cancelNotification(LocalNotificationService::trackingWarningsKey);
    notifications_.cancelNotification(LocalNotificationService::trackingInfoKey);
    // Not awaited. The call runs up to its first wait at once and has read startActionId_ by then,
    // so the id may be reset right after it. Without a reason no entry is made.
    if (reason)
        makeAndSendAction(finishing, ActionType::stop, *reason, true);
    startActionId_.reset();
    log_.info(QStringLiteral("Session was stopped due: ") + reason.value_or(QStringLiteral("null")),
        DocumentMap { { QStringLiteral("Function"), QStringLiteral("stopSession") } });
    co_return true;
}

// Ticks once at once and then at each period, so a new session is written and checked without
// waiting for the first period.
void TrackingService::startTimer()
{
    tickTimer_.cancel();
    allowanceTimer_.cancel();
    tick();
    // Read once for each start of the timer; a changed interval holds from the next session on.
    const qint64 periodMs = qint64(tickSeconds()) * 1000;
    tickTimer_ = ClockSource::periodic(periodMs, nullptr, [this] {
        // A tick still running charges up to its own end; this one would find nothing to add.
        if (tickLock_.isLocked()) {
            log_.info(QStringLiteral("Tracking.tick skipped: the last tick still runs"));
            return;
        }
        tick();
    });
}

bool TrackingService::isTimerRunning() const
{
    return tickTimer_.isActive();
}

bool TrackingService::isAllowanceTimerRunning() const
{
    return allowanceTimer_.isActive();
}

// Runs one tick under tickLock_. An exception ends here in the log, so one failed tick does not
// end the session and the next period tries again.
QCoro::Task<void> TrackingService::tick(bool checkRestartConditions)
{
    const std::shared_ptr<bool> alive = alive_;
    AsyncLock::Guard guard = co_await tickLock_.lock();
    // The service may have been destroyed while this waited for the lock.
    if (!*alive)
        co_return;
    try {
        co_await runTick(checkRestartConditions);
    } catch (const std::exception& error) {
        if (*alive)
            log_.error(QString::fromUtf8(error.what()), tickFunction());
    }
}

// The work of one tick; the caller must hold tickLock_. With checkRestartConditions the tick may
// stop or restart the session and shows notices. Without it, as in the last tick of a stop, it
// sends the rules and charges. The checks come before the charge, and the check of the time left
// after it, since that one needs the charged figures.
QCoro::Task<void> TrackingService::runTick(bool checkRestartConditions)
{
    log_.info(QStringLiteral("Tracking.tick"));
    const HubStreams& hub = hub_.streams();
    const std::optional<Session> session = currentSession_;
    const std::optional<Account> account = hub.selectedAccount.currentValue();
    const std::optional<Avatar> avatar = hub.lastAvatar;
    const std::optional<Profile> mode = hub.lastProfile;
    const std::optional<Device> device = hub.selectedDevice.currentValue();
    if (!session || !account || !avatar || !mode || !device) {
        QString missing;
        missing += session ? QString() : QStringLiteral("currentSession ");
        missing += account ? QString() : QStringLiteral("account ");
        missing += avatar ? QString() : QStringLiteral("avatar ");
        missing += mode ? QString() : QStringLiteral("mode ");
        missing += device ? QString() : QStringLiteral("device ");
        const QString text = QStringLiteral("Some required items are null in tick(), NullableParams: [")
            + missing + QLatin1Char(']');
        log_.error(text);
        const std::optional<QString> reason = text;
        // The stop may run a last tick that ends up here again. That one passes false and just
        // returns, so the two do not call each other without end.
        if (checkRestartConditions)
            co_await stopFromTick(reason);
        co_return;
    }
    // Nothing is charged while a record is unreadable. updatedAt stays as it is, so the next
    // complete tick meets the whole gap.
    if (holdsPlaceholder(*avatar, *mode, *device))
        co_return;
    endSessionsLeftOpen(*device);

    const Inputs in { .session = *session,
        .account = *account,
        .avatar = *avatar,
        .mode = *mode,
        .device = *device,
        .rules = hub.listOfModeRules.currentValue().value_or(QList<ModeRule> {}),
        .categories = hub.listOfAppCategories.currentValue().value_or(QList<AppCategory> {}),
        .sessions = sessions() };

    // Called in each complete tick, but sendWebRules() passes on only rules that differ from the
    // last ones.
    sendWebRules(computeWebRules(in.mode, in.session));
    co_await restrictDesktopApps(in.avatar, in.mode, in.categories);
    // A stop takes the tick lock, so the session is still the one this tick read.

    const Result<ModeRule> validation = validity_.tickValidationNew(
        in.avatar, in.mode, in.rules, in.sessions, validityContext(in.avatar, in.device));
    // May be empty though the check passed: no rule then decides, and charge() goes by the mode.
    const std::optional<ModeRule> rule = validation.body();

    if (checkRestartConditions) {
        if (!validation.isSucceed()) {
            const std::optional<QString> reason = validation.message();
            co_await stopFromTick(reason);
            co_return;
        }
        const bool illegal = in.session.fields().illegally;
        // A failed check has returned above, so this holds just when the session is marked illegal
        // although it is allowed by now. The text then names the old state first and the new one
        // second.
        if (validation.isSucceed() == illegal) {
            const auto state = [](bool allowed) {
                return allowed ? QStringLiteral("allowed") : QStringLiteral("disallowed");
            };
            const QString reason
                = inject(inject(trackingServiceTracking(QStringLiteral("action_restart_session_legality")),
                             state(!illegal)),
                    state(validation.isSucceed()));
            co_await restartFromTick(reason);
            co_return;
        }
        // Usually about one tick long. More than clockJumpSeconds in either direction means that
        // the PC slept or its clock was changed; a gap of exactly that length still counts as
        // normal.
        const qint64 gap = time_.now().seconds() - in.session.fields().updatedAt.seconds();
        if (std::abs(gap) > clockJumpSeconds) {
            const QString reason = trackingServiceTracking(QStringLiteral("action_time_correction"));
            co_await restartFromTick(reason);
            co_return;
        }
        // The stop inside the restart can still charge the seconds up to now to the old session,
        // before the new one begins.
        if (multipliers_.dayChanged(in.session)) {
            const QString reason = trackingServiceTracking(QStringLiteral("action_day_changed"));
            co_await restartFromTick(reason);
            co_return;
        }
    }

    charge(in, rule);

    if (checkRestartConditions) {
        // Must follow charge(): it judges currentSession_ with the seconds just added.
        if (const std::optional<QString> timeUp = checkAllowance(in, rule)) {
            co_await stopFromTick(timeUp);
            co_return;
        }
        // Behind a locked screen the notices are withdrawn. The time has already been charged
        // above and goes on being charged.
        if (screenLock_.isLocked()) {
            notifications_.cancelNotification(LocalNotificationService::trackingErrorsKey);
            notifications_.cancelNotification(LocalNotificationService::trackingWarningsKey);
            notifications_.cancelNotification(LocalNotificationService::trackingInfoKey);
        } else {
            const double tokensLeft = SessionValidity::avatarTokensLeft(
                hub.avatarsBalances.currentValue().value_or(QHash<QString, ActivityReward> {}),
                in.avatar.id());
            notifications_.handleAppTrackingNotifications(in.account.id(), in.avatar, currentSession_,
                in.device, in.rules, tokensLeft, in.sessions, in.mode, modeRules_, timeBar_,
                hub.selectedUser.currentValue());
        }
    }
}

// Replaces the session by a new one while the tick lock is held. It goes to stop() and
// startSession() directly, so no lock time is noted and checkBeforeStart() is not asked: a restart
// opens no PIN pad. If the new start is refused, the PC stays locked from the stop.
QCoro::Task<bool> TrackingService::restartFromTick(QString reason)
{
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QString> stopReason = reason;
    co_await stop(stopReason, true);
    if (!*alive)
        co_return false;
    co_return co_await startSession();
}

// Charges the seconds since the session's last update, then writes it. A clock set back
// gives a negative gap: it is charged as nothing (and logged), never refunded.
void TrackingService::charge(const Inputs& in, const std::optional<ModeRule>& rule)
{
    // Read once for the elapsed time and for updatedAt, so the next gap begins where this one
    // ended.
    const Timestamp now = time_.now();
    const QDateTime nowTime = time_.dateTimeNow();
    // Rounded to whole seconds: 9.6 s are charged as 10.
    qint64 elapsed = std::llround(in.session.getSecondsSinceLastUpdate(now));
    if (elapsed < 0) {
        log_.warnN(QStringLiteral("The clock went back ") + QString::number(-elapsed)
            + QStringLiteral(" s since the session's last update; nothing is charged for it"));
        elapsed = 0;
    }
    const std::optional<Account>& account = hub_.streams().selectedAccount.currentValue();
    // Tells the calculation that the child is looking at this program itself. It applies unless
    // the account has switched free use in front off.
    const bool appInFront = lifecycle_.isForeground() && account && !account->isFreeUseInFrontDisabled();
    // Only a rule of the type ALLOWED brings its own multiplier and free time. With another rule,
    // or none, the mode and the child decide.
    const bool allowedRule = rule && rule->ruleType() == ModeRuleType::ALLOWED;

    Session session = in.session;
    const Result<SessionInfo> m = allowedRule ? ModeRuleService::getMultiplier(*rule, in.sessions)
        : session.fields().illegally
        ? SessionMultipliers::calculateIllegalMultiplier(in.mode, in.avatar, in.sessions)
        : SessionMultipliers::calculateMultiplier(in.mode, in.avatar, in.sessions);
    // Without a usable multiplier the factors are 1, so a second counts as a second.
    const SessionInfo info = m.body().value_or(SessionInfo(1, 1, 1));
    const std::optional<QString> ruleName = allowedRule
        ? std::optional<QString>(getDisplayName(*rule, hub_.currentActivities(in.avatar.id())))
        : std::nullopt;
    double counted = 0;
    // The plain branch is left for one case: no multiplier, this program not in front, and an
    // unchanged concurrency factor. There 10 elapsed seconds are counted as 10 and noted with the
    // factor 1.
    if (appInFront || m.isSucceed() || session.fields().info.concurrencyMplr() != info.concurrencyMplr()) {
        SessionMultipliers::Spent spent
            = multipliers_.recalculateSpentTime(info, session, elapsed, ruleName, appInFront);
        // May differ from the elapsed seconds; the sums below add this figure.
        counted = spent.counted;
        session = std::move(spent.session);
    } else {
        const QString name
            = ruleName.value_or(LocKey(QStringLiteral("global"), QStringLiteral("session")).text().toLower());
        const QString note
            = inject(LocKey(QStringLiteral("historical_multiplier"), QStringLiteral("regular")).text(), name);
        session = session.addNewHistoricalMultiplier(nowTime, elapsed, note, 1);
        counted = double(elapsed);
    }

    // Refers into session, so it must not be used once session has been replaced by the next
    // statement.
    const Session::Fields& f = session.fields();
    // The counted seconds go to one of the two sums, by the connection at the time of the charge,
    // even if it changed since the last tick.
    session = onlineStatus_.isOnline() ? session.copyWith({ .secondsOnline = f.secondsOnline + counted })
                                       : session.copyWith({ .secondsOffline = f.secondsOffline + counted });

    // Paid means that the free time is used up. Under an ALLOWED rule a failed check for free time
    // is enough; otherwise the error must be outAvatarTime, and other errors do not cost tokens.
    // Both look at in.sessions, the state before this charge.
    const bool paid = allowedRule
        ? !modeRules_.isAvatarHasFreeTime(in.avatar.id(), *rule, in.sessions).isSucceed()
        : validity_.isThereTimeInAvatarOrProfile(in.avatar, in.mode, in.sessions).errorBody()
            == SessionValidity::outAvatarTime;
    if (paid) {
        session = session.copyWith({ .secondsOnPoints = session.fields().secondsOnPoints + counted });
        // Worked out anew from the whole session instead of adding to the last amount. If that
        // fails, the earlier amount stays.
        const Result<double> tokens = allowedRule ? ModeRuleService::spentTimeInTokens(*rule, session)
                                                  : SessionMultipliers::timeToTokens(in.avatar, session);
        if (tokens.isSucceed())
            session = session.copyWith({ .paid = false, .timeInTokens = *tokens.body() });
    }

    session = session.copyWith({ .updatedAt = now });
    // Set before the write, so the rest of the tick reads the new figures without waiting for the
    // hub to deliver them back.
    currentSession_ = session;
    writeSession(session);
}

// Finishes the sessions of this PC that stopped being written, such as after a crash. The one in
// currentSession_ is left alone.
void TrackingService::endSessionsLeftOpen(const Device& device)
{
    const Timestamp now = time_.now();
    const std::optional<QString> running
        = currentSession_ ? std::optional<QString>(currentSession_->id()) : std::nullopt;
    // Goes through the whole account's list, not sessions(), so sessions of other children on this
    // PC are ended as well.
    for (const Session& session :
        hub_.streams().listOfTodaysAccountSessions.currentValue().value_or(QList<Session> {})) {
        const Session::Fields& f = session.fields();
        if (f.finished || f.deviceId != device.id() || session.id() == running || session.isPlaceholder()
            || endedLeftOpen_.contains(session.id()))
            continue;
        // Only this program writes this PC's sessions; one it has not written for a while is
        // no longer live anywhere.
        if (now.seconds() - f.updatedAt.seconds() <= qint64(Session::liveWindowSeconds))
            continue;
        // Remembered at once, since the stream may show the session as open for a while. It keeps
        // the next tick from ending it again, and sessions() treats it as finished.
        endedLeftOpen_.insert(session.id());
        log_.info(QStringLiteral("Ending the session ") + session.id()
                + QStringLiteral(" that an ended program left open, as of its last update at ")
                + f.updatedAt.toString(),
            DocumentMap { { QStringLiteral("Function"), QStringLiteral("endSessionsLeftOpen") } });
        // Only the flag: the time stays what its last tick charged.
        static_cast<void>(
            sessions_.update(session.id(), DocumentMap { { QStringLiteral("finished"), true } }));
    }
}

// Hands over the whole session under its id, for the first write as for later ones.
void TrackingService::writeSession(const Session& session)
{
    // Not awaited: the session service logs a failed write.
    static_cast<void>(sessions_.set(session.id(), session));
}

// Tells the callback first and then the two streams. An unlock clears the reason.
void TrackingService::setLock(bool lock, const QString& reason)
{
    // Logged only when the lock or its reason changes; a repeated lock with the same reason adds
    // no line. A flag that has no value yet counts as a change.
    if (lock && (locked_.currentValue() != true || lockReason_.currentValue() != reason))
        log_.info(QStringLiteral("This PC is locked: ")
                + (reason.isEmpty() ? QStringLiteral("no session") : reason),
            DocumentMap { { QStringLiteral("Function"), QStringLiteral("setLock") } });
    // Called each time, also when the state stays the same.
    if (lockCallback_)
        lockCallback_(lock);
    // The reason first: whoever follows the flag finds it.
    lockReason_.add(lock ? reason : QString());
    locked_.add(lock);
}

// Returns the reason when the session's time is used up. Otherwise it returns nothing and, if the
// end or a change falls before the next tick, sets a timer for that moment.
std::optional<QString> TrackingService::checkAllowance(const Inputs& in, const std::optional<ModeRule>& rule)
{
    // Its moment was worked out from the figures before this charge.
    allowanceTimer_.cancel();
    if (!currentSession_)
        return std::nullopt;
    const Session& current = *currentSession_;
    // The tick's list was read before the charge, so the charged session takes the place of its
    // older copy, and the balance is adjusted in the same way.
    const QList<Session> sessions = sessionsWith(in.sessions, current);
    const double tokens = tokensWith(in.sessions, current, hubTokensLeft(in.avatar));
    // No value means that no limit is known, and the session is not ended for it.
    const std::optional<qint64> left
        = allowance_.secondsLeft(in.avatar, in.mode, rule, current, sessions, tokens);
    if (left && *left <= 0)
        return timeUpReason(in.avatar, in.mode, in.device, sessions, tokens, rule);

    // The earlier of the two moments counts. With 40 s left and a change in 25 s, due is 25: a
    // tick period of 30 s sets the timer for 25 s, a period of 10 s sets none.
    std::optional<qint64> due = left;
    if (const std::optional<qint64> change = allowance_.secondsToNextChange(in.mode, rule))
        due = due ? std::min(*due, *change) : *change;
    // The next tick comes first: it sets the timer again.
    if (!due || *due > tickSeconds())
        return std::nullopt;
    // Fires a whole tick, which charges, validates and decides again; the timer itself does not
    // stop the session.
    allowanceTimer_ = ClockSource::singleShot(*due * 1000, nullptr, [this] {
        log_.info(QStringLiteral("Tracking.tick at the end of the session's time"));
        tick();
    });
    return std::nullopt;
}

// The counterpart of checkAllowance() for a session not yet started: gives the reason for refusal
// when no second is left, otherwise nothing.
std::optional<QString> TrackingService::nothingLeftToStart(const Avatar& avatar, const Profile& mode,
    const Device& device, const Session& fresh, const QList<Session>& sessions,
    const std::optional<ModeRule>& rule) const
{
    // The new session is not in the hub's list yet, so it is appended and takes its part in the
    // calculation.
    const QList<Session> withFresh = sessionsWith(sessions, fresh);
    const double tokens = tokensWith(sessions, fresh, hubTokensLeft(avatar));
    const std::optional<qint64> left = allowance_.secondsLeft(avatar, mode, rule, fresh, withFresh, tokens);
    if (!left || *left > 0)
        return std::nullopt;
    return timeUpReason(avatar, mode, device, withFresh, tokens, rule);
}

// Finds the text for a session without time left by running the rule check again on the newest
// figures. When that check still passes, a general text is chosen by whether an ALLOWED rule was
// in force.
QString TrackingService::timeUpReason(const Avatar& avatar, const Profile& mode, const Device& device,
    const QList<Session>& sessions, double tokensLeft, const std::optional<ModeRule>& rule) const
{
    SessionValidity::Context context = validityContext(avatar, device);
    // Replaces the hub's balance by the caller's, which includes the newest debit of the session.
    context.tokensLeft = tokensLeft;
    const Result<ModeRule> check = validity_.tickValidationNew(avatar, mode,
        hub_.streams().listOfModeRules.currentValue().value_or(QList<ModeRule> {}), sessions, context);
    if (!check.isSucceed())
        return check.message();
    // A balance of exactly the child's debit passes the check but buys no more time.
    if (rule && rule->ruleType() == ModeRuleType::ALLOWED)
        return inject(trackingServiceTracking(QStringLiteral("error_validation_time_failed")), avatar.name());
    return inject(trackingServiceTracking(QStringLiteral("error_validation_no_time_avatar")), avatar.name());
}

// Makes sure that the current session counts exactly once and with its newest figures: it replaces
// the copy with the same id, or is added at the end if the list has none. The order of the others
// is kept.
QList<Session> TrackingService::sessionsWith(const QList<Session>& sessions, const Session& current) const
{
    QList<Session> result;
    result.reserve(sessions.size() + 1);
    bool found = false;
    for (const Session& session : sessions) {
        if (session.id() == current.id()) {
            result.append(current);
            found = true;
        } else {
            result.append(session);
        }
    }
    if (!found)
        result.append(current);
    return result;
}

// Corrects the hub's balance for the part of the session's debit that the list does not show yet.
// With a balance of 50, a listed debit of 5 and a current one of 8, the result is 50 + 5 - 8 = 47.
// If the session is not listed, nothing is added back and it is 42.
double TrackingService::tokensWith(
    const QList<Session>& sessions, const Session& current, double hubTokens) const
{
    // A debit marked as paid counts as 0 here, so it is not taken off a second time.
    const auto unpaidTokens = [](const Session& session) {
        return session.fields().paid == true ? 0.0 : session.fields().timeInTokens;
    };
    double counted = 0;
    for (const Session& session : sessions) {
        if (session.id() == current.id())
            counted = unpaidTokens(session);
    }
    return hubTokens + counted - unpaidTokens(current);
}

double TrackingService::hubTokensLeft(const Avatar& avatar) const
{
    return SessionValidity::avatarTokensLeft(
        hub_.streams().avatarsBalances.currentValue().value_or(QHash<QString, ActivityReward> {}),
        avatar.id());
}

// True when one of the three records is a placeholder; the caller then leaves everything as it is.
bool TrackingService::holdsPlaceholder(const Avatar& avatar, const Profile& mode, const Device& device)
{
    // Points at the id of the first placeholder found, in the order child, mode, device.
    const QString* kind = avatar.isPlaceholder() ? &avatar.id()
        : mode.isPlaceholder()                   ? &mode.id()
        : device.isPlaceholder()                 ? &device.id()
                                                 : nullptr;
    if (!kind) {
        // Once all records are readable the memory is cleared, so a later failure of the same
        // record is logged again.
        refusedPlaceholder_.reset();
        return false;
    }
    // Warns once for each record; otherwise every tick would repeat the line.
    if (refusedPlaceholder_ != *kind) {
        refusedPlaceholder_ = *kind;
        log_.warnN(QStringLiteral("Session engine keeps its last rules and lock: the record ") + *kind
            + QStringLiteral(" could not be read"));
    }
    return true;
}

// Built anew for each check from the hub's current values. The balance is the hub's own, and
// timeUpReason() puts a corrected one in its place.
SessionValidity::Context TrackingService::validityContext(const Avatar& avatar, const Device& device) const
{
    const HubStreams& hub = hub_.streams();
    return SessionValidity::Context { .accountId = accountId(),
        .deviceId = device.id(),
        .tokensLeft = SessionValidity::avatarTokensLeft(
            hub.avatarsBalances.currentValue().value_or(QHash<QString, ActivityReward> {}), avatar.id()),
        .activities = hub_.currentActivities(avatar.id()) };
}

// ---- Pieces ----

Result<Session> TrackingService::prepareNewSession(
    const QString& modeId, const QString& userId, const QString& deviceId, const Avatar& avatar) const
{
    // An empty mode id is handed on as no id, which the check refuses.
    const Result<bool> valid = validateSessionData(modeId.isEmpty() ? std::nullopt : std::optional(modeId));
    if (!valid.isSucceed())
        return Result<Session>(false, valid.message());
    // Creation and last update share one time, so the first tick charges from the moment of
    // creation.
    const Timestamp now = time_.now();
    Session::Fields fields;
    fields.avatarId = avatar.id();
    fields.createdAt = now;
    fields.deviceId = deviceId;
    fields.info = SessionInfo(1, 1, 1);
    fields.profileId = modeId;
    fields.updatedAt = now;
    fields.userId = userId;
    // The id is made here, before anything is stored, so entries and checks can refer to the
    // session at once.
    return Result<Session>(
        true, QStringLiteral("Session is ready"), Session(UUIDService::instance().v4(), fields));
}

Result<bool> TrackingService::validateSessionData(const std::optional<QString>& modeId)
{
    if (!modeId)
        return Result<bool>(
            false, QStringLiteral("Can not prepare new session, invalid parameters 0, 1, 1, 1"));
    return Result<bool>(true, QStringLiteral("Data is ok"));
}

Result<bool> TrackingService::nullCheck(const std::optional<Session>& session) const
{
    if (!session) {
        const QString message = QStringLiteral("Fatal error! Current session is not initialized");
        log_.error(message, DocumentMap { { QStringLiteral("Function"), QStringLiteral("nullCheck") } });
        return Result<bool>(false, message);
    }
    return Result<bool>(true, QStringLiteral("All parameters are ok"));
}

// Stores an entry about a start or stop and returns it, or nothing if there is no session or the
// write failed. The arguments are taken by value because some callers do not wait, and their own
// variables may be gone before the write ends.
QCoro::Task<std::optional<Action>> TrackingService::makeAndSendAction(
    std::optional<Session> session, ActionType type, QString text, bool done)
{
    if (!session)
        co_return std::nullopt;
    const Timestamp now = time_.now();
    Action::Fields fields;
    fields.id = UUIDService::instance().v4();
    fields.userId = session->fields().userId;
    fields.targetUserId = session->fields().userId;
    fields.action = wireValue(type);
    fields.createdAt = now;
    fields.deviceId = session->fields().deviceId;
    // The same text is the reason of an action that was done or the failure reason of one that was
    // not, each with its own time.
    if (done) {
        fields.reason = text;
        fields.doneAt = now;
    } else {
        fields.failureReason = text;
        fields.failedAt = now;
    }
    // Entries other than a start hang on the start entry of the session. If that one was not
    // stored, the parent stays empty.
    if (type != ActionType::start)
        fields.parentId = startActionId_;
    const Action action(fields);
    const Outcome<void> written = co_await actions_.set(action);
    // Without a stored entry no id is handed out, so startActionId_ does not point at something
    // that was never written.
    if (!written.ok())
        co_return std::nullopt;
    co_return action;
}

// Without a shell, or before it has a navigator, the message is dropped.
void TrackingService::showStyledToast(const QString& message)
{
    HubShell* shell = holder_.shell();
    if (shell && shell->hasNavigator())
        shell->showErrorToast(message);
}

int TrackingService::tickSeconds()
{
    const qint64 seconds = ParsingUtils::parseIntS(
        trackingServiceTracking(QStringLiteral("tick_interval")), defaultTickSeconds);
    // A period of 0 or less would never tick.
    return seconds > 0 ? int(seconds) : defaultTickSeconds;
}

// Today's sessions of the child in use, from all devices, as the hub knows them. currentSession_
// is not merged in; sessionsWith() does that where it matters.
QList<Session> TrackingService::sessions() const
{
    const HubStreams& hub = hub_.streams();
    QList<Session> own;
    if (!hub.lastAvatar)
        return own;
    const std::optional<Device>& device = hub.selectedDevice.currentValue();
    const qint64 now = time_.now().seconds();
    for (const Session& session :
        hub.listOfTodaysAccountSessions.currentValue().value_or(QList<Session> {})) {
        const Session::Fields& f = session.fields();
        if (f.avatarId != hub.lastAvatar->id())
            continue;
        // Over, though the store has not said so yet: one of this PC's that this engine ended
        // as left open, or one another program has not written for longer than its own engine
        // would let it run on (it starts a new one then). Neither shares the child's time.
        const bool over = !f.finished
            && (endedLeftOpen_.contains(session.id())
                || ((!device || f.deviceId != device->id())
                    && now - f.updatedAt.seconds() > clockJumpSeconds));
        // Only the copy is changed. For this PC the mark in endedLeftOpen_ decides, for other
        // devices the age of the last write; without a selected device each session is judged by
        // its age as well.
        own.append(over ? session.copyWith({ .finished = true }) : session);
    }
    return own;
}

std::optional<QString> TrackingService::accountId() const
{
    const std::optional<Account>& account = hub_.streams().selectedAccount.currentValue();
    return account ? std::optional<QString>(account->id()) : std::nullopt;
}

// ---- Restriction and web rules ----

QCoro::Task<void> TrackingService::restrictDesktopApps(
    const Avatar& avatar, const Profile& mode, const QList<AppCategory>& categories)
{
    // Does nothing without a blocker. The method has no wait of its own, so the tick that awaits
    // it goes on directly.
    if (!SecurePlatform::isDesktopHost() || !appsBlocker_)
        co_return;
    const QStringList ownName { QFileInfo(QCoreApplication::applicationFilePath()).fileName() };
    const DesktopAppRestriction::Lists lists = DesktopAppRestriction::compute(
        avatar, mode, categories, DesktopAppRestriction::configuredTexts(ownName));
    appsBlocker_->restrictedApps(lists.allowed, lists.blocked);
}

WebRules TrackingService::computeWebRules(const Profile& mode, const std::optional<Session>& session) const
{
    // With web blocking switched off, everything is allowed whatever the mode says, and no ids are
    // added.
    if (!hub_.isWebBlockingEnabled())
        return WebRules(WebRules::Fields { .manageMode = WebManageMode::ALL_WEBSITES_ALLOWED });
    const Profile::Fields& f = mode.fields();
    const WebRules rules(WebRules::Fields { .manageMode = f.webManageMode,
        .blockedDomains = f.webBlockedDomains,
        .allowedDomains = f.webAllowedDomains,
        .blockedCategories = f.webBlockedCategories,
        .allowedCategories = f.webAllowedCategories });
    return withSessionIds(rules, session);
}

// Adds the ids only for a session that is not marked illegal and with a known account; in other
// cases the rules come back unchanged.
WebRules TrackingService::withSessionIds(const WebRules& rules, const std::optional<Session>& session) const
{
    const std::optional<QString> account = accountId();
    if (!account || !session || session->fields().illegally)
        return rules;
    WebRules::Fields fields = rules.fields();
    fields.accountId = account;
    fields.userId = session->fields().userId;
    fields.avatarId = session->fields().avatarId;
    fields.deviceId = session->fields().deviceId;
    fields.modeId = session->fields().profileId;
    // The id makes the rules of two sessions differ even when their lists are equal, so a new
    // session has its rules sent again.
    fields.sessionId = session->id();
    return WebRules(fields);
}

// Passes rules on only when they differ from the last ones, since each complete tick computes them
// anew. clearWebRules() empties the memory and so forces the next sending.
void TrackingService::sendWebRules(const WebRules& rules)
{
    if (lastWebRules_ == rules)
        return;
    lastWebRules_ = rules;
    pushWebRulesToNative(rules);
}

// Without a desktop host or a blocker the rules go nowhere, though lastWebRules_ already holds
// them.
void TrackingService::pushWebRulesToNative(const WebRules& rules)
{
    if (SecurePlatform::isDesktopHost() && appsBlocker_)
        appsBlocker_->setWebRules(rules);
}

} // namespace zentavo
