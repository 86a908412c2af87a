/*
 * Exercises recurring and dated calendars: their titles, status over time, expiry, clashes, time
 * slots and reading from documents. One builder makes nearly all of them, and moments are given in
 * UTC. Titles are compared against marker texts installed for the length of a test, so they don't
 * depend on real translations. The current time zone is shared state that affects dated calendars,
 * so it is reset after every case.
 */
#include "foundation/current_time_zone.h"
#include "model/calendar.h"
#include "model/mode_rule.h"
#include "support/foundation/scoped_localisations.h"
#include "support/model/captured_log.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;

namespace {
Timestamp at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Timestamp::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
}

// Defaults give an open-ended calendar from 1 January 2024, a Monday, repeating every 1 unit. The
// format of the entries follows the type: weekday names, days of the month, day-month, or
// day-month-year.
Calendar calendar(RecurrenceType type, QStringList entries, qint64 interval = 1,
    QList<CalendarTimeSlot> slotList = {}, Timestamp start = at(2024, 1, 1),
    std::optional<Timestamp> end = std::nullopt, QString id = {})
{
    return Calendar(Calendar::Fields { .id = id,
        .startDate = start,
        .endDate = end,
        .timeSlots = std::move(slotList),
        .recurrenceType = type,
        .recurrenceList = std::move(entries),
        .repeatInterval = interval });
}

// Both ends are seconds since midnight, so 32400 to 36000 is 9:00 to 10:00. An end of 0 stands for
// the midnight that closes the day.
CalendarTimeSlot range(qint64 start, qint64 end)
{
    return CalendarTimeSlot(std::nullopt, start, end);
}

const QStringList kAllDays { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
const QStringList kWeekdays { "Mon", "Tue", "Wed", "Thu", "Fri" };

// Each text is its own key in angle brackets, so a title reveals which keys built it. The two
// "weekdays" keys get different texts, since they belong to different groups and a mix-up would
// otherwise go unnoticed.
testing::ScopedLocalisations::Rows titleTexts()
{
    testing::ScopedLocalisations::Rows rows;
    for (const char* key :
        { "daily", "every", "all_days", "weekend", "weekdays", "days", "weeks", "every_month", "every_year",
            "at", "midnight", "access_time_24_hours", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" })
        rows.append({ "data_time_extensions", key, QStringLiteral("<%1>").arg(QString::fromLatin1(key)) });
    rows.append({ "global", "on_device", "on {}" });
    rows.append({ "page_login", "weekdays", "school days" });
    return rows;
}
} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and row, even when a check has failed, so a test may set a
    // zone and leave it.
    void cleanup() { CurrentTimeZone::reset(); }

    void prettyTitles_data()
    {
        QTest::addColumn<Calendar>("value");
        QTest::addColumn<QString>("title");
        Calendar titled = calendar(RecurrenceType::DAILY, {});
        // A title of blanks counts as none and gives way to the generated one, yet a real title
        // keeps its surrounding spaces.
        QTest::newRow("blank title") << titled.copyWith({ .title = QString("   ") }) << "<daily>";
        QTest::newRow("own title kept as stored")
            << titled.copyWith({ .title = QString(" Gym ") }) << " Gym ";
        QTest::newRow("daily every 3") << calendar(RecurrenceType::DAILY, {}, 3) << "<every> 3 <days>";
        QTest::newRow("seven days") << calendar(RecurrenceType::WEEKLY, kAllDays) << "<daily>";
        // An interval above 1 switches to the longer form with the number of weeks and the days;
        // the short words for daily, weekend and weekdays apply at interval 1.
        QTest::newRow("seven days every 2")
            << calendar(RecurrenceType::WEEKLY, kAllDays, 2) << "<every> 2 <weeks> on <all_days>";
        QTest::newRow("weekend") << calendar(RecurrenceType::WEEKEND, { "Sun", "Sat" }) << "<weekend>";
        QTest::newRow("weekend every 2")
            << calendar(RecurrenceType::WEEKEND, { "Sat", "Sun" }, 2) << "<every> 2 <weeks> on <Sat>, <Sun>";
        QTest::newRow("weekdays") << calendar(RecurrenceType::WEEKDAYS, kWeekdays) << "<weekdays>";
        // Here the day text comes from the "page_login" group and not from the "weekdays" key used
        // in the row above.
        QTest::newRow("weekdays every 2")
            << calendar(RecurrenceType::WEEKDAYS, kWeekdays, 2) << "<every> 2 <weeks> on school days";
        QTest::newRow("some days") << calendar(RecurrenceType::WEEKLY, { "Mon", "Wed" })
                                   << "<every> <Mon>, <Wed>";
        // Leading zeros are dropped, so "05" shows as 5.
        QTest::newRow("monthly") << calendar(RecurrenceType::MONTHLY, { "05", "17" })
                                 << "<every_month> 5, 17";
        QTest::newRow("annually") << calendar(RecurrenceType::ANNUALLY, { "05-03", "1-12" })
                                  << "<every_year> 5 Mar, 1 Dec";
        // A single date is shown with its weekday, while a list of dates leaves the weekdays out.
        QTest::newRow("one date") << calendar(RecurrenceType::ONE_OFF, { "05-03-2024" }) << "Tue, 5 Mar 2024";
        QTest::newRow("several dates")
            << calendar(RecurrenceType::NONE, { "05-03-2024", "07-03-2024" }) << "5 Mar 2024, 7 Mar 2024";
        QTest::newRow("with slots") << calendar(
            RecurrenceType::DAILY, {}, 1, { CalendarTimeSlot::instance(), range(3600, 0) })
                                    << "<daily> <at> <access_time_24_hours>, 1:00am-<midnight>";
    }

    void prettyTitles()
    {
        QFETCH(Calendar, value);
        QFETCH(QString, title);
        const testing::ScopedLocalisations texts(titleTexts());
        QCOMPARE(value.prettyTitle(at(2024, 3, 5)), title);
    }

    // The start belongs to the active period and the end doesn't: the last second of 29 February
    // is still PLANNED, and 1 April at midnight is already EXPIRED. ACTIVE doesn't mean that the
    // calendar falls on that day, since 1 March 2024 is a Friday and the rule names Mondays.
    void statusOfRepeatingAndDatedCalendars()
    {
        const Calendar weekly
            = calendar(RecurrenceType::WEEKLY, { "Mon" }, 1, {}, at(2024, 3, 1), at(2024, 4, 1));
        QCOMPARE(weekly.getStatus(at(2024, 2, 29, 23, 59, 59)), CalendarStatus::PLANNED);
        QCOMPARE(weekly.getStatus(at(2024, 3, 1)), CalendarStatus::ACTIVE);
        QCOMPARE(weekly.getStatus(at(2024, 4, 1)), CalendarStatus::EXPIRED);

        CurrentTimeZone::setZone(QTimeZone("Pacific/Auckland"));
        const Calendar dated = calendar(RecurrenceType::NONE, { "05-03-2024", "07-03-2024" });
        // 5 March in Auckland starts at 11:00 UTC on 4 March.
        QCOMPARE(dated.getStatus(at(2024, 3, 4, 11, 0)), CalendarStatus::ACTIVE);
        // Listed dates are whole days in the current zone, 13 hours ahead of UTC here. 10:59:59
        // UTC is 23:59:59 on the 5th. Noon UTC on the 5th is already 1:00 on the 6th, which lies
        // between the two dates and therefore counts as PLANNED.
        QCOMPARE(dated.getStatus(at(2024, 3, 5, 10, 59, 59)), CalendarStatus::ACTIVE);
        QCOMPARE(dated.getStatus(at(2024, 3, 5, 12, 0)), CalendarStatus::PLANNED);
        QCOMPARE(dated.getStatus(at(2024, 3, 7, 12, 0)), CalendarStatus::EXPIRED);
    }

    // Expiry falls seven days after the last day or the end date. The dates are given out of order
    // on purpose: the latest one, 1 February, counts, not the last in the list. With neither an
    // end nor dates there is no expiry.
    void expiry()
    {
        const Calendar dated = calendar(RecurrenceType::ONE_OFF, { "01-02-2024", "15-01-2024" });
        QCOMPARE(dated.getTtl(), at(2024, 2, 8));
        QCOMPARE(calendar(RecurrenceType::WEEKLY, { "Mon" }, 1, {}, at(2024, 1, 1), at(2024, 2, 1)).getTtl(),
            at(2024, 2, 8));
        QCOMPARE(calendar(RecurrenceType::WEEKLY, { "Mon" }).getTtl(), std::nullopt);
        QCOMPARE(calendar(RecurrenceType::NONE, {}).getTtl(), std::nullopt);
    }

    // The number is how many calendars the overlap search returns, not how many pairs clash: two
    // overlapping calendars give 2. Slots and date windows that merely touch, at 10:00 or on 1
    // February, don't clash. A slot without times covers the whole day and clashes with any slot
    // on it.
    void clashes_data()
    {
        QTest::addColumn<QList<Calendar>>("calendars");
        QTest::addColumn<int>("clashing");
        const auto weekly = [](QString id, CalendarTimeSlot slot, Timestamp start = at(2024, 1, 1),
                                std::optional<Timestamp> end = std::nullopt) {
            return calendar(RecurrenceType::WEEKLY, { "Mon" }, 1, { slot }, start, end, id);
        };
        QTest::newRow("overlapping slots")
            << QList<Calendar> { weekly("a", range(32400, 36000)), weekly("b", range(34200, 39600)) } << 2;
        QTest::newRow("touching slots")
            << QList<Calendar> { weekly("a", range(32400, 36000)), weekly("b", range(36000, 39600)) } << 0;
        QTest::newRow("all-day slot")
            << QList<Calendar> { weekly("a", CalendarTimeSlot::instance()), weekly("b", range(36000, 39600)) }
            << 2;
        QTest::newRow("disjoint windows")
            << QList<Calendar> { weekly("a", range(32400, 36000), at(2024, 1, 1), at(2024, 2, 1)),
                   weekly("b", range(34200, 39600), at(2024, 2, 1)) }
            << 0;
        const Calendar weekdays = calendar(RecurrenceType::WEEKDAYS, kWeekdays, 1, { range(32400, 36000) },
            at(2024, 1, 1), std::nullopt, "w");
        // Both calendars cover Monday 9:00 to 10:00, yet a lone WEEKLY beside a lone WEEKDAYS is
        // expected to give 0.
        QTest::newRow("kinds alone") << QList<Calendar> { weekly("a", range(32400, 36000)), weekdays } << 0;
        const Calendar weekdays2 = calendar(
            RecurrenceType::WEEKDAYS, { "Tue" }, 1, { range(0, 3600) }, at(2024, 1, 1), std::nullopt, "w2");
        // The same two calendars with one more of each kind give 3, although neither added slot,
        // 13:53 to 16:40 and 0:00 to 1:00, overlaps another. The outcome across kinds thus depends
        // on what else is in the list, so changes to the grouping show up here.
        QTest::newRow("kinds in pairs") << QList<Calendar> { weekly("a", range(32400, 36000)),
            weekly("b", range(50000, 60000)), weekdays, weekdays2 }
                                        << 3;
    }

    void clashes()
    {
        QFETCH(QList<Calendar>, calendars);
        QFETCH(int, clashing);
        QCOMPARE(Calendar::overlapCalendars(calendars).size(), clashing);
    }

    void slotBoundaries()
    {
        const auto matched = [](CalendarTimeSlot slot, QTime time) {
            return calendar(RecurrenceType::DAILY, {}, 1, { slot })
                .isTimeSlotsMatched(QDateTime(QDate(2024, 3, 5), time, QTimeZone::utc()));
        };
        QVERIFY(matched(CalendarTimeSlot::instance(), QTime(0, 0)));
        // An end of 0 is read as the end of the day, so 23:59:59 is inside. The next check shows
        // that an ordinary end is excluded: 1:00 to 2:00 doesn't match 2:00.
        QVERIFY(matched(range(3600, 0), QTime(23, 59, 59)));
        QVERIFY(!matched(range(3600, 7200), QTime(2, 0)));
        const auto left = CalendarTimeSlot::instance(86400).getTimeLeft(
            QDateTime(QDate(2024, 3, 5), QTime(23, 59, 40), QTimeZone::utc()));
        // Only 20 seconds remain until 86400, but 60 is expected, so the result isn't the exact
        // remainder.
        QCOMPARE(left, std::make_pair(true, qint64(60)));
        QCOMPARE(CalendarTimeSlot::to24StringFormat(86400), QString("00:00"));
        QCOMPARE(CalendarTimeSlot::to24StringFormat(3600), QString("01:00"));
    }

    // NONE and DAILY both sort before ONE_OFF. Sorting must go through compareTo and not through
    // the enum's numeric values.
    void kindOrderIsNotDeclarationOrder()
    {
        QCOMPARE(calendar(RecurrenceType::ONE_OFF, {}).compareTo(calendar(RecurrenceType::DAILY, {})), 1);
        QCOMPARE(calendar(RecurrenceType::NONE, {}).compareTo(calendar(RecurrenceType::ONE_OFF, {})), -1);
    }

    // Damage is contained at the smallest level that can be dropped. A slot with a fractional end
    // is left out while its calendar survives, an unknown recurrence type costs that one calendar,
    // and a value that isn't a list throws. Lower-case type names are accepted, and an interval of
    // 0 is raised to 1.
    void readerDropsWhatItCannotRead()
    {
        DocumentMap good = calendar(RecurrenceType::WEEKLY, { "Mon" }, 2, { range(0, 3600) }).forRequest();
        QCOMPARE(Calendar::fromDocumentSnapshot(good),
            calendar(RecurrenceType::WEEKLY, { "Mon" }, 2, { range(0, 3600) }));
        DocumentMap lower = good;
        lower.insert("recurrenceType", "weekly");
        lower.insert("repeatInterval", 0);
        lower.insert("timeSlots", DocumentList { DocumentMap { { "startTime", 0 }, { "endTime", 60.5 } } });
        // Has to exist before the reading starts, or the lines counted below would not be
        // captured.
        const testing::CapturedLog log;
        const auto read = Calendar::fromDocumentSnapshot(lower);
        QCOMPARE(log.count("className: CalendarTimeSlot"), 1);
        QVERIFY(read);
        QCOMPARE(read->recurrenceType(), RecurrenceType::WEEKLY);
        QCOMPARE(read->repeatInterval(), qint64(1));
        QVERIFY(read->timeSlots().isEmpty());
        DocumentMap broken = good;
        broken.insert("recurrenceType", "FORTNIGHTLY");
        const DocumentValue list(DocumentList { good, broken });
        QCOMPARE(Calendar::fromDocumentSnapshotAsList(&list).size(), 1);
        // The closing brace keeps the CalendarTimeSlot line logged earlier out of this count.
        QCOMPARE(log.count("className: Calendar}"), 1);
        const DocumentValue notList(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(std::exception, Calendar::fromDocumentSnapshotAsList(&notList));
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "test_calendar.moc"
