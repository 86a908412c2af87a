#pragma once

#include "foundation/async_lock.h"
#include "foundation/pair.h"
#include "foundation/stream_subscription.h"
#include "hub/scheduled_notification_request.h"
#include "model/activity.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zentavo {

class ActivityService;
class CalendarService;
class SelectedIdsSource;
class ReminderNotifications;
class TimeService;

// The selected child's activity reminders: follows the child's scheduled activities and the
// instances finished today, and replaces the scheduled reminders with those still ahead,
// today's and tomorrow's. Replacements run one at a time.
class ReminderScheduler {
public:
    // (scheduled activities due, activities awaiting approval or approved since today began)
    using Reminders = Pair<QList<Activity>, QList<Activity>>;

    static inline const QString keyPrefix = QStringLiteral("reminder_");

    // `notifications` may be null: the replacement is then worked out and nothing scheduled.
    ReminderScheduler(SelectedIdsSource& ids, ActivityService& activities, CalendarService& calendars,
        TimeService& time, ReminderNotifications* notifications);
    ~ReminderScheduler();
    ReminderScheduler(const ReminderScheduler&) = delete;
    ReminderScheduler& operator=(const ReminderScheduler&) = delete;

    // Cancels the held subscription and follows the avatar's reminders.
    void subscribe(const QString& avatarId);
    void cancel();

    QCoro::Task<void> scheduleActivityNotification(Reminders pair, QString avatarId);

    // The reminders still ahead of `now` (local), for today and tomorrow.
    static QList<ScheduledNotificationRequest> plan(const Reminders& pair, const QString& avatarId,
        const QDateTime& now, const CalendarService& calendars);

private:
    SelectedIdsSource& ids_;
    ActivityService& activities_;
    CalendarService& calendars_;
    TimeService& time_;
    ReminderNotifications* notifications_;
    AsyncLock remindersLock_;
    StreamSubscription subscription_;
};

} // namespace zentavo
