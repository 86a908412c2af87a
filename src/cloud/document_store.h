#pragma once

#include "cloud/document_snapshot.h"
#include "cloud/fault_injector.h"
#include "cloud/principal.h"
#include "cloud/query_snapshot.h"
#include "cloud/query_spec.h"
#include "cloud/write_operation.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace zentavo {

// What a listener is told: snapshots of a document or of a query, or the one error that
// ends it.
struct ListenerCallbacks {
    std::function<void(const DocumentSnapshot&)> onDocument;
    std::function<void(const QuerySnapshot&)> onQuery;
    std::function<void(const Error&)> onError;
    // A query's listener that only needs to hear that the result changed (Query::changes): an
    // engine may keep the ids and digests of the result's documents instead of the documents
    // and deliver its snapshots empty.
    bool changesOnly = false;
};

// A document version seen by a transaction: 0 for a missing document.
struct ReadVersion {
    QString collectionPath;
    QString id;
    qint64 version = 0;
};

// A query's result seen by a transaction; the commit runs the query again and is aborted
// when the result differs.
struct QueryRead {
    QuerySpec query;
    QList<DocumentSnapshot> documents;
};

// The document database engine behind the store handles. One engine serves a file; handles
// carry their principal and pass it with each call. Calls run on the event loop's thread;
// reads and commit() finish before they return, queued commits on a later turn, and
// listener deliveries come later on the event loop.
class DocumentStore : public QObject {
    Q_OBJECT
public:
    ~DocumentStore() override;

    // version, when given, receives the document's version for a transaction's check.
    virtual Outcome<DocumentSnapshot> getDocument(const Principal& principal, const QString& collectionPath,
        const QString& id, qint64* version = nullptr)
        = 0;
    virtual Outcome<QuerySnapshot> runQuery(const Principal& principal, const QuerySpec& query) = 0;
    // The reads of the handles. An engine on its own file answers at once, as getDocument and
    // runQuery do; an engine with a server behind it asks the server while it is connected.
    virtual QCoro::Task<Outcome<DocumentSnapshot>> fetchDocument(
        Principal principal, QString collectionPath, QString id, qint64* version);
    virtual QCoro::Task<Outcome<QuerySnapshot>> fetchQuery(Principal principal, QuerySpec query);
    // Applies the writes atomically, after checking that each expected version and each
    // query result still holds (else aborted), at once.
    virtual Outcome<void> commit(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected = {}, const QList<QueryRead>& queries = {})
        = 0;
    // The same, committed together with the other writes queued in this turn of the event
    // loop (or before a read that comes first); completes after that commit.
    virtual QCoro::Task<Outcome<void>> queueCommit(const Principal& principal,
        const QList<WriteOperation>& writes, const QList<ReadVersion>& expected,
        const QList<QueryRead>& queries)
        = 0;
    // The same, for writes whose loss to a power cut does no harm (a lease that runs out by
    // itself): an engine on a file may acknowledge them before the file's sync. A crash of the
    // program loses none of them. Other engines commit them as any other.
    virtual QCoro::Task<Outcome<void>> queueUnsyncedCommit(const Principal& principal,
        const QList<WriteOperation>& writes, const QList<ReadVersion>& expected,
        const QList<QueryRead>& queries);

    virtual quint64 listenDocument(quint64 handleId, const Principal& principal,
        const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
        = 0;
    virtual quint64 listenQuery(
        quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks)
        = 0;
    virtual void removeListener(quint64 listenerId) = 0;
    // Re-checks the open listeners of a handle whose principal changed; those no longer
    // allowed end with permission-denied.
    virtual void principalChanged(quint64 handleId, const Principal& principal) = 0;
    // Ends the listeners whose target path starts with the prefix with this error (tests).
    virtual void raiseListenerError(const QString& pathPrefix, const Error& error) = 0;

    // The network flag: reads and writes go on, snapshots say fromCache while it is off.
    virtual void setNetworkEnabled(bool enabled) = 0;
    virtual bool networkEnabled() const = 0;

    FaultInjector& faults() { return faults_; }
    quint64 newHandleId() { return ++lastHandleId_; }

protected:
    DocumentStore() = default;

private:
    FaultInjector faults_;
    quint64 lastHandleId_ = 0;
};

} // namespace zentavo
