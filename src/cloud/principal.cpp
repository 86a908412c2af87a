#include "cloud/principal.h"

#include "cloud/claim_names.h"

namespace zentavo {

Principal Principal::user(const QString& uid, const DocumentMap& claims)
{
    Principal principal;
    principal.kind_ = Kind::User;
    principal.uid_ = uid;
    principal.claims_ = claims;
    return principal;
}

Principal Principal::admin()
{
    Principal principal;
    principal.kind_ = Kind::Admin;
    return principal;
}

QString Principal::accountId() const
{
    const DocumentValue* value = claims_.find(QString::fromLatin1(ClaimNames::accountId));
    return value != nullptr && value->isText() ? value->toText() : QString();
}

bool Principal::isSuperAdmin() const
{
    if (kind_ == Kind::Admin) {
        return true;
    }
    if (kind_ != Kind::User) {
        return false;
    }
    const DocumentValue* role = claims_.find(QString::fromLatin1(ClaimNames::role));
    return role != nullptr && role->isText() && role->toText() == QLatin1String(ClaimNames::superAdminRole);
}

bool Principal::operator==(const Principal& other) const
{
    return kind_ == other.kind_ && uid_ == other.uid_ && claims_.identical(other.claims_);
}

} // namespace zentavo
