#pragma once

#include "cloud/commit_queue.h"
#include "cloud/store_change.h"
#include "cloud/store_tables.h"
#include "foundation/outcome.h"
#include "foundation/timestamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>

#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace zentavo {

class AccessRules;
class SqliteStatement;
class StoreConnection;
class StoreQueryRunner;

// Commits groups of write items in one SQLite transaction, each item in a savepoint of its
// own: checks what a transaction read, applies and checks each write against the access
// rules, and writes the documents' rows, their index entries and the change-log rows. Prunes
// the change log now and then.
class StoreCommitWriter {
public:
    // Each item's outcome, in order; and, once the transaction committed, its changes and
    // their change-log numbers.
    struct Result {
        QList<Outcome<void>> outcomes;
        bool committed = false;
        QList<StoreChange> changes;
        QList<qint64> seqs;
    };

    StoreCommitWriter(
        StoreConnection& connection, StoreTables& tables, StoreQueryRunner& queries, AccessRules& rules);

    Result commitGroup(const QList<CommitQueue::Item>& items);

private:
    // A new document's row, inserted with the other new rows of its commit; its texts in UTF-8,
    // alive until it is written.
    struct NewRow {
        qint64 collection = 0;
        QByteArrayView id;
        qint64 seq = 0;
        QByteArrayView data;
    };
    // A row of the change log; its texts in UTF-8, alive until it is written.
    struct LogRow {
        qint64 seq = 0;
        QByteArrayView collectionPath;
        QByteArrayView id;
        bool deleted = false;
    };

    // A batch that cannot be formed (too many writes, a bad path): refused before any work.
    static std::optional<Error> malformed(const QList<WriteOperation>& writes);
    // The checks and writes of one item inside the open transaction: its refusal, or none
    // with its changes and change-log sequence numbers added. With presume, a batch that
    // presumesNew() reads no stored rows; presumedWrong then tells that a document was stored
    // (or a write refused): what the item wrote is to be undone and the item applied again
    // without presume, which gives its true outcome.
    std::optional<Error> applyItem(const CommitQueue::Item& item, const Timestamp& now, bool presume,
        QList<StoreChange>& changes, QList<qint64>& seqs, bool& presumedWrong);
    // Whether the item's documents are taken as not stored before their rows are read: a batch
    // of sets (or merges, creates) into collections in which no such batch found a document
    // stored before.
    bool presumesNew(const QList<WriteOperation>& writes) const;
    // The item's writes after its reads were checked. With presumedNew no stored row is read:
    // every document is taken as new and its row inserted only where none is stored. Gives
    // false when that did not hold for some document (one stored, one removed) or a write was
    // refused.
    bool applyWrites(const CommitQueue::Item& item, const Timestamp& now, const QList<QByteArray>& idsUtf8,
        bool presumedNew, std::optional<Error>& refusal, QList<StoreChange>& changes, QList<qint64>& seqs);
    // Writes the document's index entries and its row (id in UTF-8): an update or a removal at
    // once, a new row added to newRows.
    void writeDocument(qint64 collection, QByteArrayView id,
        const std::optional<StoreTables::StoredDocument>& old, const std::optional<DocumentMap>& next,
        QByteArrayView encoded, qint64 seq, QList<NewRow>& newRows);
    // Inserts the rows; with ifNone, only where no row of the document is stored: false when
    // one was (the rows of its statement, and those after it, may then be partly written).
    bool insertNewRows(const QList<NewRow>& rows, bool ifNone);
    // How insertRows reads the rows: the first column (the collection) apart, as the rows of a
    // batch mostly share it and a statement whose rows all do binds it once.
    struct RowBinder {
        std::function<bool(qsizetype a, qsizetype b)> sameFirst;
        std::function<void(SqliteStatement&, int index, qsizetype i)> bindFirst;
        // Binds row i's other columns from the given parameter on.
        std::function<void(SqliteStatement&, int first, qsizetype i)> bindRest;
    };
    // Inserts count rows of the given number of columns: rowsPerStatement to a statement, the
    // rest one at a time. The clause follows each statement's rows; with one, a statement that
    // inserted fewer rows than it held stops the rest and gives false.
    bool insertRows(const char* table, int columns, int rowsPerStatement, qsizetype count,
        const RowBinder& rows, const char* clause = nullptr);
    // Writes the rows, many to a statement.
    void writeLog(const QList<LogRow>& rows);

    StoreConnection& connection_;
    StoreTables& tables_;
    StoreQueryRunner& queries_;
    AccessRules& rules_;
    // The change-log number the next change of the open commit takes (read under its lock).
    qint64 nextSeq_ = 0;
    qint64 commitsSincePrune_ = 0;
    // The texts of insertRows' statements, by their table, rows, shared first column and
    // clause (each a literal of this writer's).
    using SqlKey = std::tuple<const char*, int, bool, const char*>;
    std::map<SqlKey, QByteArray> sqlTexts_;
    // The collections in which a batch taken as new found a document stored (or was refused):
    // their batches read their rows first from then on.
    QSet<qint64> rewrittenCollections_;
};

} // namespace zentavo
