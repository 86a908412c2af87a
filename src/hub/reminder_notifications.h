#pragma once

#include "hub/scheduled_notification_request.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace zentavo {

// Where the hub's activity reminders are scheduled and cancelled: the local notification
// service in the program, a recording stand-in in tests.
class ReminderNotifications {
public:
    virtual ~ReminderNotifications() = default;

    // False when the reminder could not be scheduled (or the host schedules none).
    [[nodiscard]] virtual QCoro::Task<bool> scheduleNotification(ScheduledNotificationRequest request) = 0;
    // Every scheduled reminder.
    [[nodiscard]] virtual QCoro::Task<void> cancelSchedulesByChannelKey() = 0;
    // The reminders of one scheduled activity.
    [[nodiscard]] virtual QCoro::Task<void> cancelSchedulesByGroupKey(QString groupKey) = 0;
};

} // namespace zentavo
