/*
 * Turns the distance between two instants into a phrase in the largest unit that fits. The
 * program's own word table is tried first; a language without an entry, or a plural form the table
 * lacks, goes to an ICU formatter. Those formatters are built on demand and kept in a per-language
 * cache shared by setUp and phrase. A failure inside ICU ends in an empty string, not an
 * exception.
 */
#include "foundation/relative_time.h"

#include "foundation/lang_enum.h"
#include "foundation/plural_category.h"
#include "foundation/relative_time_words.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace zentavo {

namespace {

icu::Locale icuLocale(const QString& languageCode)
{
    // Bare "pt" is pinned to Brazil explicitly; other codes pass to ICU as they are.
    if (languageCode == QLatin1String("pt"))
        return icu::Locale("pt", "BR");
    return icu::Locale(languageCode.toLatin1().constData());
}

// One formatter per language, made at first use; everything runs on the UI thread.
icu::RelativeDateTimeFormatter* formatterFor(const QString& languageCode)
{
    // The hash holds shared pointers, so a raw pointer handed out earlier stays valid when the
    // table grows. Entries are not removed.
    static QHash<QString, std::shared_ptr<icu::RelativeDateTimeFormatter>> formatters;
    if (auto found = formatters.constFind(languageCode); found != formatters.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_shared<icu::RelativeDateTimeFormatter>(icuLocale(languageCode), status);
    if (U_FAILURE(status)) {
        // ICU calls do nothing when handed a status that already signals failure, so it is cleared
        // before the English attempt.
        status = U_ZERO_ERROR;
        formatter = std::make_shared<icu::RelativeDateTimeFormatter>(icu::Locale::getEnglish(), status);
        if (U_FAILURE(status))
            return nullptr;
    }
    // An English fallback is stored under the requested code too, so a language that failed to
    // load is not tried again.
    formatters.insert(languageCode, formatter);
    return formatter.get();
}

QString fromIcu(const icu::UnicodeString& text)
{
    // Both types are 16-bit UTF-16 units. The length is passed because ICU's buffer need not end
    // in a zero; the QString makes its own copy.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The count as the formatter's number format writes it ("1,000", "1 000").
QString countText(qint64 count, const RelativeTimeWords& words)
{
    const QString digits = QString::number(count);
    QString grouped;
    for (qsizetype at = 0; at < digits.size(); ++at) {
        // A separator goes in wherever a multiple of three digits remains, but not before the
        // first: 1234567 has 6 left at index 1 and 3 left at index 4, giving 1,234,567. The count
        // comes from a magnitude, so there is no minus sign to step over.
        if (at > 0 && (digits.size() - at) % 3 == 0)
            grouped += QStringView(words.groupSeparator);
        grouped += digits.at(at);
    }
    return grouped;
}

int categoryIndex(const QString& category)
{
    // The order must match the columns of the phrase table, since the index found here is used
    // directly as the column.
    static const QString categories[RelativeTimeWords::categoryCount]
        = { QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("few"),
              QStringLiteral("many"), QStringLiteral("other") };
    for (int index = 0; index < RelativeTimeWords::categoryCount; ++index) {
        if (categories[index] == category)
            return index;
    }
    // An unknown category name counts as "other", the last column.
    return RelativeTimeWords::categoryCount - 1;
}

// The phrase from the program's own words, or nothing where they have no form for it.
std::optional<QString> ownPhrase(const RelativeTimeWords& words, const QString& languageCode,
    RelativeTimeWords::Unit unit, qint64 distance, qint64 count)
{
    const auto direction = distance < 0 ? RelativeTimeWords::Past : RelativeTimeWords::Future;
    const char16_t* const* forms = words.phrases[unit][direction];
    const char16_t* form
        = forms[categoryIndex(PluralCategory::of(fromLanguageCode(languageCode), double(count)))];
    // An empty slot falls back to "other". Ukrainian leaves that column empty as well, so there
    // the result can be nothing and the caller turns to ICU.
    if (form == nullptr)
        form = forms[RelativeTimeWords::categoryCount - 1];
    if (form == nullptr)
        return std::nullopt;
    return QString::fromUtf16(form).replace(QStringLiteral("{0}"), countText(count, words));
}

} // namespace

void RelativeTime::setUp(const QString& languageCode)
{
    // Languages with their own words skip the ICU set-up; phrase still builds a formatter later if
    // a form turns out to be missing.
    if (RelativeTimeWords::of(languageCode) == nullptr)
        formatterFor(languageCode);
}

QString RelativeTime::phrase(qint64 instantMs, qint64 nowMs, const QString& languageCode)
{
    constexpr qint64 second = 1000;
    constexpr qint64 minute = 60 * second;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    constexpr qint64 week = 7 * day;
    constexpr qint64 month = 30 * day;
    constexpr qint64 year = 365 * day;

    const qint64 distance = instantMs - nowMs;
    // The size picks the unit and the count, while the sign of the distance is kept apart to
    // choose past or future.
    const qint64 magnitude = std::llabs(distance);
    // The program's languages are written from its own words: ICU's formatter loads a number
    // format, plural rules and locale data (over 3 MB resident) for these few phrases.
    if (const RelativeTimeWords* words = RelativeTimeWords::of(languageCode)) {
        if (magnitude < second)
            return QString::fromUtf16(words->now);
        // Longest first, because the first length that fits wins. Months are 30 days and years
        // 365, so 360 days reads as 12 months and 365 days as 1 year.
        static constexpr std::pair<qint64, RelativeTimeWords::Unit> ownUnits[]
            = { { year, RelativeTimeWords::Year }, { month, RelativeTimeWords::Month },
                  { week, RelativeTimeWords::Week }, { day, RelativeTimeWords::Day },
                  { hour, RelativeTimeWords::Hour }, { minute, RelativeTimeWords::Minute },
                  { second, RelativeTimeWords::Second } };
        for (const auto& [length, unit] : ownUnits) {
            if (magnitude >= length) {
                // The division drops the remainder: 90 seconds ago is 90000 / 60000 = 1, so "1
                // minute ago". The count is at least 1 here because the magnitude reaches the
                // length.
                if (std::optional<QString> own
                    = ownPhrase(*words, languageCode, unit, distance, magnitude / length))
                    return *own;
                // No smaller unit is tried when the form is missing; the ICU path below picks the
                // same unit again from the same lengths.
                break;
            }
        }
    }

    icu::RelativeDateTimeFormatter* formatter = formatterFor(languageCode);
    if (formatter == nullptr)
        return {};
    icu::UnicodeString result;
    UErrorCode status = U_ZERO_ERROR;
    if (magnitude < second) {
        formatter->format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, result, status);
    } else {
        struct Unit {
            qint64 length;
            URelativeDateTimeUnit unit;
        };
        static constexpr Unit units[] = { { year, UDAT_REL_UNIT_YEAR }, { month, UDAT_REL_UNIT_MONTH },
            { week, UDAT_REL_UNIT_WEEK }, { day, UDAT_REL_UNIT_DAY }, { hour, UDAT_REL_UNIT_HOUR },
            { minute, UDAT_REL_UNIT_MINUTE }, { second, UDAT_REL_UNIT_SECOND } };
        for (const Unit& unit : units) {
            if (magnitude >= unit.length) {
                const qint64 count = magnitude / unit.length;
                // The sign of the count tells ICU the direction, and the numeric style keeps the
                // number: "1 day ago" where the other style may say "yesterday".
                formatter->formatNumeric(
                    static_cast<double>(distance < 0 ? -count : count), unit.unit, result, status);
                break;
            }
        }
    }
    if (U_FAILURE(status))
        return {};
    return fromIcu(result);
}

} // namespace zentavo
