/*
 * Formats date-times by a CLDR pattern, either with its own small writer or with ICU. The
 * constructor resolves skeletons and then chooses: for a known locale, a pattern of writable
 * letters is split into fields for writeField(); anything else gets an ICU formatter at once.
 * format() shifts the instant to wall-clock time first, and on the first path still turns to ICU
 * for dates that writesOwnDate() refuses. Neither the shared cache nor the formatter made on
 * demand is locked, so calls must come from one thread.
 */
#include "foundation/date_formatter.h"

#include "foundation/calendar_words.h"
#include "foundation/format_error.h"

#include <QHash>
#include <QList>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <optional>

namespace zentavo {

namespace {

icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// A run of one pattern letter ("MMM"), or text written as it is (letter 0).
struct PatternField {
    // 0 marks literal text, and then only `text` is used; otherwise only the letter and its count
    // are.
    char16_t letter = 0;
    int count = 0;
    QString text;
};

bool isPatternLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The widths of each letter the program's own formatting writes as ICU does.
bool writable(char16_t letter, int count)
{
    // MMMMM (narrow month) and EEEE (wide weekday) are refused because writeField() writes neither
    // form.
    switch (letter) {
    case u'y':
        return count <= 4;
    case u'M':
        return count <= 4;
    case u'E':
    case u'a':
        return count <= 3;
    case u'd':
    case u'H':
    case u'h':
    case u'K':
    case u'k':
    case u'm':
    case u's':
        return count <= 2;
    default:
        return false;
    }
}

// The fields of a pattern, read as ICU reads it ('text' quoted, '' for a quote), or nothing
// when it holds a letter the program does not write itself.
std::optional<QList<PatternField>> fieldsOf(const QString& pattern)
{
    QList<PatternField> fields;
    const auto addText = [&fields](QChar c) {
        if (fields.isEmpty() || fields.last().letter != 0)
            fields.append(PatternField {});
        fields.last().text.append(c);
    };
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Two quotes in a row give one quote, inside or outside quoted text; a single one switches
        // quoting. "h 'o''clock'" becomes the field h and the text " o'clock".
        if (c == QLatin1Char('\'')) {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                addText(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && isPatternLetter(c)) {
            qsizetype end = i + 1;
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            const int count = static_cast<int>(end - i);
            // One unknown letter or width turns down the whole pattern, so a text is never written
            // half here and half by ICU.
            if (!writable(c.unicode(), count))
                return std::nullopt;
            fields.append(PatternField { c.unicode(), count, {} });
            // The loop's own ++i then lands on the character after the run: for "MMM" at 2, end is
            // 5 and i becomes 4.
            i = end - 1;
        } else {
            addText(c);
        }
    }
    return fields;
}

QString zeroPadded(int value, int width)
{
    // The width is a minimum: 5 at width 2 gives "05", 2024 at width 1 stays "2024".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

void writeField(
    const PatternField& field, const CalendarWords& words, const QDate& date, const QTime& time, QString& out)
{
    const int hour = time.hour();
    switch (field.letter) {
    case 0:
        out += field.text;
        break;
    case u'y':
        // Only yy cuts the year, 2005 to "05"; y and yyyy write it whole.
        out += field.count == 2 ? zeroPadded(date.year() % 100, 2) : zeroPadded(date.year(), field.count);
        break;
    case u'M':
        if (field.count == 3)
            out += QStringView(words.monthsAbbreviated[date.month() - 1]);
        else if (field.count == 4)
            out += QStringView(words.monthsWide[date.month() - 1]);
        else
            out += zeroPadded(date.month(), field.count);
        break;
    case u'E':
        // Qt numbers Monday 1 to Sunday 7, so the word list has to begin with Monday.
        out += QStringView(words.weekdaysAbbreviated[date.dayOfWeek() - 1]);
        break;
    case u'a':
        out += QStringView(hour < 12 ? words.am : words.pm);
        break;
    case u'd':
        out += zeroPadded(date.day(), field.count);
        break;
    // The four hour letters differ at the edges: 00:30 gives H 0, h 12, K 0 and k 24, while 12:30
    // gives 12, 12, 0 and 12.
    case u'H':
        out += zeroPadded(hour, field.count);
        break;
    case u'h':
        out += zeroPadded(hour % 12 == 0 ? 12 : hour % 12, field.count);
        break;
    case u'K':
        out += zeroPadded(hour % 12, field.count);
        break;
    case u'k':
        out += zeroPadded(hour == 0 ? 24 : hour, field.count);
        break;
    case u'm':
        out += zeroPadded(time.minute(), field.count);
        break;
    case u's':
        out += zeroPadded(time.second(), field.count);
        break;
    default:
        break;
    }
}

// ICU's calendar is Julian before October 1582 and its years below 1 count eras: those dates
// are left to ICU, as are years of more than four digits.
bool writesOwnDate(const QDate& date)
{
    return date.year() >= 1583 && date.year() <= 9999;
}

FormatError formatError(const QString& pattern, const QString& localeCode, UErrorCode status)
{
    return FormatError(QStringLiteral("Cannot make a date format for \"%1\" in \"%2\": %3")
                           .arg(pattern, localeCode, QString::fromLatin1(u_errorName(status))));
}

// `resolved` is what ICU gets; `pattern` serves the error text alone. The zone is cloned because
// getGMT() returns a shared object, while adoptTimeZone() takes ownership.
std::unique_ptr<icu::SimpleDateFormat> icuFormat(
    const QString& pattern, const QString& resolved, const QString& localeCode)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(
        toUnicode(resolved), icu::Locale(localeCode.toUtf8().constData()), status);
    if (U_FAILURE(status))
        throw formatError(pattern, localeCode, status);
    // The fields handed to ICU are already the wall clock; UTC keeps ICU from shifting them.
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    return format;
}

} // namespace

// The program's languages are written from CalendarWords: ICU's SimpleDateFormat loads its
// calendar, number format and locale data (over 3 MB resident), which a child's session
// needs for no other reason. Any other locale, pattern letter or date is ICU's.
struct DateFormatter::Private {
    QString pattern;
    QString resolved;
    QString localeCode;
    // Null means ICU writes every date; otherwise `fields` belongs to these words.
    const CalendarWords* words = nullptr;
    QList<PatternField> fields;
    mutable std::unique_ptr<icu::SimpleDateFormat> format;

    const icu::SimpleDateFormat& icu() const
    {
        // Only formatters with their own words come here without one, at the first date they
        // cannot write, so a FormatError can then come out of format().
        if (!format)
            format = icuFormat(pattern, resolved, localeCode);
        return *format;
    }
};

DateFormatter::DateFormatter(const QString& pattern, const QString& localeCode)
    : d(std::make_unique<Private>())
{
    d->pattern = pattern;
    d->resolved = pattern;
    d->localeCode = localeCode;
    if (const CalendarWords* words = CalendarWords::of(localeCode)) {
        // Exactly these two skeletons have a ready pattern; others, such as "yMMMj", go to the
        // generator below.
        if (pattern == QLatin1String("j"))
            d->resolved = QString::fromUtf16(words->hourPattern);
        else if (pattern == QLatin1String("jm"))
            d->resolved = QString::fromUtf16(words->hourMinutePattern);
        std::optional<QList<PatternField>> fields
            = d->resolved.contains(QLatin1Char('j')) ? std::nullopt : fieldsOf(d->resolved);
        if (fields) {
            d->words = words;
            d->fields = std::move(*fields);
            return;
        }
        d->resolved = pattern;
    }
    if (pattern.contains(QLatin1Char('j'))) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(
                icu::Locale(localeCode.toUtf8().constData()), status));
        if (U_FAILURE(status))
            throw formatError(pattern, localeCode, status);
        icu::UnicodeString best = generator->getBestPattern(toUnicode(pattern), status);
        if (U_FAILURE(status))
            throw formatError(pattern, localeCode, status);
        d->resolved = fromUnicode(best);
    }
    d->format = icuFormat(pattern, d->resolved, localeCode);
}

// Defined here, where Private is complete, as unique_ptr needs for deleting it.
DateFormatter::~DateFormatter() = default;

QString DateFormatter::format(const QDateTime& dateTime) const
{
    // 10:00 at UTC+2 is the instant 08:00 UTC; adding 7,200,000 ms and reading the sum as UTC
    // gives 10:00 back. Both paths use this value, so the zone offset is applied once.
    const qint64 wallMs = dateTime.toMSecsSinceEpoch() + qint64(dateTime.offsetFromUtc()) * 1000;
    if (d->words != nullptr) {
        const QDateTime wall = QDateTime::fromMSecsSinceEpoch(wallMs, Qt::UTC);
        if (writesOwnDate(wall.date())) {
            QString out;
            for (const PatternField& field : d->fields)
                writeField(field, *d->words, wall.date(), wall.time(), out);
            return out;
        }
    }
    icu::UnicodeString out;
    d->icu().format(static_cast<UDate>(wallMs), out);
    return fromUnicode(out);
}

QString DateFormatter::pattern() const
{
    return d->resolved;
}

const DateFormatter& DateFormatter::getDateFormat(const QString& pattern, const QString& localeCode)
{
    static QHash<QString, std::shared_ptr<DateFormatter>> cache;
    const QString key = localeCode + QLatin1Char('|') + pattern;
    auto it = cache.constFind(key);
    // If the constructor throws, nothing is stored and the next request tries again. Entries are
    // never removed and sit behind shared_ptr, so returned references stay valid when the hash
    // grows.
    if (it == cache.constEnd())
        it = cache.insert(key, std::make_shared<DateFormatter>(pattern, localeCode));
    return *it.value();
}

} // namespace zentavo
