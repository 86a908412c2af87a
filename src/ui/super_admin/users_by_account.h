#pragma once

#include "model/user.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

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

private:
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
        bool operator==(const Id& other) const
        {
            return text.size() == other.text.size()
                && std::memcmp(text.constData(), other.text.constData(), size_t(text.size()) * sizeof(QChar))
                == 0;
        }
        friend size_t qHash(const Id& id, size_t seed) noexcept
        {
            return std::hash<std::u16string_view> {}(std::u16string_view(
                       reinterpret_cast<const char16_t*>(id.text.utf16()), size_t(id.text.size())))
                ^ seed;
        }
    };

    const Family* find(const QString& accountId) const;

    // An account's place in families_; -1 until it is given one.
    struct Slot {
        qsizetype at = -1;
    };
    QHash<Id, Slot> index_;
    std::vector<Family> families_;
};

} // namespace zentavo
