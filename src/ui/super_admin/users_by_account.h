#pragma once

#include "model/user.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string_view>

namespace zentavo {

// The people of every family, from one read of all users: each user under every account its
// "accountsMap" names (users without one under none), kept as the texts the families table
// shows of them, made once.
class UsersByAccount {
public:
    UsersByAccount() = default;
    // `currentYear` turns the stored birth years ("age") into ages.
    UsersByAccount(const QList<User>& users, int currentYear);

    // How many users name the account.
    int countOf(const QString& accountId) const;
    // "—" without users; otherwise each non-blank e-mail on a line of its own ("" when none has one).
    QString emailsText(const QString& accountId) const;
    // "<name>: <age>" per user with an "age", one a line; "—" when none has one.
    QString kidAgesText(const QString& accountId) const;

    static QString emailsText(const QList<User>& users);
    static QString kidAgesText(const QList<User>& users, int currentYear);

private:
    // "<name>: <age>" of a user with an "age", else none.
    static std::optional<QString> kidAgeLine(const User& user, int currentYear);

    // Appends "<name>: <age>" of a user with an "age" to `lines` (after a line break when it
    // holds some already); whether it had one.
    static bool appendKidAgeLine(QString& lines, const User& user, int currentYear);

    // The texts as shown, one line per user: the table asks for them per row and per pass.
    struct Family {
        int users = 0;
        QString emails;
        QString kidAges;
    };
    // An account id as a key of Qt's hash, hashed by the standard hash over its characters:
    // Qt's seeded string hash costs more here (its AES path is slow on some machines).
    struct Id {
        QString text;
        bool operator==(const Id& other) const { return text == other.text; }
        friend size_t qHash(const Id& id, size_t seed) noexcept
        {
            return std::hash<std::u16string_view> {}(std::u16string_view(
                       reinterpret_cast<const char16_t*>(id.text.utf16()), size_t(id.text.size())))
                ^ seed;
        }
    };
    QHash<Id, Family> families_;
};

} // namespace zentavo
