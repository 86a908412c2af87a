/*
 * Turns plain date-times into stored instants and into midnights of the current zone.
 */
#include "foundation/date_time_extensions.h"

#include "foundation/current_time_zone.h"

namespace zentavo::DateTimeExtensions {

Timestamp toTimestamp(const QDateTime& dateTime)
{
    return Timestamp::fromMillisecondsSinceEpoch(dateTime.toMSecsSinceEpoch());
}

QDateTime toDayStart(const QDateTime& dateTime)
{
    // The zone comes first: 23:30 UTC is already the next day at UTC+2, and midnight must be that
    // day's.
    QDateTime those = CurrentTimeZone::isUtc() ? dateTime : dateTime.toTimeZone(CurrentTimeZone::zone());
    those.setTime(QTime(0, 0));
    return those;
}

} // namespace zentavo::DateTimeExtensions
