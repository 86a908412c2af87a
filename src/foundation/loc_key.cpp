#include "foundation/loc_key.h"

#include "foundation/language_state.h"
#include "foundation/plural_category.h"
#include "foundation/string_extensions.h"

namespace zentavo {

LocKey::LocKey(QString pageKey, QString key)
    : pageKey_(std::move(pageKey))
    , key_(std::move(key))
{
}

QString LocKey::joinedKey() const
{
    return pageKey_ + QStringLiteral("::") + key_;
}

QString LocKey::text() const
{
    // Screens read many texts while building; the joined key is formed in a reused buffer so
    // a read that finds its text allocates nothing.
    thread_local QString joined;
    joined.resize(0);
    joined.append(pageKey_).append(QLatin1String("::")).append(key_);
    const LocalisationTable& selected = LanguageState::selectedLocalisations();
    if (const auto found = selected.constFind(joined);
        found != selected.constEnd() && !found->value().isEmpty())
        return found->value();
    const LocalisationTable& fallback = LanguageState::defaultLocalisations();
    if (const auto found = fallback.constFind(joined); found != fallback.constEnd())
        return found->value();
    return QString(joined.constData(), joined.size());
}

namespace {

bool holds(const LocalisationTable& table, const QString& key)
{
    const auto found = table.constFind(key);
    return found != table.constEnd() && !found->value().isEmpty();
}

} // namespace

QString LocKey::pluralText(double count) const
{
    const QString joined = joinedKey();
    const LocalisationTable& selected = LanguageState::selectedLocalisations();
    // The form comes from the table the text itself comes from, by that table's language: an
    // English text shown for a language that lacks it counts by English rules.
    const bool ownText = holds(selected, joined);
    const LocalisationTable& shown = ownText ? selected : LanguageState::defaultLocalisations();
    const LangEnum language
        = ownText ? LanguageState::selectedAppLocale() : LanguageState::defaultAppLocale();
    const QString form = PluralCategory::formKey(joined, PluralCategory::of(language, count));
    if (form != joined && holds(shown, form))
        return shown.constFind(form)->value();
    return text();
}

QString LocKey::countText(qint64 count) const
{
    return StringExtensions::inject(pluralText(static_cast<double>(count)), count);
}

QString LocKey::amountText(double amount, const QString& shown) const
{
    return StringExtensions::inject(pluralText(amount), shown);
}

QStringList LocKey::array() const
{
    QStringList parts;
    const QString whole = text();
    for (const QStringView part : QStringView(whole).split(QLatin1Char(','))) {
        const QStringView trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed.toString());
    }
    return parts;
}

LocKey LocKey::fromMapKey(const QString& joinedKey)
{
    const QStringList parts = joinedKey.split(QStringLiteral("::"));
    return LocKey(parts.value(0), parts.value(1));
}

} // namespace zentavo
