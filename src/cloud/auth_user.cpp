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
    AuthUser user { RecordReading::textOrEmpty(map, QStringLiteral("uid")),
        RecordReading::textOrEmpty(map, QStringLiteral("email")), {} };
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
