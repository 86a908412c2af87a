#include "hub/reminder_scheduler.h"

#include "foundation/current_time_zone.h"
#include "foundation/date_time_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "hub/agenda_builder.h"
#include "hub/reminder_notifications.h"
#include "services/activity_service.h"
#include "services/calendar_service.h"
#include "services/selected_ids_source.h"

#include <algorithm>
#include <vector>

namespace zentavo {

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

bool finishedOn(const QList<Activity>& finished, const QString& scheduleId, const QDate& date)
{
    return std::any_of(finished.cbegin(), finished.cend(), [&](const Activity& activity) {
        const auto& createdAt = activity.fields().createdAt;
        return activity.fields().parentScheduleId == scheduleId && createdAt
            && CurrentTimeZone::fromMilliseconds(createdAt->toMillisecondsSinceEpoch()).date() == date;
    });
}

ScheduledNotificationRequest reminderRequest(const Activity& activity, qint64 minutes, const QDateTime& due,
    const QDateTime& moment, const QString& avatarId)
{
    const QString id = activity.id().value_or(QString());
    const QString name = activity.instance().displayName();
    ScheduledNotificationRequest request;
    request.notificationKey = ReminderScheduler::keyPrefix + id + QLatin1Char('_')
        + QString::number(moment.toMSecsSinceEpoch()) + QLatin1Char('_') + QString::number(minutes);
    request.title = LocKey(QStringLiteral("activity_reminder"), QStringLiteral("notification_title")).text();
    request.body = Activity::generateReminderMessage(name, due, moment);
    request.scheduledAt = moment;
    request.type = NotificationType::SCHEDULED;
    request.payload = QMap<QString, QString> { { QStringLiteral("activityName"), name },
        { QStringLiteral("action"), QStringLiteral("DUE_ACTIVITY") },
        { QStringLiteral("parentScheduleId"), id },
        { QStringLiteral("targetDate"), QString::number(due.toMSecsSinceEpoch()) },
        { QStringLiteral("avatarId"), avatarId } };
    request.groupKey = id;
    request.sameDay = due.date() == moment.date();
    return request;
}

} // namespace

ReminderScheduler::ReminderScheduler(SelectedIdsSource& ids, ActivityService& activities,
    CalendarService& calendars, TimeService& time, ReminderNotifications* notifications)
    : ids_(ids)
    , activities_(activities)
    , calendars_(calendars)
    , time_(time)
    , notifications_(notifications)
{
}

ReminderScheduler::~ReminderScheduler() = default;

void ReminderScheduler::subscribe(const QString& avatarId)
{
    cancel();
    const QString accountId = ids_.accountId().currentValue().value_or(QString());
    subscription_
        = activities_.remindersActivity(avatarId, accountId).listen([this, avatarId](const Reminders& pair) {
              [[maybe_unused]] auto replacing = scheduleActivityNotification(pair, avatarId);
          });
}

void ReminderScheduler::cancel()
{
    subscription_.cancel();
}

QList<ScheduledNotificationRequest> ReminderScheduler::plan(
    const Reminders& pair, const QString& avatarId, const QDateTime& now, const CalendarService& calendars)
{
    QList<ScheduledNotificationRequest> requests;
    const QList<QDateTime> baseDays { now, now.addDays(1) };
    for (const Activity& activity : pair.first()) {
        const Activity::Fields& fields = activity.fields();
        const qint64 endOfSlot = fields.timeSlot ? fields.timeSlot->endTime() : 0;
        for (const Reminder& reminder : fields.reminders) {
            const qint64 minutes = reminder.value();
            for (const QDateTime& day : baseDays) {
                const QDateTime probe = day.addSecs(minutes * 60);
                const bool matched = std::any_of(fields.calendars.cbegin(), fields.calendars.cend(),
                    [&](const Calendar& calendar) { return calendars.isMatched(calendar, probe); });
                if (!matched || AgendaBuilder::isExcluded(activity, avatarId, probe.toString(dateFormat)))
                    continue;
                const QDateTime due = DateTimeExtensions::toDayStart(probe).addSecs(endOfSlot);
                const QDateTime moment = due.addSecs(-minutes * 60);
                if (moment < now)
                    continue;
                if (finishedOn(pair.last(), activity.id().value_or(QString()), due.date()))
                    continue;
                if (moment > now)
                    requests.append(reminderRequest(activity, minutes, due, moment, avatarId));
            }
        }
    }
    return requests;
}

QCoro::Task<void> ReminderScheduler::scheduleActivityNotification(Reminders pair, QString avatarId)
{
    const AsyncLock::Guard guard = co_await remindersLock_.lock();
    const QList<ScheduledNotificationRequest> requests
        = plan(pair, avatarId, time_.dateTimeNow(), calendars_);
    if (!notifications_)
        co_return;

    // Each set of calls is started at once and then awaited as a whole.
    std::vector<QCoro::Task<void>> cancels;
    for (const Activity& finished : pair.last()) {
        if (finished.fields().parentScheduleId)
            cancels.push_back(notifications_->cancelSchedulesByGroupKey(*finished.fields().parentScheduleId));
    }
    for (auto& cancelled : cancels)
        co_await cancelled;
    co_await notifications_->cancelSchedulesByChannelKey();

    std::vector<QCoro::Task<bool>> scheduled;
    for (const ScheduledNotificationRequest& request : requests)
        scheduled.push_back(notifications_->scheduleNotification(request));
    // A reminder that could not be scheduled is logged by the notification service.
    for (auto& task : scheduled)
        [[maybe_unused]] const bool ok = co_await task;
}

} // namespace zentavo
