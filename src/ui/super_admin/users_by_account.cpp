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
        const QStringList accounts = user.accountsMap().keys();
        if (accounts.isEmpty())
            continue;
        const std::optional<QString>& email = user.email();
        const bool hasEmail = email && !email->trimmed().isEmpty();
        const std::optional<QString> age = kidAgeLine(user, currentYear);
        for (const QString& accountId : accounts) {
            Family& family = families_[accountId];
            ++family.users;
            if (hasEmail)
                family.emails.append(*email);
            if (age)
                family.kidAges.append(*age);
        }
    }
}

int UsersByAccount::countOf(const QString& accountId) const
{
    return families_.value(accountId).users;
}

QString UsersByAccount::emailsText(const QString& accountId) const
{
    const auto found = families_.constFind(accountId);
    return found == families_.constEnd() ? usersByAccountDash : found->emails.join(QLatin1Char('\n'));
}

QString UsersByAccount::kidAgesText(const QString& accountId) const
{
    const auto found = families_.constFind(accountId);
    return found == families_.constEnd() || found->kidAges.isEmpty() ? usersByAccountDash
                                                                     : found->kidAges.join(QLatin1Char('\n'));
}

std::optional<QString> UsersByAccount::kidAgeLine(const User& user, int currentYear)
{
    const std::optional<DocumentMap>& metadata = user.fields().metadata;
    const DocumentValue* age = metadata ? metadata->find(QStringLiteral("age")) : nullptr;
    if (!age || age->isNull())
        return std::nullopt;
    return user.name() + QStringLiteral(": ") + QString::number(currentYear - birthYearOf(*age));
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
        if (const std::optional<QString> line = kidAgeLine(user, currentYear))
            lines.append(*line);
    }
    return lines.isEmpty() ? usersByAccountDash : lines.join(QLatin1Char('\n'));
}

} // namespace zentavo
