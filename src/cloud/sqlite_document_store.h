#pragma once

#include "cloud/access_rules.h"
#include "cloud/commit_queue.h"
#include "cloud/document_store.h"
#include "cloud/listener_registry.h"
#include "cloud/sqlite_statement.h"
#include "foundation/timer_handle.h"
#include "foundation/timestamp.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

struct sqlite3;
class QFileSystemWatcher;

namespace zentavo {

// The document database on one SQLite file (WAL mode, synchronous FULL): documents in
// their stored form, an index of field values by order key for the fields that queries
// use, and a change log that lets several processes on the same file see each other's
// commits. See docs/design.md.
class SqliteDocumentStore : public DocumentStore {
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

    quint64 listenDocument(quint64 handleId, const Principal& principal, const QString& collectionPath,
        const QString& id, ListenerCallbacks callbacks) override;
    quint64 listenQuery(quint64 handleId, const Principal& principal, const QuerySpec& query,
        ListenerCallbacks callbacks) override;
    void removeListener(quint64 listenerId) override;
    void principalChanged(quint64 handleId, const Principal& principal) override;
    void raiseListenerError(const QString& pathPrefix, const Error& error) override;

    void setNetworkEnabled(bool enabled) override;
    bool networkEnabled() const override { return networkEnabled_; }

    const QString& filePath() const { return filePath_; }
    // Looks for commits of other processes now (the watcher and the poll call this).
    void checkForExternalChanges();
    // A file-change notice may come before the commit is complete: check now and twice more
    // shortly after.
    void wake();
    // A notice about a store file that is as this connection's last commit left it (same size
    // and time) tells of that commit only, and wakes nothing.
    void fileNotice(const QString& path);
    // Watches the file and its log again (the log comes and goes with the connections).
    // Watches the store files that exist; true when one came or went since the last look.
    bool rewatch();
    // Runs SQLite's integrity check; true when it passes.
    bool integrityCheck();

private:
    struct StoredDocument {
        qint64 version = 0;
        DocumentMap data;
    };
    // A field of one collection kept in the index: its value, or each element of its
    // array value (for array-contains).
    struct IndexedField {
        qint64 id = 0;
        QStringList segments;
        bool elements = false;
    };
    struct Change {
        QString collectionPath;
        QString id;
        std::optional<DocumentMap> data;
    };

    explicit SqliteDocumentStore(QString filePath);
    Outcome<void> initialise();

    SqliteStatement& statement(const QByteArray& sql);
    // The same for text that lives as long as the program (a literal): found by address.
    SqliteStatement& statement(const char* sql);
    bool exec(const char* sql);
    // A statement without results (BEGIN, COMMIT, SAVEPOINT, ...) through the statement cache.
    bool control(const char* sql);
    Error sqliteError(const QString& what) const;

    qint64 collectionId(const QString& path, bool create);
    qint64 fieldId(const QByteArray& name, bool create);
    // The field's index in the collection, built from the stored documents on first use;
    // -1 when it cannot be built now (the caller scans instead).
    qint64 indexedField(qint64 collection, const FieldPath& path, bool elements);
    bool isIndexed(qint64 collection, qint64 field) const;
    // Reloads the indexed fields when another connection added one.
    void loadIndexedFields();
    // The field's index keys in the document, ascending and without repeats.
    static QList<QByteArray> indexKeys(const IndexedField& field, const DocumentMap& data);

    std::optional<StoredDocument> load(qint64 collection, const QString& id);
    // The same with the id in UTF-8, as the write path holds it.
    std::optional<StoredDocument> loadUtf8(qint64 collection, QByteArrayView id);
    // The stored rows of the documents the writes touch, by document path (a path without a
    // row maps to none), read with one statement for many ids; empty for a single write.
    QHash<QString, std::optional<StoredDocument>> loadTouched(const QList<WriteOperation>& writes);
    std::optional<DocumentMap> lookup(const QString& collectionPath, const QString& id);
    bool isExpiredHandOff(const QString& collectionPath, const DocumentMap& data) const;
    void purge(const QString& collectionPath, const QString& id);

    Outcome<QList<DocumentSnapshot>> queryDocuments(const QuerySpec& query);
    Outcome<void> checkQueryAccess(
        const Principal& principal, const QuerySpec& query, const QList<DocumentSnapshot>& documents) const;

    // A new document's row, inserted with the other new rows of its commit; its texts in UTF-8,
    // alive until it is written.
    struct NewRow {
        qint64 collection = 0;
        QByteArrayView id;
        qint64 seq = 0;
        QByteArrayView data;
    };
    // Writes the document's index entries and its row (id in UTF-8): an update or a removal at
    // once, a new row added to newRows.
    void writeDocument(qint64 collection, QByteArrayView id, const std::optional<StoredDocument>& old,
        const std::optional<DocumentMap>& next, const QByteArray& encoded, qint64 seq,
        QList<NewRow>& newRows);
    void insertNewRows(const QList<NewRow>& rows);
    // Inserts count rows of the given number of columns: rowsPerStatement to a statement, the
    // rest one at a time; bindRow binds row i from the given first parameter on.
    void insertRows(const char* table, int columns, int rowsPerStatement, qsizetype count,
        const std::function<void(SqliteStatement&, int first, qsizetype i)>& bindRow);
    // A row of the change log; its texts in UTF-8, alive until it is written.
    struct LogRow {
        qint64 seq = 0;
        QByteArrayView collectionPath;
        QByteArrayView id;
        bool deleted = false;
    };
    // Writes the rows, many to a statement.
    void writeLog(const QList<LogRow>& rows);
    // A batch that cannot be formed (too many writes, a bad path): refused before any work.
    static std::optional<Error> malformed(const QList<WriteOperation>& writes);
    // One SQLite transaction for all items, each in a savepoint of its own; their outcomes.
    QList<Outcome<void>> commitGroup(const QList<CommitQueue::Item>& items);
    // The checks and writes of one item inside the open transaction: its refusal, or none
    // with its changes and change-log sequence numbers added.
    std::optional<Error> applyItem(
        const CommitQueue::Item& item, const Timestamp& now, QList<Change>& changes, QList<qint64>& seqs);
    // Forgets the collection and field ids interned since the marks (their rows rolled back).
    void forgetInterned(qsizetype collectionsMark, qsizetype fieldsMark);
    void rollbackInterned();

    void notify(const QList<Change>& changes);
    // Re-runs, under their principal, the listeners whose access the changed documents decide:
    // those of a user whose document changed and those below a changed device. A listener
    // that may no longer read ends with permission-denied.
    void recheckDependents(const QList<Change>& changes);
    void refreshListener(StoreListener& listener);
    void refreshAll();
    void applyChange(StoreListener& listener, const Change& change, const DocumentSnapshot& snapshot);

    QString filePath_;
    sqlite3* db_ = nullptr;
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> statements_;
    QHash<const char*, SqliteStatement*> literalStatements_; // owned by statements_
    QHash<QString, qint64> collections_;
    QHash<QByteArray, qint64> fields_;
    QList<QString> internedCollections_;
    QList<QByteArray> internedFields_;
    QHash<qint64, QList<IndexedField>> indexed_;
    qint64 indexGeneration_ = -1;
    AccessRules rules_;
    std::unique_ptr<ListenerRegistry> listeners_;
    std::unique_ptr<CommitQueue> queue_;
    bool networkEnabled_ = true;
    qint64 lastSeq_ = 0;
    // The change-log number the next change of the open commit takes (read under its lock).
    qint64 nextSeq_ = 0;
    qint64 dataVersion_ = -1;
    QSet<qint64> ownSeqs_;
    qint64 commitsSincePrune_ = 0;
    QFileSystemWatcher* watcher_ = nullptr;
    unsigned presentFiles_ = 0; // bit 0: the file, bit 1: its log
    // Size and modification time of each store file right after this connection's last commit.
    QHash<QString, std::pair<qint64, qint64>> ownMarks_;
    TimerHandle poll_;
    TimerHandle followUp_;
    TimerHandle secondFollowUp_;
};

} // namespace zentavo
