/*
 * Supplies default bodies that fall back on the engine's own getDocument, runQuery and
 * queueCommit, for engines that need nothing special.
 */
#include "cloud/document_store.h"

namespace zentavo {

DocumentStore::~DocumentStore() = default;

QCoro::Task<Outcome<DocumentSnapshot>> DocumentStore::fetchDocument(
    Principal principal, QString collectionPath, QString id, qint64* version)
{
    // The by-value parameters live in the coroutine; version is a raw pointer, so its target must
    // outlive the task.
    co_return getDocument(principal, collectionPath, id, version);
}

QCoro::Task<Outcome<QuerySnapshot>> DocumentStore::fetchQuery(Principal principal, QuerySpec query)
{
    co_return runQuery(principal, query);
}

QCoro::Task<Outcome<void>> DocumentStore::queueUnsyncedCommit(const Principal& principal,
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    return queueCommit(principal, writes, expected, queries);
}

} // namespace zentavo

#include "moc_document_store.cpp"
