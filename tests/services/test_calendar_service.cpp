/*
 * Checks whether a calendar matches a moment, using one table of cases and one test that builds a
 * Calendar from each row. A match needs the moment to lie between start and end, the recurrence
 * rule to accept its date, and the time of day to fall in the slot if there is one. The current
 * time zone is set to Berlin before the first row and reset after the last, so results do not hang
 * on the machine's zone. Rows sit in pairs around a boundary where one step in time changes the
 * answer.
 */
#include "foundation/current_time_zone.h"
#include "foundation/recurrence_type.h"
#include "model/calendar.h"
#include "services/calendar_service.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {

const QTimeZone berlin("Europe/Berlin");

// Noon is the default, so rows that are about a day stay clear of midnight. A start passes hour 0
// to begin exactly with the day.
QDateTime local(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), berlin);
}

Timestamp stamp(const QDateTime& dateTime)
{
    return Timestamp::fromDateTime(dateTime);
}

} // namespace

class TestCalendarService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set for the whole run, as the setting is global and the rows are written in Berlin time.
    void initTestCase() { CurrentTimeZone::setZone(berlin); }
    void cleanupTestCase() { CurrentTimeZone::reset(); }

    void isMatched_data();
    void isMatched();
};

void TestCalendarService::isMatched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("start");
    // An invalid value means the calendar has no end.
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<qint64>("interval");
    // The form depends on the kind: day names for weeks, a day number for months, day-month for
    // years and day-month-year for single dates.
    QTest::addColumn<QStringList>("entries");
    // Seconds of the day; an empty list is no slot at all.
    QTest::addColumn<QList<qint64>>("slot");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<bool>("matched");

    // A Monday, so week 0 runs from 1 to 7 January.
    const QDateTime jan1 = local(2024, 1, 1, 0);
    const QDateTime jan1at10 = local(2024, 1, 1, 10);
    const QDateTime none;
    const QList<qint64> allDay;
    // Puts end and slot last so that most rows can leave them out. The stream below must keep the
    // order of the addColumn() calls, since QTest matches values to columns by position.
    auto row = [&](const char* name, const QString& kind, const QDateTime& start, qint64 interval,
                   const QStringList& entries, const QDateTime& moment, bool matched,
                   const QDateTime& end = {}, const QList<qint64>& slot = {}) {
        QTest::newRow(name) << kind << start << end << interval << entries << slot << moment << matched;
    };

    // Every second 24-hour period counted from the start moment.
    row("daily/2 day 0", "DAILY", jan1, 2, {}, local(2024, 1, 1), true);
    row("daily/2 day 1", "DAILY", jan1, 2, {}, local(2024, 1, 2), false);
    // 47 hours and 59 minutes after the start is still period 1, which is odd. One minute later,
    // at 48 hours, period 2 begins and matches.
    row("daily/2 23:59 of day 1", "DAILY", jan1, 2, {}, local(2024, 1, 2, 23, 59), false);
    row("daily/2 00:00 of day 2", "DAILY", jan1, 2, {}, local(2024, 1, 3, 0), true);
    row("daily/2 day 3", "DAILY", jan1, 2, {}, local(2024, 1, 4), false);
    row("daily/2 day 4", "DAILY", jan1, 2, {}, local(2024, 1, 5), true);
    // Periods begin at the start's time of day, not at midnight: 09:00 is 47 hours on, period 1,
    // and 10:00 is 48 hours on, period 2.
    row("daily/2 from 10:00, 09:00 two days on", "DAILY", jan1at10, 2, {}, local(2024, 1, 3, 9), false);
    row("daily/2 from 10:00, 10:00 two days on", "DAILY", jan1at10, 2, {}, local(2024, 1, 3, 10), true);
    // The moment is a Monday, so the entry "Tue" would refuse it if daily calendars read the list.
    row("daily list not read", "DAILY", jan1, 1, { "Tue" }, local(2024, 1, 1), true);
    row("interval 0 counts as 1", "DAILY", jan1, 0, {}, local(2024, 1, 2), true);
    // 8 January is the Monday of week 1, which matches once -3 is taken as 1.
    row("negative interval counts as 1", "WEEKLY", jan1, -3, { "Mon" }, local(2024, 1, 8), true);

    // Weeks counted from the start, the list decides the days.
    row("weekly/2 Monday week 0", "WEEKLY", jan1, 2, { "Mon", "Sun" }, local(2024, 1, 1), true);
    row("weekly/2 Sunday week 0", "WEEKLY", jan1, 2, { "Mon", "Sun" }, local(2024, 1, 7), true);
    row("weekly/2 Monday week 2", "WEEKLY", jan1, 2, { "Mon", "Sun" }, local(2024, 1, 15), true);
    // 8 January is 7 days on, week 1, and 1 is not a multiple of 2. 15 January is 14 days on, week
    // 2, and matches.
    row("weekly/2 Monday week 1", "WEEKLY", jan1, 2, { "Mon", "Sun" }, local(2024, 1, 8), false);
    row("weekly/2 Sunday week 1", "WEEKLY", jan1, 2, { "Mon", "Sun" }, local(2024, 1, 14), false);
    row("weekly day not listed", "WEEKLY", jan1, 1, { "Mon", "Sun" }, local(2024, 1, 2), false);
    // 6 January is a Saturday. It matches because the list names it, although the kind speaks of
    // weekdays; the next row shows the reverse.
    row("weekdays kind with a Saturday entry", "WEEKDAYS", jan1, 1, { "Sat" }, local(2024, 1, 6), true);
    row("weekend kind without Saturday", "WEEKEND", jan1, 1, { "Sun" }, local(2024, 1, 6), false);

    row("monthly 5", "MONTHLY", jan1, 1, { "5" }, local(2024, 2, 5), true);
    // Entries are compared as numbers, so a leading zero makes no difference.
    row("monthly 05", "MONTHLY", jan1, 1, { "05" }, local(2024, 3, 5), true);
    // Guards against comparing text, where "5" would be found inside "15".
    row("monthly 5 on the 15th", "MONTHLY", jan1, 1, { "5" }, local(2024, 3, 15), false);
    // April has no 31st, so the month is skipped: neither its last day nor the first of May stands
    // in.
    row("monthly 31 on the 30th of April", "MONTHLY", jan1, 1, { "31" }, local(2024, 4, 30), false);
    row("monthly 31 not carried to 1 May", "MONTHLY", jan1, 1, { "31" }, local(2024, 5, 1), false);
    row("monthly interval not read", "MONTHLY", jan1, 5, { "2" }, local(2024, 1, 2), true);

    row("annually 29-02 in a leap year", "ANNUALLY", jan1, 1, { "29-02" }, local(2024, 2, 29), true);
    // 2025 has no 29 February, so that year has no match on either side of the gap.
    row("annually 29-02 not on 28 February", "ANNUALLY", jan1, 1, { "29-02" }, local(2025, 2, 28), false);
    row("annually 29-02 not carried to March", "ANNUALLY", jan1, 1, { "29-02" }, local(2025, 3, 1), false);
    // The day comes first: this is 1 March, not 3 January.
    row("annually 1-3", "ANNUALLY", jan1, 1, { "1-3" }, local(2025, 3, 1), true);
    row("annually 01-3", "ANNUALLY", jan1, 1, { "01-3" }, local(2025, 3, 1), true);

    // A single date covers its whole day, from 00:00:00 to 23:59:59.
    row("none at midnight of its date", "NONE", jan1, 1, { "05-03-2024" }, local(2024, 3, 5, 0), true);
    row("none at the last second", "NONE", jan1, 1, { "05-03-2024" }, local(2024, 3, 5, 23, 59, 59), true);
    row("none the day after", "NONE", jan1, 1, { "05-03-2024" }, local(2024, 3, 6, 0), false);
    row("one-off the day before", "ONE_OFF", jan1, 1, { "05-03-2024" }, local(2024, 3, 4, 23, 59), false);
    // 23:30 on 4 March in Berlin is 5 March in Tokyo: the moment's own zone decides.
    row("none read in the moment's zone", "NONE", jan1, 1, { "05-03-2024" },
        local(2024, 3, 4, 23, 30).toTimeZone(QTimeZone("Asia/Tokyo")), true);

    row("at the start", "DAILY", jan1at10, 1, {}, jan1at10, true);
    // The start belongs to the range and the end does not, each checked to the millisecond.
    row("a millisecond before the start", "DAILY", jan1at10, 1, {}, jan1at10.addMSecs(-1), false);
    row("at the end", "DAILY", jan1, 1, {}, local(2024, 1, 3, 18), false, local(2024, 1, 3, 18));
    row("a millisecond before the end", "DAILY", jan1, 1, {}, local(2024, 1, 3, 18).addMSecs(-1), true,
        local(2024, 1, 3, 18));

    // 32400 to 36000 seconds after midnight.
    const QList<qint64> nineToTen { 9 * 3600, 10 * 3600 };
    row("slot start", "DAILY", jan1, 1, {}, local(2024, 1, 2, 9), true, none, nineToTen);
    row("slot last second", "DAILY", jan1, 1, {}, local(2024, 1, 2, 9, 59, 59), true, none, nineToTen);
    row("slot end is exclusive", "DAILY", jan1, 1, {}, local(2024, 1, 2, 10), false, none, nineToTen);
    // A slot narrows the day and cannot add one: 09:30 is inside it, but 2 January is period 1 of
    // an every-second-day rule.
    row("slot on a day the date rule refuses", "DAILY", jan1, 2, {}, local(2024, 1, 2, 9, 30), false, none,
        nineToTen);
    row("no slot is all day", "DAILY", jan1, 1, {}, local(2024, 1, 2, 23, 59, 59), true, none, allDay);
}

void TestCalendarService::isMatched()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(qint64, interval);
    QFETCH(QStringList, entries);
    QFETCH(QList<qint64>, slot);
    QFETCH(QDateTime, moment);
    QFETCH(bool, matched);

    Calendar::Fields fields;
    fields.startDate = stamp(start);
    // An invalid end leaves the field unset, so the calendar runs on without limit.
    if (end.isValid()) {
        fields.endDate = stamp(end);
    }
    // Dereferenced without a check, so a row's kind must be a name the parser knows.
    fields.recurrenceType = *RecurrenceTypeParser::toRecurrenceTypeEnum(kind);
    fields.recurrenceList = entries;
    fields.repeatInterval = interval;
    if (!slot.isEmpty()) {
        // A slot in a row needs two values, start then end; at() would stop the run on a shorter
        // list.
        fields.timeSlots = { CalendarTimeSlot(std::nullopt, slot.at(0), slot.at(1)) };
    }

    QCOMPARE(CalendarService().isMatched(Calendar(fields), moment), matched);
}

QTEST_GUILESS_MAIN(TestCalendarService)
#include "test_calendar_service.moc"
