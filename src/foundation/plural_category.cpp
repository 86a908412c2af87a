#include "foundation/plural_category.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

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

} // namespace

QString PluralCategory::of(LangEnum language, double count)
{
    const icu::PluralRules* rules = rulesOf(language);
    if (rules == nullptr || !std::isfinite(count))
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
