/*
 * Reads, writes and words a time window within a day, and decides whether two windows clash and
 * how long one has left. Instances come from the constructor, instance or a stored map, and
 * copyWith builds a new one instead of changing the old. Start and end are taken as given, without
 * a range check. The wording methods share two lookups for localized text and leave clock times to
 * IntExtensions.
 */
#include "model/calendar_time_slot.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
QString calendarTimeSlotLoc(const char* key)
{
    return LocKey(QStringLiteral("data_time_extensions"), QString::fromLatin1(key)).text();
}

QString note(const char* key)
{
    return LocKey(QStringLiteral("calendar_timeslot_dialog"), QString::fromLatin1(key)).text();
}
} // namespace

CalendarTimeSlot::CalendarTimeSlot(std::optional<QString> id, qint64 startTime, qint64 endTime)
    : id_(std::move(id))
    , startTime_(startTime)
    , endTime_(endTime)
{
}

CalendarTimeSlot CalendarTimeSlot::instance(qint64 endTime)
{
    return CalendarTimeSlot(std::nullopt, 0, endTime);
}

// One entry of the wrong type costs the whole slot: the exception is logged and the caller gets
// nothing instead of a throw.
std::optional<CalendarTimeSlot> CalendarTimeSlot::fromDocumentSnapshot(const DocumentMap& map)
{
    try {
        return CalendarTimeSlot(RecordReading::optionalOf<QString>(map, QStringLiteral("id")),
            RecordReading::required<qint64>(map, QStringLiteral("startTime")),
            RecordReading::required<qint64>(map, QStringLiteral("endTime")));
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("CalendarTimeSlot"), error);
        return std::nullopt;
    }
}

DocumentMap CalendarTimeSlot::forRequest() const
{
    return DocumentMap { { QStringLiteral("id"), toDocumentValue(id_) },
        { QStringLiteral("startTime"), startTime_ }, { QStringLiteral("endTime"), endTime_ } };
}

CalendarTimeSlot CalendarTimeSlot::copyWith(Changes changes) const
{
    return CalendarTimeSlot(
        changes.id.value_or(id_), changes.startTime.value_or(startTime_), changes.endTime.value_or(endTime_));
}

bool CalendarTimeSlot::clashesWith(const CalendarTimeSlot& other) const
{
    if (isAllDay() || other.isAllDay())
        return true;
    // An end of 0 sets no limit; compared directly, it would put every start after it. Ends are
    // exclusive: 32400 to 36000 and 36000 to 39600 do not clash, since 36000 >= 36000.
    const bool otherAfter = endTime_ != 0 && other.startTime_ >= endTime_;
    const bool thisAfter = other.endTime_ != 0 && startTime_ >= other.endTime_;
    return !otherAfter && !thisAfter;
}

QString CalendarTimeSlot::prettyTitle(const Timestamp& timestamp) const
{
    if (isAllDay())
        return calendarTimeSlotLoc("access_time_24_hours");
    const QString start = IntExtensions::toFriendlyTimeOfDay(startTime_, timestamp);
    if (startTime_ != 0 && endTime_ == 0)
        return start + QLatin1Char('-') + calendarTimeSlotLoc("midnight");
    return start + QLatin1Char('-') + IntExtensions::toFriendlyTimeOfDay(endTime_, timestamp);
}

QString CalendarTimeSlot::activityDueTitle(const Timestamp& timestamp) const
{
    // Unlike prettyTitle there is no whole-day case here, so 0 to 0 reads as due at midnight.
    const QString end = hasMidnightEnd() ? calendarTimeSlotLoc("midnight")
                                         : IntExtensions::toFriendlyTimeOfDay(endTime_, timestamp);
    if (startTime_ == 0)
        return calendarTimeSlotLoc("due") + QLatin1Char(' ') + end;
    return IntExtensions::toFriendlyTimeOfDay(startTime_, timestamp) + QStringLiteral(" - ") + end;
}

QString CalendarTimeSlot::activityTimeDescription(
    const Timestamp& timestamp, bool becomesOverdue, bool isRepeating) const
{
    const QString end = hasMidnightEnd() ? calendarTimeSlotLoc("midnight")
                                         : IntExtensions::toFriendlyTimeOfDay(endTime_, timestamp);
    if (startTime_ != 0) {
        const QString text = note(becomesOverdue ? "time_range_overdue_note" : "time_range_note");
        return StringExtensions::inject(
            StringExtensions::inject(text, IntExtensions::toFriendlyTimeOfDay(startTime_, timestamp)), end);
    }
    // A due time that does not repeat gets the overdue note whatever becomesOverdue says; that
    // flag only chooses between the two range notes above.
    if (!isRepeating)
        return StringExtensions::inject(note("due_time_overdue_note"), end);
    if (hasMidnightEnd())
        return note("disappears_at_midnight");
    return StringExtensions::inject(note("due_time_note"), end);
}

std::pair<bool, qint64> CalendarTimeSlot::getTimeLeft(const QDateTime& moment) const
{
    const qint64 end = hasMidnightEnd() ? 86400 : endTime_;
    const QTime time = moment.time();
    // The moment's seconds are dropped, so the result moves in whole minutes: with an end of
    // 64800, 17:59:40 leaves 60, and 18:00:30 leaves 0 and still counts as in time.
    const qint64 left = end - (time.hour() * 3600 + time.minute() * 60);
    return { left >= 0, left };
}

QString CalendarTimeSlot::to24StringFormat(qint64 secondOfDay)
{
    // The added day lifts a negative remainder, which C++ keeps: -60 becomes 86340 and prints
    // 23:59.
    const qint64 wrapped = ((secondOfDay % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2")
        .arg(wrapped / 3600, 2, 10, QLatin1Char('0'))
        .arg(wrapped % 3600 / 60, 2, 10, QLatin1Char('0'));
}

QString CalendarTimeSlot::toString() const
{
    return QStringLiteral("CalendarTimeSlot{id: ") + textFormOf(id_) + QStringLiteral(", startTime: ")
        + QString::number(startTime_) + QStringLiteral(", endTime: ") + QString::number(endTime_)
        + QLatin1Char('}');
}

} // namespace zentavo
