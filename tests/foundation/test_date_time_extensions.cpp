/*
 * Tests the helpers that turn seconds, durations, timestamps and zoned date-times into text, along
 * with the small arithmetic and comparison helpers around them. Three things shared by the whole
 * process steer the results: the selected language with its texts, the current zone and the clock.
 * The first two are renewed around each test, and tests that depend on today's date create a
 * FakeClock of their own. Most expected texts are literals, but where ICU chooses the space before
 * AM or PM, the tests compare with DateFormatter or check the parts.
 */
#include "foundation/current_time_zone.h"
#include "foundation/date_formatter.h"
#include "foundation/double_extensions.h"
#include "foundation/duration_extensions.h"
#include "foundation/int_extensions.h"
#include "foundation/month_type.h"
#include "foundation/parsed_time.h"
#include "foundation/time_of_day_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"

#include <QTest>

using namespace zentavo;
using namespace std::chrono_literals;

namespace {

testing::ScopedLocalisations::Rows englishWords()
{
    testing::ScopedLocalisations::Rows rows;
    const QString page = QStringLiteral("data_time_extensions");
    // The plain key holds the general form of a unit, and a suffix such as _one holds the form for
    // one plural category. In the three day phrases, {} marks the place where the date or time
    // goes in.
    const QList<std::pair<const char*, const char*>> words { { "h", "h" }, { "m", "m" }, { "hour", "hour" },
        { "hours", "hours" }, { "hours_one", "hour" }, { "min", "min" }, { "sec", "sec" }, { "day", "day" },
        { "days", "days" }, { "days_one", "day" }, { "month", "month" }, { "months", "months" },
        { "year", "year" }, { "years", "years" }, { "today_day_of_week_plus", "Today, {}" },
        { "yesterday_day_of_week_plus", "Yesterday, {}" }, { "tomorrow_day_of_week_plus", "Tomorrow, {}" } };
    for (const auto& [key, value] : words)
        rows.append({ page, QString::fromLatin1(key), QString::fromUtf8(value) });
    // Month names belong to another page, so this row cannot go through the loop above. May is
    // enough because monthType asks for no other title.
    rows.append({ QStringLiteral("month_type"), QStringLiteral("MAY"), QStringLiteral("May") });
    return rows;
}

// Builds a date-time from the wall clock of the named zone, so a test can state the local time and
// leave the offset to the zone data.
QDateTime at(const char* zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}

} // namespace

class TestDateTimeExtensions : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::ScopedLocalisations> words_;

private Q_SLOTS:
    // Runs before every test function and data row. A test may therefore change the language or
    // the zone without undoing it.
    void init()
    {
        words_ = std::make_unique<testing::ScopedLocalisations>(englishWords());
        CurrentTimeZone::reset();
    }
    void cleanup()
    {
        words_.reset();
        CurrentTimeZone::reset();
    }

    void durationFormats_data()
    {
        QTest::addColumn<QString>("format");
        // The rows wrap their numbers in qint64 because Qt Test requires the streamed type to be
        // exactly the column's type; a plain int would stop the test.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        // Zero has no unit at all and is written as a single dash character.
        QTest::newRow("Hm zero") << "Hm" << qint64(0) << QStringLiteral("\u2014");
        QTest::newRow("Hm 59") << "Hm" << qint64(59) << "59 sec";
        QTest::newRow("Hm 3600") << "Hm" << qint64(3600) << "1 hour";
        QTest::newRow("Hm 7200") << "Hm" << qint64(7200) << "2 hours";
        // Whole hours use the word, as in "2 hours", while hours with minutes use the short
        // letters: 3,660 seconds are one hour and one minute.
        QTest::newRow("Hm 3660") << "Hm" << qint64(3660) << "1h 1m";
        // The 30 seconds left over are dropped towards zero and the sign is kept, so the result is
        // one minute and not two.
        QTest::newRow("Hm -90") << "Hm" << qint64(-90) << "-1 min";
        // From a day upwards only the largest unit is shown: 90,000 seconds are a day and an hour,
        // and the hour is left out. One second short of a day, the next row still gives hours and
        // minutes.
        QTest::newRow("HrsMin 90000") << "HrsMin" << qint64(90'000) << "1 day";
        QTest::newRow("HrsMin 86399") << "HrsMin" << qint64(86'399) << "23h 59m";
        QTest::newRow("HrsMin 2 years") << "HrsMin" << qint64(2 * 31'536'000) << "2 years";
        // The same 90,000 seconds as above, but this format also shows the next smaller unit. It
        // leaves that unit out when it is zero, as the 86,400 row shows.
        QTest::newRow("pairs 90000") << "pairs" << qint64(90'000) << "1 day 1 hour";
        QTest::newRow("pairs 86400") << "pairs" << qint64(86'400) << "1 day";
        // A month counts as 30 days here, so 40 days leave 10. In the next row a year takes 365 of
        // the 400 days, the remaining 35 hold one month, and the last 5 days are dropped.
        QTest::newRow("pairs 40 days") << "pairs" << qint64(3'456'000) << "1 month 10 days";
        QTest::newRow("pairs 400 days") << "pairs" << qint64(400 * 86'400) << "1 year 1 month";
        // The sign is written once at the front and applies to both units.
        QTest::newRow("pairs negative rest unsigned") << "pairs" << qint64(-90'000) << "-1 day 1 hour";
        QTest::newRow("pairs under a day") << "pairs" << qint64(3660) << "1h 1m";
        // Hours run on past 24 here: 90,000 divided by 3,600 is 25.
        QTest::newRow("HHmm 90000") << "HHmm" << qint64(90'000) << "25:00";
        QTest::newRow("HHmm 3540") << "HHmm" << qint64(3540) << "00:59";
        QTest::newRow("HHmm -3600") << "HHmm" << qint64(-3600) << "-01:00";
        // Hours are totals: 150 days must not wrap to "00:00".
        QTest::newRow("HHmm 150 days") << "HHmm" << qint64(150 * 86'400) << "3600:00";
        QTest::newRow("HHmm 151 days") << "HHmm" << qint64(151 * 86'400 + 60) << "3624:01";
        // For the tz rows the number is in milliseconds, despite the column's name: 18,000,000 ms
        // are five hours. The sign is always written, even for zero, and the hour is not padded.
        QTest::newRow("tz -5h") << "tz" << qint64(-18'000'000) << "-5:00";
        QTest::newRow("tz zero") << "tz" << qint64(0) << "+0:00";
        QTest::newRow("tz +5:30") << "tz" << qint64(19'800'000) << "+5:30";
    }
    void durationFormats()
    {
        QFETCH(QString, format);
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QString actual;
        if (format == "Hm")
            actual = IntExtensions::formatSecondsToHm(seconds);
        else if (format == "HrsMin")
            actual = IntExtensions::formatSecondsToHrsMin(seconds);
        else if (format == "pairs")
            actual = IntExtensions::formatSecondsToTimePairs(seconds);
        else if (format == "HHmm")
            actual = IntExtensions::formatSeconds_HHmm(seconds);
        else
            actual = IntExtensions::millisToTimezoneFormat(seconds);
        QCOMPARE(actual, expected);
    }

    // Shows that the words are looked up at the time of the call: after the switch, the same
    // function returns the German text.
    void durationWordsFollowTheLanguage()
    {
        words_->setSelected({ { "data_time_extensions", "hours", "Stunden" } }, LangEnum::DE);
        QCOMPARE(IntExtensions::formatSecondsToHm(7200), QStringLiteral("2 Stunden"));
    }

    void durationUnitsTakeTheFormOfTheLanguagesPluralCategory()
    {
        const QString page = QStringLiteral("data_time_extensions");
        // The plain form of days differs from its one, few and many forms, and no result below
        // expects it. A lookup that ignored the plural category would therefore be noticed.
        words_->setSelected(
            { { page, "hours", "години" }, { page, "hours_one", "година" }, { page, "hours_few", "години" },
                { page, "hours_many", "годин" }, { page, "days", "дня" }, { page, "days_one", "день" },
                { page, "days_few", "дні" }, { page, "days_many", "днів" } },
            LangEnum::UK);
        QCOMPARE(IntExtensions::formatSecondsToHm(3600), QStringLiteral("1 година"));
        QCOMPARE(IntExtensions::formatSecondsToHm(2 * 3600), QStringLiteral("2 години"));
        QCOMPARE(IntExtensions::formatSecondsToHm(5 * 3600), QStringLiteral("5 годин"));
        // The category depends on the last digits, not on the size: 21 takes the same form as 1,
        // and 22 below takes the same form as 2.
        QCOMPARE(IntExtensions::formatSecondsToHm(21 * 3600), QStringLiteral("21 година"));
        QCOMPARE(IntExtensions::formatSecondsToHrsMin(22 * 86400), QStringLiteral("22 дні"));
        QCOMPARE(IntExtensions::formatSecondsToHrsMin(25 * 86400), QStringLiteral("25 днів"));
    }

    void friendlyFormatOfDurations_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        // Only the largest whole unit is written, and the rest is cut off, not rounded: 90 minutes
        // stay "1 hour".
        QTest::newRow("90 minutes") << qint64(90 * 60'000) << "1 hour";
        QTest::newRow("a day and an hour") << qint64(25 * 3'600'000) << "1 day";
        QTest::newRow("one minute") << qint64(60'000 + 500) << "1 minute";
        QTest::newRow("one second") << qint64(1'000) << "1 second";
        QTest::newRow("45 seconds") << qint64(45'000) << "45 seconds";
        // Zero, negative values and anything shorter than a second share the same "-", because
        // none of them contains a whole positive second.
        QTest::newRow("zero") << qint64(0) << "-";
        QTest::newRow("negative") << qint64(-3'600'000) << "-";
        QTest::newRow("half a second") << qint64(500) << "-";
        QTest::newRow("2 days 3 hours") << qint64((51) * 3'600'000) << "2 days";
        QTest::newRow("5 minutes") << qint64(5 * 60'000 + 10'000) << "5 minutes";
    }
    void friendlyFormatOfDurations()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(DurationExtensions::toFriendlyFormat(std::chrono::milliseconds(ms)), expected);
    }

    void precisionRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("expected");
        // 2.25 and 2.5 are exact in binary, so they are true halves. Rounding halves to the even
        // digit would give 2.2 and 2 in place of 2.3 and 3.
        QTest::newRow("2.25 to 1") << 2.25 << 1 << 2.3;
        QTest::newRow("-2.25 to 1") << -2.25 << 1 << -2.3;
        QTest::newRow("2.5 to 0") << 2.5 << 0 << 3.0;
        QTest::newRow("1.005 to 2 (binary below half)") << 1.005 << 2 << 1.0;
    }
    void precisionRoundsHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative difference, so an error in the last bits of the
        // result does not fail the test.
        QCOMPARE(DoubleExtensions::toPrecision(value, places), expected);
    }

    void isRecent_data()
    {
        QTest::addColumn<bool>("hasOther");
        QTest::addColumn<qint64>("apartMs");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << false << qint64(0) << false;
        // The limit is 120 seconds and excludes the limit itself. Distance counts in both
        // directions, so the last row, with the other time earlier, is recent too.
        QTest::newRow("119.999 s") << true << qint64(119'999) << true;
        QTest::newRow("exactly 120 s") << true << qint64(120'000) << false;
        QTest::newRow("119.999 s earlier") << true << qint64(-119'999) << true;
    }
    void isRecent()
    {
        QFETCH(bool, hasOther);
        QFETCH(qint64, apartMs);
        QFETCH(bool, expected);
        const Timestamp base = Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'000);
        const std::optional<Timestamp> other = hasOther
            ? std::optional(Timestamp::fromMillisecondsSinceEpoch(base.toMillisecondsSinceEpoch() + apartMs))
            : std::nullopt;
        QCOMPARE(TimestampExtensions::isRecent(base, other), expected);
    }

    void friendlyTimeInEnglishAndGerman()
    {
        const QDateTime t = at("UTC", 2025, 3, 5, 17, 5);
        QCOMPARE(TZDateTimeExtensions::toFriendlyTime(t), QStringLiteral("5:05pm"));
        // The third argument set to false leaves out the minutes, and here they are lost even
        // though they are not zero.
        QCOMPARE(TZDateTimeExtensions::toFriendlyTime(t, true, false), QStringLiteral("5pm"));
        // With false as the second argument the space before pm stays. Which space character that
        // is depends on the ICU data, so only the ends and the length are checked: four
        // characters, one space, two letters.
        const QString kept = TZDateTimeExtensions::toFriendlyTime(t, false);
        QVERIFY(kept.startsWith("5:05") && kept.endsWith("pm") && kept.size() == 7);

        // An empty list of rows is enough here, since only the language is needed to choose the
        // 24-hour clock.
        words_->setSelected({}, LangEnum::DE);
        QCOMPARE(TZDateTimeExtensions::toFriendlyTime(t), QStringLiteral("17:05"));
    }

    void shortFriendlyTimeOnTheHour()
    {
        const QDateTime fivePm = at("UTC", 2025, 3, 5, 17, 0);
        // On the hour the short form uses the "j" skeleton, which has no minutes, and at any other
        // minute "jm". Unlike toFriendlyTime, it keeps PM in capitals.
        QCOMPARE(TZDateTimeExtensions::toShortFriendlyTime(fivePm),
            DateFormatter::getDateFormat("j", "en").format(fivePm));
        QVERIFY(TZDateTimeExtensions::toShortFriendlyTime(fivePm).endsWith("PM"));
        QCOMPARE(TZDateTimeExtensions::toShortFriendlyTime(at("UTC", 2025, 3, 5, 17, 30)),
            DateFormatter::getDateFormat("jm", "en").format(at("UTC", 2025, 3, 5, 17, 30)));
        words_->setSelected({}, LangEnum::DE);
        // German keeps the minutes even on the hour.
        QCOMPARE(TZDateTimeExtensions::toShortFriendlyTime(fivePm), QStringLiteral("17:00"));
    }

    void formatsShowTheWallClockOfTheDateTimesZone()
    {
        // 23:30 in Kyiv is still 5 March there although UTC is already past 21:00.
        const QDateTime kyiv = at("Europe/Kyiv", 2025, 3, 5, 23, 30);
        QCOMPARE(TZDateTimeExtensions::formatDate(kyiv), QStringLiteral("2025-03-05 23:30:00"));
        QCOMPARE(TZDateTimeExtensions::toFriendlyTime(kyiv), QStringLiteral("11:30pm"));
    }

    void databaseFormsIgnoreTheLanguage()
    {
        const QDateTime t = at("Asia/Tokyo", 2025, 3, 5, 7, 8, 9);
        // Parts are padded to two digits, and the order stays year, month, day. The languages
        // include Japanese and Ukrainian, whose month names and date order would show if the
        // format followed the selection.
        for (LangEnum lang : { LangEnum::EN, LangEnum::JA, LangEnum::UK, LangEnum::DE }) {
            words_->setSelected({}, lang);
            QCOMPARE(TZDateTimeExtensions::toDatabaseDate(t), QStringLiteral("2025-03-05"));
            QCOMPARE(TZDateTimeExtensions::toDatabaseTime(t), QStringLiteral("07:08:09"));
        }
    }

    void friendlyDateHidesOnlyTheCurrentYear()
    {
        // Fixes the current year at 2025 until the end of the test. The first two checks differ
        // only in their year, and the third turns the hiding off with its second argument.
        FakeClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        QCOMPARE(TZDateTimeExtensions::toFriendlyDate(at("UTC", 2025, 3, 5, 10, 0)), QStringLiteral("5 Mar"));
        QCOMPARE(
            TZDateTimeExtensions::toFriendlyDate(at("UTC", 2024, 3, 5, 10, 0)), QStringLiteral("5 Mar 2024"));
        QCOMPARE(TZDateTimeExtensions::toFriendlyDate(at("UTC", 2025, 3, 5, 10, 0), false),
            QStringLiteral("5 Mar 2025"));
        QCOMPARE(TZDateTimeExtensions::formatDateTimeDMHM(at("UTC", 2025, 3, 5, 17, 5)),
            QStringLiteral("5 Mar | ")
                + DateFormatter::getDateFormat("jm", "en").format(at("UTC", 2025, 3, 5, 17, 5)));
    }

    void friendlyDateTimeNamesTodayYesterdayAndTomorrow_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << at("UTC", 2025, 6, 1, 8, 0) << "Today, 8:00am";
        // The calendar date decides, not the time elapsed: this is 13 hours before the clock's
        // noon on 1 June, and the row below only twelve and a half hours after it.
        QTest::newRow("yesterday") << at("UTC", 2025, 5, 31, 23, 0) << "Yesterday, 11:00pm";
        QTest::newRow("tomorrow") << at("UTC", 2025, 6, 2, 0, 30) << "Tomorrow, 12:30am";
        // Any other day falls back to date and time with no comma between them, and without the
        // year because it is the clock's own.
        QTest::newRow("other") << at("UTC", 2025, 5, 20, 9, 15) << "20 May 9:15am";
    }
    void friendlyDateTimeNamesTodayYesterdayAndTomorrow()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        FakeClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        QCOMPARE(TZDateTimeExtensions::toFriendlyDateTime(value, true), expected);
    }

    void dayNeighbours()
    {
        // The two times are only 40 minutes apart but lie on either side of midnight. The next
        // check is the opposite case: five minutes earlier on the same day is not the day before.
        QVERIFY(
            TZDateTimeExtensions::isDayBefore(at("UTC", 2025, 3, 1, 23, 30), at("UTC", 2025, 3, 2, 0, 10)));
        QVERIFY(
            !TZDateTimeExtensions::isDayBefore(at("UTC", 2025, 3, 2, 0, 5), at("UTC", 2025, 3, 2, 0, 10)));
        QVERIFY(
            TZDateTimeExtensions::isDayAfter(at("UTC", 2025, 3, 2, 0, 10), at("UTC", 2025, 3, 1, 23, 30)));
        // The present is passed in here, so this check needs no fake clock. The friendly date,
        // which begins with the weekday, fills the {} of the yesterday phrase.
        const QDateTime now = at("UTC", 2025, 3, 2, 9, 0);
        QVERIFY(TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(at("UTC", 2025, 3, 1, 8, 0), now)
                    .startsWith("Yesterday, Sat"));
    }

    void dayStartsAreInTheCurrentZone()
    {
        CurrentTimeZone::setZone(QTimeZone("Australia/Sydney"));
        // 14:00 UTC on 4 March is already 5 March in Sydney.
        const Timestamp ts = Timestamp::fromDateTime(at("UTC", 2025, 3, 4, 14, 0));
        const QDateTime local = TimestampExtensions::toDateTime(ts);
        QCOMPARE(local.date(), QDate(2025, 3, 5));
        // Midnight in Sydney is 13:00 UTC on 4 March, so a day start taken in UTC would be 13
        // hours too early.
        QCOMPARE(TimestampExtensions::toDayStart(ts).toDateTime(),
            at("Australia/Sydney", 2025, 3, 5, 0, 0).toUTC());
        // The local time is 01:00, as Sydney is eleven hours ahead in March, so 3,600 seconds of
        // the day have passed.
        QCOMPARE(TZDateTimeExtensions::toDaySeconds(local), qint64(3600));
        // The timestamp supplies only the day, read in the current zone, and the QTime supplies
        // the clock time. In UTC the day would be 4 March.
        QCOMPARE(
            TimeOfDayExtensions::toDateTime(QTime(7, 45), ts), at("Australia/Sydney", 2025, 3, 5, 7, 45));
        QCOMPARE(TimeOfDayExtensions::formatWithSeconds(QTime(7, 5)), QStringLiteral("07:05:00"));
        // 27,900 seconds after midnight are 7:45.
        QCOMPARE(IntExtensions::toFriendlyTimeOfDay(7 * 3600 + 45 * 60, ts), QStringLiteral("7:45am"));
    }

    void timestampArithmetic()
    {
        // One nanosecond short of 101 seconds, so adding a millisecond has to carry from the
        // nanoseconds into the seconds.
        const Timestamp t(100, 999'999'999);
        QCOMPARE(TimestampExtensions::add(t, 1ms).toMillisecondsSinceEpoch(), qint64(101'000));
        QCOMPARE(TimestampExtensions::subtract(t, 999ms).toMillisecondsSinceEpoch(), qint64(100'000));
        // Compared in milliseconds: the sub-millisecond part does not count.
        QVERIFY(!TimestampExtensions::isBefore(Timestamp(100, 1), Timestamp(100, 999'999)));
        // One nanosecond apart, but on different milliseconds: 1,000,000 ns is millisecond 1 and
        // 999,999 ns is still millisecond 0.
        QVERIFY(TimestampExtensions::isAfter(Timestamp(100, 1'000'000), Timestamp(100, 999'999)));
    }

    void monthType()
    {
        // Numbers start at zero, unlike QDate's months, which run from 1 to 12.
        QCOMPARE(number(MonthType::DECEMBER), 11);
        QCOMPARE(number(MonthType::JANUARY), 0);
        QCOMPARE(title(MonthType::MAY), QStringLiteral("May"));
        QCOMPARE(textForm(MonthType::MAY), QStringLiteral("MonthType.MAY"));
    }

    void parsedTimeTotals()
    {
        // The total is 183,845 seconds, made negative. The sign is kept apart, so the parts come
        // out positive.
        const ParsedTime t(-(2 * 86'400 + 3 * 3600 + 4 * 60 + 5));
        QCOMPARE(t.sign(), QStringLiteral("-"));
        QCOMPARE(t.days(), qint64(2));
        // Hours are a total that includes the days, 2 times 24 plus 3, whereas minutes and seconds
        // are what remains below the next larger unit. Adding days() to hours() would count the
        // days twice.
        QCOMPARE(t.hours(), qint64(51));
        QCOMPARE(t.minutes(), qint64(4));
        QCOMPARE(t.seconds(), qint64(5));
    }
};

QTEST_GUILESS_MAIN(TestDateTimeExtensions)
#include "test_date_time_extensions.moc"
