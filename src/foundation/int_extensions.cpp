/*
 * Turns counts of seconds into duration and time texts. The formatters split the number with
 * ParsedTime and pick the units to show. The longer duration forms try years, months and days in
 * turn and hand anything under a day to formatSecondsToHm. Small helpers join sign, number and
 * unit word, so a sign appears once, at the front.
 */
#include "foundation/int_extensions.h"

#include "foundation/date_time_words.h"
#include "foundation/parsed_time.h"
#include "foundation/time_of_day_extensions.h"

namespace zentavo::IntExtensions {

namespace {

// The unit's word for `count`. Days, hours and minutes have a form per plural category of the
// language under the plural key ("days", "days_one", "days_few"…); the other units a singular
// for one beside their plural.
QString unit(qint64 count, const char* singular, const char* plural)
{
    const QLatin1String many(plural);
    if (many == QLatin1String("days") || many == QLatin1String("hours") || many == QLatin1String("minutes"))
        return LocKey(QStringLiteral("data_time_extensions"), many).pluralText(static_cast<double>(count));
    return dateTimeWord(QLatin1String(count == 1 ? singular : plural));
}

QString counted(const QString& sign, qint64 count, const char* singular, const char* plural)
{
    return sign + QString::number(count) + QLatin1Char(' ') + unit(count, singular, plural);
}

// The rest is written without a sign, since first already carries it. A rest below 1 is left out,
// so an exact day shows no "0 hours".
QString withRest(const QString& first, qint64 rest, const char* singular, const char* plural)
{
    if (rest < 1)
        return first;
    return first + QLatin1Char(' ') + counted(QString(), rest, singular, plural);
}

} // namespace

QString formatSecondsToHm(qint64 seconds)
{
    // Without this case zero would reach the last line and show as 0 sec.
    if (seconds == 0)
        return QStringLiteral("\u2014");
    const ParsedTime t(seconds);
    // Seconds are dropped once there is a minute or an hour: in English 3905 gives "1h 5m" and
    // 3600 gives "1 hour".
    if (t.hours() != 0 && t.minutes() != 0)
        return t.sign() + QString::number(t.hours()) + dateTimeWord(QStringLiteral("h")) + QLatin1Char(' ')
            + QString::number(t.minutes()) + dateTimeWord(QStringLiteral("m"));
    if (t.hours() != 0)
        return counted(t.sign(), t.hours(), "hour", "hours");
    if (t.minutes() != 0)
        return t.sign() + QString::number(t.minutes()) + QLatin1Char(' ')
            + dateTimeWord(QStringLiteral("min"));
    return t.sign() + QString::number(t.seconds()) + QLatin1Char(' ') + dateTimeWord(QStringLiteral("sec"));
}

QString formatSecondsToHrsMin(qint64 seconds)
{
    const ParsedTime t(seconds);
    if (t.years() > 0)
        return counted(t.sign(), t.years(), "year", "years");
    if (t.months() > 0)
        return counted(t.sign(), t.months(), "month", "months");
    if (t.days() < 1)
        return formatSecondsToHm(seconds);
    return counted(t.sign(), t.days(), "day", "days");
}

QString formatSecondsToTimePairs(qint64 seconds)
{
    const ParsedTime t(seconds);
    // ParsedTime's figures are totals, so the larger unit is taken off the smaller one: for 90000
    // seconds, 25 hours less 24 leaves "1 day 1 hour". A month counts as 30 days here.
    if (t.years() >= 1)
        return withRest(
            counted(t.sign(), t.years(), "year", "years"), t.months() - t.years() * 12, "month", "months");
    if (t.months() >= 1)
        return withRest(
            counted(t.sign(), t.months(), "month", "months"), t.days() - t.months() * 30, "day", "days");
    if (t.days() >= 1)
        return withRest(
            counted(t.sign(), t.days(), "day", "days"), t.hours() - t.days() * 24, "hour", "hours");
    return formatSecondsToHm(seconds);
}

QString formatSeconds_HHmm(qint64 seconds)
{
    const ParsedTime t(seconds);
    return t.sign() + t.hoursZero() + QLatin1Char(':') + t.minutesZero();
}

QTime secondsToTimeOfDay(qint64 seconds)
{
    const qint64 hour = seconds / 3600;
    const qint64 minute = (seconds % 3600) / 60;
    // QTime needs an hour of 0 to 23 and a minute of 0 to 59. 90000 seconds is hour 25, which
    // wraps to 01:00.
    return QTime(static_cast<int>(((hour % 24) + 24) % 24), static_cast<int>(((minute % 60) + 60) % 60));
}

QString toFriendlyTimeOfDay(qint64 seconds, const Timestamp& timestamp)
{
    return TimeOfDayExtensions::toFriendlyTime(secondsToTimeOfDay(seconds), timestamp);
}

QString millisToTimezoneFormat(qint64 milliseconds)
{
    // 19800000 is 19800 seconds, giving "+5:30". The sign comes from the milliseconds, so zero
    // gets a plus.
    const ParsedTime t(milliseconds / 1000);
    return (milliseconds < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(t.hours())
        + QLatin1Char(':') + t.minutesZero();
}

} // namespace zentavo::IntExtensions
