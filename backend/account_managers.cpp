/*
 * Answers who manages a family by reading user and avatar documents anew on each call. isManager()
 * holds the rule, and managesUser() and isManagerByEmail() reduce their question to it, trying one
 * account or one user at a time until one passes. managerEmails() goes the other way, from the
 * account's avatars to the users behind them. The yes-or-no checks treat a failed read as no, so a
 * caller cannot tell a refusal from a store error.
 */
#include "backend/account_managers.h"

#include "cloud/account_path.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "foundation/user_type.h"
#include "model/avatar.h"

namespace zentavo {

namespace {

// Only the key counts, whatever value is stored under it; a missing field or one that is no map
// reads as no account.
bool inAccountsMap(const DocumentMap& user, const QString& accountId)
{
    const DocumentValue accounts = user.value(QStringLiteral("accountsMap"));
    return accounts.isMap() && accounts.toMap().contains(accountId);
}

} // namespace

QCoro::Task<bool> AccountManagers::isManager(
    std::shared_ptr<DocumentDatabase> store, QString uid, QString accountId)
{
    // An empty id is refused before it becomes part of a document path.
    if (uid.isEmpty() || accountId.isEmpty()) {
        co_return false;
    }
    const Outcome<DocumentSnapshot> user = co_await store->collection(QStringLiteral("users")).doc(uid).get();
    // Checked before the avatars, so an avatar that still stands in a family the user has left
    // gives no rights.
    if (!user.ok() || !user.value().exists() || !inAccountsMap(user.value().data(), accountId)) {
        co_return false;
    }
    const Outcome<QuerySnapshot> avatars
        = co_await store->collection(account_path::collection(accountId, QStringLiteral("avatars")))
              .where(QStringLiteral("userId"), QueryOperator::Equal, uid)
              .get();
    if (!avatars.ok()) {
        co_return false;
    }
    // The user may have several avatars in one family; a single administrator among them is
    // enough.
    for (const DocumentSnapshot& snapshot : avatars.value().documents()) {
        const Avatar avatar = Avatar::fromDocumentSnapshot(snapshot.id(), snapshot.data());
        if (!avatar.isPlaceholder() && avatar.isAdmin()) {
            co_return true;
        }
    }
    co_return false;
}

// Walks the accounts of the target, not those of the caller. If the target belongs to A and B and
// the caller manages only B, the check of A fails and that of B ends the loop with true.
QCoro::Task<bool> AccountManagers::managesUser(
    std::shared_ptr<DocumentDatabase> store, QString uid, QString targetUid)
{
    if (targetUid.isEmpty()) {
        co_return false;
    }
    const Outcome<DocumentSnapshot> target
        = co_await store->collection(QStringLiteral("users")).doc(targetUid).get();
    if (!target.ok() || !target.value().exists()) {
        co_return false;
    }
    const DocumentValue accounts = target.value().data().value(QStringLiteral("accountsMap"));
    if (!accounts.isMap()) {
        co_return false;
    }
    for (const QString& accountId : accounts.toMap().keys()) {
        const bool manager = co_await isManager(store, uid, accountId);
        if (manager) {
            co_return true;
        }
    }
    co_return false;
}

// The address is matched as given, without trimming it or changing its case. The query may find
// several users, and one who manages the account is enough.
QCoro::Task<bool> AccountManagers::isManagerByEmail(
    std::shared_ptr<DocumentDatabase> store, QString email, QString accountId)
{
    const Outcome<QuerySnapshot> users = co_await store->collection(QStringLiteral("users"))
                                             .where(QStringLiteral("email"), QueryOperator::Equal, email)
                                             .get();
    if (!users.ok()) {
        co_return false;
    }
    for (const DocumentSnapshot& user : users.value().documents()) {
        const bool manager = co_await isManager(store, user.id(), accountId);
        if (manager) {
            co_return true;
        }
    }
    co_return false;
}

// Leaves out an avatar whose user cannot be read and goes on with the rest. A failed avatar query
// gives an empty list, the same as an account without managers.
QCoro::Task<QStringList> AccountManagers::managerEmails(
    std::shared_ptr<DocumentDatabase> store, QString accountId)
{
    QStringList emails;
    const Outcome<QuerySnapshot> avatars
        = co_await store->collection(account_path::collection(accountId, QStringLiteral("avatars"))).get();
    if (!avatars.ok()) {
        co_return emails;
    }
    for (const DocumentSnapshot& snapshot : avatars.value().documents()) {
        const Avatar avatar = Avatar::fromDocumentSnapshot(snapshot.id(), snapshot.data());
        if (avatar.isPlaceholder() || !avatar.isAdmin() || avatar.userId().isEmpty()) {
            continue;
        }
        const Outcome<DocumentSnapshot> user
            = co_await store->collection(QStringLiteral("users")).doc(avatar.userId()).get();
        if (!user.ok() || !user.value().exists()) {
            continue;
        }
        const DocumentValue email = user.value().data().value(QStringLiteral("email"));
        // Lowercased before the comparison, so two avatars of one user, or addresses that differ
        // only in case, give one entry.
        if (email.isText() && !email.toText().isEmpty() && !emails.contains(email.toText().toLower())) {
            emails.append(email.toText().toLower());
        }
    }
    co_return emails;
}

} // namespace zentavo
