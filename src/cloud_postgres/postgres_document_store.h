#pragma once

#include "cloud/access_rules.h"
#include "cloud/commit_queue.h"
#include "cloud/document_store.h"
#include "cloud/numbered_changes.h"
#include "cloud/store_change.h"
#include "cloud_postgres/postgres_change_stream.h"
#include "cloud_postgres/postgres_connection.h"

#include <QHash>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

namespace zentavo {

class StoreListenerHub;

// The document database on PostgreSQL, for a family server that holds many families. Each
// document is a row keyed by its account (the family whose collections hold it, or the empty
// text for the root collections), collection path and id, with its version and its stored
// form (ValueCodec: exact typed values); the order keys of its fields (ValueOrder) fill a
// second table that queries filter by. Commits run in one serialisable transaction, with
// the checks of a transaction's reads, and are retried on a serialisation failure. Listeners
// hear of this engine's own commits at once, and of every other writer's (another server on
// the same database) from the database's change stream. See docs/design.md.
class PostgresDocumentStore : public DocumentStore, public NumberedChanges {
    Q_OBJECT
public:
    // Tries of a group commit that meets a serialisation failure.
    static constexpr int commitTries = 8;
    // This process's changes kept for resuming listeners; a number further back resumes with
    // the whole result.
    static constexpr qsizetype changeLogKeep = 10000;

    // A version committed or delivered is remembered this long, so that the change stream
    // (which lags behind the engine's own commits) never takes a listener back to an older
    // state.
    static constexpr qint64 versionsKeptMs = 60'000;

    // The replication slot of a server that names none.
    static QString defaultStreamSlot();

    // Connects, makes the store's tables when they are missing, and starts reading the
    // database's change stream from the named replication slot (made when missing). Each
    // server process on a database needs a slot of its own, kept across its restarts: the
    // slot holds where its listeners' changes were delivered up to.
    static Outcome<std::shared_ptr<PostgresDocumentStore>> open(
        const QString& connectionString, const QString& streamSlot = defaultStreamSlot());
    ~PostgresDocumentStore() override;

    // The account a collection's documents are kept under: the id after "accounts" (also for
    // the family's own document), or the empty text for the root collections.
    static QString accountOf(const QString& collectionPath, const QString& id);

    Outcome<DocumentSnapshot> getDocument(const Principal& principal, const QString& collectionPath,
        const QString& id, qint64* version = nullptr) override;
    Outcome<QuerySnapshot> runQuery(const Principal& principal, const QuerySpec& query) override;
    Outcome<void> commit(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected = {}, const QList<QueryRead>& queries = {}) override;
    QCoro::Task<Outcome<void>> queueCommit(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected, const QList<QueryRead>& queries) override;

    quint64 listenDocument(quint64 handleId, const Principal& principal, const QString& collectionPath,
        const QString& id, ListenerCallbacks callbacks) override;
    quint64 listenQuery(quint64 handleId, const Principal& principal, const QuerySpec& query,
        ListenerCallbacks callbacks) override;
    void removeListener(quint64 listenerId) override;
    void principalChanged(quint64 handleId, const Principal& principal) override;
    void raiseListenerError(const QString& pathPrefix, const Error& error) override;

    // Change numbers are the documents' versions (one sequence for the database), of the
    // changes this engine committed or heard of since it opened: a number from before (a
    // restart) counts as changed.
    qint64 changeNumber() const { return changeNumber_; }
    qint64 changeNumberFor(const QString&, const QString&) override { return changeNumber_; }
    bool changedSince(qint64 number, const QString& collectionPath, const QString& id = {}) override;

    void setNetworkEnabled(bool enabled) override;
    bool networkEnabled() const override { return networkEnabled_; }

    // How many times the engine waited for the database (a statement, or statements sent
    // together).
    quint64 databaseRoundTrips() const { return connection_->roundTrips(); }
    // The consumer of the database's change stream.
    const PostgresChangeStream& changeStream() const { return *stream_; }
    // Runs just before each try of a group commit commits (a test makes a conflicting
    // transaction there).
    void setBeforeCommit(std::function<void()> action) { beforeCommit_ = std::move(action); }
    // The document as this database holds it, unchecked; none when missing or unreadable.
    std::optional<DocumentMap> lookup(const QString& collectionPath, const QString& id);
    // A commit in two phases, for a store over several databases: prepare runs the commit's
    // checks and writes in a transaction and prepares it (PREPARE TRANSACTION, which the
    // database keeps across a crash) under the name (a-z, 0-9, - and _); finishPrepared
    // commits or rolls it back, and once committed the listeners hear of it. A refused
    // commit is rolled back by prepare. The database needs max_prepared_transactions > 0.
    Outcome<void> prepare(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected, const QList<QueryRead>& queries, const QString& name);
    Outcome<void> finishPrepared(const QString& name, bool commit);
    // Where the access rules read the documents they depend on (a user's memberships, a
    // device's family): this database by default; a store over several databases points
    // them at the one that holds each document.
    void setRuleLookup(AccessRules::Lookup lookup) { ruleLookup_ = std::move(lookup); }
    // Told of the changes this engine's listeners heard (its own commits and the change
    // stream's), after them: a store over several databases has the listeners of the others
    // whose access those documents decide checked again (recheckDependents).
    void setChangesHeard(std::function<void(const QList<StoreChange>&)> heard) { heard_ = std::move(heard); }
    // Checks again the listeners whose access the changed documents (a user's memberships, a
    // device's family) decide; those no longer allowed end with permission-denied.
    void recheckDependents(const QList<StoreChange>& changes);

private:
    struct Stored {
        qint64 version = 0;
        DocumentMap data;
    };
    // Why a group commit stopped: a serialisation failure is tried again.
    struct Failure {
        Error error;
        bool retry = false;
    };

    // A document as a batched group sees it (the database's, or an earlier item's write).
    struct GroupDocument {
        bool exists = false;
        qint64 version = 0; // 0 while its write is pending
        QByteArray stored; // its stored form, until decoded
        DocumentMap data;
        bool decoded = false;
        bool pending = false;
    };

    struct PendingWrite {
        QString collectionPath;
        QString id;
        std::optional<DocumentMap> data; // none: deleted
        QByteArray encoded;
        bool existed = false;
        qsizetype number = 0; // its place among the group's numbers
    };
    // The batched group under way (the access rules read its documents as it sees them).
    struct Batch {
        QHash<QString, GroupDocument> documents;
        QList<PendingWrite> pending;
    };

    PostgresDocumentStore();
    Outcome<void> initialise(const QString& connectionString, const QString& streamSlot);
    // Makes the publication and the slot the change stream reads, when missing.
    Outcome<void> prepareStream(const QString& streamSlot);
    // A transaction of the change stream: the changes no listener has yet, to the listeners;
    // the slot moves past it once their deliveries have run.
    void streamed(const PostgresChangeStream::Transaction& transaction);
    // Whether version is newer than any of the document's this engine committed or
    // delivered; remembers it if so.
    bool remember(const QString& collectionPath, const QString& id, qint64 version);
    void logChange(qint64 number, const QString& collectionPath, const QString& id);

    // Throw Failure when the database fails, FormatError when a stored form is damaged.
    std::optional<Stored> load(const QString& collectionPath, const QString& id);
    QList<DocumentSnapshot> runUnchecked(const QuerySpec& query);
    QList<Outcome<void>> commitGroup(const QList<CommitQueue::Item>& items);
    // One try of the group: each item's outcome, the changes of those that committed.
    QList<Outcome<void>> tryGroup(
        const QList<CommitQueue::Item>& items, QList<StoreChange>& changes, QList<qint64>& numbers);
    // The group in few statements: its documents read at once, each item checked against
    // them in memory, the writes of many items sent together; the transaction is left open.
    // Throws Failure when the database fails (a serialisation failure is tried again;
    // another failure is tried item by item).
    void tryBatched(const QList<CommitQueue::Item>& items, const QList<qsizetype>& toCommit,
        QList<Outcome<void>>& outcomes, QList<StoreChange>& changes, QList<qint64>& numbers);
    // The group item by item, each in a savepoint of its own; the transaction is left open.
    void tryEachItem(const QList<CommitQueue::Item>& items, const QList<qsizetype>& toCommit,
        QList<Outcome<void>>& outcomes, QList<StoreChange>& changes, QList<qint64>& numbers);
    // A document an item writes: as stored, and as the item's writes leave it.
    struct Touched {
        QString collectionPath;
        QString id;
        std::optional<DocumentMap> original;
        std::optional<DocumentMap> state;

        bool unchanged() const
        {
            return original.has_value() ? state.has_value() && original->identical(*state)
                                        : !state.has_value();
        }
    };
    // An item's expected versions and query reads checked, and its writes applied in memory
    // and checked against the access rules, reading each document it names through `read`:
    // the documents it touches, or why it is refused.
    Outcome<QList<Touched>> checkItem(const CommitQueue::Item& item,
        const std::function<std::optional<Stored>(const QString&, const QString&)>& read);
    // An item of a batched group; nothing is written when it is refused.
    std::optional<Error> applyBatched(
        const CommitQueue::Item& item, QList<StoreChange>& changes, QList<qint64>& numbers);
    // Commits the queued writes a read of the account could see first (every one for the
    // shared collections, whose account is empty).
    void flushBeforeRead(const QString& account);
    // The batch's writes not yet sent, sent; their numbers filled in.
    void flushBatch(QList<qint64>& numbers);
    // Runs the hook, then commits (or prepares) the transaction.
    void endTransaction();
    // A document as the batched group sees it: read when first needed.
    GroupDocument& batchDocument(const QString& collectionPath, const QString& id);
    std::optional<Error> applyItem(
        const CommitQueue::Item& item, QList<StoreChange>& changes, QList<qint64>& numbers);
    // Writes the row and its keys; gives the change's number (the new version).
    qint64 writeDocument(const QString& collectionPath, const QString& id,
        const std::optional<DocumentMap>& data, bool existed);
    Failure failure(const PostgresConnection::Result& result, const QString& text) const;
    // Logs the committed changes and tells the listeners.
    void publish(const QList<StoreChange>& changes, const QList<qint64>& numbers);
    static bool isPreparedName(const QString& name);
    void purge(const QString& collectionPath, const QString& id);
    Outcome<void> checkQueryAccess(
        const Principal& principal, const QuerySpec& query, const QList<DocumentSnapshot>& documents) const;

    std::unique_ptr<PostgresConnection> connection_;
    AccessRules::Lookup ruleLookup_;
    AccessRules rules_;
    std::unique_ptr<StoreListenerHub> listeners_;
    std::unique_ptr<CommitQueue> queue_;
    bool networkEnabled_ = true;
    struct LoggedChange {
        // The change number before this change was logged: a change of another writer may
        // carry a lower version than one heard before it.
        qint64 mark = 0;
        QString collectionPath;
        QString id;
    };
    QList<LoggedChange> log_;
    // The name of the commit being prepared; the changes of those prepared, until finished.
    std::optional<QString> preparing_;
    struct Held {
        QList<StoreChange> changes;
        QList<qint64> numbers;
    };
    QHash<QString, Held> prepared_;
    qint64 openedAt_ = 0;
    qint64 changeNumber_ = 0;

    std::unique_ptr<PostgresChangeStream> stream_;
    // Where the log stood when the engine opened: the stream's transactions up to there are
    // in every read since.
    quint64 openedLsn_ = 0;
    struct KnownVersion {
        qint64 version = 0;
        qint64 atMs = 0;
    };
    QHash<QString, KnownVersion> versions_;
    qsizetype versionsPruneAt_ = 1024;
    std::function<void()> beforeCommit_;
    std::function<void(const QList<StoreChange>&)> heard_;

    Batch* batch_ = nullptr;
};

} // namespace zentavo
