/*
 * Resolves a record's own text against a localisation key, once for showing it and once for
 * keeping it.
 */
#include "model/own_text.h"

#include "foundation/loc_key.h"

namespace zentavo::OwnText {

QString display(const QString& own, const QString& localizedKey)
{
    const QString trimmed = own.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (!localizedKey.isEmpty())
        return LocKey::fromMapKey(localizedKey).text();
    return {};
}

QString stored(const std::optional<QString>& given, const QString& current, const QString& localizedKey)
{
    // Only a given text is trimmed; the current one is compared as it stands, so a changed key
    // alone can empty it.
    const QString text = given ? given->trimmed() : current;
    if (!localizedKey.isEmpty() && LocKey::fromMapKey(localizedKey).text() == text)
        return {};
    return text;
}

} // namespace zentavo::OwnText
