#include "ui/super_admin/users_by_account.h"

#include <QStringList>

#include <charconv>
#include <iterator>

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
    families_.reserve(users.size());
    QString age;
    for (const User& user : users) {
        const DocumentMap& accounts = user.accountsMap();
        if (accounts.isEmpty())
            continue;
        const std::optional<QString>& email = user.email();
        const bool hasEmail = email && !email->trimmed().isEmpty();
        age.clear();
        const bool hasAge = appendKidAgeLine(age, user, currentYear);
        for (const auto& [accountId, value] : accounts) {
            Family& family = families_[Id { accountId }];
            if (hasEmail) {
                if (!family.emails.isEmpty())
                    family.emails.append(QLatin1Char('\n'));
                family.emails.append(*email);
            }
            if (hasAge) {
                if (!family.kidAges.isEmpty())
                    family.kidAges.append(QLatin1Char('\n'));
                family.kidAges.append(age);
            }
            ++family.users;
        }
    }
}

int UsersByAccount::countOf(const QString& accountId) const
{
    const auto found = families_.constFind(Id { accountId });
    return found == families_.constEnd() ? 0 : found->users;
}

QString UsersByAccount::emailsText(const QString& accountId) const
{
    const auto found = families_.constFind(Id { accountId });
    return found == families_.constEnd() ? usersByAccountDash : found->emails;
}

QString UsersByAccount::kidAgesText(const QString& accountId) const
{
    const auto found = families_.constFind(Id { accountId });
    return found == families_.constEnd() || found->kidAges.isEmpty() ? usersByAccountDash : found->kidAges;
}

std::optional<QString> UsersByAccount::kidAgeLine(const User& user, int currentYear)
{
    QString line;
    if (!appendKidAgeLine(line, user, currentYear))
        return std::nullopt;
    return line;
}

bool UsersByAccount::appendKidAgeLine(QString& lines, const User& user, int currentYear)
{
    const std::optional<DocumentMap>& metadata = user.fields().metadata;
    const DocumentValue* age = metadata ? metadata->find(QStringLiteral("age")) : nullptr;
    if (!age || age->isNull())
        return false;
    // One allocation for the line: the name, ": " and at most 20 digits.
    lines.reserve(lines.size() + 1 + user.name().size() + 22);
    if (!lines.isEmpty())
        lines.append(QLatin1Char('\n'));
    lines.append(user.name());
    lines.append(QLatin1String(": "));
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), currentYear - birthYearOf(*age)).ptr;
    lines.append(QLatin1StringView(digits, end - digits));
    return true;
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
