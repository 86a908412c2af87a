#include "ui/super_admin/users_by_account.h"

#include <QStringList>

namespace zentavo {

namespace {

const QString usersByAccountDash = QStringLiteral("—");

// The stored birth year as a whole number; 0 for anything that does not read as one.
qint64 birthYearOf(const DocumentValue& value)
{
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble() && value.toDouble() == static_cast<double>(static_cast<qint64>(value.toDouble())))
        return static_cast<qint64>(value.toDouble());
    if (value.isText()) {
        bool ok = false;
        const qint64 year = value.toText().trimmed().toLongLong(&ok);
        return ok ? year : 0;
    }
    return 0;
}

} // namespace

UsersByAccount::UsersByAccount(const QList<User>& users, int currentYear)
{
    for (const User& user : users) {
        for (const QString& accountId : user.accountsMap().keys())
            families_[accountId].users.append(user);
    }
    for (Family& family : families_) {
        family.emails = emailsText(family.users);
        family.kidAges = kidAgesText(family.users, currentYear);
    }
}

QList<User> UsersByAccount::usersOf(const QString& accountId) const
{
    return families_.value(accountId).users;
}

QString UsersByAccount::emailsText(const QString& accountId) const
{
    const auto found = families_.constFind(accountId);
    return found == families_.constEnd() ? usersByAccountDash : found->emails;
}

QString UsersByAccount::kidAgesText(const QString& accountId) const
{
    const auto found = families_.constFind(accountId);
    return found == families_.constEnd() ? usersByAccountDash : found->kidAges;
}

QString UsersByAccount::emailsText(const QList<User>& users)
{
    if (users.isEmpty())
        return usersByAccountDash;
    QStringList lines;
    for (const User& user : users) {
        if (user.email() && !user.email()->trimmed().isEmpty())
            lines.append(*user.email());
    }
    return lines.join(QLatin1Char('\n'));
}

QString UsersByAccount::kidAgesText(const QList<User>& users, int currentYear)
{
    QStringList lines;
    for (const User& user : users) {
        const std::optional<DocumentMap>& metadata = user.fields().metadata;
        const DocumentValue* age = metadata ? metadata->find(QStringLiteral("age")) : nullptr;
        if (!age || age->isNull())
            continue;
        lines.append(user.name() + QStringLiteral(": ") + QString::number(currentYear - birthYearOf(*age)));
    }
    return lines.isEmpty() ? usersByAccountDash : lines.join(QLatin1Char('\n'));
}

} // namespace zentavo
