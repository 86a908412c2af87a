/*
 * Decides whether a calendar applies at a moment. The date rule checks the start and end window,
 * then counts whole days since the start for the repeat interval or compares the moment's date,
 * written as text, with the calendar's entries. The calendar's own time slots are asked only when
 * the date rule holds.
 */
#include "services/calendar_service.h"

#include "model/calendar.h"

#include <QDate>
#include <QLatin1String>
#include <algorithm>
#include <array>

namespace zentavo {

namespace {

constexpr qint64 microsecondsPerDay = 86'400'000'000;

// The calendar entries name weekdays in English whatever the program's language.
const std::array<QLatin1String, 7> weekdayNames { QLatin1String("Mon"), QLatin1String("Tue"),
    QLatin1String("Wed"), QLatin1String("Thu"), QLatin1String("Fri"), QLatin1String("Sat"),
    QLatin1String("Sun") };

// Brings timestamps to the same unit as the moments; anything finer than a microsecond is cut off.
qint64 microsecondsOf(const Timestamp& timestamp)
{
    return timestamp.seconds() * 1'000'000 + timestamp.nanoseconds() / 1000;
}

qint64 microsecondsOf(const QDateTime& moment)
{
    return moment.toMSecsSinceEpoch() * 1000;
}

bool listsAny(const QStringList& list, std::initializer_list<QString> texts)
{
    return std::any_of(
        texts.begin(), texts.end(), [&list](const QString& text) { return list.contains(text); });
}

} // namespace

bool CalendarService::isMatched(const Calendar& calendar, const QDateTime& moment) const
{
    return dateMatched(calendar, moment) && calendar.isTimeSlotsMatched(moment);
}

bool CalendarService::dateMatched(const Calendar& calendar, const QDateTime& moment) const
{
    const qint64 at = microsecondsOf(moment);
    const qint64 start = microsecondsOf(calendar.startDate());
    if (at < start) {
        return false;
    }
    // The end is exclusive: a moment exactly at the end no longer matches, while one exactly at
    // the start does.
    if (calendar.endDate() && at >= microsecondsOf(*calendar.endDate())) {
        return false;
    }

    // Counts full 24-hour blocks from the start time, not calendar dates: with a start on Monday
    // at 18:00, Tuesday at 17:00 is still day 0. The window check above keeps this from being
    // negative.
    const qint64 days = (at - start) / microsecondsPerDay;
    // An interval below 1 is outside the data model; it repeats every time, like 1.
    const qint64 interval = std::max<qint64>(calendar.repeatInterval(), 1);
    const QDate date = moment.date();
    const QStringList& entries = calendar.recurrenceList();

    switch (calendar.recurrenceType()) {
    case RecurrenceType::DAILY:
        // With an interval of 2, days 0, 2 and 4 match and days 1 and 3 do not.
        return days % interval == 0;
    case RecurrenceType::WEEKEND:
    case RecurrenceType::WEEKDAYS:
    case RecurrenceType::WEEKLY:
        // Weeks run from the start moment, not from Monday. With an interval of 2, days 0 to 6
        // match, 7 to 13 do not, and 14 to 20 match again.
        if ((days / 7) % interval != 0) {
            return false;
        }
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the shift by one into the name
        // table.
        return entries.contains(weekdayNames.at(date.dayOfWeek() - 1));
    case RecurrenceType::MONTHLY:
        // Entries may be written with or without a leading zero: the 5th matches "05" and "5".
        return listsAny(entries, { date.toString(QStringLiteral("dd")), date.toString(QStringLiteral("d")) });
    case RecurrenceType::ANNUALLY:
        // 5 March matches "05-03", "5-03", "05-3" or "5-3".
        return listsAny(entries,
            { date.toString(QStringLiteral("dd-MM")), date.toString(QStringLiteral("d-MM")),
                date.toString(QStringLiteral("dd-M")), date.toString(QStringLiteral("d-M")) });
    case RecurrenceType::ONE_OFF:
    case RecurrenceType::NONE:
        // Only the padded form counts here, such as "05-03-2025".
        return entries.contains(date.toString(QStringLiteral("dd-MM-yyyy")));
    }
    return false;
}

} // namespace zentavo
