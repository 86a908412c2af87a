/*
 * Reads, watches and writes documents of the root "accounts" collection, through one collection
 * reference made at construction. One-time reads are coroutines that turn failure into none, live
 * reads hand each snapshot to the listener, and writes come in two forms: a task that sends at
 * once and logs a failure, or an entry in a caller's batch.
 */
#include "services/account_service.h"

#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/query.h"
#include "cloud/write_batch.h"
#include "foundation/log_service.h"
#include "services/auth_service.h"
#include "services/record_stream.h"
#include "services/service_writes.h"

namespace zentavo {

namespace {
const QString accountServiceClassName = QStringLiteral("AccountService");

Account readAccount(const DocumentSnapshot& snapshot)
{
    return Account::fromDocumentSnapshot(snapshot.id(), snapshot.data());
}
} // namespace

// accounts_ is built from database_, because the parameter has been moved from by then; database_
// must therefore stay declared before accounts_.
AccountService::AccountService(std::shared_ptr<DocumentDatabase> database, LogService& log)
    : database_(std::move(database))
    , log_(log)
    , accounts_(database_->collection(QStringLiteral("accounts")))
{
}

QCoro::Task<std::optional<Account>> AccountService::accountFuture(QString id)
{
    if (!AuthService::isUsableDocumentId(id))
        co_return std::nullopt;
    // The id is a by-value parameter, so the coroutine keeps its own copy while this read is
    // pending.
    const Outcome<DocumentSnapshot> read = co_await accounts_.doc(id).get();
    if (!read.ok() || !read.value().exists())
        co_return std::nullopt;
    co_return readAccount(read.value());
}

std::optional<Stream<std::optional<Account>>> AccountService::accountStream(const QString& id)
{
    if (!AuthService::isUsableDocumentId(id))
        return std::nullopt;
    const DocumentReference document = accounts_.doc(id);
    // The lambda copies the document reference and not this, so the stream does not depend on the
    // service's lifetime. Each subscription opens its own snapshot listener, and cancelling it
    // removes that listener through the link.
    return Stream<std::optional<Account>>([document](Stream<std::optional<Account>>::Listener listener) {
        auto link = std::make_shared<StreamSubscription::Link>();
        const ListenerRegistration registration = document.snapshots(
            [listener](const DocumentSnapshot& snapshot) {
                listener.data(
                    snapshot.exists() ? std::optional<Account>(readAccount(snapshot)) : std::nullopt);
            },
            [listener](const Error& error) { listener.error(error); });
        link->canceller = [registration] { registration.remove(); };
        return StreamSubscription(link);
    });
}

QCoro::Task<std::optional<QList<Account>>> AccountService::accountsFuture()
{
    const RecordStream::Context context { &log_, accountServiceClassName, QStringLiteral("accountsFuture"),
        true };
    const Outcome<QuerySnapshot> read = co_await FirestoreListenerTracker::trackFuture(
        QStringLiteral("AccountService.accountsFuture"), accounts_.get());
    // A failed read is logged here by hand, since only the writes go through
    // ServiceWrites::logged.
    if (!read.ok()) {
        log_.error(
            read.error().message(), ServiceWrites::logInfo(accountServiceClassName, context.methodName));
        co_return std::nullopt;
    }
    co_return RecordStream::records<Account>(read.value(), readAccount, context);
}

Stream<QList<Account>> AccountService::accountsStream()
{
    // The dereference relies on live giving a stream for a query that is present; accounts_ is set
    // at construction and needs no selected account.
    return *RecordStream::live<Account>(QStringLiteral("AccountService.accountsStream"), accounts_,
        readAccount, { &log_, accountServiceClassName, QStringLiteral("accountsStream"), true });
}

QCoro::Task<Outcome<void>> AccountService::update(QString id, DocumentMap fields)
{
    return ServiceWrites::logged(accounts_.doc(id).update(fields), log_, accountServiceClassName,
        QStringLiteral("Update account data"));
}

QCoro::Task<Outcome<void>> AccountService::remove(QString id)
{
    return ServiceWrites::logged(
        accounts_.doc(id).remove(), log_, accountServiceClassName, QStringLiteral("Delete account data"));
}

// Only stages the change: nothing is stored until the caller commits the batch, and the outcome
// and its logging are the caller's too.
void AccountService::update(WriteBatch& batch, const QString& id, const DocumentMap& fields)
{
    batch.update(accounts_.doc(id), fields);
}

void AccountService::remove(WriteBatch& batch, const QString& id)
{
    batch.remove(accounts_.doc(id));
}

} // namespace zentavo
