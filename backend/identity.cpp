/*
 * Turns an identity into a document map and back. The keys of toMap() and fromMap() must stay the
 * same, because fromMap() reports no fault: a missing field or one of the wrong type silently
 * takes its default.
 */
#include "backend/identity.h"

namespace zentavo {

DocumentMap Identity::toMap() const
{
    DocumentList providerList;
    for (const QString& provider : providers) {
        providerList.append(provider);
    }
    DocumentMap map;
    map.insert(QStringLiteral("uid"), uid);
    map.insert(QStringLiteral("email"), email);
    map.insert(QStringLiteral("passwordVerifier"), passwordVerifier);
    map.insert(QStringLiteral("providers"), providerList);
    map.insert(QStringLiteral("disabled"), disabled);
    map.insert(QStringLiteral("staff"), staff);
    map.insert(QStringLiteral("claims"), claims);
    map.insert(QStringLiteral("createdAtMs"), createdAtMs);
    map.insert(QStringLiteral("tokensValidAfterMs"), tokensValidAfterMs);
    map.insert(QStringLiteral("passwordChosen"), passwordChosen);
    return map;
}

Identity Identity::fromMap(const DocumentMap& map)
{
    const auto text = [&map](const char* key) {
        const DocumentValue* value = map.find(QLatin1String(key));
        return value && value->isText() ? value->toText() : QString();
    };
    const auto flag = [&map](const char* key) {
        const DocumentValue* value = map.find(QLatin1String(key));
        // Only a stored boolean true counts; the number 1 or the text "true" reads as false.
        return value && value->isBool() && value->toBool();
    };
    const auto integer = [&map](const char* key) {
        const DocumentValue* value = map.find(QLatin1String(key));
        return value && value->isInteger() ? value->toInteger() : qint64(0);
    };
    Identity identity;
    identity.uid = text("uid");
    identity.email = text("email");
    identity.passwordVerifier = text("passwordVerifier");
    // The older fields are used only when no verifier is stored. Salt "ab" and digest "cd" become
    // "pbkdf2-sha256$120000$ab$cd"; toMap() writes just this joined form, so an old record is
    // converted once it is saved again.
    if (identity.passwordVerifier.isEmpty() && !text("passwordDigest").isEmpty()) {
        identity.passwordVerifier = QStringLiteral("pbkdf2-sha256$120000$") + text("passwordSalt")
            + QLatin1Char('$') + text("passwordDigest");
    }
    if (const DocumentValue* providers = map.find(QStringLiteral("providers"));
        providers && providers->isList()) {
        for (const DocumentValue& provider : providers->toList()) {
            // Entries that are not text are skipped, and the rest keep their order.
            if (provider.isText()) {
                identity.providers.append(provider.toText());
            }
        }
    }
    identity.disabled = flag("disabled");
    identity.staff = flag("staff");
    if (const DocumentValue* claims = map.find(QStringLiteral("claims")); claims && claims->isMap()) {
        identity.claims = claims->toMap();
    }
    identity.createdAtMs = integer("createdAtMs");
    // Without a stored value this is 0, the start of the epoch, so no later token counts as
    // revoked.
    identity.tokensValidAfterMs = integer("tokensValidAfterMs");
    identity.passwordChosen = flag("passwordChosen");
    return identity;
}

} // namespace zentavo
