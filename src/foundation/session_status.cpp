/*
 * Looks up each status word by its key on the "session_status" page, building a fresh LocKey per
 * call and returning its text.
 */
#include "foundation/session_status.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString SessionStatus::LIVE()
{
    return _loc(QStringLiteral("live"), QStringLiteral("session_status")).text();
}

QString SessionStatus::OFFLINE()
{
    return _loc(QStringLiteral("offline"), QStringLiteral("session_status")).text();
}

} // namespace zentavo
