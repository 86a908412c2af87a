/*
 * Runs a transaction's document and query reads against the database and records what each
 * successful one returned, refusing further reads once a write is staged.
 */
#include "cloud/transaction.h"

#include "cloud/document_database.h"
#include "cloud/query.h"
#include "cloud/store_error.h"

namespace zentavo {

Transaction::Transaction(std::shared_ptr<DocumentDatabase> database)
    : database_(std::move(database))
{
}

QCoro::Task<Outcome<DocumentSnapshot>> Transaction::get(const DocumentReference& document)
{
    if (!writes().isEmpty()) {
        co_return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
            QStringLiteral("A transaction reads before it writes"), document.path());
    }
    qint64 version = 0;
    // The version comes back through the pointer, so it is meaningful only after the await.
    Outcome<DocumentSnapshot> snapshot
        = co_await database_->getDocument(document.collectionPath(), document.id(), &version);
    // A failed read leaves no record to check at commit.
    if (snapshot.ok()) {
        reads_.append(ReadVersion { document.collectionPath(), document.id(), version });
    }
    co_return snapshot;
}

QCoro::Task<Outcome<QuerySnapshot>> Transaction::get(const Query& query)
{
    if (!writes().isEmpty()) {
        co_return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
            QStringLiteral("A transaction reads before it writes"), query.spec().collectionPath());
    }
    // Held in the coroutine's own frame, so recording the read after the await doesn't touch the
    // caller's query again.
    const QuerySpec spec = query.spec();
    Outcome<QuerySnapshot> snapshot = co_await database_->runQuery(spec);
    if (snapshot.ok()) {
        // An empty result is recorded too, so a first match appearing later counts as a
        // difference.
        queryReads_.append(QueryRead { spec, snapshot.value().documents() });
    }
    co_return snapshot;
}

} // namespace zentavo
