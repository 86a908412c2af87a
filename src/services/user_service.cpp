/*
 * Reads and writes user documents and asks backend functions about addresses and sign-ins. Reads
 * turn failures into an empty result after logging them, while direct writes hand the outcome back
 * to the caller. The live and one-time lists of an account share one query, so they select the
 * same users. Batch writes are only queued and take effect with the caller's commit.
 */
#include "services/user_service.h"

#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/field_path.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/function_client.h"
#include "cloud/query.h"
#include "cloud/write_batch.h"
#include "foundation/log_service.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {
const QString userServiceClassName = QStringLiteral("UserService");

// Can throw on a document that does not parse; userFuture catches that itself, and the list
// methods pass this function to RecordStream.
User readUser(const DocumentSnapshot& snapshot)
{
    return User::fromDocumentSnapshot(snapshot.id(), snapshot.data());
}
} // namespace

// users_ is made from the member database_, as the parameter has already been moved from. This
// relies on database_ being declared before users_ in the class.
UserService::UserService(
    std::shared_ptr<DocumentDatabase> database, LogService& log, FunctionClient& functions)
    : database_(std::move(database))
    , log_(log)
    , functions_(functions)
    , users_(database_->collection(QStringLiteral("users")))
{
}

QCoro::Task<std::optional<User>> UserService::userFuture(std::optional<QString> id)
{
    // Trimming serves only this test; the id is used below exactly as given.
    if (!id || id->trimmed().isEmpty())
        co_return std::nullopt;
    const Outcome<DocumentSnapshot> read = co_await users_.doc(*id).get();
    if (!read.ok()) {
        log_.error(read.error().message(),
            ServiceWrites::logInfo(userServiceClassName, QStringLiteral("userFuture")));
        co_return std::nullopt;
    }
    if (!read.value().exists())
        co_return std::nullopt;
    try {
        co_return readUser(read.value());
    } catch (const std::exception& e) {
        log_.error(QString::fromUtf8(e.what()),
            ServiceWrites::logInfo(userServiceClassName, QStringLiteral("userFuture")));
        co_return std::nullopt;
    }
}

// Gives no query for an id such as "a.b" or "a/b", so both callers must handle that case before
// reading.
std::optional<Query> UserService::accountUsersQuery(const QString& accountId) const
{
    // The id is one segment of the field path; anything that would reach another field is refused.
    if (accountId.isEmpty() || accountId.contains(QLatin1Char('.')) || accountId.contains(QLatin1Char('/')))
        return std::nullopt;
    // Firestore compares a range filter only with values of the same type, so users without an
    // entry for this account, or with one that is not text, drop out. The path is given as
    // separate segments, so the id is not parsed as a dotted path.
    return users_.where(FieldPath(QStringList { QStringLiteral("accountsMap"), accountId }),
        QueryOperator::GreaterOrEqual, DocumentValue(QString()));
}

std::optional<Stream<QList<User>>> UserService::usersStream(const QString& accountId)
{
    const std::optional<Query> query = accountUsersQuery(accountId);
    if (!query)
        return std::nullopt;
    return RecordStream::live<User>(QStringLiteral("UserService.usersStream"), *query, readUser,
        { &log_, userServiceClassName, QStringLiteral("usersStream"), true });
}

QCoro::Task<QList<User>> UserService::accountUsersFuture(QString accountId)
{
    const std::optional<Query> query = accountUsersQuery(accountId);
    if (!query)
        co_return QList<User> {};
    // Named so that a failed read and the reading of the records report the same method name.
    const RecordStream::Context context { &log_, userServiceClassName, QStringLiteral("accountUsersFuture"),
        true };
    const Outcome<QuerySnapshot> read = co_await FirestoreListenerTracker::trackFuture(
        QStringLiteral("UserService.accountUsersFuture"), query->get());
    if (!read.ok()) {
        log_.error(read.error().message(), ServiceWrites::logInfo(userServiceClassName, context.methodName));
        co_return QList<User> {};
    }
    // Documents are turned into users only after the query as a whole has succeeded.
    co_return RecordStream::records<User>(read.value(), readUser, context);
}

Stream<QList<User>> UserService::usersWithEmailsStream()
{
    // A not-equal filter in Firestore also leaves out documents that lack the field.
    const Query query = users_.where(QStringLiteral("email"), QueryOperator::NotEqual, DocumentValue());
    return *RecordStream::live<User>(QStringLiteral("UserService.usersWithEmailsStream"), query, readUser,
        { &log_, userServiceClassName, QStringLiteral("usersWithEmailsStream"), true });
}

// Reads the whole collection without a filter, so its cost grows with the number of users.
QCoro::Task<QList<User>> UserService::allUsersFuture()
{
    const RecordStream::Context context { &log_, userServiceClassName, QStringLiteral("allUsersFuture"),
        true };
    const Outcome<QuerySnapshot> read = co_await FirestoreListenerTracker::trackFuture(
        QStringLiteral("UserService.allUsersFuture"), users_.get());
    if (!read.ok()) {
        log_.error(read.error().message(), ServiceWrites::logInfo(userServiceClassName, context.methodName));
        co_return QList<User> {};
    }
    co_return RecordStream::records<User>(read.value(), readUser, context);
}

// Sends the complete record, whereas update sends only the fields it is given.
QCoro::Task<Outcome<void>> UserService::set(QString id, User user)
{
    return ServiceWrites::logged(
        users_.doc(id).set(user.forRequest()), log_, userServiceClassName, QStringLiteral("set"));
}

QCoro::Task<Outcome<void>> UserService::update(QString id, DocumentMap fields)
{
    return ServiceWrites::logged(
        users_.doc(id).update(fields), log_, userServiceClassName, QStringLiteral("update"));
}

// Goes through update, so a failure is logged under that name.
QCoro::Task<Outcome<void>> UserService::updateUser(QString userId, DocumentMap fields)
{
    return update(std::move(userId), std::move(fields));
}

// Logged as "delete", which is the word to search for in the log.
QCoro::Task<Outcome<void>> UserService::remove(QString id)
{
    return ServiceWrites::logged(
        users_.doc(id).remove(), log_, userServiceClassName, QStringLiteral("delete"));
}

// Only adds to the batch: nothing is sent or logged here, and the same holds for the two overloads
// below.
void UserService::set(WriteBatch& batch, const QString& id, const User& user)
{
    batch.set(users_.doc(id), user.forRequest());
}

void UserService::update(WriteBatch& batch, const QString& id, const DocumentMap& fields)
{
    batch.update(users_.doc(id), fields);
}

void UserService::remove(WriteBatch& batch, const QString& id)
{
    batch.remove(users_.doc(id));
}

// Checks in order whether the call went through, whether the status is 200 and whether the body
// can be read. A failure at any stage is logged and gives unknown, so a caller cannot mistake an
// outage for a free address.
QCoro::Task<UserService::EmailUse> UserService::isEmailAlreadyUsed(QString email, QString currentUserId)
{
    const DocumentMap info
        = ServiceWrites::logInfo(userServiceClassName, QStringLiteral("isEmailAlreadyUsed"));
    const DocumentMap fields { { QStringLiteral("email"), email },
        { QStringLiteral("currentUserId"), currentUserId } };
    const Outcome<HttpReply> reply
        = co_await functions_.callEnvelope(QStringLiteral("isEmailAlreadyUsed"), fields);
    if (!reply.ok()) {
        log_.error(reply.error().message(), info);
        co_return EmailUse::unknown;
    }
    if (reply.value().status != 200) {
        log_.error(QStringLiteral("Function failed. Status code: %1, Body: %2")
                       .arg(reply.value().status)
                       .arg(reply.value().text()),
            info);
        co_return EmailUse::unknown;
    }
    const Outcome<bool> used = FunctionClient::resultIsTrue(reply.value());
    if (!used.ok()) {
        log_.error(used.error().message(), info);
        co_return EmailUse::unknown;
    }
    co_return used.value() ? EmailUse::used : EmailUse::notUsed;
}

// False stands for two cases: a failed call, which is logged, and a backend answer of false, which
// is not.
QCoro::Task<bool> UserService::setEmailCredentials(QString email, QString password)
{
    const Outcome<bool> created = co_await functions_.createCredentials(email, password);
    if (!created.ok()) {
        LogService::instance().error(created.error().message(),
            ServiceWrites::logInfo(userServiceClassName, QStringLiteral("setEmailCredentials")));
        co_return false;
    }
    co_return created.value();
}

QCoro::Task<bool> UserService::unlinkUser(QString userId)
{
    const DocumentMap fields { { QStringLiteral("userId"), userId } };
    const Outcome<HttpReply> reply = co_await functions_.callEnvelope(QStringLiteral("unlinkUser"), fields);
    if (!reply.ok()) {
        LogService::instance().error(reply.error().message(),
            ServiceWrites::logInfo(userServiceClassName, QStringLiteral("unlinkUser")));
        co_return false;
    }
    // Any other status gives false without a log entry; only a call that failed outright is logged
    // above.
    co_return reply.value().status == 200;
}

} // namespace zentavo
