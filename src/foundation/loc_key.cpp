#include "foundation/loc_key.h"

#include "foundation/language_state.h"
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

QString LocKey::countText(qint64 count) const
{
    if (count == 1) {
        // The singular of the table the plural comes from: a language that has the plural but
        // no singular is not mixed with the default language's singular.
        const QString plural = joinedKey();
        const QString single = plural + QStringLiteral("_one");
        const auto has = [](const LocalisationTable& table, const QString& key) {
            const auto found = table.constFind(key);
            return found != table.constEnd() && !found->value().isEmpty();
        };
        const LocalisationTable& selected = LanguageState::selectedLocalisations();
        const LocalisationTable& shown
            = has(selected, plural) ? selected : LanguageState::defaultLocalisations();
        if (has(shown, single))
            return StringExtensions::inject(shown.constFind(single)->value(), count);
    }
    return StringExtensions::inject(text(), count);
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
