#pragma once

#include "cloud/document_store.h"
#include "cloud/numbered_changes.h"
#include "cloud_postgres/postgres_connection.h"
#include "cloud_postgres/shard_map.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class PostgresDocumentStore;

// The document database on several PostgreSQL databases (ShardMap): the root collections in
// the root database, each family's documents in one shard. A family is placed by the first
// commit of its documents that succeeds, on the shard ShardMap::shardForNewFamily gives: the
// root database's table family_shards records it with that commit's decision; from then on the record
// decides, so a shard added to the map takes new families and moves none. Every call goes to the one database
// that holds its documents; a query of "accounts" (the staff's query across families) is asked of every shard
// and the answers merged in the query's order and cut at its limit, and a listener of it hears
// the merged result. A commit touches one family's shard at most: one whose documents lie in
// two shards is refused with failed-precondition; one of the root collections and one family
// (a user's document beside the family's, as sign-up writes them) is committed in both
// databases in two phases (PREPARE TRANSACTION). The access rules of each database read the documents they
// depend on from the database that holds them. See docs/design.md.
class ShardedDocumentStore : public DocumentStore, public NumberedChanges {
    Q_OBJECT
public:
    // The name under which the root database's documents are reported by shardOf().
    static const QString& rootName();

    // Connects to every database of the map, finishes the commits across databases that a
    // crash left prepared (committed when decided, else rolled back: one server works on a
    // map), and makes the tables when missing. Each database's change stream is read from a
    // replication slot of its own, named after streamSlot and the shard (slots belong to the
    // cluster, and the databases of a map may share one).
    static Outcome<std::shared_ptr<ShardedDocumentStore>> open(
        const ShardMap& map, const QString& streamSlot = PostgresDocumentStore::defaultStreamSlot());
    ~ShardedDocumentStore() override;

    // The shard that holds (or would hold) the document: rootName() for the root collections,
    // else the shard its family is placed on, or would be placed on by its first write.
    Outcome<QString> shardOf(const QString& collectionPath, const QString& id = {});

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

    // The numbers with which a reconnecting client's listener resumes (the store protocol's):
    // those of the database that holds the listener's documents (collectionPath, and id for
    // a document's listener), whose numbers do not compare with another database's. A query
    // across the shards, or a listener of a family not placed yet, has none: 0, and always
    // changed, so it gets its whole result again.
    qint64 changeNumberFor(const QString& collectionPath, const QString& id) override;
    bool changedSince(qint64 number, const QString& collectionPath, const QString& id = {}) override;

    void setNetworkEnabled(bool enabled) override;
    bool networkEnabled() const override { return networkEnabled_; }

private:
    // A listener whose documents cannot be routed: registered, and told its error.
    quint64 refusedListener(
        quint64 listenerId, const Error& error, std::function<void(const Error&)> onError);
    struct Shard {
        QString name;
        std::shared_ptr<PostgresDocumentStore> store;
    };
    // Where a call goes: one database, or (a query of "accounts") every shard.
    struct Route {
        PostgresDocumentStore* store = nullptr;
        QString name;
        bool everyShard = false;
        // A family not placed yet: the shard its first write would go to.
        bool placed = true;
    };
    struct MergedListener;
    // A commit's part in one database.
    struct Part {
        PostgresDocumentStore* store = nullptr;
        QString name;
        QList<WriteOperation> writes;
        QList<ReadVersion> expected;
        QList<QueryRead> queries;
        // The families not placed yet whose documents the part writes: placed on its shard
        // with the commit's decision.
        QStringList placing;
    };

    ShardedDocumentStore() = default;
    Outcome<void> initialise(const ShardMap& map, const QString& streamSlot);
    // Before the engines open: a prepared commit holds its rows' locks, which their tables'
    // making waits for.
    Outcome<void> finishInDoubt(const QString& database);

    Outcome<Route> routeDocument(const QString& collectionPath, const QString& id);
    Outcome<Route> routeQuery(const QString& collectionPath);
    Outcome<Route> routeAccount(const QString& account);
    // The commit's parts: one database, or one shard and the root database (the root's part
    // last); or why it cannot be. Nothing is recorded: a family's placement goes with the
    // decision of the commit that first writes its documents.
    Outcome<QList<Part>> planCommit(const QList<WriteOperation>& writes, const QList<ReadVersion>& expected,
        const QList<QueryRead>& queries);
    // Commits parts in two phases: each prepared, the decision recorded in the root database
    // together with the placement of the families the commit places, then each committed.
    // A commit that places a family runs so even in one database: a refused commit places none.
    Outcome<void> commitAcross(const Principal& principal, const QList<Part>& parts);
    static bool needsTwoPhases(const QList<Part>& parts);
    // Records the decision of the commit of that name, with the placements of its parts.
    Outcome<void> decide(const QString& commit, const QList<Part>& parts);
    PostgresDocumentStore* storeNamed(const QString& name) const;
    // The one database whose numbers a listener resumes with; none when there is none.
    std::optional<Route> resumeRoute(const QString& collectionPath, const QString& id);
    // Commits the writes queued on the other databases: the rules of the target may read
    // their documents, and those writes came first.
    void flushOthers(const PostgresDocumentStore* target);
    std::optional<DocumentMap> ruleLookup(const QString& collectionPath, const QString& id);
    QList<DocumentSnapshot> merged(const QuerySpec& query, QList<DocumentSnapshot> documents) const;

    ShardMap map_;
    std::shared_ptr<PostgresDocumentStore> root_;
    QList<Shard> shards_;
    std::unique_ptr<PostgresConnection> placements_;
    QHash<QString, QString> placed_; // account → shard name, as recorded
    struct Listening {
        QList<std::pair<PostgresDocumentStore*, quint64>> inner;
    };
    QHash<quint64, Listening> listeners_;
    quint64 lastListenerId_ = 0;
    bool networkEnabled_ = true;
};

} // namespace zentavo
