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
// "accountsMap" names (users without one under none). A family's texts are made the first time
// they are asked for and kept: a table shows a screenful of families, and a search or an export
// asks for the rest when it needs them.
class UsersByAccount {
public:
    UsersByAccount() = default;
    // `currentYear` turns the stored birth years ("age") into ages.
    UsersByAccount(QList<User> users, int currentYear);

    // How many users name the account.
    int countOf(const QString& accountId) const;
    // The people of a family read after the one read (a family made since): they replace what
    // was known of it, and its texts are made again when next asked for.
    void setFamily(const QString& accountId, const QList<User>& users);
    // "—" without users; otherwise each non-blank e-mail on a line of its own ("" when none has one).
    QString emailsText(const QString& accountId) const;
    // "<name>: <age>" per user with an "age", one a line; "—" when none has one.
    QString kidAgesText(const QString& accountId) const;

private:
    // A family's people, as places in people_, and its texts once made.
    struct Family {
        qsizetype first = 0;
        int users = 0;
        mutable bool made = false;
        mutable QString emails;
        mutable QString kidAges;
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

    // The family with its texts made, or nullptr.
    const Family* find(const QString& accountId) const;
    void make(const Family& family) const;

    // An account's place in families_; -1 until it is given one.
    struct Slot {
        qsizetype at = -1;
    };
    QList<User> users_;
    int currentYear_ = 0;
    QHash<Id, Slot> index_;
    std::vector<Family> families_;
    // Every family's people, one family after another, in the users' order.
    std::vector<qsizetype> people_;
};

} // namespace zentavo
