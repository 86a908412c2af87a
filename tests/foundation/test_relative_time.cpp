/*
 * Checks RelativeTime::phrase, which words the distance between a moment and now, both in
 * milliseconds. A small table spells out expected phrases in three languages, and a wider test
 * compares each listed language with ICU for every unit, in both directions. A moment before now
 * gives a past phrase and one after it a future phrase, while less than a second either way reads
 * as "now". Now is a fixed number passed in, so no result depends on the clock.
 */
#include "foundation/relative_time.h"

#include <QtTest>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

#include <memory>

using namespace zentavo;

class TestRelativeTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void phraseNamesDistanceAndDirection_data()
    {
        constexpr qint64 minute = 60'000;
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five minutes ago") << -5 * minute << "en"
                                          << "5 minutes ago";
        QTest::newRow("in five minutes") << 5 * minute << "en"
                                         << "in 5 minutes";
        // The offset is 359,000 ms, one second short of six minutes, and the unfinished minute is
        // dropped.
        QTest::newRow("part of a minute rounds down") << -(5 * minute + 59'000) << "en"
                                                      << "5 minutes ago";
        QTest::newRow("hours") << -2 * 60 * minute << "en"
                               << "2 hours ago";
        // 400 ms is less than one whole second, so there is no unit to count and no direction to
        // name.
        QTest::newRow("now") << qint64(-400) << "en"
                             << "now";
        QTest::newRow("Brazilian future") << 5 * minute << "pt"
                                          << "em 5 minutos";
        QTest::newRow("Brazilian past") << -5 * minute << "pt"
                                        << "há 5 minutos";
        // Ukrainian has a separate noun form for counts such as 5, so this row also shows that the
        // plural form is chosen by the count.
        QTest::newRow("Ukrainian") << -5 * minute << "uk"
                                   << "5 хвилин тому";
    }

    void phraseNamesDistanceAndDirection()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(QString, language);
        constexpr qint64 now = 1'700'000'000'000;
        // QTEST compares with the "expected" column of the current row, which is why that column
        // has no QFETCH.
        QTEST(RelativeTime::phrase(now + offsetMs, now, language), "expected");
    }

    void phraseIsIcusInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("icuLocale");
        for (const char* language : { "en", "uk", "es", "de", "fr", "fi", "ja" })
            QTest::newRow(language) << language << language;
        // Only in this row do the language handed to phrase() and the ICU locale differ: ICU is
        // asked for its Brazilian wording.
        QTest::newRow("pt") << "pt"
                            << "pt_BR";
    }

    // Each unit from the largest count it takes to its smallest, in both directions, and the
    // counts whose forms differ (1, 2, 5, 11, 21, 22, 100) and whose digits are grouped.
    void phraseIsIcusInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, icuLocale);
        UErrorCode status = U_ZERO_ERROR;
        icu::RelativeDateTimeFormatter icu(icu::Locale(icuLocale.toLatin1().constData()), status);
        QVERIFY(U_SUCCESS(status));
        // Gives ICU's phrase for a signed count: -1 day is "1 day ago" and 1 day is "in 1 day".
        // formatNumeric keeps the number where ICU's other style would say "yesterday" or
        // "tomorrow".
        const auto icuPhrase = [&icu](double count, URelativeDateTimeUnit unit) {
            icu::UnicodeString out;
            UErrorCode formatStatus = U_ZERO_ERROR;
            // UDAT_REL_UNIT_COUNT is no real unit. It is used here as a mark for "now", and the
            // count is then ignored.
            if (unit == UDAT_REL_UNIT_COUNT)
                icu.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, out, formatStatus);
            else
                icu.formatNumeric(count, unit, out, formatStatus);
            return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
        };
        constexpr qint64 second = 1000;
        // Each largest count stays below the next unit even with the extra 999 ms. 59 seconds
        // gives 59,999 ms, just under a minute; 4 weeks are 28 days, under the 30-day month; 12
        // months are 360 days, under the 365-day year. A count of 5 weeks would already be worded
        // as a month.
        const struct {
            qint64 length;
            URelativeDateTimeUnit unit;
            QList<qint64> counts;
        } units[] = {
            { second, UDAT_REL_UNIT_SECOND, { 1, 2, 5, 11, 21, 22, 59 } },
            { 60 * second, UDAT_REL_UNIT_MINUTE, { 1, 2, 5, 11, 21, 22, 59 } },
            { 3600 * second, UDAT_REL_UNIT_HOUR, { 1, 2, 3, 5, 11, 21, 22, 23 } },
            { 86'400 * second, UDAT_REL_UNIT_DAY, { 1, 2, 4, 5, 6 } },
            { 7 * 86'400 * second, UDAT_REL_UNIT_WEEK, { 1, 2, 4 } },
            { 30 * 86'400 * second, UDAT_REL_UNIT_MONTH, { 1, 2, 5, 11, 12 } },
            { 365 * 86'400 * second, UDAT_REL_UNIT_YEAR,
                { 1, 2, 5, 11, 21, 22, 100, 101, 111, 1000, 1001, 2022, 10'000, 21'000, 1'000'000,
                    22'000'000 } },
        };
        constexpr qint64 now = 1'700'000'000'000;
        for (const auto& unit : units) {
            for (const qint64 count : unit.counts) {
                for (const int sign : { -1, 1 }) {
                    // A part of the next second rounds down.
                    const qint64 offset = sign * (count * unit.length + 999);
                    // The sign is applied after the 999 ms are added, so past and future both
                    // round toward now: 61,999... style remainders never raise the count, and
                    // -2,999 ms is still 2 seconds ago.
                    QCOMPARE(RelativeTime::phrase(now + offset, now, language),
                        icuPhrase(double(sign * count), unit.unit));
                }
            }
        }
        // These are the edges of "now": one more millisecond either way makes a full second.
        for (const qint64 offset : { qint64(0), qint64(-999), qint64(999) })
            QCOMPARE(RelativeTime::phrase(now + offset, now, language), icuPhrase(0, UDAT_REL_UNIT_COUNT));
    }

    // Italian is not among the languages compared above, yet its phrase still comes out in Italian
    // and not in a default language.
    void aLanguageOfNoOwnWordsIsIcus()
    {
        constexpr qint64 now = 1'700'000'000'000;
        QCOMPARE(RelativeTime::phrase(now - 5 * 60'000, now, "it"), QStringLiteral("5 minuti fa"));
    }
};

QTEST_GUILESS_MAIN(TestRelativeTime)
#include "test_relative_time.moc"
