/*
 * Turns the device clock into the corrected time and answers questions about the current day from
 * it. now() adds the stored offset, dateTimeNow() puts that instant in the current zone, and the
 * day and weekday methods build on dateTimeNow(). The offset is read from the preferences at each
 * call, while the zone lives in CurrentTimeZone, so a change through setTimeZone() also reaches
 * the static methods here. A stored zone has no effect on a new run until restoreCachedTimeZone()
 * has made it current.
 */
#include "foundation/time_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/current_time_zone.h"
#include "foundation/format_error.h"
#include "foundation/log_service.h"
#include "foundation/tz_date_time_extensions.h"

#include <cmath>

namespace zentavo {

TimeService::TimeService(AppSharedPreferences& prefs)
    : prefs_(prefs)
{
}

Timestamp TimeService::now() const
{
    // The stored offset is in seconds and the clock in milliseconds, hence the factor: an offset
    // of -90 takes 90,000 ms away.
    return Timestamp::fromMillisecondsSinceEpoch(
        ClockSource::instance().nowMs() + prefs_.getCorrectionTimeOffset() * 1000);
}

QDateTime TimeService::dateTimeNow() const
{
    return CurrentTimeZone::fromMilliseconds(now().toMillisecondsSinceEpoch());
}

qint64 TimeService::nowAsDaySeconds() const
{
    return TZDateTimeExtensions::toDaySeconds(dateTimeNow());
}

QDateTime TimeService::nowAtDayStart() const
{
    // startOfDay() gives the first moment that exists on that date, which is 01:00 where a clock
    // change skips midnight.
    return dateTimeNow().date().startOfDay(CurrentTimeZone::zone());
}

QDateTime TimeService::nowAtDayEnd() const
{
    return QDateTime(dateTimeNow().date(), QTime(23, 59, 59), CurrentTimeZone::zone());
}

QString TimeService::getWeekDayName() const
{
    static const QStringList names { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };
    // Qt counts Monday as 1 and Sunday as 7, so Wednesday (3) reads index 2, "wed".
    return names.at(dateTimeNow().date().dayOfWeek() - 1);
}

qint64 TimeService::daysAgo(const std::optional<QDateTime>& dateTime) const
{
    if (!dateTime)
        return 0;
    const QTimeZone zone = CurrentTimeZone::zone();
    // The date is the one the date-time shows in its own zone; only its midnight is then taken in
    // the current zone.
    const QDateTime given = dateTime->date().startOfDay(zone);
    const QDateTime today = dateTimeNow().date().startOfDay(zone);
    // Counted from today to the given day, so yesterday gives -24 hours and a result of -1. Across
    // a 23-hour day it is -23, and -23 / 24 = -0.96 still rounds to -1.
    const qint64 hours = today.secsTo(given) / 3600;
    // Rounding absorbs the 23- and 25-hour days of clock changes.
    return static_cast<qint64>(std::round(static_cast<double>(hours) / 24.0));
}

void TimeService::setTimeZone(const std::optional<QString>& zoneName, qint64 offsetSeconds)
{
    LogService& log = LogService::instance();
    // Comparing with the stored values keeps a repeated, unchanged setting from being logged and
    // written again.
    if (zoneName != prefs_.getCorrectionTimeZone()) {
        log.info(
            QStringLiteral("TimeZone changed: New TimeZone: ") + zoneName.value_or(QStringLiteral("null")));
        prefs_.setCorrectionTimeZone(zoneName);
    }
    if (offsetSeconds != prefs_.getCorrectionTimeOffset()) {
        log.info(QStringLiteral("Time offset changed: New offset: ") + QString::number(offsetSeconds));
        prefs_.setCorrectionTimeOffset(offsetSeconds);
    }
    // Without a name the current zone stays as it was for the rest of this run, although the
    // stored one is gone.
    if (!zoneName)
        return;
    QString error;
    if (const auto zone = lookUpZone(*zoneName, &error))
        CurrentTimeZone::setZone(*zone);
    else
        log.error(QStringLiteral("Invalid timezone from server: ") + *zoneName + QLatin1Char(' ') + error);
}

QDateTime TimeService::parseToDateTime(const QString& text)
{
    // Lenient like the date pattern "dd-MM-yyyy": one-digit days and months are read too.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d-M-yyyy"));
    // A text that fits the pattern but names no real day, such as 31-02-2024, ends here too.
    if (!date.isValid())
        throw FormatError(QStringLiteral("Trying to read dd-MM-yyyy from %1").arg(text));
    return QDateTime(date, QTime(0, 0), CurrentTimeZone::zone());
}

std::optional<QString> TimeService::getFamilyLocalTime(
    const QDateTime& dateTime, const std::optional<QString>& zoneName)
{
    if (!zoneName)
        return std::nullopt;
    QString error;
    const auto zone = lookUpZone(*zoneName, &error);
    if (!zone || !dateTime.isValid()) {
        LogService::instance().error(QStringLiteral("Error getting family local time: ")
            + (zone ? QStringLiteral("invalid date-time") : error));
        return std::nullopt;
    }
    return TZDateTimeExtensions::toFriendlyTime(dateTime.toTimeZone(*zone));
}

void TimeService::restoreCachedTimeZone(AppSharedPreferences& prefs)
{
    const std::optional<QString> stored = prefs.getCorrectionTimeZone();
    if (!stored)
        return;
    QString error;
    if (const auto zone = lookUpZone(*stored, &error)) {
        CurrentTimeZone::setZone(*zone);
        return;
    }
    // Once the name is removed, later starts return at the check above until a zone is stored
    // again.
    LogService::instance().warnN(QStringLiteral("Invalid cached timezone: ") + *stored
        + QStringLiteral(", clearing cache and using default timezone ") + error);
    prefs.setCorrectionTimeZone(std::nullopt);
}

std::optional<QTimeZone> TimeService::lookUpZone(const QString& name, QString* error)
{
    const QTimeZone zone(name.toUtf8());
    // An unknown name gives an invalid QTimeZone rather than an exception, so validity has to be
    // asked for.
    if (!name.isEmpty() && zone.isValid())
        return zone;
    if (error)
        *error = QStringLiteral("Location with the name \"%1\" doesn't exist").arg(name);
    return std::nullopt;
}

} // namespace zentavo
