#pragma once

#include "cloud/clock_delay.h"
#include "cloud/collection_reference.h"
#include "cloud/document_store.h"
#include "cloud/store_error.h"
#include "cloud/transaction.h"
#include "cloud/write_batch.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace zentavo {

// One handle on the document store: the engine it shares with other handles and the
// principal of its own. Sign-in sets the user principal on the program's handle; the
// backend opens its own admin handle on the same engine.
class DocumentDatabase : public std::enable_shared_from_this<DocumentDatabase> {
public:
    static constexpr int maxTransactionAttempts = 5;

    static std::shared_ptr<DocumentDatabase> create(
        std::shared_ptr<DocumentStore> store, const Principal& principal = {});

    CollectionReference collection(const QString& path);
    // A document by its full path ("collection/id/…/id").
    DocumentReference doc(const QString& path);
    WriteBatch batch();

    // Runs body, then commits its writes if nothing it read changed; on such contention the
    // body runs again, at most maxTransactionAttempts times, then aborted. A failing body
    // writes nothing and its error is the result.
    // `synced` false: its commit may be acknowledged before the file's sync, for what a power
    // cut may lose without harm (DocumentStore::queueUnsyncedCommit).
    template <class T>
    QCoro::Task<Outcome<T>> runTransaction(
        std::function<QCoro::Task<Outcome<T>>(Transaction&)> body, bool synced = true);

    const Principal& principal() const { return principal_; }
    // Open listeners of this handle are re-checked; those no longer allowed end with
    // permission-denied.
    void setPrincipal(const Principal& principal);

    QCoro::Task<Outcome<void>> disableNetwork();
    QCoro::Task<Outcome<void>> enableNetwork();

    DocumentStore& store() const { return *store_; }
    quint64 handleId() const { return handleId_; }

    // The calls of references, queries, batches and transactions, with the injected faults.
    QCoro::Task<Outcome<DocumentSnapshot>> getDocument(
        QString collectionPath, QString id, qint64* version = nullptr);
    QCoro::Task<Outcome<QuerySnapshot>> runQuery(QuerySpec query);
    QCoro::Task<Outcome<void>> commitWrites(QList<WriteOperation> writes, QList<ReadVersion> expected = {},
        QList<QueryRead> queries = {}, bool synced = true);
    QCoro::Task<Outcome<void>> fail(Error error);
    ListenerRegistration listenDocument(
        const QString& collectionPath, const QString& id, ListenerCallbacks callbacks);
    ListenerRegistration listenQuery(const QuerySpec& query, ListenerCallbacks callbacks);

private:
    DocumentDatabase(std::shared_ptr<DocumentStore> store, const Principal& principal);
    QCoro::Task<Outcome<void>> setNetwork(bool enabled);

    std::shared_ptr<DocumentStore> store_;
    Principal principal_;
    quint64 handleId_ = 0;
};

template <class T>
QCoro::Task<Outcome<T>> DocumentDatabase::runTransaction(
    std::function<QCoro::Task<Outcome<T>>(Transaction&)> body, bool synced)
{
    const std::shared_ptr<DocumentDatabase> self = shared_from_this();
    for (int attempt = 1;; ++attempt) {
        Transaction transaction(self);
        Outcome<T> result = co_await body(transaction);
        if (!result.ok()) {
            co_return result;
        }
        if (transaction.error()) {
            co_return *transaction.error();
        }
        const Outcome<void> committed = co_await self->commitWrites(
            transaction.writes(), transaction.reads(), transaction.queryReads(), synced);
        if (committed.ok()) {
            co_return result;
        }
        if (committed.error().code() != QLatin1String(StoreErrorCode::aborted)
            || attempt >= maxTransactionAttempts) {
            co_return committed.error();
        }
    }
}

} // namespace zentavo
