/*
 * Compares DateFormatter with ICU itself: the helpers ask ICU for the pattern and the text, and
 * the tests require the same strings from DateFormatter. One data-driven test crosses the
 * program's languages with its patterns over a list of dates, and a second one takes single cases
 * outside that set. Because the expected texts are computed at run time, they follow the locale
 * data of the ICU library in use and need no table here. The last test covers the shared
 * formatters that getDateFormat hands out.
 */
#include "foundation/date_formatter.h"

#include <QTimeZone>
#include <QtTest>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

using namespace zentavo;

namespace {

// Every language the program ships, and German.
const QStringList languages = { "en", "uk", "es", "pt", "de", "fr", "fi", "ja" };

// Every pattern and skeleton the program formats with.
const QStringList patterns = { "d", "E", "d MMM", "d MMM y", "EEE, d MMM", "EEE, d MMM y", "d MMMM",
    "d MMMM yyyy", "yyyy-MM-dd HH:mm:ss", "j", "jm" };

// Both string types hold UTF-16, so the code units can be passed on as they are. The length is
// given in code units, and ICU copies them, so the result does not depend on the lifetime of the
// argument.
icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// Copies the buffer with an explicit length, because an ICU string need not end in a zero.
QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU's own pattern for a pattern or skeleton.
QString icuPattern(const QString& pattern, const QString& language)
{
    // In ICU skeletons j stands for the hour in the form the locale prefers, and it is not a
    // letter that a finished pattern may contain. That makes it the mark that tells the two apart
    // here; other patterns are used letter for letter.
    if (!pattern.contains('j'))
        return pattern;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(language.toLatin1().constData()), status));
    // The generator turns the skeleton into a real pattern for the language, with a 12-hour clock
    // in English and a 24-hour clock in German.
    const icu::UnicodeString best = generator->getBestPattern(toIcu(pattern), status);
    return U_SUCCESS(status) ? fromIcu(best) : QString();
}

// What ICU's SimpleDateFormat writes for the wall clock of `dateTime`.
QString icuText(const QString& pattern, const QString& language, const QDateTime& dateTime)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(
        toIcu(icuPattern(pattern, language)), icu::Locale(language.toLatin1().constData()), status);
    // A failed set-up yields a text no formatter would write, so the comparison fails visibly.
    if (U_FAILURE(status))
        return QStringLiteral("<no format>");
    // The format takes ownership of the zone it is given, while getGMT returns an object that ICU
    // keeps, hence the clone.
    format.adoptTimeZone(icu::TimeZone::getGMT()->clone());
    // Moves the instant by its own offset so that a format fixed to GMT prints the local clock.
    // For 23:30 in Kolkata the instant is 18:00 UTC, and adding 19,800 seconds gives 23:30 again.
    const qint64 wallMs = dateTime.toMSecsSinceEpoch() + qint64(dateTime.offsetFromUtc()) * 1000;
    icu::UnicodeString out;
    format.format(static_cast<UDate>(wallMs), out);
    return fromIcu(out);
}

// Each month and weekday, midnight, noon and the hours around them, one- and two-digit days
// and hours, years of the past, the present and the far future, and zones of both signs.
QList<QDateTime> instants()
{
    QList<QDateTime> made;
    const QTimeZone utc = QTimeZone::utc();
    // Day, hour, minute and second all follow from the month, so the parts differ between dates:
    // March gives 6 March, 05:15:03.
    for (int month = 1; month <= 12; ++month)
        made.append(QDateTime(QDate(2026, month, month + 3), QTime(month * 2 - 1, month * 5, month), utc));
    for (int day = 1; day <= 7; ++day)
        made.append(QDateTime(QDate(2025, 12, day), QTime(9, 7, 3), utc));
    // These sit on both sides of the points where a 12-hour clock changes: 00:00 and 12:00 are
    // both written with 12, and 13:00 goes back to 1.
    for (const QTime& time : { QTime(0, 0), QTime(0, 59, 59), QTime(1, 5), QTime(11, 59, 59), QTime(12, 0),
             QTime(12, 30), QTime(13, 0), QTime(23, 59, 59) })
        made.append(QDateTime(QDate(2026, 3, 1), time, utc));
    // The years include leap days, both sides of the 1970 epoch, where milliseconds turn negative,
    // and 9999, the last year with four digits. 1583 is the first full year after the Gregorian
    // calendar began.
    for (const QDate& date :
        { QDate(1583, 1, 1), QDate(1600, 2, 29), QDate(1969, 12, 31), QDate(1970, 1, 1), QDate(1999, 12, 31),
            QDate(2000, 1, 1), QDate(2024, 2, 29), QDate(2100, 10, 10), QDate(9999, 12, 31) })
        made.append(QDateTime(date, QTime(22, 45, 30), utc));
    made.append(QDateTime(QDate(2026, 7, 4), QTime(23, 30), QTimeZone("Asia/Kolkata")));
    // One minute before the Berlin clocks go forward. The New York time below occurs twice that
    // night, but both offsets lead to the same wall clock and so to the same text.
    made.append(QDateTime(QDate(2026, 3, 29), QTime(1, 59), QTimeZone("Europe/Berlin")));
    made.append(QDateTime(QDate(2026, 11, 1), QTime(1, 30), QTimeZone("America/New_York")));
    made.append(QDateTime(QDate(2026, 5, 5), QTime(17, 0), QTimeZone(-9 * 3600)));
    return made;
}

} // namespace

class TestDateFormatter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesWhatIcuWritesInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pattern");
        for (const QString& language : languages) {
            // Eight languages and eleven patterns make 88 rows, each named after its pair so that
            // a failure names the combination.
            for (const QString& pattern : patterns)
                QTest::addRow("%s %s", qPrintable(language), qPrintable(pattern)) << language << pattern;
        }
    }

    void writesWhatIcuWritesInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, pattern);
        const DateFormatter formatter(pattern, language);
        // The pattern is compared before the texts, so a skeleton resolved wrongly shows up as
        // such and not as a list of odd dates. One formatter then serves all the dates of the row,
        // which would also reveal state kept between calls.
        QCOMPARE(formatter.pattern(), icuPattern(pattern, language));
        for (const QDateTime& instant : instants())
            QCOMPARE(formatter.format(instant), icuText(pattern, language, instant));
    }

    // Beyond the program's patterns: other locales, letters and widths, skeletons other than
    // "j" and "jm" (all ICU's), quoted text, two-digit years, and dates before the Gregorian
    // calendar or past year 9999 (ICU's).
    void writesWhatIcuWritesBeyondTheProgramsPatterns_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("instant");
        // A Sunday afternoon with a one-digit day, so a 12-hour clock shows 2 and padding in the
        // day is visible.
        const QDateTime summer(QDate(2026, 8, 9), QTime(14, 5, 6), QTimeZone::utc());
        QTest::newRow("a locale the program does not ship") << "it"
                                                            << "d MMMM y" << summer;
        QTest::newRow("a region") << "pt_PT"
                                  << "d MMM y" << summer;
        QTest::newRow("the weekday's wide name") << "fr"
                                                 << "EEEE d MMMM" << summer;
        QTest::newRow("the era") << "en"
                                 << "d MMM y G" << summer;
        // Ukrainian has one form of a month name for use beside a day and another for use alone;
        // LLLL asks for the second.
        QTest::newRow("a stand-alone month") << "uk"
                                             << "LLLL" << summer;
        QTest::newRow("another skeleton") << "de"
                                          << "jms" << summer;
        // Inside quotes, two quote marks stand for one, so the text reads "o'clock 2 at 9".
        QTest::newRow("quoted text and quotes") << "en"
                                                << "'o''clock' h 'at' d" << summer;
        QTest::newRow("a two-digit year") << "en"
                                          << "dd/MM/yy" << summer;
        // QDate counts in the Gregorian calendar for all dates, but ICU changes to the Julian one
        // before 15 October 1582. This day is therefore written as 4 October.
        QTest::newRow("the Julian calendar")
            << "en"
            << "d MMM y" << QDateTime(QDate(1582, 10, 14), QTime(12, 0), QTimeZone::utc());
        // QDate has no year zero, so -5 is the fifth year before the common era, and y counts
        // within the era and writes 5 without a sign.
        QTest::newRow("before the first year")
            << "en"
            << "d MMM y" << QDateTime(QDate(-5, 3, 1), QTime(12, 0), QTimeZone::utc());
        QTest::newRow("a five-digit year")
            << "de"
            << "d MMM y" << QDateTime(QDate(12026, 1, 1), QTime(12, 0), QTimeZone::utc());
    }

    void writesWhatIcuWritesBeyondTheProgramsPatterns()
    {
        QFETCH(QString, language);
        QFETCH(QString, pattern);
        QFETCH(QDateTime, instant);
        const DateFormatter formatter(pattern, language);
        QCOMPARE(formatter.pattern(), icuPattern(pattern, language));
        QCOMPARE(formatter.format(instant), icuText(pattern, language, instant));
    }

    void oneFormatterForEachLanguageAndPattern()
    {
        // Held by reference while further formatters are requested, so comparing addresses shows
        // whether the same object comes back for the same pair.
        const DateFormatter& english = DateFormatter::getDateFormat("d MMM", "en");
        QCOMPARE(&DateFormatter::getDateFormat("d MMM", "en"), &english);
        QVERIFY(&DateFormatter::getDateFormat("d MMM", "de") != &english);
        // The German month name proves that the language belongs to the key: a formatter shared
        // with English would give an English name.
        QCOMPARE(DateFormatter::getDateFormat("d MMM", "de")
                     .format(QDateTime(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc())),
            QStringLiteral("2 März"));
    }
};

QTEST_GUILESS_MAIN(TestDateFormatter)
#include "test_date_formatter.moc"
