/*
 * Keeps the numeric ids of collections and fields, builds and tracks the field indexes, and reads
 * stored documents. Ids are cached in memory, and names created inside a transaction are also
 * listed, so that whoever ends it must call keepInterned after a commit or rollbackInterned after
 * a rollback. The set of indexes is cached too and reloaded when the generation number in the meta
 * table differs from the one held. An index is built for one collection and field when first asked
 * for, in a transaction of its own, and its keys come from indexKeys.
 */
#include "cloud/store_tables.h"

#include "cloud/access_rules.h"
#include "cloud/store_connection.h"
#include "cloud/value_codec.h"
#include "cloud/value_order.h"
#include "cloud/write_operation.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"

#include <algorithm>

namespace zentavo {

namespace {

using Sql = StoreConnection;

// Ids asked for in one statement when a commit reads the rows it is about to write.
constexpr int kRowsPerRead = 64;

// Each segment ends with the bytes 00 01, and a zero byte inside it is written as 00 FF, so the
// end mark cannot occur within a segment. The path a, b becomes 61 00 01 62 00 01, which differs
// from the single segment ab, 61 62 00 01.
void appendSegment(QByteArray& out, const QString& segment)
{
    for (const char c : segment.toUtf8()) {
        out.append(c);
        if (c == 0) {
            out.append(static_cast<char>(0xFF));
        }
    }
    out.append(static_cast<char>(0x00));
    out.append(static_cast<char>(0x01));
}

QByteArray encodedFieldPath(const FieldPath& path)
{
    QByteArray out;
    for (const QString& segment : path.segments()) {
        appendSegment(out, segment);
    }
    return out;
}

// The reverse of encodedFieldPath. A segment is added only when its end mark is met, so bytes
// after the last mark are dropped.
QStringList decodedFieldPath(const QByteArray& encoded)
{
    QStringList segments;
    QByteArray segment;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        // An ordinary byte, or a zero with nothing after it to say what it means, is taken as it
        // is.
        if (c != 0 || i + 1 >= encoded.size()) {
            segment.append(c);
            continue;
        }
        ++i;
        if (encoded.at(i) == 0x01) {
            segments.append(QString::fromUtf8(segment));
            segment.clear();
        } else {
            segment.append(c); // an escaped zero byte
        }
    }
    return segments;
}

} // namespace

StoreTables::StoreTables(StoreConnection& connection)
    : connection_(connection)
{
}

// Looks in the cache, then in the table, and inserts a row only if create is set; otherwise an
// unknown path gives -1. A miss is not cached, so a collection made later by another connection is
// still found.
qint64 StoreTables::collectionId(const QString& path, bool create)
{
    const auto it = collections_.constFind(path);
    if (it != collections_.constEnd()) {
        return *it;
    }
    {
        SqliteStatement& select = connection_.statement("SELECT id FROM collections WHERE path = ?1");
        Sql::Use use(select);
        select.bindText(1, path);
        if (select.step() == SQLITE_ROW) {
            const qint64 id = select.integer(0);
            collections_.insert(path, id);
            return id;
        }
    }
    if (!create) {
        return -1;
    }
    SqliteStatement& insert = connection_.statement("INSERT INTO collections(path) VALUES(?1)");
    Sql::Use use(insert);
    insert.bindText(1, path);
    Sql::check(insert.run());
    // Must be read before any other insert on this connection, which would replace the value.
    const qint64 id = sqlite3_last_insert_rowid(connection_.handle());
    collections_.insert(path, id);
    // Only names inserted here are listed for undoing. An id found by the SELECT is cached but not
    // listed.
    internedCollections_.append(path);
    return id;
}

// Works like collectionId, for fields. The name is not plain text but the bytes indexedField
// makes: one letter for the kind of index, then the encoded path.
qint64 StoreTables::fieldId(const QByteArray& name, bool create)
{
    const auto it = fields_.constFind(name);
    if (it != fields_.constEnd()) {
        return *it;
    }
    {
        SqliteStatement& select = connection_.statement("SELECT id FROM fields WHERE name = ?1");
        Sql::Use use(select);
        select.bind(1, name);
        if (select.step() == SQLITE_ROW) {
            const qint64 id = select.integer(0);
            fields_.insert(name, id);
            return id;
        }
    }
    if (!create) {
        return -1;
    }
    SqliteStatement& insert = connection_.statement("INSERT INTO fields(name) VALUES(?1)");
    Sql::Use use(insert);
    insert.bind(1, name);
    Sql::check(insert.run());
    const qint64 id = sqlite3_last_insert_rowid(connection_.handle());
    fields_.insert(name, id);
    internedFields_.append(name);
    return id;
}

// The mark holds the lengths the two lists had at an earlier moment, and the names added since are
// dropped from the caches. With the collections a, b, c listed and a mark of 1, b and c are
// forgotten and a stays. The mark must not be longer than the lists are now.
void StoreTables::forgetInterned(InternMark mark)
{
    for (qsizetype i = mark.collections; i < internedCollections_.size(); ++i) {
        collections_.remove(internedCollections_.at(i));
    }
    for (qsizetype i = mark.fields; i < internedFields_.size(); ++i) {
        fields_.remove(internedFields_.at(i));
    }
    internedCollections_.resize(mark.collections);
    internedFields_.resize(mark.fields);
}

void StoreTables::rollbackInterned()
{
    // Ids handed out inside a rolled-back transaction may go to other names later.
    forgetInterned(InternMark {});
}

// For use after a commit: the ids stay cached, and only the record of what a rollback would have
// to undo is emptied.
void StoreTables::keepInterned()
{
    internedCollections_.clear();
    internedFields_.clear();
}

// Answers from memory alone, so an index built by another process is not seen until
// loadIndexedFields has run.
bool StoreTables::isIndexed(qint64 collection, qint64 field) const
{
    const auto it = indexed_.constFind(collection);
    if (it == indexed_.constEnd()) {
        return false;
    }
    return std::any_of(it->begin(), it->end(), [field](const IndexedField& f) { return f.id == field; });
}

// Null when no index is known for the collection. The pointer leads into the cached table, so it
// must not be kept across a call that can reload or extend it, such as indexedField.
const QList<StoreTables::IndexedField>* StoreTables::indexedFields(qint64 collection) const
{
    const auto it = indexed_.constFind(collection);
    return it != indexed_.constEnd() ? &*it : nullptr;
}

void StoreTables::loadIndexedFields()
{
    // The generation is read before the rows. If another process finishes an index in between, the
    // older number is kept with the newer rows, and the next call simply loads again.
    qint64 generation = 0;
    {
        SqliteStatement& select
            = connection_.statement("SELECT value FROM meta WHERE key = 'index_generation'");
        Sql::Use use(select);
        if (select.step() == SQLITE_ROW) {
            generation = select.integer(0);
        }
    }
    if (generation == indexGeneration_) {
        return;
    }
    QHash<qint64, QList<IndexedField>> indexed;
    SqliteStatement& select = connection_.statement(
        "SELECT i.coll, i.field, f.name FROM indexed_fields i JOIN fields f ON f.id = i.field");
    Sql::Use use(select);
    int rc = SQLITE_ROW;
    while ((rc = select.step()) == SQLITE_ROW) {
        const QByteArray name = select.blob(2);
        if (name.isEmpty()) {
            continue;
        }
        // The first byte of the name tells an index of array elements, e, from one of whole
        // values; the rest is the encoded path.
        indexed[select.integer(0)].append(
            IndexedField { select.integer(1), decodedFieldPath(name.mid(1)), name.at(0) == 'e' });
    }
    // Checked before the members change, so a read that fails halfway leaves the previous set and
    // its generation in place.
    Sql::check(rc);
    indexed_ = std::move(indexed);
    indexGeneration_ = generation;
}

// Gives the keys under which a document appears in one index. The list is empty if the path is
// missing, if it leads through something that is not a map, or if an index of elements meets a
// value that is not a list. For the path a, b the document {a: {b: 3}} gives the key of 3, and {a:
// 3} gives none.
QList<QByteArray> StoreTables::indexKeys(const IndexedField& field, const DocumentMap& data)
{
    const DocumentValue* value = nullptr;
    const DocumentMap* parent = &data;
    for (const QString& segment : field.segments) {
        value = parent == nullptr ? nullptr : parent->find(segment);
        if (value == nullptr) {
            return {};
        }
        parent = value->isMap() ? &value->toMap() : nullptr;
    }
    if (value == nullptr || value->isMap()) {
        return {}; // maps are not indexed as values
    }
    if (!field.elements) {
        return { ValueOrder::key(*value) };
    }
    QList<QByteArray> keys;
    if (value->isList()) {
        for (const DocumentValue& element : value->toList()) {
            keys.append(ValueOrder::key(element));
        }
        // Equal elements give one key: the list 2, 1, 2 leaves two keys, so a document has at most
        // one row per key.
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    return keys;
}

// Returns the field's id once the collection has the index, building it if need be, or -1 if that
// fails, in which case the caller has to read another way. The cheap checks come first, and the
// write lock is taken only when memory and the reloaded set both lack the index.
qint64 StoreTables::indexedField(qint64 collection, const FieldPath& path, bool elements)
{
    const QByteArray name = QByteArray(1, elements ? 'e' : 'v') + encodedFieldPath(path);
    qint64 field = fieldId(name, false);
    if (field >= 0 && isIndexed(collection, field)) {
        return field;
    }
    loadIndexedFields(); // another process may have built it
    if (field >= 0 && isIndexed(collection, field)) {
        return field;
    }
    // Takes the write lock at once, so that two processes cannot build the same index side by
    // side. SQLite refuses a BEGIN inside an open transaction, so a call made within one gets -1
    // when the index is missing.
    if (!connection_.exec("BEGIN IMMEDIATE")) {
        return -1;
    }
    auto abandon = [this]() -> qint64 {
        connection_.exec("ROLLBACK");
        rollbackInterned();
        return -1;
    };
    bool built = false;
    try {
        // Looked up again under the lock, because another process may have finished the index
        // while this one waited. In that case nothing is built and the commit just closes the
        // transaction.
        loadIndexedFields();
        field = fieldId(name, true);
        if (!isIndexed(collection, field)) {
            const IndexedField indexed { field, path.segments(), elements };
            SqliteStatement& insert = connection_.statement(
                "INSERT OR IGNORE INTO field_index(coll, field, key, id) VALUES(?1, ?2, ?3, ?4)");
            SqliteStatement& select = connection_.statement("SELECT id, data FROM documents WHERE coll = ?1");
            Sql::Use use(select);
            select.bind(1, collection);
            int rc = SQLITE_ROW;
            while ((rc = select.step()) == SQLITE_ROW) {
                const QString id = select.text(0);
                for (const QByteArray& key :
                    indexKeys(indexed, ValueCodec::decodeDocument(select.blobView(1)))) {
                    Sql::Use useInsert(insert);
                    insert.bind(1, collection).bind(2, field).bind(3, key).bindText(4, id);
                    Sql::check(insert.run());
                }
            }
            Sql::check(rc);
            // The index is recorded in the same transaction as its rows, so other connections see
            // it complete or not at all.
            SqliteStatement& record
                = connection_.statement("INSERT INTO indexed_fields(coll, field) VALUES(?1, ?2)");
            {
                Sql::Use useRecord(record);
                record.bind(1, collection).bind(2, field);
                Sql::check(record.run());
            }
            // Tells other processes that their cached set of indexes is out of date.
            SqliteStatement& bump = connection_.statement(
                "UPDATE meta SET value = CAST(value AS INTEGER) + 1 WHERE key = 'index_generation'");
            Sql::Use useBump(bump);
            Sql::check(bump.run());
            built = true;
        }
        if (!connection_.exec("COMMIT")) {
            throw Sql::Failure { sqlite3_errcode(connection_.handle()) };
        }
    } catch (const Sql::Failure&) {
        return abandon();
    } catch (const Exception&) {
        return abandon(); // a damaged document: the scan reports it
    }
    // Memory follows only after the commit has succeeded; every failure before this point goes
    // through abandon, which forgets the new ids.
    keepInterned();
    if (built) {
        // The generation loaded under the write lock, moved on by this build alone.
        ++indexGeneration_;
        indexed_[collection].append(IndexedField { field, path.segments(), elements });
    }
    return field;
}

std::optional<StoreTables::StoredDocument> StoreTables::load(qint64 collection, const QString& id)
{
    if (collection < 0) {
        return std::nullopt;
    }
    // The converted bytes live until the call returns, which covers the time the look-up has them
    // bound.
    return loadUtf8(collection, id.toUtf8());
}

// The id must already be UTF-8 and stay alive during the call. A negative collection, as
// collectionId returns for an unknown path, counts as no document.
std::optional<StoreTables::StoredDocument> StoreTables::loadUtf8(qint64 collection, QByteArrayView id)
{
    if (collection < 0) {
        return std::nullopt;
    }
    SqliteStatement& select
        = connection_.statement("SELECT version, data FROM documents WHERE coll = ?1 AND id = ?2");
    Sql::Use use(select);
    select.bind(1, collection).bindUnownedText(2, id);
    if (select.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return StoredDocument { select.integer(0), ValueCodec::decodeDocument(select.blobView(1)) };
}

// Reads ahead the stored rows for a batch of writes, where idsUtf8 holds the id of each write at
// the same position. With fewer than two writes the list comes back empty and the caller has to
// load for itself. Otherwise there is one entry per write, and a row goes only to the first write
// of its document. An empty entry thus means either that no row exists or that an earlier write
// names the same document.
QList<std::optional<StoreTables::StoredDocument>> StoreTables::loadTouched(
    const QList<WriteOperation>& writes, const QList<QByteArray>& idsUtf8)
{
    QList<std::optional<StoredDocument>> rows;
    if (writes.size() < 2) {
        return rows;
    }
    // A statement per document showed in batches: its reset, bindings and start cost more
    // than the look-up in the index.
    static const QByteArray sql = [] {
        QByteArray text = "SELECT id, version, data FROM documents WHERE coll = ?1 AND id IN (?2";
        // Parameter 1 is the collection and the 64 ids take 2 to 65. The text never varies, so one
        // statement serves every chunk.
        for (int i = 3; i < kRowsPerRead + 2; ++i) {
            text += ", ?" + QByteArray::number(i);
        }
        return text + ")";
    }();
    rows.resize(writes.size());
    // The writes by collection: a batch's writes mostly share one, so the last group is tried
    // first. No path is made and nothing hashed unless rows come back.
    struct Group {
        QString collectionPath;
        QList<qsizetype> writes;
        QList<QByteArray> ids; // in UTF-8, one per write (a repeated id is harmless in IN)
    };
    QList<Group> groups;
    QHash<QString, qsizetype> groupOf; // only once there are many collections
    for (qsizetype w = 0; w < writes.size(); ++w) {
        const WriteOperation& write = writes.at(w);
        qsizetype g = -1;
        if (!groups.isEmpty() && groups.last().collectionPath == write.collectionPath) {
            g = groups.size() - 1;
        } else if (groups.size() < 8) {
            // Up to eight groups are searched one by one; beyond that the hash finds the group.
            for (qsizetype i = 0; i < groups.size() && g < 0; ++i) {
                if (groups.at(i).collectionPath == write.collectionPath) {
                    g = i;
                }
            }
        } else {
            g = groupOf.value(write.collectionPath, -1);
        }
        if (g < 0) {
            g = groups.size();
            groups.append(Group { write.collectionPath, {}, {} });
            // Entered from the first group on, so that the hash is complete when the search
            // switches to it.
            groupOf.insert(write.collectionPath, g);
        }
        groups[g].writes.append(w);
        groups[g].ids.append(idsUtf8.at(w));
    }
    for (const Group& group : std::as_const(groups)) {
        const qint64 collection = collectionId(group.collectionPath, false);
        if (collection < 0) {
            continue; // a collection not made yet holds no rows
        }
        const QList<QByteArray>& ids = group.ids;
        QHash<QByteArray, qsizetype> firstWriteOf; // made at the first row that comes back
        for (qsizetype start = 0; start < ids.size(); start += kRowsPerRead) {
            SqliteStatement& select = connection_.statement(sql.constData());
            Sql::Use use(select);
            select.bind(1, collection);
            // Every place must be filled, as the statement has a fixed number of them. With 70 ids
            // the second chunk binds the ids 64 to 69 and then repeats id 69 in the other 58
            // places; IN still returns its row once.
            for (int i = 0; i < kRowsPerRead; ++i) {
                // The last chunk repeats its last id in the places left over.
                select.bindUnownedText(i + 2, ids.at(std::min(start + i, ids.size() - 1)));
            }
            int rc = SQLITE_ROW;
            while ((rc = select.step()) == SQLITE_ROW) {
                if (firstWriteOf.isEmpty()) {
                    firstWriteOf.reserve(ids.size());
                    // Going backwards lets the earliest write of a repeated id overwrite the later
                    // ones.
                    for (qsizetype i = ids.size() - 1; i >= 0; --i) {
                        firstWriteOf.insert(ids.at(i), group.writes.at(i)); // the first write last
                    }
                }
                const QByteArrayView id = select.blobView(0); // the stored UTF-8, uncopied
                // The key only borrows the row's bytes, which hold until the next step, so it may
                // be used for this search but not stored.
                const qsizetype w = firstWriteOf.value(QByteArray::fromRawData(id.data(), id.size()), -1);
                if (w >= 0) {
                    rows[w] = StoredDocument { select.integer(1),
                        ValueCodec::decodeDocument(select.blobView(2)) };
                }
            }
            Sql::check(rc);
        }
    }
    return rows;
}

// Never creates the collection: an unknown path gives -1, which load answers like a missing
// document.
std::optional<DocumentMap> StoreTables::lookup(const QString& collectionPath, const QString& id)
{
    std::optional<StoredDocument> stored = load(collectionId(collectionPath, false), id);
    if (!stored.has_value()) {
        return std::nullopt;
    }
    return std::move(stored->data);
}

bool StoreTables::isExpiredHandOff(const QString& collectionPath, const DocumentMap& data)
{
    if (collectionPath != AccessRules::authenticationCollection()) {
        return false;
    }
    const DocumentValue* ttl = data.find(QStringLiteral("ttl"));
    // A ttl equal to the present moment has not expired yet, and a document whose ttl is missing
    // or not a timestamp does not expire.
    return ttl != nullptr && ttl->isTimestamp()
        && ttl->toTimestamp().toMillisecondsSinceEpoch() < ClockSource::instance().nowMs();
}

} // namespace zentavo
