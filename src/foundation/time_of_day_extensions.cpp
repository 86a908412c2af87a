/*
 * Places a time of day on the date of a Timestamp, in the current zone, working to the minute.
 */
#include "foundation/time_of_day_extensions.h"

#include "foundation/current_time_zone.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"

namespace zentavo::TimeOfDayExtensions {

QDateTime toDateTime(const QTime& time, const Timestamp& timestamp)
{
    const QDate date = TimestampExtensions::toDateTime(timestamp).date();
    // Only hour and minute are carried over: 09:30:45 becomes 09:30:00.
    return QDateTime(date, QTime(time.hour(), time.minute()), CurrentTimeZone::zone());
}

QString toFriendlyTime(const QTime& time, const Timestamp& timestamp)
{
    return TZDateTimeExtensions::toFriendlyTime(toDateTime(time, timestamp));
}

QString formatWithSeconds(const QTime& time)
{
    // The seconds are a fixed "00", whatever the time holds.
    return time.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
}

} // namespace zentavo::TimeOfDayExtensions
