/*
 * Looks up tooltip texts by key on one localisation page. Each member builds a fresh LocKey and
 * resolves it at once, and nothing is cached between calls.
 */
#include "foundation/tooltips.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {

// The default page serves all the members below, so a key has to exist on "app_constants" unless a
// page is passed.
LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString Tooltips::AVATAR_NAME()
{
    return _loc(QStringLiteral("avatar_name")).text();
}

QString Tooltips::MAXIMUM_MONEY_DEBT_ALLOWED()
{
    return _loc(QStringLiteral("max_money_debt")).text();
}

QString Tooltips::MAXIMUM_TOKEN_DEBT_ALLOWED()
{
    return _loc(QStringLiteral("max_token_debt")).text();
}

QString Tooltips::MINUTES_PER_TOKEN()
{
    return _loc(QStringLiteral("min_per_token")).text();
}

QString Tooltips::TRUST_LEVEL()
{
    return _loc(QStringLiteral("trust_level")).text();
}

QString Tooltips::USER_TYPE()
{
    return _loc(QStringLiteral("user_type")).text();
}

} // namespace zentavo
