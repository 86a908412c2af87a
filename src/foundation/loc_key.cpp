#include "foundation/loc_key.h"

#include "foundation/language_state.h"
#include "foundation/string_extensions.h"

#include <optional>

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

// The singular of the table the plural comes from: a language that has the plural but no
// singular is not mixed with the default language's singular. Nothing when there is none.
std::optional<QString> singularOf(const QString& plural)
{
    const QString single = plural + QStringLiteral("_one");
    const auto has = [](const LocalisationTable& table, const QString& key) {
        const auto found = table.constFind(key);
        return found != table.constEnd() && !found->value().isEmpty();
    };
    const LocalisationTable& selected = LanguageState::selectedLocalisations();
    const LocalisationTable& shown = has(selected, plural) ? selected : LanguageState::defaultLocalisations();
    if (has(shown, single))
        return shown.constFind(single)->value();
    return std::nullopt;
}

} // namespace

QString LocKey::countText(qint64 count) const
{
    if (count == 1) {
        if (const std::optional<QString> single = singularOf(joinedKey()))
            return StringExtensions::inject(*single, count);
    }
    return StringExtensions::inject(text(), count);
}

QString LocKey::amountText(double amount, const QString& shown) const
{
    if (amount == 1 || amount == -1) {
        if (const std::optional<QString> single = singularOf(joinedKey()))
            return StringExtensions::inject(*single, shown);
    }
    return StringExtensions::inject(text(), shown);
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
