#pragma once

#include "foundation/timestamp.h"

#include <QString>
#include <QTime>

// Whole numbers of seconds (or milliseconds, where said) shown as durations and times.
namespace zentavo::IntExtensions {

// "—", "1h 5m", "1 hour", "2 hours", "5 min", "59 sec".
QString formatSecondsToHm(qint64 seconds);
// The largest of years, months and days, else formatSecondsToHm.
QString formatSecondsToHrsMin(qint64 seconds);
// The largest unit with its rest in the next unit ("1 month 10 days").
QString formatSecondsToTimePairs(qint64 seconds);
// Sign, total hours (two digits at least), ":", minutes ("25:00", "-01:00").
QString formatSeconds_HHmm(qint64 seconds);
// Hour and minute of a number of seconds since midnight (hours past a day wrap).
QTime secondsToTimeOfDay(qint64 seconds);
// The friendly time of that time of day on the timestamp's date.
QString toFriendlyTimeOfDay(qint64 seconds, const Timestamp& timestamp);
// A zone offset in milliseconds as "+5:30" or "-5:00".
QString millisToTimezoneFormat(qint64 milliseconds);

} // namespace zentavo::IntExtensions
