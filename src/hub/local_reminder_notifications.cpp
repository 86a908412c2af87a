/*
 * Forwards the reminder calls unchanged to the local notification service, adding no state or
 * error handling.
 */
#include "hub/local_reminder_notifications.h"

#include "hub/local_notification_service.h"

namespace zentavo {

LocalReminderNotifications::LocalReminderNotifications(LocalNotificationService& service)
    : service_(service)
{
}

QCoro::Task<bool> LocalReminderNotifications::scheduleNotification(ScheduledNotificationRequest request)
{
    // The service's task is returned directly, so no second coroutine is created and the caller
    // awaits the service's own result.
    return service_.scheduleNotification(std::move(request));
}

QCoro::Task<void> LocalReminderNotifications::cancelSchedulesByChannelKey()
{
    return service_.cancelSchedulesByChannelKey();
}

QCoro::Task<void> LocalReminderNotifications::cancelSchedulesByGroupKey(QString groupKey)
{
    return service_.cancelSchedulesByGroupKey(std::move(groupKey));
}

} // namespace zentavo
