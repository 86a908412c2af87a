/*
 * Formats zoned date-times for people and for storage, and compares them by day or by instant.
 * Texts for people go through appFormat(), which follows the app's language, while the two
 * database formats bypass it. Dates and times are read in the zone each date-time carries, so
 * callers convert to the wanted zone first. Words such as today come from dayTemplate(), which
 * returns an empty text for other days so that its callers can fall back to a plain date.
 */
#include "foundation/tz_date_time_extensions.h"

#include "foundation/current_time_zone.h"
#include "foundation/date_formatter.h"
#include "foundation/date_time_words.h"
#include "foundation/language_state.h"
#include "foundation/string_extensions.h"

namespace zentavo::TZDateTimeExtensions {

namespace {

QString appFormat(const QDateTime& dateTime, const QString& pattern)
{
    // The locale is asked for at each call, so a language switch shows in the next text formatted.
    return DateFormatter::getDateFormat(pattern, LanguageState::localeCode()).format(dateTime);
}

bool inCurrentYear(const QDateTime& dateTime)
{
    // The current year comes from deviceNow(), not from a time the caller passes in.
    return dateTime.date().year() == CurrentTimeZone::deviceNow().date().year();
}

QString dayTemplate(const QDateTime& dateTime, const QDateTime& now, const QString& text)
{
    QString key;
    if (isSameDate(dateTime, now))
        key = QStringLiteral("today_day_of_week_plus");
    else if (isDayBefore(dateTime, now))
        key = QStringLiteral("yesterday_day_of_week_plus");
    else if (isDayAfter(dateTime, now))
        key = QStringLiteral("tomorrow_day_of_week_plus");
    if (key.isEmpty())
        return {};
    // The chosen phrase is a localised template, and the caller's date or time text is put into
    // it.
    return StringExtensions::inject(dateTimeWord(key), text);
}

} // namespace

QString toFriendlyDate(const QDateTime& dateTime, bool hideCurrentYear)
{
    const bool hide = hideCurrentYear && inCurrentYear(dateTime);
    return appFormat(dateTime, hide ? QStringLiteral("d MMM") : QStringLiteral("d MMM y"));
}

QString toFriendlyTime(const QDateTime& dateTime, bool removeSpaceBeforeAmPm, bool showMinutes)
{
    // Lower case has to come first, since the replacements below look only for "am" and "pm" in
    // small letters.
    QString text = appFormat(dateTime, showMinutes ? QStringLiteral("jm") : QStringLiteral("j")).toLower();
    if (removeSpaceBeforeAmPm) {
        // Locale data may put a narrow no-break space (U+202F) before the day period instead of a
        // plain one, so both are handled: "9:30 pm" becomes "9:30pm" either way.
        text.replace(QStringLiteral("\u202Fpm"), QStringLiteral("pm"));
        text.replace(QStringLiteral("\u202Fam"), QStringLiteral("am"));
        text.replace(QStringLiteral(" pm"), QStringLiteral("pm"));
        text.replace(QStringLiteral(" am"), QStringLiteral("am"));
    }
    return text;
}

QString toShortFriendlyTime(const QDateTime& dateTime)
{
    const QString withMinutes = appFormat(dateTime, QStringLiteral("jm"));
    if (dateTime.time().minute() != 0)
        return withMinutes;
    const QString hourOnly = appFormat(dateTime, QStringLiteral("j"));
    const QString lower = hourOnly.toLower();
    // The bare hour is used only when it carries am or pm. In English 9:00 shortens to "9 AM",
    // while a 24-hour locale keeps its minutes, as a lone "09" would not read as a time.
    return lower.contains(QStringLiteral("am")) || lower.contains(QStringLiteral("pm")) ? hourOnly
                                                                                        : withMinutes;
}

QString toFriendlyDateTime(const QDateTime& dateTime, bool allowTodayTomorrowYesterday)
{
    if (allowTodayTomorrowYesterday) {
        // Only the time goes into the template, because the day word already stands for the date.
        const QString filled = dayTemplate(dateTime, CurrentTimeZone::deviceNow(), toFriendlyTime(dateTime));
        if (!filled.isEmpty())
            return filled;
    }
    return toFriendlyDate(dateTime) + QLatin1Char(' ') + toFriendlyTime(dateTime);
}

QString toFriendlyTimeDate(const QDateTime& dateTime)
{
    return toFriendlyTime(dateTime) + QLatin1Char(' ') + toFriendlyDate(dateTime);
}

QString toDayOfTheWeekPlusFriendlyDate(const QDateTime& dateTime, const QDateTime& now)
{
    const QString date = appFormat(
        dateTime, inCurrentYear(dateTime) ? QStringLiteral("EEE, d MMM") : QStringLiteral("EEE, d MMM y"));
    // Nearness is judged against the caller's now, whereas the year in the date text was judged
    // against deviceNow().
    const QString filled = dayTemplate(dateTime, now, date);
    return filled.isEmpty() ? date : filled;
}

QString formatDateTimeDMHM(const QDateTime& dateTime)
{
    return toFriendlyDate(dateTime) + QStringLiteral(" | ") + appFormat(dateTime, QStringLiteral("jm"));
}

QString formatDateTimeDDMMMM(const QDateTime& dateTime)
{
    return appFormat(dateTime, QStringLiteral("d MMMM"));
}

QString formatDate(const QDateTime& dateTime)
{
    return appFormat(dateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString toDatabaseDate(const QDateTime& dateTime)
{
    // QDate::toString() with a pattern ignores the app's language, so the stored form stays the
    // same in every locale.
    return dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString toDatabaseTime(const QDateTime& dateTime)
{
    return dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

bool isSameDate(const QDateTime& dateTime, const QDateTime& other)
{
    // Compares the calendar dates as shown, so both should be in the same zone: 23:00 UTC and the
    // same instant at +02:00 fall on different dates.
    return dateTime.date() == other.date();
}

bool isDayBefore(const QDateTime& dateTime, const QDateTime& other)
{
    return dateTime.date() == other.addSecs(-86'400).date();
}

bool isDayAfter(const QDateTime& dateTime, const QDateTime& other)
{
    return dateTime.date() == other.addSecs(86'400).date();
}

bool greaterOrEq(const QDateTime& dateTime, const QDateTime& other)
{
    // Compares instants, so the zones may differ: 12:00 UTC and 14:00 at +02:00 count as equal.
    return dateTime.toMSecsSinceEpoch() >= other.toMSecsSinceEpoch();
}

bool lessOrEq(const QDateTime& dateTime, const QDateTime& other)
{
    return dateTime.toMSecsSinceEpoch() <= other.toMSecsSinceEpoch();
}

QDateTime toDayStart(const QDateTime& dateTime)
{
    // Keeps the date shown by the argument but takes its start in the current zone, whatever zone
    // the argument has.
    return dateTime.date().startOfDay(CurrentTimeZone::zone());
}

qint64 toDaySeconds(const QDateTime& dateTime)
{
    const QTime time = dateTime.time();
    // Reads the clock face rather than elapsed time, so 01:02:03 is 3723 even on a day when the
    // clocks change.
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

Timestamp toTimestamp(const QDateTime& dateTime)
{
    return Timestamp::fromMillisecondsSinceEpoch(dateTime.toMSecsSinceEpoch());
}

} // namespace zentavo::TZDateTimeExtensions
