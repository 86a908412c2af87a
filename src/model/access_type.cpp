#include "model/access_type.h"

#include "foundation/loc_key.h"

namespace zentavo::AccessTypeExtension {

QString label(AccessType type)
{
    const char* key = "access_type_free_pass";
    if (type == AccessType::DISCOUNT_50_PERCENT_PASS)
        key = "access_type_50_discount_pass";
    else if (type == AccessType::ACCESS_PASS)
        key = "access_type_access_pass";
    return LocKey(QStringLiteral("access_pass_user_dialog"), QString::fromLatin1(key)).text();
}

AccessType fromMultiplier(double multiplier)
{
    if (multiplier == 1)
        return AccessType::ACCESS_PASS;
    if (multiplier == 0.5)
        return AccessType::DISCOUNT_50_PERCENT_PASS;
    return AccessType::FREE_PASS;
}

} // namespace zentavo::AccessTypeExtension
