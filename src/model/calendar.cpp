/*
 * Describes when something recurs: a window from start to end, a kind of recurrence with its
 * entries, time slots and a repeat interval. What an entry means depends on the kind: a dd-MM-yyyy
 * day for NONE and ONE_OFF, a weekday such as Mon for the weekly kinds, a day of the month for
 * MONTHLY, a day and month for ANNUALLY. Factories and the document reader build calendars,
 * copyWith makes changed ones, and status, expiry, clashes and title are worked out from the
 * fields on each call. isDated decides whether the listed days or the window count.
 */
#include "model/calendar.h"

#include "foundation/date_formatter.h"
#include "foundation/enum_traits.h"
#include "foundation/language_state.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_form.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/type_error.h"
#include "model/record_lists.h"
#include "model/record_reading.h"

#include <QSet>
#include <algorithm>

namespace zentavo {

namespace {
// Seven days of 86,400,000 ms each, the time getTtl adds after the last relevant moment.
constexpr qint64 kWeekMs = 604'800'000;

QString calendarLoc(const QString& key)
{
    return LocKey(QStringLiteral("data_time_extensions"), key).text();
}

QString format(const QDateTime& dateTime, const char* pattern)
{
    return DateFormatter::getDateFormat(QString::fromLatin1(pattern), LanguageState::localeCode())
        .format(dateTime);
}

// Writes a day in the form that dated calendars keep in recurrenceList. getStatus finds a day by
// comparing this text exactly, so the leading zeros matter: 5 March 2024 is 05-03-2024.
QString localDateText(const Timestamp& date)
{
    return TimestampExtensions::toDateTime(date).toString(QStringLiteral("dd-MM-yyyy"));
}

// The factories share this builder: one default time slot, with id, title and repeat interval left
// as Fields declares them.
Calendar named(RecurrenceType type, const Timestamp& start, std::optional<Timestamp> end, QStringList entries)
{
    return Calendar(Calendar::Fields { .startDate = start,
        .endDate = end,
        .timeSlots = { CalendarTimeSlot::instance() },
        .recurrenceType = type,
        .recurrenceList = std::move(entries) });
}

// The result can be shorter than the input, or empty, so callers must not match its positions to
// the entries.
QList<QDateTime> datedEntries(const QStringList& entries)
{
    QList<QDateTime> dates;
    for (const QString& entry : entries) {
        try {
            dates.append(TimeService::parseToDateTime(entry));
        } catch (const std::exception&) {
            // The editors write only well-formed dates; a broken one counts for nothing.
        }
    }
    return dates;
}
} // namespace

Calendar::Calendar(Fields fields)
    : f_(std::move(fields))
{
}

Calendar Calendar::instance(RecurrenceType recurrenceType, const Timestamp& now)
{
    return named(recurrenceType, now, std::nullopt, {});
}

Calendar Calendar::instanceNone(const Timestamp& date)
{
    // The day goes into the list as well as into startDate, because getStatus looks only at the
    // list for a dated calendar.
    return named(RecurrenceType::NONE, date, std::nullopt, { localDateText(date) });
}

Calendar Calendar::instanceOneOff(const Timestamp& date)
{
    return named(RecurrenceType::ONE_OFF, date, std::nullopt, { localDateText(date) });
}

Calendar Calendar::instanceWeekdays(const Timestamp& startDate)
{
    // These short English names are stored data, not display text: prettyTitle compares them
    // literally and uses them as translation keys.
    return named(RecurrenceType::WEEKDAYS, startDate, std::nullopt, { "Mon", "Tue", "Wed", "Thu", "Fri" });
}

Calendar Calendar::instanceWeekend(const Timestamp& startDate)
{
    return named(RecurrenceType::WEEKEND, startDate, std::nullopt, { "Sat", "Sun" });
}

Calendar Calendar::instanceDaily(const Timestamp& startDate, std::optional<Timestamp> endDate)
{
    return named(RecurrenceType::DAILY, startDate, endDate, {});
}

// For these two kinds the listed days decide the status; for the others the window from startDate
// to endDate does.
bool Calendar::isDated() const
{
    return f_.recurrenceType == RecurrenceType::ONE_OFF || f_.recurrenceType == RecurrenceType::NONE;
}

// A failure in a calendar's own fields rejects the whole calendar: the exception is logged below
// and the caller gets an empty optional. A broken time slot costs only that slot.
std::optional<Calendar> Calendar::fromDocumentSnapshot(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    using RecordReading::required;
    try {
        Fields f;
        f.id = optionalOf<QString>(map, QStringLiteral("id"));
        f.title = optionalOf<QString>(map, QStringLiteral("title"));
        f.startDate = required<Timestamp>(map, QStringLiteral("startDate"));
        f.endDate = optionalOf<Timestamp>(map, QStringLiteral("endDate"));
        for (const DocumentValue& slot : required<DocumentList>(map, QStringLiteral("timeSlots"))) {
            if (!slot.isMap()) {
                RecordReading::logReadError(QStringLiteral("CalendarTimeSlot"),
                    TypeError(QStringLiteral("Expected a map in \"timeSlots\", found ")
                        + DocumentValue::kindName(slot.kind())));
                continue;
            }
            if (auto read = CalendarTimeSlot::fromDocumentSnapshot(slot.toMap()))
                f.timeSlots.append(*read);
        }
        const QString type = required<QString>(map, QStringLiteral("recurrenceType"));
        // An unknown kind is thrown into the catch below, so it is logged and rejected like a
        // missing field.
        const auto parsed = RecurrenceTypeParser::toRecurrenceTypeEnum(type);
        if (!parsed)
            throw TypeError(QStringLiteral("Unknown recurrence type \"%1\"").arg(type));
        f.recurrenceType = *parsed;
        f.recurrenceList = required<QStringList>(map, QStringLiteral("recurrenceList"));
        // A missing, zero or negative interval becomes 1, which prettyTitle words as plain
        // repetition without a number.
        f.repeatInterval
            = std::max<qint64>(1, optionalOf<qint64>(map, QStringLiteral("repeatInterval")).value_or(1));
        return Calendar(std::move(f));
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("Calendar"), error);
        return std::nullopt;
    }
}

// No value or null gives an empty list, and a broken element is logged and skipped. A value that
// is no list at all throws to the caller instead.
QList<Calendar> Calendar::fromDocumentSnapshotAsList(const DocumentValue* value)
{
    QList<Calendar> calendars;
    if (!value || value->isNull())
        return calendars;
    if (!value->isList())
        throw TypeError(
            QStringLiteral("Expected a list of calendars, found ") + DocumentValue::kindName(value->kind()));
    for (const DocumentValue& element : value->toList()) {
        if (!element.isMap()) {
            RecordReading::logReadError(QStringLiteral("Calendar"),
                TypeError(QStringLiteral("Expected a calendar map, found ")
                    + DocumentValue::kindName(element.kind())));
            continue;
        }
        if (auto calendar = fromDocumentSnapshot(element.toMap()))
            calendars.append(*calendar);
    }
    return calendars;
}

// The keys must match those fromDocumentSnapshot reads; it requires startDate, timeSlots,
// recurrenceType and recurrenceList, so these must be written even when a list is empty.
DocumentMap Calendar::forRequest() const
{
    return DocumentMap {
        { QStringLiteral("id"), toDocumentValue(f_.id) },
        { QStringLiteral("title"), toDocumentValue(f_.title) },
        { QStringLiteral("startDate"), f_.startDate },
        { QStringLiteral("endDate"), toDocumentValue(f_.endDate) },
        { QStringLiteral("timeSlots"), forRequestList(f_.timeSlots) },
        { QStringLiteral("recurrenceType"), valueName(f_.recurrenceType) },
        { QStringLiteral("recurrenceList"), toDocumentValue(f_.recurrenceList) },
        { QStringLiteral("repeatInterval"), f_.repeatInterval },
    };
}

// An unset change keeps the current value, and the changes land in a copy of the fields, so this
// calendar stays as it was.
Calendar Calendar::copyWith(Changes c) const
{
    Fields f = f_;
    if (c.id)
        f.id = *c.id;
    if (c.title)
        f.title = *c.title;
    if (c.startDate)
        f.startDate = *c.startDate;
    if (c.endDate)
        f.endDate = *c.endDate;
    if (c.timeSlots)
        f.timeSlots = *c.timeSlots;
    if (c.recurrenceType)
        f.recurrenceType = *c.recurrenceType;
    if (c.recurrenceList)
        f.recurrenceList = *c.recurrenceList;
    if (c.repeatInterval)
        f.repeatInterval = *c.repeatInterval;
    return Calendar(std::move(f));
}

// Explicit ranks keep the sort order independent of the order in which the enum declares its
// kinds.
int Calendar::kindRank(RecurrenceType type)
{
    switch (type) {
    case RecurrenceType::DAILY:
        return 0;
    case RecurrenceType::WEEKEND:
        return 1;
    case RecurrenceType::WEEKDAYS:
        return 2;
    case RecurrenceType::WEEKLY:
        return 3;
    case RecurrenceType::MONTHLY:
        return 4;
    case RecurrenceType::ANNUALLY:
        return 5;
    case RecurrenceType::NONE:
        return 6;
    case RecurrenceType::ONE_OFF:
        return 7;
    }
    return 0;
}

// Compares the kind alone: two weekly calendars on different days give 0, so 0 does not mean that
// they are equal.
int Calendar::compareTo(const Calendar& other) const
{
    const int a = kindRank(f_.recurrenceType);
    const int b = kindRank(other.f_.recurrenceType);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool Calendar::isTimeSlotsMatched(const QDateTime& moment) const
{
    // No slots means no limit on the time of day.
    if (f_.timeSlots.isEmpty())
        return true;
    const QTime time = moment.time();
    // Slots count in seconds since midnight, with the start included and the end excluded. A slot
    // from 28800 to 36000 matches 08:00:00 but no longer 10:00:00, and an end of 0 leaves it open
    // until midnight, so 79200 to 0 covers 22:00 onwards.
    const qint64 s = time.hour() * 3600 + time.minute() * 60 + time.second();
    return std::any_of(f_.timeSlots.begin(), f_.timeSlots.end(), [s](const CalendarTimeSlot& slot) {
        return slot.isAllDay() || (slot.startTime() <= s && (slot.endTime() == 0 || s < slot.endTime()));
    });
}

CalendarStatus Calendar::getStatus(const Timestamp& timestamp) const
{
    const qint64 at = timestamp.toMillisecondsSinceEpoch();
    if (isDated()) {
        // The day is looked up by its text before moments are compared, so a listed day is active
        // at whatever time the timestamp falls on it.
        if (f_.recurrenceList.contains(localDateText(timestamp)))
            return CalendarStatus::ACTIVE;
        // One later day is enough, so the gaps between listed days count as planned: with 1 and 10
        // May listed, 5 May is PLANNED.
        for (const QDateTime& date : datedEntries(f_.recurrenceList))
            if (date.toMSecsSinceEpoch() > at)
                return CalendarStatus::PLANNED;
        // Also the answer when the list is empty or none of its entries can be read.
        return CalendarStatus::EXPIRED;
    }
    // From here on only the window counts, with its start included and its end excluded. Entries
    // and slots are not looked at: a Monday to Friday calendar is ACTIVE on a Sunday inside its
    // window too.
    if (at < f_.startDate.toMillisecondsSinceEpoch())
        return CalendarStatus::PLANNED;
    if (!f_.endDate || at < f_.endDate->toMillisecondsSinceEpoch())
        return CalendarStatus::ACTIVE;
    return CalendarStatus::EXPIRED;
}

// An end date takes precedence, even for a dated calendar. A repeating calendar without one gets
// no expiry, as it never ends.
std::optional<Timestamp> Calendar::getTtl() const
{
    if (f_.endDate)
        return TimestampExtensions::add(*f_.endDate, std::chrono::milliseconds(kWeekMs));
    if (!isDated())
        return std::nullopt;
    std::optional<qint64> latest;
    // On the first pass value_or supplies the date itself, so the maximum needs no artificial
    // starting value. Days 1 and 10 May give 10 May, and with the added week an expiry of 17 May.
    for (const QDateTime& date : datedEntries(f_.recurrenceList))
        latest = std::max(latest.value_or(date.toMSecsSinceEpoch()), date.toMSecsSinceEpoch());
    // Without a readable day there is nothing to count from, so no expiry is given.
    if (!latest)
        return std::nullopt;
    return Timestamp::fromMillisecondsSinceEpoch(*latest + kWeekMs);
}

// Windows that merely touch do not overlap: one ending on 10 May and one starting at that same
// moment give false. A missing end date leaves a window open for ever, so that side can never rule
// out an overlap.
bool Calendar::overlap(const Calendar& other) const
{
    const qint64 start = f_.startDate.toMillisecondsSinceEpoch();
    const qint64 otherStart = other.f_.startDate.toMillisecondsSinceEpoch();
    if (other.f_.endDate && start >= other.f_.endDate->toMillisecondsSinceEpoch())
        return false;
    if (f_.endDate && otherStart >= f_.endDate->toMillisecondsSinceEpoch())
        return false;
    return true;
}

// Narrows the list in four steps, each working on the result of the one before. A calendar is
// reported when its window overlaps another's, its kind occurs more than once, it shares an entry
// and one of its slots clashes.
QList<Calendar> Calendar::overlapCalendars(const QList<Calendar>& calendars)
{
    // 1. Calendars whose window overlaps another one's.
    QList<Calendar> kept;
    for (const Calendar& calendar : calendars) {
        // Calendars are told apart by value, not by position, so exact copies of one calendar do
        // not count as overlapping each other.
        const bool overlaps = std::any_of(calendars.begin(), calendars.end(),
            [&](const Calendar& other) { return !(other == calendar) && calendar.overlap(other); });
        if (overlaps)
            kept.append(calendar);
    }
    // 2. A kind takes part only with two calendars or more.
    QList<Calendar> grouped;
    QList<RecurrenceType> kinds;
    for (const Calendar& calendar : kept)
        if (!kinds.contains(calendar.recurrenceType()))
            kinds.append(calendar.recurrenceType());
    // This drops kinds with a single calendar and leaves the rest grouped by kind, in order of
    // first appearance. The later steps compare across kinds again, so a WEEKDAYS and a WEEKLY
    // calendar can still meet on Mon.
    for (RecurrenceType kind : kinds) {
        QList<Calendar> members;
        for (const Calendar& calendar : kept)
            if (calendar.recurrenceType() == kind)
                members.append(calendar);
        if (members.size() > 1)
            grouped.append(members);
    }
    // 3. Calendars that share an entry, once per shared entry.
    QStringList entries;
    // Calendars with an empty recurrenceList, such as those from instanceDaily, add no entry and
    // so drop out in this step.
    for (const Calendar& calendar : grouped)
        for (const QString& entry : calendar.recurrenceList())
            if (!entries.contains(entry))
                entries.append(entry);
    QList<Calendar> sharing;
    // Two calendars that both hold Mon and Tue are appended for each day, which makes four
    // elements. Nothing later removes the repeats, so the result can name a calendar more than
    // once.
    for (const QString& entry : entries) {
        QList<Calendar> members;
        for (const Calendar& calendar : grouped)
            for (const QString& own : calendar.recurrenceList())
                if (own == entry)
                    members.append(calendar);
        if (members.size() > 1)
            sharing.append(members);
    }
    // 4. Those with a slot clashing with a slot of another one.
    QList<Calendar> result;
    for (const Calendar& calendar : sharing) {
        bool clashes = false;
        for (const Calendar& other : sharing) {
            // Skips the repeats from step 3 as well as the calendar itself; otherwise its slots
            // would be tested against themselves.
            if (other == calendar)
                continue;
            for (const CalendarTimeSlot& slot : calendar.timeSlots())
                for (const CalendarTimeSlot& otherSlot : other.timeSlots())
                    clashes = clashes || slot.clashesWith(otherSlot);
        }
        if (clashes)
            result.append(calendar);
    }
    return result;
}

QString Calendar::prettyTitle(const Timestamp& timestamp, bool showTimeslots) const
{
    // A title of its own replaces the whole generated text, time slots included; one made of
    // blanks counts as none.
    if (f_.title && !f_.title->trimmed().isEmpty())
        return *f_.title;
    const QString interval = QString::number(f_.repeatInterval);
    const QString every = calendarLoc(QStringLiteral("every")) + QLatin1Char(' ');
    // Gives the part after "every": the number and the days for DAILY, which ignores the argument,
    // or the number, the weeks and the days put into the "on" phrase for the weekly kinds.
    const auto repeating = [&](const QString& on) {
        if (f_.recurrenceType == RecurrenceType::DAILY)
            return interval + QLatin1Char(' ')
                + LocKey(QStringLiteral("data_time_extensions"), QStringLiteral("days"))
                      .pluralText(static_cast<double>(f_.repeatInterval));
        return interval + QLatin1Char(' ') + calendarLoc(QStringLiteral("weeks")) + QLatin1Char(' ')
            + StringExtensions::inject(
                LocKey(QStringLiteral("global"), QStringLiteral("on_device")).text(), on);
    };
    const auto localisedDays = [&] {
        QStringList names;
        for (const QString& entry : f_.recurrenceList)
            names.append(calendarLoc(entry));
        return names.join(QStringLiteral(", "));
    };
    // With an interval of 1 the number is left out and a ready word such as the one for daily is
    // used where there is one.
    const bool once = f_.repeatInterval == 1;
    // A set makes the comparison independent of order, so Sun, Sat is still recognised as the
    // weekend.
    const QSet<QString> entrySet(f_.recurrenceList.begin(), f_.recurrenceList.end());
    QString text;
    switch (f_.recurrenceType) {
    case RecurrenceType::DAILY:
        text = once ? calendarLoc(QStringLiteral("daily")) : every + repeating(QString());
        break;
    case RecurrenceType::WEEKEND:
    case RecurrenceType::WEEKDAYS:
    case RecurrenceType::WEEKLY:
        // The three weekly kinds are worded by their entries, not by their type: a WEEKLY calendar
        // on Sat and Sun reads as a weekend, and one with seven entries as daily.
        if (f_.recurrenceList.size() == 7)
            text = once ? calendarLoc(QStringLiteral("daily"))
                        : every + repeating(calendarLoc(QStringLiteral("all_days")));
        else if (entrySet == QSet<QString> { "Sat", "Sun" })
            text = once ? calendarLoc(QStringLiteral("weekend")) : every + repeating(localisedDays());
        else if (entrySet == QSet<QString> { "Mon", "Tue", "Wed", "Thu", "Fri" })
            text = once
                ? calendarLoc(QStringLiteral("weekdays"))
                : every + repeating(LocKey(QStringLiteral("page_login"), QStringLiteral("weekdays")).text());
        else
            text = every + (once ? localisedDays() : repeating(localisedDays()));
        break;
    case RecurrenceType::MONTHLY: {
        QStringList days;
        // January 2000 only carries the day number through the formatter; with 31 days it accepts
        // each day a month can have.
        for (const QString& entry : f_.recurrenceList)
            days.append(format(QDateTime(QDate(2000, 1, entry.toInt()), QTime(12, 0)), "d"));
        text
            = calendarLoc(QStringLiteral("every_month")) + QLatin1Char(' ') + days.join(QStringLiteral(", "));
        break;
    }
    case RecurrenceType::ANNUALLY: {
        QStringList days;
        for (const QString& entry : f_.recurrenceList) {
            // 2000 is a leap year, so an entry of 29-2 becomes the valid date 29-2-2000; with a
            // common year it would fail to parse.
            const QDate date = QDate::fromString(entry + QStringLiteral("-2000"), QStringLiteral("d-M-yyyy"));
            days.append(format(QDateTime(date, QTime(12, 0)), "d MMM"));
        }
        text = calendarLoc(QStringLiteral("every_year")) + QLatin1Char(' ') + days.join(QStringLiteral(", "));
        break;
    }
    case RecurrenceType::ONE_OFF:
    case RecurrenceType::NONE: {
        const QList<QDateTime> dates = datedEntries(f_.recurrenceList);
        // A single day has room for its weekday in front; several days are listed by date alone.
        // Unreadable entries are already gone, so two entries with one broken are shown as a
        // single day.
        if (dates.size() == 1) {
            text = format(dates.first(), "E") + QStringLiteral(", ") + format(dates.first(), "d MMM y");
        } else {
            QStringList shown;
            for (const QDateTime& date : dates)
                shown.append(format(date, "d MMM y"));
            text = shown.join(QStringLiteral(", "));
        }
        break;
    }
    }
    // Without slots, or when the caller does not want them, the text ends before the "at" part.
    if (f_.timeSlots.isEmpty() || !showTimeslots)
        return text;
    QStringList slotList;
    // The timestamp serves only the slots' own titles; the text before them does not depend on it.
    for (const CalendarTimeSlot& slot : f_.timeSlots)
        slotList.append(slot.prettyTitle(timestamp));
    return text + QLatin1Char(' ') + calendarLoc(QStringLiteral("at")) + QLatin1Char(' ')
        + slotList.join(QStringLiteral(", "));
}

QString Calendar::toString() const
{
    const QStringList parts {
        QStringLiteral("id: ") + textFormOf(f_.id),
        QStringLiteral("title: ") + textFormOf(f_.title),
        QStringLiteral("startDate: ") + f_.startDate.toString(),
        QStringLiteral("endDate: ") + textFormOf(f_.endDate),
        QStringLiteral("timeSlots: ") + textFormOf(f_.timeSlots),
        QStringLiteral("recurrenceType: ") + textForm(f_.recurrenceType),
        QStringLiteral("recurrenceList: ") + textFormOf(f_.recurrenceList),
        QStringLiteral("repeatInterval: ") + QString::number(f_.repeatInterval),
    };
    return QStringLiteral("Calendar{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace zentavo
