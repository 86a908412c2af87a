#include "foundation/plural_category.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace zentavo {

namespace {

const QString otherCategory = QStringLiteral("other");

// The rules of each language, made at its first count and kept for the process (the texts of a
// screen ask for them many times while it builds). Nothing when ICU has none.
const icu::PluralRules* rulesOf(LangEnum language)
{
    static QHash<LangEnum, std::shared_ptr<icu::PluralRules>> rules;
    const auto found = rules.constFind(language);
    if (found != rules.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::PluralRules> made(
        icu::PluralRules::forLocale(icu::Locale(code(language).toLatin1().constData()), status));
    if (U_FAILURE(status))
        made.reset();
    rules.insert(language, made);
    return made.get();
}

// What CLDR's rules read of a number: n its absolute value, i its integer digits, v the count
// of its visible fraction digits, as ICU counts them for a double (up to three exactly, beyond
// that from its fifteen significant digits).
struct Operands {
    double n;
    qint64 i;
    int v;
};

int visibleFractionDigits(double n)
{
    for (int digits = 0, scale = 1; digits <= 3; ++digits, scale *= 10) {
        const double scaled = n * scale;
        if (scaled == std::floor(scaled))
            return digits;
    }
    char text[32] = {};
    std::snprintf(text, sizeof text, "%1.15e", n);
    // "1.234567890123457e-01": the fraction's digits are text[2..16].
    const int exponent = std::atoi(text + 18);
    int digits = 15;
    for (int at = 16; at > 1 && text[at] == '0'; --at)
        --digits;
    return std::max(0, digits - exponent);
}

// Nothing for numbers too large for the integer digits to be read exactly: ICU decides them.
std::optional<Operands> operandsOf(double count)
{
    const double n = std::fabs(count);
    if (n >= 1e15)
        return std::nullopt;
    return Operands { n, static_cast<qint64>(n), visibleFractionDigits(n) };
}

bool isMillions(const Operands& x)
{
    return x.v == 0 && x.i != 0 && x.i % 1'000'000 == 0;
}

// CLDR's cardinal rules of the program's languages, as the ICU the program is built with has
// them (tests/foundation holds the two to each other): the categories come without making
// ICU's plural rules, which load its number and locale data.
QString categoryOf(LangEnum language, const Operands& x)
{
    switch (language) {
    case LangEnum::EN:
    case LangEnum::DE:
    case LangEnum::FI:
        return x.i == 1 && x.v == 0 ? QStringLiteral("one") : otherCategory;
    case LangEnum::UK: {
        if (x.v != 0)
            return otherCategory;
        const qint64 last = x.i % 10;
        const qint64 lastTwo = x.i % 100;
        if (last == 1 && lastTwo != 11)
            return QStringLiteral("one");
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
            return QStringLiteral("few");
        return QStringLiteral("many");
    }
    case LangEnum::ES:
        if (x.n == 1)
            return QStringLiteral("one");
        return isMillions(x) ? QStringLiteral("many") : otherCategory;
    case LangEnum::PT:
    case LangEnum::FR:
        if (x.i <= 1)
            return QStringLiteral("one");
        return isMillions(x) ? QStringLiteral("many") : otherCategory;
    case LangEnum::JA:
        return otherCategory;
    }
    return otherCategory;
}

} // namespace

QString PluralCategory::of(LangEnum language, double count)
{
    if (!std::isfinite(count))
        return otherCategory;
    if (const std::optional<Operands> operands = operandsOf(count))
        return categoryOf(language, *operands);
    const icu::PluralRules* rules = rulesOf(language);
    if (rules == nullptr)
        return otherCategory;
    // The rules read the number's absolute value: "-1 gem" names one gem.
    const icu::UnicodeString category = rules->select(std::fabs(count));
    return QString(reinterpret_cast<const QChar*>(category.getBuffer()), category.length());
}

QString PluralCategory::formKey(const QString& key, const QString& category)
{
    if (category.isEmpty() || category == otherCategory)
        return key;
    return key + QLatin1Char('_') + category;
}

} // namespace zentavo
