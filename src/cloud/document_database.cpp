/*
 * Passes the calls of references, queries, batches and transactions to the shared store under this
 * handle's principal. Reads, commits and network switches first ask the store's fault injector,
 * and a planned fault waits out its delay before it takes effect. The handle id goes with each
 * listener and each change of principal, which is how the store can tell this handle's listeners
 * from others.
 */
#include "cloud/document_database.h"

namespace zentavo {

std::shared_ptr<DocumentDatabase> DocumentDatabase::create(
    std::shared_ptr<DocumentStore> store, const Principal& principal)
{
    // The constructor is private, so make_shared cannot reach it. The object must be owned by a
    // shared_ptr from the start, because shared_from_this depends on it.
    return std::shared_ptr<DocumentDatabase>(new DocumentDatabase(std::move(store), principal));
}

DocumentDatabase::DocumentDatabase(std::shared_ptr<DocumentStore> store, const Principal& principal)
    : store_(std::move(store))
    , principal_(principal)
    , handleId_(store_->newHandleId())
{
}

CollectionReference DocumentDatabase::collection(const QString& path)
{
    return CollectionReference(shared_from_this(), path);
}

DocumentReference DocumentDatabase::doc(const QString& path)
{
    // "families/f1/notes/n1" splits into collection "families/f1/notes" and id "n1". Without a
    // slash the collection path is empty and the whole text is the id.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return DocumentReference(
        shared_from_this(), slash < 0 ? QString() : path.left(slash), path.mid(slash + 1));
}

WriteBatch DocumentDatabase::batch()
{
    return WriteBatch(shared_from_this());
}

void DocumentDatabase::setPrincipal(const Principal& principal)
{
    // Setting an equal principal again spares the listeners a re-check.
    if (principal_ == principal) {
        return;
    }
    principal_ = principal;
    store_->principalChanged(handleId_, principal_);
}

QCoro::Task<Outcome<void>> DocumentDatabase::setNetwork(bool enabled)
{
    // A planned fault ends the call with its error and leaves the store's network state as it was.
    if (std::optional<FaultInjector::Fault> fault
        = store_->faults().take(FaultInjector::Operation::NetworkToggle, QString())) {
        co_await ClockDelay { fault->delayMs };
        co_return fault->error;
    }
    store_->setNetworkEnabled(enabled);
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> DocumentDatabase::disableNetwork()
{
    return setNetwork(false);
}

QCoro::Task<Outcome<void>> DocumentDatabase::enableNetwork()
{
    return setNetwork(true);
}

QCoro::Task<Outcome<DocumentSnapshot>> DocumentDatabase::getDocument(
    QString collectionPath, QString id, qint64* version)
{
    // Keeps the handle alive while the task is suspended, even if the caller drops its last
    // reference. After a suspension the members are still read, and version must stay valid until
    // the task ends.
    const std::shared_ptr<DocumentDatabase> self = shared_from_this();
    if (std::optional<FaultInjector::Fault> fault
        = store_->faults().take(FaultInjector::Operation::Get, collectionPath + QLatin1Char('/') + id)) {
        co_await ClockDelay { fault->delayMs };
        co_return fault->error;
    }
    co_return co_await store_->fetchDocument(principal_, collectionPath, id, version);
}

QCoro::Task<Outcome<QuerySnapshot>> DocumentDatabase::runQuery(QuerySpec query)
{
    const std::shared_ptr<DocumentDatabase> self = shared_from_this();
    if (std::optional<FaultInjector::Fault> fault
        = store_->faults().take(FaultInjector::Operation::Query, query.collectionPath())) {
        co_await ClockDelay { fault->delayMs };
        co_return fault->error;
    }
    co_return co_await store_->fetchQuery(principal_, query);
}

QCoro::Task<Outcome<void>> DocumentDatabase::commitWrites(
    QList<WriteOperation> writes, QList<ReadVersion> expected, QList<QueryRead> queries, bool synced)
{
    const std::shared_ptr<DocumentDatabase> self = shared_from_this();
    QStringList paths;
    // The paths serve only to match planned faults, so an ordinary commit does not build them.
    if (store_->faults().hasPlanned()) {
        for (const WriteOperation& write : writes) {
            paths.append(write.documentPath());
        }
    }
    if (std::optional<FaultInjector::Fault> fault = store_->faults().takeForWrites(paths)) {
        co_await ClockDelay { fault->delayMs };
        // Unlike in the reads, a fault here may only delay: with fails false and a delay of 200
        // ms, the writes are queued after 200 ms as usual.
        if (fault->fails) {
            co_return fault->error;
        }
    }
    QCoro::Task<Outcome<void>> committing = synced
        ? store_->queueCommit(principal_, writes, expected, queries)
        : store_->queueUnsyncedCommit(principal_, writes, expected, queries);
    co_return co_await std::move(committing);
}

QCoro::Task<Outcome<void>> DocumentDatabase::fail(Error error)
{
    // Wraps an error already known in a task, so that a caller can return it where a commit's
    // result is expected.
    co_return error;
}

ListenerRegistration DocumentDatabase::listenDocument(
    const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
{
    const quint64 listenerId
        = store_->listenDocument(handleId_, principal_, collectionPath, id, std::move(callbacks));
    // The registration holds the store weakly, so a forgotten one does not keep the store alive.
    return ListenerRegistration(std::weak_ptr<DocumentStore>(store_), listenerId);
}

ListenerRegistration DocumentDatabase::listenQuery(const QuerySpec& query, ListenerCallbacks callbacks)
{
    const quint64 id = store_->listenQuery(handleId_, principal_, query, std::move(callbacks));
    return ListenerRegistration(std::weak_ptr<DocumentStore>(store_), id);
}

} // namespace zentavo
