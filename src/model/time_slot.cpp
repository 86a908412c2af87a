#include "model/time_slot.h"

#include "foundation/loc_key.h"
#include "foundation/text_form.h"
#include "foundation/time_of_day_extensions.h"
#include "foundation/type_error.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/record_reading.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <algorithm>

namespace zentavo {

namespace {
const QString kDays = QStringLiteral("days");
const QString kEndTime = QStringLiteral("endTime");
const QString timeSlotName = QStringLiteral("name");
const QString timeSlotStartTime = QStringLiteral("startTime");

qint64 seconds(const QString& time)
{
    const QStringList parts = time.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    return parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong();
}

QString checkedTime(const DocumentMap& map, const QString& key)
{
    static const QRegularExpression form(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
    QString text = RecordReading::required<QString>(map, key);
    if (!form.match(text).hasMatch())
        throw TypeError(
            QStringLiteral("Expected a time \"HH:mm:ss\" in \"%1\", found \"%2\"").arg(key, text));
    return text;
}

QTime hourMinute(qint64 secondOfDay)
{
    return QTime(static_cast<int>(secondOfDay / 3600) % 24, static_cast<int>(secondOfDay % 3600 / 60));
}
} // namespace

TimeSlot::TimeSlot(QStringList days, QString endTime, QString name, QString startTime)
    : days_(std::move(days))
    , endTime_(std::move(endTime))
    , name_(std::move(name))
    , startTime_(std::move(startTime))
{
}

TimeSlot TimeSlot::fromJson(const DocumentMap& map)
{
    return TimeSlot(RecordReading::required<QStringList>(map, kDays), checkedTime(map, kEndTime),
        RecordReading::required<QString>(map, timeSlotName), checkedTime(map, timeSlotStartTime));
}

DocumentMap TimeSlot::forRequest() const
{
    return DocumentMap { { kDays, toDocumentValue(days_) }, { kEndTime, endTime_ }, { timeSlotName, name_ },
        { timeSlotStartTime, startTime_ } };
}

TimeSlot TimeSlot::copyWith(Changes changes) const
{
    return TimeSlot(changes.days.value_or(days_), changes.endTime.value_or(endTime_),
        changes.name.value_or(name_), changes.startTime.value_or(startTime_));
}

QString TimeSlot::weekDayKey(const QDateTime& dateTime)
{
    static const QStringList keys { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };
    return keys.at(dateTime.date().dayOfWeek() - 1);
}

qint64 TimeSlot::secondOfDay(const QDateTime& dateTime)
{
    return TZDateTimeExtensions::toDaySeconds(dateTime);
}

qint64 TimeSlot::startTimeInSeconds() const
{
    return seconds(startTime_);
}

qint64 TimeSlot::endTimeInSeconds() const
{
    return seconds(endTime_);
}

qint64 TimeSlot::endTimeInSecondsWithMidnight() const
{
    const qint64 end = endTimeInSeconds();
    return end == 0 ? 86400 : end;
}

qint64 TimeSlot::remainTimeTillEndInSeconds(qint64 second) const
{
    return std::max<qint64>(0, endTimeInSecondsWithMidnight() - second);
}

qint64 TimeSlot::remainTimeTillStartInSeconds(qint64 second) const
{
    return std::max<qint64>(0, startTimeInSeconds() - second);
}

bool TimeSlot::isAllDay() const
{
    return startTimeInSeconds() == 0 && endTimeInSeconds() == 0;
}

bool TimeSlot::covers(qint64 second) const
{
    return startTimeInSeconds() <= second && endTimeInSecondsWithMidnight() > second;
}

QDateTime TimeSlot::startDateTime(const Timestamp& date) const
{
    return TimeOfDayExtensions::toDateTime(hourMinute(startTimeInSeconds()), date);
}

QDateTime TimeSlot::endDateTime(const Timestamp& date) const
{
    return TimeOfDayExtensions::toDateTime(hourMinute(endTimeInSeconds()), date);
}

QString TimeSlot::toFriendlyString(const Timestamp& date) const
{
    if (isAllDay())
        return LocKey(QStringLiteral("time_slot_dialog"), QStringLiteral("available_24_hours")).text();
    return TZDateTimeExtensions::toFriendlyTime(startDateTime(date)) + QStringLiteral(" \u2014 ")
        + TZDateTimeExtensions::toFriendlyTime(endDateTime(date));
}

bool TimeSlot::isOverlap(const TimeSlot& other) const
{
    bool sharedDay = false;
    for (const QString& day : days_)
        sharedDay = sharedDay || other.days_.contains(day);
    if (!sharedDay)
        return false;
    return startTimeInSeconds() <= other.endTimeInSecondsWithMidnight()
        && other.startTimeInSeconds() <= endTimeInSecondsWithMidnight();
}

QString TimeSlot::toString() const
{
    return QStringLiteral("TimeSlot{days: ") + textFormOf(days_) + QStringLiteral(", endTime: ") + endTime_
        + QStringLiteral(", name: ") + name_ + QStringLiteral(", startTime: ") + startTime_
        + QLatin1Char('}');
}

size_t qHash(const TimeSlot& slot, size_t seed)
{
    return qHashMulti(seed, slot.days(), slot.endTime(), slot.name(), slot.startTime());
}

} // namespace zentavo
