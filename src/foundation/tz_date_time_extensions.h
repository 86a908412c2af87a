#pragma once

#include "foundation/timestamp.h"

#include <QDateTime>
#include <QString>

// Formats and day arithmetic of zone-aware date-times (a QDateTime in a QTimeZone). Friendly
// forms use the selected app language; database forms do not depend on it. "The current
// year" and "today" are judged by the device clock seen in the current zone.
namespace zentavo::TZDateTimeExtensions {

// "d MMM" when hiding and the year is the current one, else "d MMM y".
QString toFriendlyDate(const QDateTime& dateTime, bool hideCurrentYear = true);
// The "jm" (or "j") text lower-cased; removing the blank turns "5:05 pm" into "5:05pm".
QString toFriendlyTime(const QDateTime& dateTime, bool removeSpaceBeforeAmPm = true, bool showMinutes = true);
// The "jm" text, or on the full hour the "j" text when it carries am or pm.
QString toShortFriendlyTime(const QDateTime& dateTime);
QString toFriendlyDateTime(const QDateTime& dateTime, bool allowTodayTomorrowYesterday = false);
// Friendly time, a blank, friendly date.
QString toFriendlyTimeDate(const QDateTime& dateTime);
QString toDayOfTheWeekPlusFriendlyDate(const QDateTime& dateTime, const QDateTime& now);
// "d MMM" (or "d MMM y" outside the current year), " | ", "jm".
QString formatDateTimeDMHM(const QDateTime& dateTime);
QString formatDateTimeDDMMMM(const QDateTime& dateTime);
// "yyyy-MM-dd HH:mm:ss" in the app language.
QString formatDate(const QDateTime& dateTime);
// "yyyy-MM-dd" and "HH:mm:ss", the same in every language.
QString toDatabaseDate(const QDateTime& dateTime);
QString toDatabaseTime(const QDateTime& dateTime);

// Each date-time's own year, month and day.
bool isSameDate(const QDateTime& dateTime, const QDateTime& other);
// The date equals the other's moved back (forward) by 86,400 seconds.
bool isDayBefore(const QDateTime& dateTime, const QDateTime& other);
bool isDayAfter(const QDateTime& dateTime, const QDateTime& other);
bool greaterOrEq(const QDateTime& dateTime, const QDateTime& other);
bool lessOrEq(const QDateTime& dateTime, const QDateTime& other);

// 00:00 of the date-time's year, month and day, in the current zone.
QDateTime toDayStart(const QDateTime& dateTime);
// hour × 3600 + minute × 60 + second.
qint64 toDaySeconds(const QDateTime& dateTime);
// Millisecond precision.
Timestamp toTimestamp(const QDateTime& dateTime);

} // namespace zentavo::TZDateTimeExtensions
