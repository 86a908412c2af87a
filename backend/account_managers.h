#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

namespace zentavo {

class DocumentDatabase;

// Who manages a family, read from the store: a user manages an account when the
// account is in the user's "accountsMap" and one of the account's avatars of that
// user is an account manager. The functions that act for a parent on somebody
// else's records ask this first.
class AccountManagers {
public:
    AccountManagers() = delete;

    [[nodiscard]] static QCoro::Task<bool> isManager(
        std::shared_ptr<DocumentDatabase> store, QString uid, QString accountId);
    // True when uid manages one of the accounts of the user document targetUid.
    [[nodiscard]] static QCoro::Task<bool> managesUser(
        std::shared_ptr<DocumentDatabase> store, QString uid, QString targetUid);
    // True when one of the users with that e-mail address manages the account.
    [[nodiscard]] static QCoro::Task<bool> isManagerByEmail(
        std::shared_ptr<DocumentDatabase> store, QString email, QString accountId);
    // The e-mail addresses of the account's managers (those that have one).
    [[nodiscard]] static QCoro::Task<QStringList> managerEmails(
        std::shared_ptr<DocumentDatabase> store, QString accountId);
};

} // namespace zentavo
