// Today's agenda of ActivityService: the open and finished activities with the occurrences
// that the schedules generate, recomputed from the latest lists on every change and tick.
#include "services/activity_service.h"

#include "foundation/clock_source.h"
#include "foundation/combine_latest.h"
#include "foundation/exception.h"
#include "foundation/log_service.h"
#include "foundation/start_with.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/account.h"
#include "model/avatar.h"
#include "services/calendar_service.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

#include <QHash>

#include <exception>

namespace zentavo {

namespace {

using Activities = QList<Activity>;

// Marks a smart id as that of a child. childOf strips it, so "avat_x1" becomes "x1", the form in
// which exclusions name a child.
const QString childPrefix = QStringLiteral("avat_");

// The one-value empty list that stands for a live list while no account is selected.
Stream<Activities> orEmpty(const std::optional<Stream<Activities>>& stream)
{
    // Delivers its empty list at once, so a combination of several lists is not held up by one
    // that has no source.
    return stream ? *stream : startWith(Stream<Activities>::closed(), Activities());
}

// Splits the schedules between the two agendas below, so that none is expanded by both. Only the
// first calendar decides. The list must not be empty, because first() has nothing to return then;
// both callers test that beforehand.
bool isFixedDates(const Activity& schedule)
{
    const RecurrenceType kind = schedule.fields().calendars.first().recurrenceType();
    return kind == RecurrenceType::NONE || kind == RecurrenceType::ONE_OFF;
}

// The child of a smart id, or nothing for the account's own id.
std::optional<QString> childOf(const QString& smartId)
{
    if (!smartId.startsWith(childPrefix)) {
        return std::nullopt;
    }
    return smartId.mid(childPrefix.size());
}

// An exclusion names a child in first() and, optionally, a day in third(). Without a day it holds
// on every date; with one, only where the text equals the date that expand formats with
// toDatabaseDate, so both must be written in the same form.
bool excludedOn(const Activity& schedule, const QString& smartId, const QString& day)
{
    const std::optional<QString> child = childOf(smartId);
    if (!child) {
        return false;
    }
    for (const Activity::Exclusion& entry : schedule.fields().excludeCalendars) {
        if (entry.first() == *child && (!entry.third() || *entry.third() == day)) {
            return true;
        }
    }
    return false;
}

// One occurrence per child the schedule is due for on the date.
Activities expand(const Activity& schedule, const QDateTime& moment,
    const std::optional<CalendarTimeSlot>& slot, const std::optional<QString>& avatarId,
    const QString& accountId)
{
    // Compared with each smart id below to recognise a schedule that belongs to the account as a
    // whole.
    const QString accountSmartId = Account::smartIdPrefix() + accountId;
    // Day and timestamp come from the moment of the occurrence, which for fixed dates is the
    // listed date and not today. Exclusions are therefore judged on the date the occurrence stands
    // for.
    const QString day = TZDateTimeExtensions::toDatabaseDate(moment);
    const Timestamp at = TZDateTimeExtensions::toTimestamp(moment);
    Activities occurrences;
    for (const QString& smartId : schedule.belongSmartIds()) {
        // With a child given, only its own id and the account's id pass. Without one, every id
        // gets its own occurrence: a schedule for "avat_x1" and "avat_x2" yields two here, which
        // mergeBySchedule joins again.
        if (avatarId && smartId != Avatar::getSmartId(*avatarId) && smartId != accountSmartId) {
            continue;
        }
        if (excludedOn(schedule, smartId, day)) {
            continue;
        }
        // An account-wide schedule viewed for one child is rewritten as that child's, in both the
        // map and the smart ids, so the two always name the same owner.
        const bool accountWideForChild = avatarId && smartId == accountSmartId;
        const QString child = accountWideForChild ? *avatarId : Avatar::extractIdFromSmartId(smartId);
        const QString occurrenceSmartId = accountWideForChild ? Avatar::getSmartId(*avatarId) : smartId;
        // An occurrence is computed and not stored, so it has no id of its own. parentScheduleId
        // leads back to the schedule and is the key that mergeBySchedule groups by. Calendars and
        // exclusions are emptied because they have already been applied, and the slot is the
        // caller's, which may differ from the schedule's.
        occurrences.append(schedule.copyWith({
            .id = std::nullopt,
            .avatarMap = DocumentMap { { child, QString() } },
            .initialAvatarMap = schedule.fields().initialAvatarMap,
            .belongSmartIds = QStringList { occurrenceSmartId },
            .createdAt = std::optional<Timestamp>(at),
            .lastModifyAt = std::optional<Timestamp>(at),
            .calendars = QList<Calendar>(),
            .timeSlot = [slot] { return slot; },
            .reminders = schedule.fields().reminders,
            .parentScheduleId = schedule.id(),
            .excludeCalendars = QList<Activity::Exclusion>(),
        }));
    }
    return occurrences;
}

// One entry per schedule, in order of first appearance, naming every child it is due for.
Activities mergeBySchedule(const Activities& occurrences)
{
    // merged, avatarMaps and smartIds run in parallel: index i means the same schedule in all
    // three, and positions maps a key to that index. Whatever appends to one must append to the
    // others.
    Activities merged;
    QHash<QString, qsizetype> positions;
    QList<DocumentMap> avatarMaps;
    QList<QStringList> smartIds;
    for (const Activity& occurrence : occurrences) {
        const QString key
            = occurrence.fields().parentScheduleId.value_or(occurrence.id().value_or(QString()));
        // The first occurrence of a schedule supplies all fields except the children. If two
        // listed dates of one schedule are due, the single entry keeps the createdAt of the date
        // listed first.
        const auto found = positions.constFind(key);
        if (found == positions.constEnd()) {
            positions.insert(key, merged.size());
            merged.append(occurrence);
            avatarMaps.append(occurrence.fields().avatarMap);
            smartIds.append(occurrence.belongSmartIds());
            continue;
        }
        for (const auto& [child, name] : occurrence.fields().avatarMap) {
            avatarMaps[*found].insert(child, name);
        }
        smartIds[*found].append(occurrence.belongSmartIds());
    }
    // The children are collected first and written back once, so each entry is copied one time
    // however many occurrences it gathered.
    for (qsizetype i = 0; i < merged.size(); ++i) {
        merged[i] = merged[i].copyWith({
            .id = merged[i].id(),
            .avatarMap = avatarMaps[i],
            .belongSmartIds = smartIds[i],
        });
    }
    return merged;
}

} // namespace

// Decides by the schedule's own slot, in seconds of the day. With a slot of 28800 to 36000 (8:00
// to 10:00) on today's date, 25200 is hidden and 28800 is shown; from 36000 on, only a schedule
// with consequences remains.
bool ActivityService::isScheduledActivityVisible(
    const Activity& schedule, const QDateTime& date, const QDateTime& now)
{
    const std::optional<CalendarTimeSlot>& slot = schedule.fields().timeSlot;
    // Without a slot, or with a start of 0, the end time is not looked at and the schedule shows
    // on whatever date is passed.
    if (!slot || slot->startTime() == 0) {
        return true;
    }
    const bool consequence = schedule.consequencesModeRuleId().has_value()
        || schedule.fields().consequencesNoRewards.value_or(false);
    // The recurring agenda passes now for both dates and never gets in here. The fixed-date agenda
    // does so with days already past, where only a schedule with consequences stays.
    if (!TZDateTimeExtensions::isSameDate(date, now)) {
        return consequence;
    }
    const qint64 second = TZDateTimeExtensions::toDaySeconds(now);
    // Holds for schedules with consequences too: before the start nothing is shown.
    if (second < slot->startTime()) {
        return false;
    }
    // An end of 0 means no end. The end is exclusive, so the second equal to endTime already
    // counts as over.
    if (slot->endTime() != 0 && second >= slot->endTime()) {
        return consequence;
    }
    return true;
}

QList<Activity> ActivityService::recurringScheduledAgenda(const QList<Activity>& schedules,
    const std::optional<QString>& avatarId, const QString& accountId, const QDateTime& now) const
{
    Activities occurrences;
    for (const Activity& schedule : schedules) {
        // The isEmpty test has to come first, since isFixedDates and isMatched both work on the
        // first calendar.
        if (schedule.fields().calendars.isEmpty() || isFixedDates(schedule)
            || !calendars_.isMatched(schedule.fields().calendars.first(), now)
            || !isScheduledActivityVisible(schedule, now, now)) {
            continue;
        }
        occurrences.append(expand(schedule, now, schedule.fields().timeSlot, avatarId, accountId));
    }
    return mergeBySchedule(occurrences);
}

QList<Activity> ActivityService::specificDatesScheduledAgenda(const QList<Activity>& schedules,
    const std::optional<QString>& avatarId, const QString& accountId, const QDateTime& now)
{
    // Fixed dates are compared with the start of today, so a later date stays out while today's
    // and earlier ones go on to the visibility check.
    const QDateTime todayStart = TZDateTimeExtensions::toDayStart(now);
    Activities occurrences;
    for (const Activity& schedule : schedules) {
        if (schedule.fields().calendars.isEmpty() || !isFixedDates(schedule)) {
            continue;
        }
        // A schedule without a slot gives its occurrences an all-day one, whereas the recurring
        // agenda passes the missing slot on. Visibility is still judged by the schedule's own
        // slot, not by this one.
        const std::optional<CalendarTimeSlot> slot
            = schedule.fields().timeSlot.value_or(CalendarTimeSlot(std::nullopt, 0, allDayEnd));
        for (const QString& text : schedule.fields().calendars.first().fields().recurrenceList) {
            QDateTime date;
            try {
                date = TimeService::parseToDateTime(text);
            } catch (const std::exception& e) {
                // One unreadable date must not empty the whole agenda.
                LogService::instance().error(QString::fromUtf8(e.what()),
                    ServiceWrites::logInfo(
                        QStringLiteral("ActivityService"), QStringLiteral("specificDatesScheduledAgenda")));
                continue;
            }
            if (date > todayStart || !isScheduledActivityVisible(schedule, date, now)) {
                continue;
            }
            occurrences.append(expand(schedule, date, slot, avatarId, accountId));
        }
    }
    return mergeBySchedule(occurrences);
}

QList<Activity> ActivityService::agenda(const QList<Activity>& schedules, const QList<Activity>& open,
    const QList<Activity>& finished, const std::optional<QString>& avatarId, const QString& accountId,
    bool includeCompleted) const
{
    // The clock is read once, so both generated parts are judged at the same instant even when a
    // slot begins or ends meanwhile.
    const QDateTime now = time_.dateTimeNow();
    Activities list = open;
    if (includeCompleted) {
        list.append(finished);
    }
    // The order is open, finished, recurring, then fixed dates; nothing sorts the list afterwards.
    list.append(recurringScheduledAgenda(schedules, avatarId, accountId, now));
    list.append(specificDatesScheduledAgenda(schedules, avatarId, accountId, now));
    return list;
}

Stream<QList<Activity>> ActivityService::todayAgenda(
    const std::optional<QString>& avatarId, const QString& accountId, bool includeCompleted)
{
    // Taken once, when the stream is made. agenda, in contrast, reads the clock again at each
    // recomputation.
    const Timestamp dayStart = TZDateTimeExtensions::toTimestamp(time_.nowAtDayStart());
    const Stream<Activities> schedules = orEmpty(scheduledActivitiesTableStream(avatarId, accountId));
    const Stream<Activities> open = orEmpty(standardActivitiesByAvatarAndStatus(avatarId, accountId,
        { ActivityStatusEnum::approval_required, ActivityStatusEnum::rejected, ActivityStatusEnum::due,
            ActivityStatusEnum::nearly_done, ActivityStatusEnum::in_progress }));
    const Stream<Activities> finished = orEmpty(standardActivitiesByAvatarAndStatus(
        avatarId, accountId, { ActivityStatusEnum::done, ActivityStatusEnum::approved }, dayStart));
    // combineLatest needs a value from every input before it delivers. Starting with the current
    // count gives the first agenda without waiting for a tick. The number itself is never read;
    // its arrival is what triggers the work.
    const Stream<int> ticks = startWith(ticks_.stream(), tickCount_);
    using Latest = std::tuple<Activities, Activities, Activities, int>;
    // The function keeps a pointer to this service and uses its clock and calendars, so the
    // service must outlive every listener of the stream.
    return RecordStream::map<Latest, Activities>(combineLatest(schedules, open, finished, ticks),
        [this, avatarId, accountId, includeCompleted](const Latest& latest) {
            return agenda(std::get<0>(latest), std::get<1>(latest), std::get<2>(latest), avatarId, accountId,
                includeCompleted);
        },
        { &log_, QStringLiteral("ActivityService"), QStringLiteral("todayAgenda"), false });
}

// Hands on the schedules as stored, without expanding them, and has no tick among its inputs: a
// new value comes only when one of the two lists changes.
Stream<ActivityService::Reminders> ActivityService::remindersActivity(
    const std::optional<QString>& avatarId, const QString& accountId)
{
    const Timestamp dayStart = TZDateTimeExtensions::toTimestamp(time_.nowAtDayStart());
    const Stream<Activities> schedules = orEmpty(scheduledActivitiesTableStream(avatarId, accountId));
    const Stream<Activities> approvals = orEmpty(standardActivitiesByAvatarAndStatus(avatarId, accountId,
        { ActivityStatusEnum::approval_required, ActivityStatusEnum::approved }, dayStart));
    using Latest = std::tuple<Activities, Activities>;
    return RecordStream::map<Latest, Reminders>(combineLatest(schedules, approvals),
        [](const Latest& latest) { return Reminders(std::get<0>(latest), std::get<1>(latest)); },
        { &log_, QStringLiteral("ActivityService"), QStringLiteral("remindersActivity"), false });
}

void ActivityService::startAgendaRefreshTimer()
{
    // A repeated call keeps the running ticker and its rhythm.
    if (ticker_.isActive()) {
        return;
    }
    // Each tick only recomputes the agendas from the lists already delivered.
    ticker_ = ClockSource::aligned(tickPeriodMs, nullptr, [this] {
        // Raised before it is sent, so an agenda opened later starts from the same count that the
        // existing ones last received.
        ++tickCount_;
        ticks_.add(tickCount_);
    });
}

} // namespace zentavo
