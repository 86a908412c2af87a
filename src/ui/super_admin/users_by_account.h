#pragma once

#include "model/user.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zentavo {

// The people of every family, from one read of all users: each user under every account its
// "accountsMap" names (users without one under none), with the texts the families table shows
// of them made once.
class UsersByAccount {
public:
    UsersByAccount() = default;
    // `currentYear` turns the stored birth years ("age") into ages.
    UsersByAccount(const QList<User>& users, int currentYear);

    // The account's users in the order they were read; none for an account nobody names.
    QList<User> usersOf(const QString& accountId) const;
    // "—" without users; otherwise each non-blank e-mail on a line of its own ("" when none has one).
    QString emailsText(const QString& accountId) const;
    // "<name>: <age>" per user with an "age", one a line; "—" when none has one.
    QString kidAgesText(const QString& accountId) const;

    static QString emailsText(const QList<User>& users);
    static QString kidAgesText(const QList<User>& users, int currentYear);

private:
    struct Family {
        QList<User> users;
        QString emails;
        QString kidAges;
    };
    QHash<QString, Family> families_;
};

} // namespace zentavo
