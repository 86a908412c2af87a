/*
 * Converts a signed-in user to and from a document map, using the same three keys in both
 * directions, so that a user with a lower-cased address comes back from fromMap equal to the one
 * given to toMap.
 */
#include "cloud/auth_user.h"

#include "model/record_reading.h"

namespace zentavo {

DocumentMap AuthUser::toMap() const
{
    DocumentList providerList;
    for (const QString& provider : providers) {
        providerList.append(provider);
    }
    return DocumentMap { { QStringLiteral("uid"), uid }, { QStringLiteral("email"), email },
        { QStringLiteral("providers"), providerList } };
}

AuthUser AuthUser::fromMap(const DocumentMap& map)
{
    // Addresses are compared lower-cased everywhere; a kept session another program wrote may
    // hold capitals.
    AuthUser user { RecordReading::textOrEmpty(map, QStringLiteral("uid")),
        RecordReading::textOrEmpty(map, QStringLiteral("email")).toLower(), {} };
    // The pointer is null when the key is absent, so it is tested before isList.
    if (const DocumentValue* providers = map.find(QStringLiteral("providers"));
        providers && providers->isList()) {
        for (const DocumentValue& provider : providers->toList()) {
            if (provider.isText()) {
                user.providers << provider.toText();
            }
        }
    }
    return user;
}

} // namespace zentavo
