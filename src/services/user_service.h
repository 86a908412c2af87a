#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/user.h"
#include "services/user_field_updates.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class FunctionClient;
class LogService;
class WriteBatch;

// The people who sign in (root "users"): reads, live lists and writes, and the backend calls
// about their addresses and sign-ins. It is the user field updates of the content services.
class UserService : public UserFieldUpdates {
public:
    // Whether an address belongs to another user; unknown when the backend could not tell.
    enum class EmailUse { used, notUsed, unknown };

    UserService(std::shared_ptr<DocumentDatabase> database, LogService& log, FunctionClient& functions);

    // None for a blank id (nothing is read), a missing document or a failed read.
    [[nodiscard]] QCoro::Task<std::optional<User>> userFuture(std::optional<QString> id);
    // Users whose "accountsMap" holds a text entry for the account; none for an id that is
    // empty or not one field name.
    std::optional<Stream<QList<User>>> usersStream(const QString& accountId);
    Stream<QList<User>> usersWithEmailsStream();
    // Empty on failure.
    [[nodiscard]] QCoro::Task<QList<User>> allUsersFuture();
    // The users of one account (those of usersStream), read once; empty on failure and for an
    // id usersStream refuses.
    [[nodiscard]] QCoro::Task<QList<User>> accountUsersFuture(QString accountId);

    [[nodiscard]] QCoro::Task<Outcome<void>> set(QString id, User user);
    // Keys may be dotted paths and hold array-union or remove markers.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(QString id, DocumentMap fields);
    // The same write, as the content services ask for it.
    [[nodiscard]] QCoro::Task<Outcome<void>> updateUser(QString userId, DocumentMap fields) override;
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString id);
    // The same writes as part of a caller's batch; the batch's commit reports them.
    void set(WriteBatch& batch, const QString& id, const User& user);
    void update(WriteBatch& batch, const QString& id, const DocumentMap& fields);
    void remove(WriteBatch& batch, const QString& id);

    [[nodiscard]] QCoro::Task<EmailUse> isEmailAlreadyUsed(QString email, QString currentUserId);
    // True only when the backend answered 200 with "true".
    [[nodiscard]] QCoro::Task<bool> setEmailCredentials(QString email, QString password);
    // Whether the backend answered 200; the reply is not read.
    [[nodiscard]] QCoro::Task<bool> unlinkUser(QString userId);

    const CollectionReference& collection() const { return users_; }

private:
    // The query of an account's users; none for an id that is empty or not one field name.
    std::optional<Query> accountUsersQuery(const QString& accountId) const;

    std::shared_ptr<DocumentDatabase> database_;
    LogService& log_;
    FunctionClient& functions_;
    CollectionReference users_;
};

} // namespace zentavo
