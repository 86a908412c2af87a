#include "hub/hub_daily_state.h"

#include "foundation/secure_platform.h"
#include "hub/balance_subscription.h"
#include "hub/desktop_heartbeat_target.h"
#include "hub/desktop_service.h"
#include "hub/heartbeat_hand_off.h"
#include "hub/hub_day_timer.h"
#include "hub/hub_streams.h"
#include "hub/hub_timezone_sync.h"
#include "hub/local_reminder_notifications.h"
#include "hub/reminder_scheduler.h"
#include "hub/today_agenda_subscription.h"
#include "hub/todays_sessions_tracker.h"

namespace zentavo {

namespace {

template <class Adapter, class Service> std::unique_ptr<Adapter> adapterFor(Service* service)
{
    return service ? std::make_unique<Adapter>(*service) : nullptr;
}

} // namespace

struct HubDailyState::Private {
    explicit Private(HubDailyState& owner, Dependencies deps)
        : d(std::move(deps))
        , localReminders(adapterFor<LocalReminderNotifications>(d.notifications))
        , desktopHeartbeat(adapterFor<DesktopHeartbeatTarget>(d.heartbeat))
        , dayTimer(
              d.time, d.log, [&owner] { owner.reloadToday(); }, [this] { sessions.refreshIfStale(); })
        , timezone(d.streams, d.ids, d.time, d.log, { d.avatars, d.users, d.devices }, d.readSystemZone)
        , sessions(d.streams, d.sessions, d.time)
        , balances(d.streams, d.sessions, d.transactions)
        , agenda(d.streams, d.ids, d.activities, d.time)
        , reminders(d.ids, d.activities, d.calendars, d.time,
              d.reminderNotifications ? d.reminderNotifications : localReminders.get())
        , heartbeat(d.streams, d.ids, d.publicIp, d.devices, d.log,
              { d.heartbeatTarget ? d.heartbeatTarget : desktopHeartbeat.get(), d.setChatUser,
                  d.preferences })
    {
    }

    Dependencies d;
    std::unique_ptr<LocalReminderNotifications> localReminders;
    std::unique_ptr<DesktopHeartbeatTarget> desktopHeartbeat;
    HubDayTimer dayTimer;
    HubTimezoneSync timezone;
    TodaysSessionsTracker sessions;
    BalanceSubscription balances;
    TodayAgendaSubscription agenda;
    ReminderScheduler reminders;
    HeartbeatHandOff heartbeat;
};

HubDailyState::HubDailyState(Dependencies dependencies)
    : d_(std::make_unique<Private>(*this, std::move(dependencies)))
{
}

HubDailyState::~HubDailyState() = default;

void HubDailyState::reloadToday()
{
    getAvatarsTodaysAgenda(d_->d.streams.listOfAvatars.currentValue().value_or(QList<Avatar> {}));
    getListOfTodaysAccountSessions();
    if (d_->d.reloadUnhandledActions)
        d_->d.reloadUnhandledActions(true);
}

void HubDailyState::startUpdateDay()
{
    d_->dayTimer.start();
}
void HubDailyState::stopUpdateDay()
{
    d_->dayTimer.stop();
}
bool HubDailyState::isUpdateDayRunning() const
{
    return d_->dayTimer.isRunning();
}

void HubDailyState::startUpdateTimezoneTimer()
{
    d_->timezone.start();
}
void HubDailyState::stopUpdateAvatarTimezone()
{
    d_->timezone.stop();
}
bool HubDailyState::isTimezoneTimerRunning() const
{
    return d_->timezone.isRunning();
}
void HubDailyState::updateTimezone()
{
    d_->timezone.updateTimezone();
}
QCoro::Task<void> HubDailyState::syncSystemTimezone()
{
    return d_->timezone.syncSystemTimezone();
}

Result<bool> HubDailyState::updateUserTimeZone(const std::optional<User>& user, double offset)
{
    return d_->timezone.updateUserTimeZone(user, offset);
}

double HubDailyState::getTimezoneOffset() const
{
    return d_->timezone.getTimezoneOffset();
}

void HubDailyState::getListOfTodaysAccountSessions()
{
    d_->sessions.subscribe();
}

void HubDailyState::startBalanceListeners()
{
    d_->balances.start();
}
void HubDailyState::calculateRealBalance()
{
    d_->balances.calculateRealBalance();
}

bool HubDailyState::storedBalancesChanged(const QList<Avatar>& before, const QList<Avatar>& after)
{
    return BalanceSubscription::storedBalancesChanged(before, after);
}

void HubDailyState::getAvatarsTodaysAgenda(const QList<Avatar>& avatars)
{
    d_->agenda.subscribe(avatars);
}

void HubDailyState::setTodaysAvatarsAgenda(const QList<Activity>& activities, const QList<Avatar>& avatars)
{
    d_->agenda.setTodaysAvatarsAgenda(activities, avatars);
}

Stream<QList<Activity>> HubDailyState::todaysOutstandingActivitiesStream()
{
    return d_->agenda.outstandingActivities();
}

bool HubDailyState::hasAgendaSubscription() const
{
    return d_->agenda.isSubscribed();
}
void HubDailyState::cancelAgenda()
{
    d_->agenda.cancel();
}

void HubDailyState::getListOfScheduledActivities(const QString& avatarId)
{
    d_->reminders.subscribe(avatarId);
}

QCoro::Task<void> HubDailyState::scheduleActivityNotification(Reminders pair, QString avatarId)
{
    return d_->reminders.scheduleActivityNotification(std::move(pair), std::move(avatarId));
}

void HubDailyState::setupRestoringScript(bool enable)
{
    if (!SecurePlatform::isDesktopHost() || !d_->d.desktop)
        return;
    DesktopNativeBridge& bridge = d_->d.desktop->desktopNativeBridge();
    if (enable)
        bridge.createMonitoringBackgroundProcess();
    else
        bridge.stopMonitoringBackgroundProcess();
}

void HubDailyState::setupHeartbeatData()
{
    d_->heartbeat.setupHeartbeatData();
}

void HubDailyState::cancelSubscriptions()
{
    d_->sessions.cancel();
    d_->balances.cancel();
    d_->agenda.cancel();
    d_->reminders.cancel();
    d_->timezone.stop();
}

} // namespace zentavo
