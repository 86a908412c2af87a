#include "hub/hub_daily_state.h"

#include "hub/hub_streams.h"

namespace zentavo {

struct HubDailyState::Private {
    explicit Private(Dependencies deps)
        : d(std::move(deps))
    {
    }
    Dependencies d;
};

HubDailyState::HubDailyState(Dependencies dependencies)
    : d_(std::make_unique<Private>(std::move(dependencies)))
{
}

HubDailyState::~HubDailyState() = default;

void HubDailyState::startUpdateDay() { }
void HubDailyState::stopUpdateDay() { }
bool HubDailyState::isUpdateDayRunning() const
{
    return false;
}
void HubDailyState::startUpdateTimezoneTimer() { }
void HubDailyState::stopUpdateAvatarTimezone() { }
bool HubDailyState::isTimezoneTimerRunning() const
{
    return false;
}
void HubDailyState::updateTimezone() { }
QCoro::Task<void> HubDailyState::syncSystemTimezone()
{
    co_return;
}
Result<bool> HubDailyState::updateUserTimeZone(const std::optional<User>&, double)
{
    return Result<bool>(false, QStringLiteral("User/id is/are null"));
}
double HubDailyState::getTimezoneOffset() const
{
    return 0;
}
void HubDailyState::getListOfTodaysAccountSessions() { }
void HubDailyState::startBalanceListeners() { }
void HubDailyState::calculateRealBalance() { }
void HubDailyState::getAvatarsTodaysAgenda(const QList<Avatar>&) { }
void HubDailyState::setTodaysAvatarsAgenda(const QList<Activity>&, const QList<Avatar>&) { }
Stream<QList<Activity>> HubDailyState::todaysOutstandingActivitiesStream()
{
    return {};
}
bool HubDailyState::hasAgendaSubscription() const
{
    return false;
}
void HubDailyState::cancelAgenda() { }
void HubDailyState::getListOfScheduledActivities(const QString&) { }
QCoro::Task<void> HubDailyState::scheduleActivityNotification(Reminders, QString)
{
    co_return;
}
void HubDailyState::setupRestoringScript(bool) { }
void HubDailyState::setupHeartbeatData() { }
void HubDailyState::cancelSubscriptions() { }

} // namespace zentavo
