#pragma once

#include "cloud/access_rules.h"
#include "cloud/commit_queue.h"
#include "cloud/document_store.h"
#include "cloud/store_change.h"
#include "cloud_postgres/postgres_connection.h"

#include <QHash>
#include <QString>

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
// hear of this engine's own commits. See docs/design.md.
class PostgresDocumentStore : public DocumentStore {
    Q_OBJECT
public:
    // Tries of a group commit that meets a serialisation failure.
    static constexpr int commitTries = 8;
    // This process's changes kept for resuming listeners; a number further back resumes with
    // the whole result.
    static constexpr qsizetype changeLogKeep = 10000;

    // Connects and makes the store's tables when they are missing.
    static Outcome<std::shared_ptr<PostgresDocumentStore>> open(const QString& connectionString);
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

    // Change numbers are the documents' versions (one sequence for the database). Only this
    // engine's own commits since it opened are known: a number from before (another process,
    // a restart) counts as changed.
    qint64 changeNumber() const { return changeNumber_; }
    bool changedSince(qint64 number, const QString& collectionPath, const QString& id = {});

    void setNetworkEnabled(bool enabled) override;
    bool networkEnabled() const override { return networkEnabled_; }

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

    PostgresDocumentStore();
    Outcome<void> initialise(const QString& connectionString);

    // Throw Failure when the database fails, FormatError when a stored form is damaged.
    std::optional<Stored> load(const QString& collectionPath, const QString& id);
    QList<DocumentSnapshot> runUnchecked(const QuerySpec& query);
    QList<Outcome<void>> commitGroup(const QList<CommitQueue::Item>& items);
    // One try of the group: each item's outcome, the changes of those that committed.
    QList<Outcome<void>> tryGroup(
        const QList<CommitQueue::Item>& items, QList<StoreChange>& changes, QList<qint64>& numbers);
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
        qint64 number = 0;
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
};

} // namespace zentavo
