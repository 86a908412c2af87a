#include "model/web_rules.h"

#include "foundation/document_cast.h"
#include "foundation/enum_traits.h"

namespace zentavo {

WebRules::WebRules(Fields fields)
    : f_(std::move(fields))
{
}

DocumentMap WebRules::toChannelArgs() const
{
    DocumentMap args {
        { QStringLiteral("manageMode"), valueName(f_.manageMode) },
        { QStringLiteral("blockedDomains"), toDocumentValue(f_.blockedDomains) },
        { QStringLiteral("allowedDomains"), toDocumentValue(f_.allowedDomains) },
        { QStringLiteral("blockedCategories"), toDocumentValue(f_.blockedCategories) },
        { QStringLiteral("allowedCategories"), toDocumentValue(f_.allowedCategories) },
    };
    const std::pair<const char*, const std::optional<QString>*> ids[] { { "accountId", &f_.accountId },
        { "userId", &f_.userId }, { "avatarId", &f_.avatarId }, { "deviceId", &f_.deviceId },
        { "modeId", &f_.modeId }, { "sessionId", &f_.sessionId } };
    for (const auto& [key, value] : ids)
        if (*value)
            args.insert(QString::fromLatin1(key), **value);
    return args;
}

QString WebRules::toString() const
{
    return QStringLiteral("WebRules") + DocumentValue(toChannelArgs()).toString();
}

} // namespace zentavo
