#pragma once

#include "cloud/access_rules.h"
#include "cloud/commit_queue.h"
#include "cloud/document_store.h"
#include "cloud/numbered_changes.h"

#include <QString>

#include <memory>

namespace zentavo {

class StoreChangeWatch;
class StoreCommitWriter;
class StoreConnection;
class StoreListenerHub;
class StoreQueryRunner;
class StoreTables;

// The document database on one SQLite file (WAL mode, synchronous FULL): documents in
// their stored form, an index of field values by order key for the fields that queries
// use, and a change log that lets several processes on the same file see each other's
// commits. Its parts: the connection, the tables, the query runner, the commit writer, the
// listener hub and the change watch. See docs/design.md.
class SqliteDocumentStore : public DocumentStore, public NumberedChanges {
    Q_OBJECT
public:
    // How often the file is checked for other processes' commits when no file-change notice
    // arrives. The notices (on the file, its log and its folder) drive the check; the poll is
    // the slow fallback, so an idle program wakes seldom.
    static constexpr qint64 pollIntervalMs = 30'000;
    // Change-log rows kept; a process further behind re-runs all its listeners.
    static constexpr qint64 changeLogKeep = 10000;

    // Opens or creates the store file. A file that is not a store or fails its integrity
    // check is left untouched and the open fails with data-loss.
    static Outcome<std::shared_ptr<SqliteDocumentStore>> open(const QString& filePath);
    ~SqliteDocumentStore() override;

    Outcome<DocumentSnapshot> getDocument(const Principal& principal, const QString& collectionPath,
        const QString& id, qint64* version = nullptr) override;
    Outcome<QuerySnapshot> runQuery(const Principal& principal, const QuerySpec& query) override;
    Outcome<void> commit(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected = {}, const QList<QueryRead>& queries = {}) override;
    QCoro::Task<Outcome<void>> queueCommit(const Principal& principal, const QList<WriteOperation>& writes,
        const QList<ReadVersion>& expected, const QList<QueryRead>& queries) override;
    // Unsynced unless a durable write shares the group commit, as the copies below.
    QCoro::Task<Outcome<void>> queueUnsyncedCommit(const Principal& principal,
        const QList<WriteOperation>& writes, const QList<ReadVersion>& expected,
        const QList<QueryRead>& queries) override;
    // Queues writes that copy documents whose truth is held elsewhere (what a family's server
    // sent): their group commit skips the file's sync unless a durable write shares it. A crash
    // of the program loses none of them; a power cut may lose the last ones (the file stays
    // sound, and the next synced commit makes them durable too).
    QCoro::Task<Outcome<void>> queueCopyCommit(
        const Principal& principal, const QList<WriteOperation>& writes);

    quint64 listenDocument(quint64 handleId, const Principal& principal, const QString& collectionPath,
        const QString& id, ListenerCallbacks callbacks) override;
    quint64 listenQuery(quint64 handleId, const Principal& principal, const QuerySpec& query,
        ListenerCallbacks callbacks) override;
    void removeListener(quint64 listenerId) override;
    void principalChanged(quint64 handleId, const Principal& principal) override;
    void raiseListenerError(const QString& pathPrefix, const Error& error) override;

    void setNetworkEnabled(bool enabled) override;
    bool networkEnabled() const override { return networkEnabled_; }

    const QString& filePath() const;
    // The change-log number up to which every committed change has reached the listeners: a
    // listener's result delivered now holds every change up to it.
    qint64 changeNumber() const;
    qint64 changeNumberFor(const QString&, const QString&) override { return changeNumber(); }
    // Whether a change numbered after `number` (up to changeNumber()) touched the document, or
    // any document of the collection when id is empty. Also true when the log no longer reaches
    // back to `number`, or `number` lies ahead of it (a number of another file): then nothing
    // tells that nothing changed.
    bool changedSince(qint64 number, const QString& collectionPath, const QString& id = {}) override;
    // Looks for commits of other processes now (the watcher and the poll call this).
    void checkForExternalChanges();
    // A file-change notice may come before the commit is complete: check now, shortly after and
    // twice later (the change watch's looks).
    void wake();
    // A notice about a store file that is as this connection's last commit left it (same size
    // and time) tells of that commit only, and wakes nothing.
    void fileNotice(const QString& path);
    // Watches the file and its log again (the log comes and goes with the connections).
    // Watches the store files that exist; true when one came or went since the last look.
    bool rewatch();
    // The stored size of what the open listeners hold of their results' documents.
    qsizetype listenerResultBytes() const;
    // Runs SQLite's integrity check; true when it passes.
    bool integrityCheck();

private:
    explicit SqliteDocumentStore(QString filePath);
    Outcome<void> initialise();

    // A group commit of the writer, whose changes then reach the listeners.
    QList<Outcome<void>> commitGroup(const QList<CommitQueue::Item>& items);
    void purge(const QString& collectionPath, const QString& id);
    Outcome<void> checkQueryAccess(
        const Principal& principal, const QuerySpec& query, const QList<DocumentSnapshot>& documents) const;

    std::unique_ptr<StoreConnection> connection_;
    std::unique_ptr<StoreTables> tables_;
    AccessRules rules_;
    std::unique_ptr<StoreQueryRunner> queries_;
    std::unique_ptr<StoreCommitWriter> writer_;
    std::unique_ptr<StoreListenerHub> listeners_;
    std::unique_ptr<StoreChangeWatch> watch_;
    std::unique_ptr<CommitQueue> queue_;
    bool networkEnabled_ = true;
};

} // namespace zentavo
