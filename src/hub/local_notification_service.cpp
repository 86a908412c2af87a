#include "hub/local_notification_service.h"

namespace zentavo {

LocalNotificationService::LocalNotificationService(LogService& log, TimeService& time, NativeHost& host)
    : log_(log)
    , time_(time)
    , bridge_(log, host)
{
}

LocalNotificationService::~LocalNotificationService() = default;

void LocalNotificationService::showMultiplatformNotification(const QString&, const QString&, const QString&)
{
}
void LocalNotificationService::cancelNotification(const QString&) { }
QCoro::Task<bool> LocalNotificationService::scheduleNotification(ScheduledNotificationRequest)
{
    co_return false;
}
QCoro::Task<void> LocalNotificationService::cancelSchedulesByChannelKey()
{
    co_return;
}
QCoro::Task<void> LocalNotificationService::cancelSchedulesByGroupKey(QString)
{
    co_return;
}

} // namespace zentavo
