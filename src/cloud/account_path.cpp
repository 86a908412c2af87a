/*
 * Joins its parts unchecked: "a1" and "tasks" give "accounts/a1/tasks".
 */
#include "cloud/account_path.h"

namespace zentavo::account_path {

QString collection(const QString& accountId, const QString& name)
{
    return QStringLiteral("accounts/") + accountId + QLatin1Char('/') + name;
}

} // namespace zentavo::account_path
