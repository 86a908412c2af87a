#include "cloud/store_commit_writer.h"

#include "cloud/access_rules.h"
#include "cloud/document_mutator.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/store_connection.h"
#include "cloud/store_error.h"
#include "cloud/store_query_runner.h"
#include "cloud/value_codec.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"

#include <QStringEncoder>

#include <algorithm>
#include <iterator>
#include <vector>

namespace zentavo {

namespace {

using Sql = StoreConnection;

constexpr qsizetype kMaxWrites = 500;
constexpr qint64 kPruneEvery = 1000;
// Change-log rows written by one statement, and new documents' rows.
constexpr int kLogRowsPerInsert = 32;
constexpr int kNewRowsPerInsert = 16;

bool sameDocuments(const QList<DocumentSnapshot>& a, const QList<DocumentSnapshot>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).id() != b.at(i).id() || !a.at(i).data().identical(b.at(i).data())) {
            return false;
        }
    }
    return true;
}

// A document an item writes, by its collection's path and its id as the writes hold them: a
// second write to the document applies to the state the first left. Found without making the
// document's path or taking Qt's seeded string hash, which showed in batches of new documents.
struct DocumentKey {
    QStringView collectionPath;
    QStringView id;
    bool operator==(const DocumentKey& other) const
    {
        return id == other.id && collectionPath == other.collectionPath;
    }
};

struct DocumentKeyHash {
    size_t operator()(const DocumentKey& key) const
    {
        // FNV-1a over both texts' UTF-16 units, a separator between them.
        quint64 hash = 14695981039346656037ULL;
        const auto add = [&hash](QStringView text) {
            for (const QChar c : text) {
                hash = (hash ^ c.unicode()) * 1099511628211ULL;
            }
        };
        add(key.collectionPath);
        hash = (hash ^ 0x10000U) * 1099511628211ULL;
        add(key.id);
        return static_cast<size_t>(hash ^ (hash >> 32));
    }
};

// The documents an item writes, each found by its key: an open-addressed table sized once
// for the item's writes, so no entry is allocated per write.
class DocumentSlots {
public:
    explicit DocumentSlots(qsizetype writes)
    {
        size_t capacity = 8;
        while (capacity < 2 * static_cast<size_t>(writes)) {
            capacity *= 2;
        }
        slots_.resize(capacity);
    }

    // The index kept for the key; a key not seen before keeps `index` and gives it back.
    qsizetype findOrAdd(const DocumentKey& key, qsizetype index)
    {
        const size_t mask = slots_.size() - 1;
        for (size_t at = DocumentKeyHash()(key) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.index < 0) {
                slot = Slot { key, index };
                return index;
            }
            if (slot.key == key) {
                return slot.index;
            }
        }
    }

private:
    struct Slot {
        DocumentKey key;
        qsizetype index = -1;
    };
    std::vector<Slot> slots_; // at most half full
};

} // namespace

StoreCommitWriter::StoreCommitWriter(
    StoreConnection& connection, StoreTables& tables, StoreQueryRunner& queries, AccessRules& rules)
    : connection_(connection)
    , tables_(tables)
    , queries_(queries)
    , rules_(rules)
{
}

void StoreCommitWriter::writeDocument(qint64 collection, QByteArrayView id,
    const std::optional<StoreTables::StoredDocument>& old, const std::optional<DocumentMap>& next,
    QByteArrayView encoded, qint64 seq, QList<NewRow>& newRows)
{
    if (const QList<StoreTables::IndexedField>* indexed = tables_.indexedFields(collection)) {
        for (const StoreTables::IndexedField& field : *indexed) {
            const QList<QByteArray> before
                = old.has_value() ? StoreTables::indexKeys(field, old->data) : QList<QByteArray>();
            const QList<QByteArray> after
                = next.has_value() ? StoreTables::indexKeys(field, *next) : QList<QByteArray>();
            QList<QByteArray> gone;
            std::set_difference(
                before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
            QList<QByteArray> added;
            std::set_difference(
                after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
            for (const QByteArray& key : std::as_const(gone)) {
                SqliteStatement& removeEntry = connection_.statement(
                    "DELETE FROM field_index WHERE coll = ?1 AND field = ?2 AND key = ?3 AND id = ?4");
                Sql::Use use(removeEntry);
                removeEntry.bind(1, collection).bind(2, field.id).bind(3, key).bindUnownedText(4, id);
                Sql::check(removeEntry.run());
            }
            for (const QByteArray& key : std::as_const(added)) {
                SqliteStatement& addEntry = connection_.statement(
                    "INSERT INTO field_index(coll, field, key, id) VALUES(?1, ?2, ?3, ?4)");
                Sql::Use use(addEntry);
                addEntry.bind(1, collection).bind(2, field.id).bind(3, key).bindUnownedText(4, id);
                Sql::check(addEntry.run());
            }
        }
    }
    // The row was read under the same write lock: a new document is inserted, an existing one
    // updated in place (its key and the key's index entry stay as they are).
    if (next.has_value() && !old.has_value()) {
        newRows.append(NewRow { collection, id, seq, encoded });
    } else if (next.has_value()) {
        SqliteStatement& update = connection_.statement(
            "UPDATE documents SET version = ?3, data = ?4 WHERE coll = ?1 AND id = ?2");
        Sql::Use use(update);
        update.bind(1, collection).bindUnownedText(2, id).bind(3, seq).bindUnowned(4, encoded);
        Sql::check(update.run());
    } else {
        SqliteStatement& remove = connection_.statement("DELETE FROM documents WHERE coll = ?1 AND id = ?2");
        Sql::Use use(remove);
        remove.bind(1, collection).bindUnownedText(2, id);
        Sql::check(remove.run());
    }
}

std::optional<Error> StoreCommitWriter::malformed(const QList<WriteOperation>& writes)
{
    if (writes.size() > kMaxWrites) {
        return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
            QStringLiteral("A batch holds at most %1 writes").arg(kMaxWrites));
    }
    // A batch's writes mostly share one collection: its path is checked once a run.
    const QString* checkedCollection = nullptr;
    for (const WriteOperation& write : writes) {
        const bool collectionValid
            = (checkedCollection != nullptr && *checkedCollection == write.collectionPath)
            || DocumentMutator::isValidCollectionPath(write.collectionPath);
        if (collectionValid) {
            checkedCollection = &write.collectionPath;
        }
        if (!collectionValid || !DocumentMutator::isValidId(write.id)) {
            return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
                QStringLiteral("Invalid document path"), write.documentPath());
        }
    }
    return std::nullopt;
}

StoreCommitWriter::Result StoreCommitWriter::commitGroup(const QList<CommitQueue::Item>& items)
{
    Result result;
    QList<Outcome<void>>& outcomes = result.outcomes;
    QList<qsizetype> toCommit;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CommitQueue::Item& item = items.at(i);
        if (const std::optional<Error> error = malformed(item.writes)) {
            outcomes.append(*error);
        } else {
            outcomes.append(Outcome<void>::success());
            if (!item.writes.isEmpty() || !item.expected.isEmpty() || !item.queries.isEmpty()) {
                toCommit.append(i);
            }
        }
    }
    if (toCommit.isEmpty()) {
        return result;
    }
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs());
    // Unsynced only when every item is a copy: a durable item's acknowledgement waits for the
    // sync (and that sync makes the copies before it durable too).
    const bool durable = std::any_of(
        toCommit.cbegin(), toCommit.cend(), [&items](qsizetype i) { return items.at(i).durable; });
    const bool synced = connection_.setSynced(durable) || !durable;
    const auto busy = [this] {
        return StoreError::make(QString::fromLatin1(StoreErrorCode::unavailable),
            QStringLiteral("The store file is busy"),
            QString::fromUtf8(sqlite3_errmsg(connection_.handle())));
    };
    if (!synced || !connection_.control("BEGIN IMMEDIATE")) {
        const Error refused = busy();
        for (const qsizetype i : toCommit) {
            outcomes[i] = refused;
        }
        return result;
    }
    // Each write in a savepoint of its own: one that fails leaves the others in the commit. A
    // write alone needs none: the transaction is its own.
    const bool savepoints = toCommit.size() > 1;
    QList<StoreChange>& changes = result.changes;
    QList<qint64>& seqs = result.seqs;
    QList<qsizetype> committed;
    std::optional<Error> groupError;
    // What a transaction reads first, under its lock.
    const auto readTables = [&] {
        try {
            tables_.loadIndexedFields();
            // The log's next number, as SQLite would give it: one above the largest kept (the
            // newest rows are never pruned, so a number is never given twice).
            SqliteStatement& last = connection_.statement("SELECT coalesce(max(seq), 0) FROM changes");
            Sql::Use use(last);
            Sql::check(last.step(), SQLITE_ROW);
            nextSeq_ = last.integer(0) + 1;
        } catch (const Sql::Failure&) {
            groupError = connection_.error(QStringLiteral("The write cannot be committed"));
        }
    };
    readTables();
    for (const qsizetype i : toCommit) {
        if (groupError) {
            break;
        }
        const StoreTables::InternMark internMark = tables_.internMark();
        const qint64 seqMark = nextSeq_;
        QList<StoreChange> itemChanges;
        QList<qint64> itemSeqs;
        std::optional<Error> itemError;
        // A batch's documents are first taken as new (no rows read); where that was wrong, the
        // item is undone and applied again with its rows read.
        for (bool presume = true;;) {
            if (savepoints && !connection_.control("SAVEPOINT item")) {
                groupError = connection_.error(QStringLiteral("The write cannot be committed"));
                break;
            }
            bool presumedWrong = false;
            try {
                itemError = applyItem(items.at(i), now, presume, itemChanges, itemSeqs, presumedWrong);
            } catch (const Sql::Failure&) {
                itemError = connection_.error(QStringLiteral("The write cannot be committed"));
            } catch (const Exception&) {
                itemError = StoreError::make(QString::fromLatin1(StoreErrorCode::dataLoss),
                    QStringLiteral("A stored document is damaged"));
            }
            if (sqlite3_get_autocommit(connection_.handle()) != 0) {
                // SQLite gave up the whole transaction (a full disk, an I/O error): nothing stays.
                groupError
                    = itemError.value_or(connection_.error(QStringLiteral("The write cannot be committed")));
                break;
            }
            if (itemError || !presumedWrong) {
                break;
            }
            // Undone without a savepoint of its own, which would copy each page the batch
            // changes once more.
            presume = false;
            tables_.forgetInterned(internMark);
            nextSeq_ = seqMark;
            itemChanges.clear();
            itemSeqs.clear();
            if (savepoints) {
                if (!connection_.control("ROLLBACK TO item") || !connection_.control("RELEASE item")) {
                    groupError = connection_.error(QStringLiteral("The write cannot be committed"));
                    break;
                }
                continue;
            }
            // The only item: its transaction is started again.
            connection_.control("ROLLBACK");
            if (!connection_.control("BEGIN IMMEDIATE")) {
                outcomes[i] = busy();
                return result;
            }
            readTables();
            if (groupError) {
                break;
            }
        }
        if (groupError) {
            break;
        }
        if (itemError) {
            if (savepoints) {
                connection_.control("ROLLBACK TO item");
                connection_.control("RELEASE item");
            } else {
                connection_.control("ROLLBACK");
            }
            tables_.forgetInterned(internMark);
            nextSeq_ = seqMark; // its log rows were rolled back with it
            outcomes[i] = *itemError;
            if (!savepoints) {
                return result; // the only write: nothing is left to commit
            }
            continue;
        }
        if (savepoints && !connection_.control("RELEASE item")) {
            groupError = connection_.error(QStringLiteral("The write cannot be committed"));
            break;
        }
        committed.append(i);
        changes.append(std::move(itemChanges));
        seqs.append(std::move(itemSeqs));
    }
    if (!groupError && !connection_.control("COMMIT")) {
        groupError = connection_.error(QStringLiteral("The write cannot be committed"));
    }
    if (groupError) {
        if (sqlite3_get_autocommit(connection_.handle()) == 0) {
            connection_.control("ROLLBACK");
        }
        tables_.rollbackInterned();
        for (const qsizetype i : toCommit) {
            if (outcomes.at(i).ok()) {
                outcomes[i] = *groupError;
            }
        }
        return result;
    }
    tables_.keepInterned();
    commitsSincePrune_ += seqs.isEmpty() ? 0 : 1;
    if (commitsSincePrune_ >= kPruneEvery) {
        commitsSincePrune_ = 0;
        try {
            SqliteStatement& prune = connection_.statement(
                "DELETE FROM changes WHERE seq <= (SELECT max(seq) FROM changes) - ?1");
            Sql::Use use(prune);
            prune.bind(1, SqliteDocumentStore::changeLogKeep);
            prune.run();
        } catch (const Sql::Failure&) {
            // pruning waits for the next round
        }
    }
    result.committed = true;
    return result;
}

std::optional<Error> StoreCommitWriter::applyItem(const CommitQueue::Item& item, const Timestamp& now,
    bool presume, QList<StoreChange>& changes, QList<qint64>& seqs, bool& presumedWrong)
{
    for (const ReadVersion& read : item.expected) {
        const std::optional<StoreTables::StoredDocument> stored
            = tables_.load(tables_.collectionId(read.collectionPath, false), read.id);
        if ((stored.has_value() ? stored->version : 0) != read.version) {
            return StoreError::make(QString::fromLatin1(StoreErrorCode::aborted),
                QStringLiteral("A document read by the transaction has changed"),
                read.collectionPath + QLatin1Char('/') + read.id);
        }
    }
    for (const QueryRead& read : item.queries) {
        // Run again under the write lock: a document that joined or left the result, or
        // changed in it, since the transaction read it aborts the commit.
        const Outcome<QList<DocumentSnapshot>> result = queries_.run(read.query);
        if (!result.ok()) {
            return result.error();
        }
        if (!sameDocuments(result.value(), read.documents)) {
            return StoreError::make(QString::fromLatin1(StoreErrorCode::aborted),
                QStringLiteral("A query read by the transaction has another result now"),
                read.query.collectionPath());
        }
    }
    // Each id in UTF-8 once, for the reads and the rows alike: all of them in one array, sized
    // for the most their UTF-8 can take, which the ids' arrays point into.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype most = 0;
    for (const WriteOperation& write : item.writes) {
        most += utf8.requiredSpace(write.id.size());
    }
    QByteArray idBytes(most, Qt::Uninitialized);
    QList<QByteArray> idsUtf8;
    idsUtf8.reserve(item.writes.size());
    {
        char* at = idBytes.data();
        for (const WriteOperation& write : item.writes) {
            char* end = utf8.appendToBuffer(at, write.id);
            idsUtf8.append(QByteArray::fromRawData(at, end - at));
            at = end;
        }
    }
    std::optional<Error> refusal;
    if (presume && presumesNew(item.writes)) {
        // A batch of new documents needs no read of their rows: inserting a row finds any
        // stored one anyway.
        if (applyWrites(item, now, idsUtf8, true, refusal, changes, seqs)) {
            return std::nullopt;
        }
        // Such a collection's batches read first from then on (a refusal, too, may come of
        // the rows taken as missing).
        const QString* last = nullptr;
        for (const WriteOperation& write : item.writes) {
            if (last == nullptr || *last != write.collectionPath) {
                rewrittenCollections_.insert(tables_.collectionId(write.collectionPath, false));
                last = &write.collectionPath;
            }
        }
        presumedWrong = true;
        return std::nullopt;
    }
    applyWrites(item, now, idsUtf8, false, refusal, changes, seqs);
    return refusal;
}

bool StoreCommitWriter::presumesNew(const QList<WriteOperation>& writes) const
{
    if (writes.size() < 2) {
        return false; // a single write reads its row by itself, as it did
    }
    for (const WriteOperation& write : writes) {
        if (write.kind == WriteOperation::Kind::Update || write.kind == WriteOperation::Kind::Delete) {
            return false; // made for stored documents
        }
    }
    if (rewrittenCollections_.isEmpty()) {
        return true;
    }
    const QString* last = nullptr;
    for (const WriteOperation& write : writes) {
        if (last == nullptr || *last != write.collectionPath) {
            if (rewrittenCollections_.contains(tables_.collectionId(write.collectionPath, false))) {
                return false;
            }
            last = &write.collectionPath;
        }
    }
    return true;
}

bool StoreCommitWriter::applyWrites(const CommitQueue::Item& item, const Timestamp& now,
    const QList<QByteArray>& idsUtf8, bool presumedNew, std::optional<Error>& refusal,
    QList<StoreChange>& changes, QList<qint64>& seqs)
{
    struct Touched {
        qint64 collection;
        QString collectionPath;
        QString id;
        QByteArray collectionUtf8; // as the statements take them, converted once
        QByteArray idUtf8;
        std::optional<StoreTables::StoredDocument> original;
        std::optional<DocumentMap> state;
        bool unchanged = true; // the state is the stored one: nothing to write or tell
        // Where the stored form of a changed state is in `encoded` (made while the document is
        // fresh in the cache); none for an unchanged or removed one.
        qsizetype encodedAt = 0;
        qsizetype encodedSize = 0;
    };
    QList<Touched> touched;
    touched.reserve(item.writes.size());
    // The stored forms of the item's documents, one after another.
    QByteArray encoded;
    const auto encodedOf = [&encoded](const Touched& document) {
        return QByteArrayView(encoded.constData() + document.encodedAt, document.encodedSize);
    };
    QList<std::optional<StoreTables::StoredDocument>> rows;
    if (!presumedNew) {
        rows = tables_.loadTouched(item.writes, idsUtf8);
    }
    DocumentSlots byDocument(item.writes.size());
    for (qsizetype w = 0; w < item.writes.size(); ++w) {
        const WriteOperation& write = item.writes.at(w);
        // The item's writes outlive the table, so their texts serve as its keys.
        const qsizetype index
            = byDocument.findOrAdd(DocumentKey { write.collectionPath, write.id }, touched.size());
        if (index == touched.size()) {
            const qint64 collection = tables_.collectionId(write.collectionPath, true);
            QByteArray idUtf8 = idsUtf8.at(w);
            // The first write of a document: its row, when many were read at once.
            std::optional<StoreTables::StoredDocument> original;
            if (!presumedNew) {
                original = !rows.isEmpty() ? std::move(rows[w]) : tables_.loadUtf8(collection, idUtf8);
            }
            std::optional<DocumentMap> state;
            if (original.has_value()
                && !StoreTables::isExpiredHandOff(write.collectionPath, original->data)) {
                state = original->data;
            }
            // A batch's writes mostly share one collection: its UTF-8 form is shared too.
            QByteArray collectionUtf8
                = !touched.isEmpty() && touched.last().collectionPath == write.collectionPath
                ? touched.last().collectionUtf8
                : write.collectionPath.toUtf8();
            touched.append(Touched { collection, write.collectionPath, write.id, std::move(collectionUtf8),
                std::move(idUtf8), std::move(original), state, true });
        }
        Touched& document = touched[index];
        Outcome<std::optional<DocumentMap>> next = DocumentMutator::apply(write, document.state, now);
        if (!next.ok()) {
            refusal = next.error();
            return false;
        }
        rules_.clearMemo();
        // The rules pass everything a super-admin (the backend among them) writes before they
        // look at the fields: their list is not made for it.
        if (!rules_.canWrite(item.principal, AccessRules::operationOf(write.kind), write.collectionPath,
                write.id, document.state.has_value() ? &*document.state : nullptr,
                next.value().has_value() ? &*next.value() : nullptr,
                item.principal.isSuperAdmin() ? QStringList() : AccessRules::fieldsGivenBy(write))) {
            refusal = StoreError::permissionDenied(write.documentPath());
            return false;
        }
        document.state = next.takeValue();
        document.unchanged = document.original.has_value()
            ? document.state.has_value() && document.original->data.identical(*document.state)
            : !document.state.has_value();
        document.encodedAt = encoded.size();
        if (!document.unchanged && document.state.has_value()) {
            ValueCodec::appendDocument(encoded, *document.state);
        }
        document.encodedSize = encoded.size() - document.encodedAt;
    }
    if (presumedNew) {
        // Every document is new: their rows go in before anything else is written, so that a
        // stored one is found first. Each takes the number the loop below gives it.
        QList<NewRow> firstRows;
        firstRows.reserve(touched.size());
        for (const Touched& document : std::as_const(touched)) {
            if (!document.state.has_value()) {
                return false; // a removal is only known to change nothing once the row is read
            }
            firstRows.append(NewRow {
                document.collection, document.idUtf8, nextSeq_ + firstRows.size(), encodedOf(document) });
        }
        if (!insertNewRows(firstRows, true)) {
            return false;
        }
    }
    QList<LogRow> log;
    log.reserve(touched.size());
    QList<NewRow> newRows;
    newRows.reserve(touched.size());
    for (Touched& document : touched) {
        if (document.unchanged) {
            continue; // a no-op write changes nothing and tells no listener
        }
        if (document.state.has_value()) {
            // A path takes at most three UTF-8 bytes a character: measured only near the limit.
            const qsizetype pathLength = document.collectionPath.size() + 1 + document.id.size();
            if (document.encodedSize + 3 * pathLength > DocumentMutator::maxDocumentBytes) {
                const QString path = document.collectionPath + QLatin1Char('/') + document.id;
                if (document.encodedSize + path.toUtf8().size() > DocumentMutator::maxDocumentBytes) {
                    refusal = StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
                        QStringLiteral("The document is larger than 1 MiB"), path);
                    return false;
                }
            }
        }
        const qint64 seq = nextSeq_++;
        log.append(LogRow { seq, document.collectionUtf8, document.idUtf8, !document.state.has_value() });
        seqs.append(seq);
        writeDocument(document.collection, document.idUtf8, document.original, document.state,
            encodedOf(document), seq, newRows);
        changes.append(StoreChange { document.collectionPath, document.id, std::move(document.state) });
    }
    if (!presumedNew) {
        insertNewRows(newRows, false);
    }
    writeLog(log);
    return true;
}

bool StoreCommitWriter::insertRows(const char* table, int columns, int rowsPerStatement, qsizetype count,
    const RowBinder& rows, const char* clause)
{
    // A statement per row showed in batches: its reset and start cost more than the row. With
    // a shared first column, every row's first value is ?1. OR FAIL: a row that breaks a
    // constraint fails the whole item, which is rolled back anyway, so SQLite keeps no journal
    // of its own for each statement to undo its first rows.
    // Each text made once for the writer's life: a statement of many rows is long to make.
    const auto sql = [&](int statementRows, bool sharedFirst) -> const QByteArray& {
        QByteArray& text = sqlTexts_[SqlKey { table, statementRows, sharedFirst, clause }];
        if (!text.isEmpty()) {
            return text;
        }
        text = QByteArray("INSERT OR FAIL INTO ") + table + " VALUES";
        int parameter = sharedFirst ? 2 : 1;
        for (int row = 0; row < statementRows; ++row) {
            text += row == 0 ? "(" : ", (";
            for (int column = 0; column < columns; ++column) {
                text += column == 0 ? "?" : ", ?";
                text += sharedFirst && column == 0 ? QByteArray("1") : QByteArray::number(parameter++);
            }
            text += ")";
        }
        if (clause != nullptr) {
            text += QByteArray(" ") + clause;
        }
        return text;
    };
    // Whether the statement just run inserted all its rows.
    const auto inserted = [&](int statementRows) {
        return clause == nullptr || sqlite3_changes(connection_.handle()) == statementRows;
    };
    // Each statement looked up once a call: its text is long to make and to find.
    SqliteStatement* full[2] = { nullptr, nullptr }; // each first column bound, or shared
    qsizetype at = 0;
    for (; count - at >= rowsPerStatement; at += rowsPerStatement) {
        bool shared = true;
        for (int row = 1; row < rowsPerStatement && shared; ++row) {
            shared = rows.sameFirst(at, at + row);
        }
        SqliteStatement*& prepared = full[shared ? 1 : 0];
        if (prepared == nullptr) {
            prepared = &connection_.statement(sql(rowsPerStatement, shared));
        }
        SqliteStatement& insert = *prepared;
        Sql::Use use(insert);
        if (shared) {
            rows.bindFirst(insert, 1, at);
        }
        for (int row = 0; row < rowsPerStatement; ++row) {
            if (shared) {
                rows.bindRest(insert, 2 + row * (columns - 1), at + row);
            } else {
                rows.bindFirst(insert, row * columns + 1, at + row);
                rows.bindRest(insert, row * columns + 2, at + row);
            }
        }
        Sql::check(insert.run());
        if (!inserted(rowsPerStatement)) {
            return false;
        }
    }
    if (at < count) {
        SqliteStatement& insert = connection_.statement(sql(1, false));
        for (; at < count; ++at) {
            Sql::Use use(insert);
            rows.bindFirst(insert, 1, at);
            rows.bindRest(insert, 2, at);
            Sql::check(insert.run());
            if (!inserted(1)) {
                return false;
            }
        }
    }
    return true;
}

bool StoreCommitWriter::insertNewRows(const QList<NewRow>& rows, bool ifNone)
{
    return insertRows("documents(coll, id, version, data)", 4, kNewRowsPerInsert, rows.size(),
        RowBinder {
            [&rows](qsizetype a, qsizetype b) { return rows.at(a).collection == rows.at(b).collection; },
            [&rows](SqliteStatement& insert, int index, qsizetype i) {
                insert.bind(index, rows.at(i).collection);
            },
            [&rows](SqliteStatement& insert, int first, qsizetype i) {
                const NewRow& row = rows.at(i);
                insert.bindUnownedText(first, row.id)
                    .bind(first + 1, row.seq)
                    .bindUnowned(first + 2, row.data);
            } },
        ifNone ? "ON CONFLICT(coll, id) DO NOTHING" : nullptr);
}

void StoreCommitWriter::writeLog(const QList<LogRow>& rows)
{
    insertRows("changes(coll, seq, id, deleted)", 4, kLogRowsPerInsert, rows.size(),
        RowBinder { [&rows](qsizetype a, qsizetype b) {
                       return rows.at(a).collectionPath == rows.at(b).collectionPath;
                   },
            [&rows](SqliteStatement& insert, int index, qsizetype i) {
                insert.bindUnownedText(index, rows.at(i).collectionPath);
            },
            [&rows](SqliteStatement& insert, int first, qsizetype i) {
                const LogRow& row = rows.at(i);
                insert.bind(first, row.seq)
                    .bindUnownedText(first + 1, row.id)
                    .bind(first + 2, row.deleted ? 1 : 0);
            } });
}

} // namespace zentavo
