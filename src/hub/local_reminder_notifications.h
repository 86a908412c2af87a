/*
 * Adapts the local notification service to the reminder interface, so code that schedules
 * reminders can depend on that interface alone.
 */
#pragma once

#include "hub/reminder_notifications.h"

namespace zentavo {

class LocalNotificationService;

// The activity reminders through the program's local notification service.
class LocalReminderNotifications final : public ReminderNotifications {
public:
    explicit LocalReminderNotifications(LocalNotificationService& service);

    QCoro::Task<bool> scheduleNotification(ScheduledNotificationRequest request) override;
    QCoro::Task<void> cancelSchedulesByChannelKey() override;
    QCoro::Task<void> cancelSchedulesByGroupKey(QString groupKey) override;

private:
    // Not owned; the service must outlive this object.
    LocalNotificationService& service_;
};

} // namespace zentavo
