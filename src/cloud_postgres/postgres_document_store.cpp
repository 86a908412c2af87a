/*
 * Keeps documents in PostgreSQL as encoded blobs, with a second table of order keys that narrows
 * queries. Reads first flush the queued writes they could see, load and decode rows, then apply
 * the access rules. Writes reach commitGroup(), which runs a whole group in one serializable
 * transaction, first batched and, if the database objects, item by item, and then publishes the
 * changes to the listeners. Commits of other servers arrive through the replication stream in
 * streamed(). Both routes share versions_, which drops repeats, and log_, from which
 * changedSince() answers.
 */
#include "cloud_postgres/postgres_document_store.h"

#include "cloud/document_mutator.h"
#include "cloud/store_error.h"
#include "cloud/store_listener_hub.h"
#include "cloud/store_tables.h"
#include "cloud/value_codec.h"
#include "cloud/value_order.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace zentavo {

namespace {

using Pg = PostgresConnection;

constexpr qsizetype kPostgresMaxWrites = 500;
// Separates the segments of a field path in the key table ("a.b" is kept as a, b).
constexpr QChar kPostgresSegmentSeparator = QChar(0x1f);

// Each statement can run again on a database that already has its object, since initialise() runs
// the whole list at every start. documents holds one encoded blob a document; field_keys holds the
// rows that PostgresKeyRows makes from it, and its primary key refuses the same row twice. One
// sequence numbers the writes of all collections, so versions of different documents can be
// compared too.
const char* const kPostgresSchema[] = {
    "CREATE TABLE IF NOT EXISTS documents ("
    " account text NOT NULL, coll text NOT NULL, id text NOT NULL,"
    " version bigint NOT NULL, data bytea NOT NULL,"
    " PRIMARY KEY (account, coll, id))",
    "CREATE TABLE IF NOT EXISTS field_keys ("
    " account text NOT NULL, coll text NOT NULL, field text NOT NULL, elem boolean NOT NULL,"
    " key bytea NOT NULL, id text NOT NULL,"
    " PRIMARY KEY (account, coll, field, elem, key, id))",
    "CREATE INDEX IF NOT EXISTS field_keys_by_document ON field_keys (account, coll, id)",
    // The root collections and the staff's queries across families.
    "CREATE INDEX IF NOT EXISTS documents_by_collection ON documents (coll, id)",
    "CREATE INDEX IF NOT EXISTS field_keys_across_accounts ON field_keys (coll, field, elem, key)",
    "CREATE SEQUENCE IF NOT EXISTS document_versions",
};

QString postgresCode(const char* name)
{
    return QString::fromLatin1(name);
}

// Compares position by position, so the same documents in another order count as a difference.
// checkItem() uses it to tell whether a query read by a transaction still has its result.
bool postgresSameDocuments(const QList<DocumentSnapshot>& a, const QList<DocumentSnapshot>& b)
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

// An element of a text-form array literal, quoted.
void postgresAppendArrayElement(QByteArray& out, const QByteArray& element)
{
    // More than the opening brace means that an element is already there. Each element is quoted,
    // so commas, braces, empty texts and the word NULL stay plain text; a"b is written as "a\"b".
    if (out.size() > 1) {
        out.append(',');
    }
    out.append('"');
    for (const char c : element) {
        if (c == '"' || c == '\\') {
            out.append('\\');
        }
        out.append(c);
    }
    out.append('"');
}

QByteArray postgresByteaText(const QByteArray& bytes)
{
    // The hex form of bytea: the bytes 01 ff give \x01ff. Inside an array literal
    // postgresAppendArrayElement() doubles the backslash, and PostgreSQL undoes that when it reads
    // the array.
    return QByteArrayLiteral("\\x") + bytes.toHex();
}

// The key table's rows of a document: each field that holds no map, under its path, with the
// order key of its value; an array also with one row per distinct element.
struct PostgresKeyRows {
    // These texts are parallel array literals: position n of each belongs to row n, and unnest()
    // puts the rows together again. They stay open, without the closing brace, until the
    // statement's parameters are built.
    QByteArray fields = "{";
    QByteArray elems = "{";
    QByteArray keys = "{";
    // The rows' documents, when the rows are of several.
    QByteArray accounts = "{";
    QByteArray colls = "{";
    QByteArray ids = "{";
    // Empty when the rows are of one document, as in writeDocument(); accounts, colls and ids then
    // get no elements and the statement names the document itself.
    QList<QByteArray> owner;
    QSet<QByteArray> seen;
    int count = 0;

    // The rows added next are of this document.
    void startDocument(const QString& account, const QString& collectionPath, const QString& id)
    {
        owner = { account.toUtf8(), collectionPath.toUtf8(), id.toUtf8() };
        // Repeats matter only within a document: two documents may well hold the same field with
        // the same key.
        seen.clear();
    }
    void add(const QString& field, bool elem, const QByteArray& key)
    {
        const QByteArray fieldUtf8 = field.toUtf8();
        QByteArray identity = fieldUtf8 + (elem ? "\x01" : "\x00") + key;
        // An array such as [x, y, x] offers x twice, and a second row for it would break the
        // table's primary key.
        if (seen.contains(identity)) {
            return;
        }
        seen.insert(identity);
        if (!owner.isEmpty()) {
            postgresAppendArrayElement(accounts, owner.at(0));
            postgresAppendArrayElement(colls, owner.at(1));
            postgresAppendArrayElement(ids, owner.at(2));
        }
        postgresAppendArrayElement(fields, fieldUtf8);
        postgresAppendArrayElement(elems, elem ? "t" : "f");
        postgresAppendArrayElement(keys, postgresByteaText(key));
        ++count;
    }
    void addMap(const QString& prefix, const DocumentMap& map)
    {
        // A nested map is walked into and gets no row itself, so an empty one leaves no trace. For
        // {name: A, tags: [x, y, x], address: {city: B}} there are five rows: name, tags as a
        // whole, tags with element x, tags with element y, and address and city joined by the
        // separator.
        for (const DocumentMap::Entry& entry : map) {
            const QString field
                = prefix.isEmpty() ? entry.first : prefix + kPostgresSegmentSeparator + entry.first;
            if (entry.second.isMap()) {
                addMap(field, entry.second.toMap());
                continue;
            }
            add(field, false, ValueOrder::key(entry.second));
            if (entry.second.isList()) {
                for (const DocumentValue& element : entry.second.toList()) {
                    add(field, true, ValueOrder::key(element));
                }
            }
        }
    }
};

// A text-form array's end.
QByteArray postgresClosedArray(QByteArray array)
{
    array.append('}');
    return array;
}

Pg::Param postgresArray(const QByteArray& open)
{
    return Pg::Param { postgresClosedArray(open), false, false };
}

QString postgresFieldName(const FieldPath& path)
{
    // Joins with the separator that addMap() uses, so that a query's field meets the stored one. A
    // name that itself holds a dot stays different from a nested path.
    return path.segments().join(kPostgresSegmentSeparator);
}

bool postgresIsRange(QueryOperator op)
{
    return op == QueryOperator::Less || op == QueryOperator::LessOrEqual || op == QueryOperator::Greater
        || op == QueryOperator::GreaterOrEqual;
}

// A condition the key table can answer: the rows whose keys can match, a superset of the
// documents that pass it.
struct PostgresCandidates {
    // low decides which form is in use: when it is set the range counts and keys is not read,
    // otherwise keys is searched.
    QString field;
    bool elem = false;
    QList<QByteArray> keys; // any of them
    std::optional<QByteArray> low; // or a range [low or (low, high) or high]
    bool lowOpen = false;
    QByteArray high;
    bool highOpen = true;
};

// Turns one condition into a search of the key table, or gives nothing when the table cannot
// answer it; runUnchecked() then leaves the condition to its later test. The search may find too
// many documents but must not miss one, because only the rows it finds are tested by
// query.matches().
std::optional<PostgresCandidates> postgresCandidatesFor(const QueryFilter& filter)
{
    if (filter.field.isDocumentId() || filter.field.isEmpty()) {
        return std::nullopt;
    }
    const auto holdsMap = [&filter]() {
        if (filter.value.isMap()) {
            return true;
        }
        if (filter.value.isList()) {
            for (const DocumentValue& value : filter.value.toList()) {
                if (value.isMap()) {
                    return true;
                }
            }
        }
        return false;
    };
    PostgresCandidates candidates;
    candidates.field = postgresFieldName(filter.field);
    switch (filter.op) {
    case QueryOperator::Equal:
    case QueryOperator::ArrayContains:
        // A map has no row under its own path, since addMap() replaces it by its fields, so
        // equality with a map cannot be looked up.
        if (filter.value.isMap() || filter.keys.size() != 1) {
            return std::nullopt;
        }
        candidates.elem = filter.op == QueryOperator::ArrayContains;
        candidates.keys = filter.keys;
        return candidates;
    case QueryOperator::In:
    case QueryOperator::ArrayContainsAny:
        // For these operators the value is the list of alternatives. One map among them is enough
        // to give up: searching for the others alone could miss documents that match the map.
        if (holdsMap() || filter.keys.isEmpty()) {
            return std::nullopt;
        }
        candidates.elem = filter.op == QueryOperator::ArrayContainsAny;
        candidates.keys = filter.keys;
        return candidates;
    default:
        break;
    }
    if (!postgresIsRange(filter.op) || filter.value.isMap() || filter.keys.size() != 1
        || filter.value.isNull() || ValueOrder::isNaN(filter.value)) {
        return std::nullopt;
    }
    // A range stays within its operand's type class.
    const ValueOrder::TypeClass typeClass = ValueOrder::typeClass(filter.value);
    const QByteArray& key = filter.keys.first();
    if (filter.op == QueryOperator::Greater || filter.op == QueryOperator::GreaterOrEqual) {
        // Greater than 5 searches from the key of 5, left out, up to the end of that value's type
        // class. Less than 5 starts at the bare class byte, which sorts before any longer key that
        // begins with it, and stops before the key of 5. Without the class bound the search would
        // run on into the keys of other types.
        candidates.low = key;
        candidates.lowOpen = filter.op == QueryOperator::Greater;
        candidates.high = ValueOrder::classEnd(typeClass);
        candidates.highOpen = true;
    } else {
        candidates.low = QByteArray(1, static_cast<char>(typeClass));
        candidates.lowOpen = false;
        candidates.high = key;
        candidates.highOpen = filter.op == QueryOperator::Less;
    }
    return candidates;
}

} // namespace

PostgresDocumentStore::PostgresDocumentStore()
    : connection_(std::make_unique<PostgresConnection>())
    , rules_([this](const QString& collectionPath, const QString& id) -> std::optional<DocumentMap> {
        // While tryBatched() runs, accepted writes may not have reached the database yet, so the
        // rules must look in the batch first. A document that the batch does not know has no write
        // waiting, and the lookup below can answer for it.
        if (batch_ != nullptr) {
            // A batched group's documents as its earlier items left them.
            const auto found = batch_->documents.find(collectionPath + QLatin1Char('/') + id);
            if (found != batch_->documents.end()) {
                if (!found->exists) {
                    return std::nullopt;
                }
                if (!found->decoded) {
                    try {
                        found->data = ValueCodec::decodeDocument(found->stored);
                    } catch (const Exception&) {
                        // The rules see a damaged document as a missing one, as with lookup();
                        // batchDocument() lets the same error through, so that an item which reads
                        // the document directly fails.
                        return std::nullopt;
                    }
                    found->decoded = true;
                    found->stored.clear();
                }
                return found->data;
            }
        }
        return ruleLookup_ ? ruleLookup_(collectionPath, id) : lookup(collectionPath, id);
    })
{
    listeners_ = std::make_unique<StoreListenerHub>(*this, rules_);
    queue_ = std::make_unique<CommitQueue>(
        this, [this](const QList<CommitQueue::Item>& items) { return commitGroup(items); });
    // Writes queued in the server's last turn still commit when it quits.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this]() { queue_->flush(); });
    }
}

PostgresDocumentStore::~PostgresDocumentStore()
{
    // Users go before what they use: the stream's callback reaches the listeners and the
    // connection, and so does the queue's.
    stream_.reset();
    queue_.reset();
    listeners_.reset();
    connection_.reset();
}

QString PostgresDocumentStore::defaultStreamSlot()
{
    return QStringLiteral("zentavo_server");
}

Outcome<std::shared_ptr<PostgresDocumentStore>> PostgresDocumentStore::open(
    const QString& connectionString, const QString& streamSlot)
{
    // The store is handed out only when initialise() has succeeded. On an error this last
    // reference releases the half-opened store, and the caller gets the error alone.
    std::shared_ptr<PostgresDocumentStore> store(new PostgresDocumentStore());
    Outcome<void> ready = store->initialise(connectionString, streamSlot);
    if (!ready.ok()) {
        return ready.error();
    }
    return store;
}

// The order of the steps matters. The tables must be there before the publication names one of
// them, and the replication slot must be there before the log position is read. Commits up to
// openedLsn_ are in the reads this engine makes; later ones are kept by the slot, so none falls
// between the two.
Outcome<void> PostgresDocumentStore::initialise(const QString& connectionString, const QString& streamSlot)
{
    if (!connection_->open(connectionString)) {
        return StoreError::make(postgresCode(StoreErrorCode::unavailable),
            QStringLiteral("The database cannot be reached"), connection_->lastError());
    }
    for (const char* statement : kPostgresSchema) {
        const Pg::Result made = connection_->exec(statement);
        if (!made.ok()) {
            return StoreError::make(postgresCode(StoreErrorCode::unavailable),
                QStringLiteral("The store's tables cannot be made"), made.message());
        }
    }
    // A sequence that has not been drawn from shows last_value 1 with is_called false, the same
    // last_value as after its first draw. The CASE turns the unused one into 0, so openedAt_ is 0
    // in a new database and the first write gets 1.
    const Pg::Result last
        = connection_->exec("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM document_versions");
    if (!last.ok() || last.rows() != 1) {
        return StoreError::make(postgresCode(StoreErrorCode::unavailable),
            QStringLiteral("The store's tables cannot be read"), last.message());
    }
    openedAt_ = last.integer(0, 0);
    changeNumber_ = openedAt_;
    const Outcome<void> prepared = prepareStream(streamSlot);
    if (!prepared.ok()) {
        return prepared;
    }
    const Pg::Result position = connection_->exec("SELECT pg_current_wal_insert_lsn()::text");
    const std::optional<quint64> lsn = position.ok() && position.rows() == 1
        ? PostgresChangeStream::parseLsn(position.text(0, 0))
        : std::nullopt;
    if (!lsn.has_value()) {
        return StoreError::make(postgresCode(StoreErrorCode::unavailable),
            QStringLiteral("The database's log position cannot be read"), position.message());
    }
    openedLsn_ = *lsn;
    stream_ = std::make_unique<PostgresChangeStream>(
        connectionString, streamSlot,
        [this](const PostgresChangeStream::Transaction& transaction) { streamed(transaction); }, this);
    stream_->start(); // or later, on its own
    return Outcome<void>::success();
}

Outcome<void> PostgresDocumentStore::prepareStream(const QString& streamSlot)
{
    // The publication is made before the slot: pgoutput looks it up in the catalogue as it stood
    // at each decoded change, so a slot older than its publication could meet changes that it
    // cannot decode.
    const Pg::Result published = connection_->exec("SELECT 1 FROM pg_publication WHERE pubname = $1",
        { Pg::text(QString::fromLatin1(PostgresChangeStream::publication)) });
    if (published.ok() && published.rows() == 0) {
        // CREATE PUBLICATION takes no parameters, so the name, a constant, is put into the text.
        // The joined array lives until the end of the whole expression, which is as long as exec()
        // needs the pointer.
        const Pg::Result made = connection_->exec((QByteArrayLiteral("CREATE PUBLICATION ")
            + PostgresChangeStream::publication + " FOR TABLE documents")
                                                      .constData());
        // 42710: another server made it meanwhile.
        if (!made.ok() && made.state() != "42710") {
            return StoreError::make(postgresCode(StoreErrorCode::unavailable),
                QStringLiteral("The store's change stream cannot be published"), made.message());
        }
    } else if (!published.ok()) {
        return StoreError::make(postgresCode(StoreErrorCode::unavailable),
            QStringLiteral("The store's change stream cannot be published"), published.message());
    }
    const Pg::Result slot = connection_->exec(
        "SELECT 1 FROM pg_replication_slots WHERE slot_name = $1", { Pg::text(streamSlot) });
    if (slot.ok() && slot.rows() == 1) {
        return Outcome<void>::success();
    }
    const Pg::Result made = connection_->exec(
        "SELECT pg_create_logical_replication_slot($1, 'pgoutput')", { Pg::text(streamSlot) });
    // 42710: made meanwhile. Without logical decoding (wal_level) or the right to replicate,
    // the server would not hear the other servers' commits: it refuses to start.
    if (!made.ok() && made.state() != "42710") {
        return StoreError::make(postgresCode(StoreErrorCode::unavailable),
            QStringLiteral("The store's change stream cannot be read (wal_level=logical and the REPLICATION "
                           "right are needed)"),
            made.message());
    }
    return Outcome<void>::success();
}

// Records a document's version and tells whether it is news. A version equal to the known one or
// lower is refused: after 7, another 7 or a late 6 returns false and streamed() skips the change.
// publish() calls it for the engine's own commits, which is how their copies from the stream are
// dropped.
bool PostgresDocumentStore::remember(const QString& collectionPath, const QString& id, qint64 version)
{
    const qint64 now = ClockSource::instance().elapsedMs();
    const QString path = collectionPath + QLatin1Char('/') + id;
    const auto known = versions_.find(path);
    if (known != versions_.end()) {
        if (known->version >= version) {
            return false;
        }
        *known = KnownVersion { version, now };
        return true;
    }
    versions_.insert(path, KnownVersion { version, now });
    // Old entries are swept only when the table passes a threshold, which is then set to twice
    // what is left: 3000 survivors give 6000, 100 give the floor of 1024. The cost of a sweep is
    // thus spread over many inserts, where a fixed threshold could bring one at each insert.
    if (versions_.size() > versionsPruneAt_) {
        for (auto it = versions_.begin(); it != versions_.end();) {
            it = now - it->atMs > versionsKeptMs ? versions_.erase(it) : std::next(it);
        }
        versionsPruneAt_ = std::max<qsizetype>(1024, versions_.size() * 2);
    }
    return true;
}

void PostgresDocumentStore::logChange(qint64 number, const QString& collectionPath, const QString& id)
{
    // The mark is the number in force before this change, not the change's own. With changeNumber_
    // at 10, a change numbered 14 is logged with mark 10 and raises it to 14; a change numbered 12
    // that arrives late from another server gets mark 14 and leaves it there. changedSince(10)
    // then finds both, and changedSince(14) only the late one.
    log_.append(LoggedChange { changeNumber_, collectionPath, id });
    changeNumber_ = std::max(changeNumber_, number);
    if (log_.size() > changeLogKeep) {
        log_.remove(0, log_.size() - changeLogKeep);
    }
}

// Passes on what the replication stream brings. Each change is held against versions_, decoded and
// logged, and the ones that remain go to the listeners in a single call, so a transaction's
// changes are not split between notifications.
void PostgresDocumentStore::streamed(const PostgresChangeStream::Transaction& transaction)
{
    const quint64 end = transaction.endLsn;
    if (end <= openedLsn_) {
        stream_->confirm(end); // before this engine opened: in every read it made
        return;
    }
    if (transaction.truncated) {
        // With the versions forgotten, the changes below count as news whatever was known of their
        // documents before.
        versions_.clear();
        listeners_->refreshAll();
    }
    QList<StoreChange> changes;
    for (const PostgresChangeStream::Change& change : transaction.changes) {
        // The engine's own commits were delivered when they committed, and the stream may
        // bring a change again after a lost connection. (A version merely read is not
        // remembered: listeners that were open before the read still need the change.)
        if (change.version != 0 && !remember(change.collectionPath, change.id, change.version)) {
            // Only a numbered change can be recognised as known; one with version 0 cannot be
            // compared and is passed on.
            continue;
        }
        std::optional<DocumentMap> data;
        try {
            // When the stream left the document's bytes out, the row is read as it stands now,
            // which may be newer than this change. A row that is gone by then leaves data empty,
            // and the listeners are told of a deletion.
            if (change.dataLeftOut) {
                std::optional<Stored> stored = load(change.collectionPath, change.id);
                if (stored.has_value()) {
                    data = std::move(stored->data);
                }
            } else if (change.data.has_value()) {
                data = ValueCodec::decodeDocument(*change.data);
            }
        } catch (const Failure&) {
            continue; // the listeners read it again when the database is back
        } catch (const Exception&) {
            continue; // a damaged document: reads say so
        }
        logChange(change.version, change.collectionPath, change.id);
        changes.append(StoreChange { change.collectionPath, change.id, std::move(data) });
    }
    if (!changes.isEmpty()) {
        listeners_->notify(changes);
        if (heard_) {
            heard_(changes);
        }
    }
    // The deliveries are queued on the event loop: the slot moves once they have run.
    QMetaObject::invokeMethod(
        this, [this, end]() { stream_->confirm(end); }, Qt::QueuedConnection);
}

// Answers true when in doubt, so a caller may read again without need. An empty id asks about the
// whole collection. The scan runs from the newest entry and may stop at the first smaller mark,
// because marks never fall along the log.
bool PostgresDocumentStore::changedSince(qint64 number, const QString& collectionPath, const QString& id)
{
    if (number > changeNumber_ || number < openedAt_) {
        return true; // a number of another process, or of before this engine opened
    }
    if (log_.size() >= changeLogKeep && log_.constFirst().mark >= number) {
        return true; // the log no longer reaches back to it
    }
    // The changes logged after the number was given: their marks are at least the number.
    for (qsizetype i = log_.size() - 1; i >= 0 && log_.at(i).mark >= number; --i) {
        const LoggedChange& change = log_.at(i);
        if (change.collectionPath == collectionPath && (id.isEmpty() || change.id == id)) {
            return true;
        }
    }
    return false;
}

void PostgresDocumentStore::flushBeforeRead(const QString& account)
{
    // A read sees every write queued before it that it could see: its own family's, and those
    // of the shared collections the access rules read. Another family's queued writes are not
    // acknowledged to anybody yet, so no caller can tell that they commit after this read, and
    // the read need not wait for their commit. A read of the shared collections (the staff
    // console's across families among them) waits for every queued write.
    if (account.isEmpty() || queue_->holdsWrite([&account](const WriteOperation& write) {
            const QString written = accountOf(write.collectionPath, write.id);
            return written.isEmpty() || written == account;
        })) {
        queue_->flush();
    }
}

// The account is the first column of both tables' primary keys, so readers and writers must derive
// it alike. "accounts" with id f1 gives f1, "accounts/f1/items" gives f1 whatever the id, and a
// root collection such as "rates" gives an empty text. "accounts" with an empty id is empty too,
// which makes a query over it run across all accounts.
QString PostgresDocumentStore::accountOf(const QString& collectionPath, const QString& id)
{
    static const QString accounts = QStringLiteral("accounts");
    if (collectionPath == accounts) {
        return id;
    }
    if (collectionPath.startsWith(accounts + QLatin1Char('/'))) {
        return collectionPath.section(QLatin1Char('/'), 1, 1);
    }
    return QString();
}

PostgresDocumentStore::Failure PostgresDocumentStore::failure(
    const PostgresConnection::Result& result, const QString& text) const
{
    // 40001: serialisation failure; 40P01: deadlock. Both leave nothing and may be tried again.
    const bool retry = result.state() == "40001" || result.state() == "40P01";
    // Callers act on the retry flag: commitGroup() runs the whole group again when it is set,
    // while tryGroup() answers other failures of a batch by trying the items one by one.
    return Failure { StoreError::make(
                         postgresCode(retry ? StoreErrorCode::aborted : StoreErrorCode::unavailable), text,
                         result.message()),
        retry };
}

// Gives nothing for a missing row, throws Failure when the database refuses the read and lets the
// codec's Exception through for damaged bytes. Inside a transaction it reads that transaction's
// snapshot, with the transaction's own earlier writes.
std::optional<PostgresDocumentStore::Stored> PostgresDocumentStore::load(
    const QString& collectionPath, const QString& id)
{
    const Pg::Result row = connection_->exec(
        "SELECT version, data FROM documents WHERE account = $1 AND coll = $2 AND id = $3",
        { Pg::text(accountOf(collectionPath, id)), Pg::text(collectionPath), Pg::text(id) });
    if (!row.ok()) {
        throw failure(row, QStringLiteral("The document cannot be read"));
    }
    if (row.rows() == 0) {
        return std::nullopt;
    }
    return Stored { row.integer(0, 0), ValueCodec::decodeDocument(row.bytes(0, 1)) };
}

// Reads a document for the access rules, whose callback can return only a document or nothing. A
// refused read and a damaged document therefore both count as missing.
std::optional<DocumentMap> PostgresDocumentStore::lookup(const QString& collectionPath, const QString& id)
{
    try {
        std::optional<Stored> stored = load(collectionPath, id);
        if (!stored.has_value()) {
            return std::nullopt;
        }
        return std::move(stored->data);
    } catch (const Failure&) {
        return std::nullopt;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Deletes as admin through the ordinary commit, so that the listeners and the change stream hear
// of it. commit() flushes the queue and runs a transaction of its own, so this must not be called
// while one is open.
void PostgresDocumentStore::purge(const QString& collectionPath, const QString& id)
{
    WriteOperation remove;
    remove.kind = WriteOperation::Kind::Delete;
    remove.collectionPath = collectionPath;
    remove.id = id;
    const Outcome<void> purged = commit(Principal::admin(), { remove });
    Q_UNUSED(purged); // a failed purge is retried at the next read; the document reads missing anyway
}

// The rules come after the read because they look at the document itself. An expired hand-off is
// deleted and counts as missing before the rules see it. version receives 0 for a missing
// document, the same value that checkItem() takes for one when the number comes back as an
// expected version.
Outcome<DocumentSnapshot> PostgresDocumentStore::getDocument(
    const Principal& principal, const QString& collectionPath, const QString& id, qint64* version)
{
    flushBeforeRead(accountOf(collectionPath, id));
    if (!DocumentMutator::isValidCollectionPath(collectionPath) || !DocumentMutator::isValidId(id)) {
        return StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
            QStringLiteral("Invalid document path"), collectionPath + QLatin1Char('/') + id);
    }
    // Cleared after the flush, whose commits check rules of their own, so that this read's checks
    // start afresh.
    rules_.clearMemo();
    std::optional<Stored> stored;
    try {
        stored = load(collectionPath, id);
    } catch (const Failure& failed) {
        return failed.error;
    } catch (const Exception&) {
        return StoreError::make(postgresCode(StoreErrorCode::dataLoss),
            QStringLiteral("The stored document is damaged"), collectionPath + QLatin1Char('/') + id);
    }
    if (stored.has_value() && StoreTables::isExpiredHandOff(collectionPath, stored->data)) {
        purge(collectionPath, id);
        stored.reset();
    }
    if (!rules_.canRead(principal, collectionPath, id, stored.has_value() ? &stored->data : nullptr)) {
        return StoreError::permissionDenied(collectionPath + QLatin1Char('/') + id);
    }
    if (version != nullptr) {
        *version = stored.has_value() ? stored->version : 0;
    }
    if (!stored.has_value()) {
        return DocumentSnapshot(collectionPath, id, false, DocumentMap());
    }
    return DocumentSnapshot(collectionPath, id, true, std::move(stored->data));
}

// Runs a query without asking the rules whether the caller may see the result. The SQL only
// narrows the rows to the collection, the account and at most one condition; the full conditions,
// the order and the limit are applied here. A refused statement and a damaged document both leave
// by an exception. checkItem() calls this inside an open transaction, so it must not begin or end
// one.
QList<DocumentSnapshot> PostgresDocumentStore::runUnchecked(const QuerySpec& query)
{
    const QString& path = query.collectionPath();
    const QString account = accountOf(path, QString());
    std::optional<PostgresCandidates> candidates;
    for (const QueryFilter& filter : query.filters()) {
        std::optional<PostgresCandidates> usable = postgresCandidatesFor(filter);
        // A condition on a few keys narrows better than a range.
        if (usable.has_value()
            && (!candidates.has_value() || (candidates->low.has_value() && !usable->low))) {
            // The first usable condition is kept, except that a lookup by keys replaces a range:
            // for age > 5 and city = B the search goes by city, and age is left to matches().
            candidates = std::move(usable);
        }
    }
    // The family's collections are read within its account; the root collections (and
    // "accounts" itself, each document under its own account) across all.
    const bool withinAccount = !account.isEmpty();
    QList<Pg::Param> params { Pg::text(path) };
    QByteArray sql = "SELECT d.id, d.data FROM documents d WHERE d.coll = $1";
    if (withinAccount) {
        params.append(Pg::text(account));
        sql += " AND d.account = $2";
    }
    if (candidates.has_value()) {
        // The placeholders are counted before their parameters are added. With an account two are
        // already taken, so the field is $3 and the next ones $4 and $5; without one they are $2,
        // $3 and $4. The appends below must keep to that order.
        const QByteArray first = QByteArray::number(params.size() + 1);
        const QByteArray second = QByteArray::number(params.size() + 2);
        const QByteArray third = QByteArray::number(params.size() + 3);
        sql += " AND (d.account, d.id) IN (SELECT k.account, k.id FROM field_keys k WHERE k.coll = $1";
        if (withinAccount) {
            sql += " AND k.account = $2";
        }
        params.append(Pg::text(candidates->field));
        sql += " AND k.field = $" + first;
        if (!candidates->low.has_value()) {
            QByteArray keys = "{";
            for (const QByteArray& key : std::as_const(candidates->keys)) {
                postgresAppendArrayElement(keys, postgresByteaText(key));
            }
            keys.append('}');
            // The whole value of a field and the elements of an array have rows of the same shape
            // that differ in elem. Without this test a search for an element x would also bring
            // documents whose field is x itself.
            params.append(Pg::Param { candidates->elem ? "t" : "f", false, false });
            params.append(Pg::Param { keys, false, false });
            sql += " AND k.elem = $" + second + "::boolean AND k.key = ANY($" + third + "::bytea[]))";
        } else {
            // Ranges look at whole values only. For less than 5 the test becomes key >= the class
            // byte AND key < the key of 5, both sent as binary parameters, since keys may hold any
            // byte.
            params.append(Pg::blob(*candidates->low));
            params.append(Pg::blob(candidates->high));
            sql += QByteArray(" AND NOT k.elem AND k.key ") + (candidates->lowOpen ? ">" : ">=") + " $"
                + second + "::bytea AND k.key " + (candidates->highOpen ? "<" : "<=") + " $" + third
                + "::bytea)";
        }
    }
    const Pg::Result rows = connection_->exec(sql.constData(), params);
    if (!rows.ok()) {
        throw failure(rows, QStringLiteral("The query cannot be run"));
    }
    QList<DocumentSnapshot> found;
    for (int row = 0; row < rows.rows(); ++row) {
        const QString id = rows.text(row, 0);
        DocumentMap data = ValueCodec::decodeDocument(rows.bytes(row, 1));
        // The key rows only propose candidates, so all conditions are tested again on the decoded
        // document. Expired hand-offs are left out here but not deleted, unlike in getDocument().
        if (StoreTables::isExpiredHandOff(path, data) || !query.matches(id, data)) {
            continue;
        }
        found.append(DocumentSnapshot(path, id, true, std::move(data)));
    }
    if (found.size() > 1) {
        // The sort keys are built once a document and a list of indexes is sorted, so comparisons
        // neither build keys again nor move documents. With found as [C, A, B] the order becomes
        // 1, 2, 0, and each document is then moved out of found exactly once.
        QList<QList<QByteArray>> keys;
        keys.reserve(found.size());
        for (const DocumentSnapshot& document : std::as_const(found)) {
            keys.append(query.orderKeys(document.id(), document.data()));
        }
        std::vector<qsizetype> order(static_cast<size_t>(found.size()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [&](qsizetype a, qsizetype b) { return query.compareOrderKeys(keys.at(a), keys.at(b)) < 0; });
        QList<DocumentSnapshot> sorted;
        sorted.reserve(found.size());
        for (const qsizetype i : order) {
            sorted.append(std::move(found[i]));
        }
        found = std::move(sorted);
    }
    // The limit comes after filtering and sorting: as an SQL LIMIT it would cut off candidates
    // that have not been tested or put in order yet.
    if (query.limit().has_value() && found.size() > *query.limit()) {
        found.resize(*query.limit());
    }
    return found;
}

Outcome<void> PostgresDocumentStore::checkQueryAccess(
    const Principal& principal, const QuerySpec& query, const QList<DocumentSnapshot>& documents) const
{
    if (!rules_.canQuery(principal, query.collectionPath())) {
        return StoreError::permissionDenied(query.collectionPath());
    }
    // One document that may not be read refuses the whole query instead of being left out of it,
    // so a query's conditions must match only what the principal may see.
    for (const DocumentSnapshot& document : documents) {
        if (!rules_.canRead(principal, query.collectionPath(), document.id(), &document.data())) {
            return StoreError::permissionDenied(document.path());
        }
    }
    return Outcome<void>::success();
}

Outcome<QuerySnapshot> PostgresDocumentStore::runQuery(const Principal& principal, const QuerySpec& query)
{
    flushBeforeRead(accountOf(query.collectionPath(), QString()));
    if (query.buildError().has_value()) {
        return *query.buildError();
    }
    if (!DocumentMutator::isValidCollectionPath(query.collectionPath())) {
        return StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
            QStringLiteral("Invalid collection path"), query.collectionPath());
    }
    rules_.clearMemo();
    // Asked before the database is read, so a refused collection costs no query; the documents
    // found are judged afterwards by checkQueryAccess().
    if (!rules_.canQuery(principal, query.collectionPath())) {
        return StoreError::permissionDenied(query.collectionPath());
    }
    QList<DocumentSnapshot> documents;
    try {
        documents = runUnchecked(query);
    } catch (const Failure& failed) {
        return failed.error;
    } catch (const Exception&) {
        return StoreError::make(postgresCode(StoreErrorCode::dataLoss),
            QStringLiteral("A stored document is damaged"), query.collectionPath());
    }
    const Outcome<void> allowed = checkQueryAccess(principal, query, documents);
    if (!allowed.ok()) {
        return allowed.error();
    }
    return QuerySnapshot(std::move(documents), !networkEnabled_);
}

Outcome<void> PostgresDocumentStore::commit(const Principal& principal, const QList<WriteOperation>& writes,
    const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    queue_->flush(); // earlier writes first
    // A direct commit is a group of one, so it follows the same retries and fallback as queued
    // writes. expected and queries tell what the caller's transaction has read; with both empty,
    // no earlier read is checked.
    return commitGroup({ CommitQueue::Item { principal, writes, expected, queries } }).constFirst();
}

QCoro::Task<Outcome<void>> PostgresDocumentStore::queueCommit(const Principal& principal,
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    return queue_->enqueue(CommitQueue::Item { principal, writes, expected, queries });
}

// Gives one outcome for each item, in the items' order. Every attempt is a new transaction that
// reads and checks again, since the one before it left nothing. An item refused by a check is not
// a failure of the group: tryGroup() reports it as that item's outcome, and the others still
// commit.
QList<Outcome<void>> PostgresDocumentStore::commitGroup(const QList<CommitQueue::Item>& items)
{
    QList<Outcome<void>> outcomes;
    QList<StoreChange> changes;
    QList<qint64> numbers;
    for (int attempt = 0; attempt < commitTries; ++attempt) {
        changes.clear();
        numbers.clear();
        try {
            outcomes = tryGroup(items, changes, numbers);
            break;
        } catch (const Failure& failed) {
            // Ends whatever the attempt left open; with no transaction open PostgreSQL only warns.
            // The lists are emptied so that nothing uncommitted is published, and the error is set
            // for every item, which stands if no further attempt follows.
            connection_->control("ROLLBACK");
            changes.clear();
            numbers.clear();
            outcomes.clear();
            for (qsizetype i = 0; i < items.size(); ++i) {
                outcomes.append(failed.error);
            }
            if (!failed.retry) {
                break;
            }
        }
    }
    if (preparing_.has_value()) {
        // Prepared, not committed: the listeners hear of it once it is.
        prepared_.insert(*preparing_, Held { changes, numbers });
        return outcomes;
    }
    publish(changes, numbers);
    return outcomes;
}

void PostgresDocumentStore::publish(const QList<StoreChange>& changes, const QList<qint64>& numbers)
{
    // changes and numbers run in parallel, one number a change. The versions are remembered and
    // logged before the listeners are told, so whatever a listener starts in answer finds the
    // commit already known to changedSince().
    for (qsizetype i = 0; i < changes.size(); ++i) {
        remember(changes.at(i).collectionPath, changes.at(i).id, numbers.at(i));
        logChange(numbers.at(i), changes.at(i).collectionPath, changes.at(i).id);
    }
    if (!changes.isEmpty()) {
        listeners_->notify(changes);
        if (heard_) {
            heard_(changes);
        }
    }
}

void PostgresDocumentStore::recheckDependents(const QList<StoreChange>& changes)
{
    listeners_->recheckDependents(changes);
}

bool PostgresDocumentStore::isPreparedName(const QString& name)
{
    if (name.isEmpty() || name.size() > 200) {
        return false;
    }
    // PREPARE TRANSACTION and the statements that finish it take no parameters, so the name stands
    // between quotes in their text. The characters allowed include no quote and no backslash, and
    // toLatin1() leaves them unchanged.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
            || c == QLatin1Char('_');
    });
}

// The first half of a two-phase commit. The checks run and the writes are made as in commit(), but
// endTransaction() ends with PREPARE TRANSACTION, and the changes wait in prepared_ until
// finishPrepared() commits or drops them. Listeners hear nothing until then.
Outcome<void> PostgresDocumentStore::prepare(const Principal& principal, const QList<WriteOperation>& writes,
    const QList<ReadVersion>& expected, const QList<QueryRead>& queries, const QString& name)
{
    if (!isPreparedName(name)) {
        return StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
            QStringLiteral("A prepared commit's name holds a-z, 0-9, - and _ only"), name);
    }
    queue_->flush(); // earlier writes first
    // Set after the flush, because the flushed groups go through commitGroup() as well and would
    // otherwise be prepared under this name.
    preparing_ = name;
    const Outcome<void> outcome
        = commitGroup({ CommitQueue::Item { principal, writes, expected, queries } }).constFirst();
    preparing_.reset();
    if (!outcome.ok()) {
        // A refused item leaves an empty transaction prepared; a failed one none.
        (void)finishPrepared(name, false);
    }
    return outcome;
}

Outcome<void> PostgresDocumentStore::finishPrepared(const QString& name, bool commit)
{
    if (!isPreparedName(name)) {
        return StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
            QStringLiteral("A prepared commit's name holds a-z, 0-9, - and _ only"), name);
    }
    // PostgreSQL accepts neither statement inside a transaction block, so no transaction may be
    // open on the connection here. The quotes around the name rely on the check above.
    const QByteArray statement
        = (commit ? QByteArrayLiteral("COMMIT PREPARED '") : QByteArrayLiteral("ROLLBACK PREPARED '"))
        + name.toLatin1() + '\'';
    const Pg::Result finished = connection_->exec(statement.constData());
    const Held held = prepared_.take(name);
    if (!finished.ok()) {
        return StoreError::make(postgresCode(StoreErrorCode::unavailable),
            QStringLiteral("The prepared commit cannot be finished"), finished.message());
    }
    if (commit) {
        publish(held.changes, held.numbers);
    }
    return Outcome<void>::success();
}

// Makes one attempt at the group. Malformed items are refused before the transaction begins and do
// not hold up the rest. On return the transaction has been committed or prepared; on a Failure it
// may still be open, and commitGroup() rolls it back.
QList<Outcome<void>> PostgresDocumentStore::tryGroup(
    const QList<CommitQueue::Item>& items, QList<StoreChange>& changes, QList<qint64>& numbers)
{
    QList<Outcome<void>> outcomes;
    QList<qsizetype> toCommit;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QList<WriteOperation>& writes = items.at(i).writes;
        std::optional<Error> malformed;
        // A batch of 500 writes passes and one of 501 is refused.
        if (writes.size() > kPostgresMaxWrites) {
            malformed = StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
                QStringLiteral("A batch holds at most %1 writes").arg(kPostgresMaxWrites));
        }
        for (const WriteOperation& write : writes) {
            if (!malformed.has_value()
                && (!DocumentMutator::isValidCollectionPath(write.collectionPath)
                    || !DocumentMutator::isValidId(write.id))) {
                malformed = StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
                    QStringLiteral("Invalid document path"), write.documentPath());
            }
        }
        outcomes.append(malformed.has_value() ? Outcome<void>(*malformed) : Outcome<void>::success());
        // An item without writes still goes in when it has reads to check; one with neither
        // succeeds without asking the database.
        if (!malformed.has_value()
            && (!writes.isEmpty() || !items.at(i).expected.isEmpty() || !items.at(i).queries.isEmpty())) {
            toCommit.append(i);
        }
    }
    if (toCommit.isEmpty()) {
        return outcomes;
    }
    bool batched = false;
    try {
        tryBatched(items, toCommit, outcomes, changes, numbers);
        batched = true;
    } catch (const Failure& failed) {
        // A serialization failure or a deadlock concerns the transaction as a whole, so it goes up
        // to commitGroup(); other failures fall through to the run item by item.
        if (failed.retry) {
            throw;
        }
    }
    if (!batched) {
        // A failure of the database that the items' checks did not foresee: item by item,
        // so that only the item that meets it fails.
        connection_->control("ROLLBACK");
        changes.clear();
        numbers.clear();
        for (const qsizetype i : std::as_const(toCommit)) {
            // The batched run may have refused some of these items already; each is judged anew
            // below.
            outcomes[i] = Outcome<void>::success();
        }
        tryEachItem(items, toCommit, outcomes, changes, numbers);
    }
    // Not tried again item by item when it fails: the commit may have been made.
    endTransaction();
    return outcomes;
}

void PostgresDocumentStore::endTransaction()
{
    // The hook, when set, runs with the group's writes sent and the transaction still open.
    if (beforeCommit_) {
        beforeCommit_();
    }
    const QByteArray ending = preparing_.has_value()
        ? QByteArrayLiteral("PREPARE TRANSACTION '") + preparing_->toLatin1() + '\''
        : QByteArrayLiteral("COMMIT");
    // A serializable transaction can be refused at this point although each of its statements
    // passed, so the answer must be checked before anything is published.
    const Pg::Result committed = connection_->exec(ending.constData());
    if (!committed.ok()) {
        throw failure(committed, QStringLiteral("The write cannot be committed"));
    }
}

// Reads the named documents at once, checks the items in memory one after another and sends the
// accepted writes together. A refused item has sent no write of its own, so no savepoint is needed
// to undo it. The transaction stays open for endTransaction().
void PostgresDocumentStore::tryBatched(const QList<CommitQueue::Item>& items,
    const QList<qsizetype>& toCommit, QList<Outcome<void>>& outcomes, QList<StoreChange>& changes,
    QList<qint64>& numbers)
{
    Batch batch;
    batch_ = &batch;
    // batch_ points to a local object, so it must be cleared on each way out, throws included;
    // otherwise the rules' lookup would read a batch that no longer exists.
    const auto done = qScopeGuard([this]() { batch_ = nullptr; });
    // The documents the items name, read in the statement that starts the transaction's
    // snapshot.
    QByteArray accounts = "{";
    QByteArray colls = "{";
    QByteArray ids = "{";
    const auto name = [&](const QString& collectionPath, const QString& id) {
        const QString path = collectionPath + QLatin1Char('/') + id;
        if (batch.documents.contains(path)) {
            return;
        }
        // Entered as not existing until a row says otherwise. A document without a row is thereby
        // known to be missing, and batchDocument() does not ask for it again. One named by several
        // items is read once.
        batch.documents.insert(path, GroupDocument {});
        postgresAppendArrayElement(accounts, accountOf(collectionPath, id).toUtf8());
        postgresAppendArrayElement(colls, collectionPath.toUtf8());
        postgresAppendArrayElement(ids, id.toUtf8());
    };
    for (const qsizetype i : toCommit) {
        for (const ReadVersion& read : items.at(i).expected) {
            name(read.collectionPath, read.id);
        }
        for (const WriteOperation& write : items.at(i).writes) {
            name(write.collectionPath, write.id);
        }
    }
    // BEGIN and the read travel together. A group that only checks queries names no document, and
    // the pipeline then holds BEGIN alone, which is why the rows below are read only when there
    // are two results.
    QList<Pg::Statement> start { { "BEGIN ISOLATION LEVEL SERIALIZABLE", {} } };
    if (!batch.documents.isEmpty()) {
        // Each document looked up by its key (the subquery's limit keeps the lookups apart
        // from the plan's choice of join, whatever the statistics were when it was planned).
        start.append({ "SELECT d.coll, d.id, d.version, d.data"
                       " FROM unnest($1::text[], $2::text[], $3::text[]) AS k(a, c, i)"
                       " CROSS JOIN LATERAL (SELECT coll, id, version, data FROM documents"
                       " WHERE account = k.a AND coll = k.c AND id = k.i LIMIT 1) d",
            { postgresArray(accounts), postgresArray(colls), postgresArray(ids) } });
    }
    const QList<Pg::Result> started = connection_->pipeline(start);
    for (const Pg::Result& result : started) {
        if (!result.ok()) {
            throw failure(result, QStringLiteral("The write cannot be committed"));
        }
    }
    if (started.size() > 1) {
        const Pg::Result& rows = started.at(1);
        for (int row = 0; row < rows.rows(); ++row) {
            GroupDocument& document
                = batch.documents[rows.text(row, 0) + QLatin1Char('/') + rows.text(row, 1)];
            document.exists = true;
            document.version = rows.integer(row, 2);
            document.stored = rows.bytes(row, 3);
        }
    }
    // Items are checked in queue order, and each sees the accepted writes of those before it. An
    // error ends that item only.
    for (const qsizetype i : toCommit) {
        std::optional<Error> itemError;
        try {
            itemError = applyBatched(items.at(i), changes, numbers);
        } catch (const Exception&) {
            itemError = StoreError::make(
                postgresCode(StoreErrorCode::dataLoss), QStringLiteral("A stored document is damaged"));
        }
        if (itemError.has_value()) {
            outcomes[i] = *itemError;
        }
    }
    // Sends what is still waiting. Before this point writes go out only when an item needs to find
    // earlier ones in the database.
    flushBatch(numbers);
}

// Gives a document as the group sees it, decoded on first use. The reference points into the hash
// and holds only until another document is inserted, so callers copy what they need at once.
PostgresDocumentStore::GroupDocument& PostgresDocumentStore::batchDocument(
    const QString& collectionPath, const QString& id)
{
    const QString path = collectionPath + QLatin1Char('/') + id;
    auto found = batch_->documents.find(path);
    if (found == batch_->documents.end()) {
        // Not named by the group's items (read by a rule, say): as the database holds it,
        // which no pending write has changed.
        const Pg::Result row = connection_->exec(
            "SELECT version, data FROM documents WHERE account = $1 AND coll = $2 AND id = $3",
            { Pg::text(accountOf(collectionPath, id)), Pg::text(collectionPath), Pg::text(id) });
        if (!row.ok()) {
            throw failure(row, QStringLiteral("The document cannot be read"));
        }
        GroupDocument document;
        if (row.rows() == 1) {
            document.exists = true;
            document.version = row.integer(0, 0);
            document.stored = row.bytes(0, 1);
        }
        found = batch_->documents.insert(path, std::move(document));
    }
    if (found->exists && !found->decoded) {
        found->data = ValueCodec::decodeDocument(found->stored); // throws when damaged
        found->decoded = true;
        found->stored.clear();
    }
    return *found;
}

// Judges an item without writing anything and gives the final state of each document it writes, or
// the first error. The read function is what separates the two routes: batchDocument() answers for
// the batched run, load() for the run item by item. Reads are verified first, so the writes are
// applied only to the state that the caller's transaction saw.
Outcome<QList<PostgresDocumentStore::Touched>> PostgresDocumentStore::checkItem(const CommitQueue::Item& item,
    const std::function<std::optional<Stored>(const QString&, const QString&)>& read)
{
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs());
    for (const ReadVersion& expected : item.expected) {
        const std::optional<Stored> stored = read(expected.collectionPath, expected.id);
        // 0 stands for a missing document. An expected 0 therefore fails when the document has
        // appeared since, and an expected 12 fails when it has been written again or deleted.
        if ((stored.has_value() ? stored->version : 0) != expected.version) {
            return StoreError::make(postgresCode(StoreErrorCode::aborted),
                QStringLiteral("A document read by the transaction has changed"),
                expected.collectionPath + QLatin1Char('/') + expected.id);
        }
    }
    for (const QueryRead& query : item.queries) {
        // Run again inside the transaction: a document that joined or left the result, or
        // changed in it, since the transaction read it aborts the commit.
        if (!postgresSameDocuments(runUnchecked(query.query), query.documents)) {
            return StoreError::make(postgresCode(StoreErrorCode::aborted),
                QStringLiteral("A query read by the transaction has another result now"),
                query.query.collectionPath());
        }
    }
    QList<Touched> touched;
    QHash<QString, qsizetype> byPath;
    for (const WriteOperation& write : item.writes) {
        const QString path = write.documentPath();
        // Several writes of one document share one entry. A set followed by an update reads the
        // row once, gives the update the set's result to work on and leaves a single final state
        // to store.
        qsizetype index = byPath.value(path, -1);
        if (index < 0) {
            std::optional<Stored> stored = read(write.collectionPath, write.id);
            std::optional<DocumentMap> original;
            if (stored.has_value()) {
                original = std::move(stored->data);
            }
            std::optional<DocumentMap> state;
            // original is the row as stored and state is what the writes see. For an expired
            // hand-off they differ: the write starts from nothing, yet original still tells that a
            // row with key rows is there to be replaced.
            if (original.has_value() && !StoreTables::isExpiredHandOff(write.collectionPath, *original)) {
                state = original;
            }
            index = touched.size();
            byPath.insert(path, index);
            touched.append(Touched { write.collectionPath, write.id, std::move(original), std::move(state) });
        }
        Touched& document = touched[index];
        Outcome<std::optional<DocumentMap>> next = DocumentMutator::apply(write, document.state, now);
        if (!next.ok()) {
            return next.error();
        }
        // Each write is judged from the state before it to the state after it, so state moves on
        // only when the rules agree. The memo is cleared because earlier writes of the group may
        // have changed documents that the rules look up.
        rules_.clearMemo();
        if (!rules_.canWrite(item.principal, AccessRules::operationOf(write.kind), write.collectionPath,
                write.id, document.state.has_value() ? &*document.state : nullptr,
                next.value().has_value() ? &*next.value() : nullptr,
                item.principal.isSuperAdmin() ? QStringList() : AccessRules::fieldsGivenBy(write))) {
            return StoreError::permissionDenied(path);
        }
        document.state = next.takeValue();
    }
    return touched;
}

std::optional<Error> PostgresDocumentStore::applyBatched(
    const CommitQueue::Item& item, QList<StoreChange>& changes, QList<qint64>& numbers)
{
    // An item that reads or writes again what an earlier one wrote, or runs a query, sees it
    // written: each write of a document keeps a version of its own.
    bool again = !item.queries.isEmpty();
    const auto pendingAt = [this](const QString& collectionPath, const QString& id) {
        const auto found = batch_->documents.constFind(collectionPath + QLatin1Char('/') + id);
        return found != batch_->documents.constEnd() && found->pending;
    };
    for (const ReadVersion& read : item.expected) {
        again = again || pendingAt(read.collectionPath, read.id);
    }
    for (const WriteOperation& write : item.writes) {
        again = again || pendingAt(write.collectionPath, write.id);
    }
    // The flush serves three needs. A waiting document gets its real version in place of 0 for
    // checkItem() to compare, runUnchecked() finds the waiting rows in the tables, and each
    // document stands at most once in a batch, since one INSERT with ON CONFLICT DO UPDATE may not
    // touch the same row twice.
    if (again) {
        flushBatch(numbers);
    }
    Outcome<QList<Touched>> checked
        = checkItem(item, [this](const QString& collectionPath, const QString& id) {
              const GroupDocument& stored = batchDocument(collectionPath, id);
              return stored.exists ? std::optional<Stored>(Stored { stored.version, stored.data })
                                   : std::nullopt;
          });
    if (!checked.ok()) {
        return checked.error();
    }
    QList<Touched> touched = checked.takeValue();
    QList<PendingWrite> writes;
    for (Touched& document : touched) {
        if (document.unchanged()) {
            continue; // a no-op write changes nothing and tells no listener
        }
        PendingWrite write { document.collectionPath, document.id, document.state, {},
            document.original.has_value(), 0 };
        if (document.state.has_value()) {
            write.encoded = ValueCodec::encodeDocument(*document.state);
            const QString path = document.collectionPath + QLatin1Char('/') + document.id;
            // Path and content count together, in bytes. The check comes before any of the item's
            // writes joins the batch, so an item with one document too large leaves nothing
            // behind.
            if (write.encoded.size() + path.toUtf8().size() > DocumentMutator::maxDocumentBytes) {
                return StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
                    QStringLiteral("The document is larger than 1 MiB"), path);
            }
        }
        writes.append(std::move(write));
    }
    // Accepted: its writes join the batch, and the later items see them.
    for (PendingWrite& write : writes) {
        GroupDocument& document = batch_->documents[write.collectionPath + QLatin1Char('/') + write.id];
        document.exists = write.data.has_value();
        document.data = write.data.value_or(DocumentMap());
        document.decoded = true;
        document.stored.clear();
        // The version is drawn by the database when the batch is flushed. Until then 0 is only a
        // filler, and pending makes a later item that names the document flush before it compares.
        document.version = 0;
        document.pending = true;
        // The write notes its place in numbers and puts 0 there for flushBatch() to replace. With
        // two numbers in the list this write gets place 2. changes grows in the same step, so both
        // lists keep matching positions.
        write.number = numbers.size();
        numbers.append(0);
        changes.append(StoreChange { write.collectionPath, write.id, write.data });
        batch_->pending.append(std::move(write));
    }
    return std::nullopt;
}

// Sends the waiting writes in one pipeline and fills in their versions. For an update of A, a
// deletion of B and a new C the statements are: 0 deletes the key rows of A and B, 1 is the
// message with B's version, 2 deletes B, 3 writes A and C, 4 adds their key rows. deletedAt is
// then {1} and writtenAt is 3.
void PostgresDocumentStore::flushBatch(QList<qint64>& numbers)
{
    if (batch_ == nullptr || batch_->pending.isEmpty()) {
        return;
    }
    QByteArray goneAccounts = "{";
    QByteArray goneColls = "{";
    QByteArray goneIds = "{";
    QByteArray accounts = "{";
    QByteArray colls = "{";
    QByteArray ids = "{";
    QByteArray data = "{";
    PostgresKeyRows keys;
    QList<Pg::Statement> statements;
    bool anyGone = false;
    bool anySet = false;
    for (const PendingWrite& write : std::as_const(batch_->pending)) {
        const QString account = accountOf(write.collectionPath, write.id);
        // Only a document that had a row can have old key rows. An updated one is listed here and
        // again below, since its key rows are replaced as a whole and not compared.
        if (write.existed) {
            postgresAppendArrayElement(goneAccounts, account.toUtf8());
            postgresAppendArrayElement(goneColls, write.collectionPath.toUtf8());
            postgresAppendArrayElement(goneIds, write.id.toUtf8());
            anyGone = true;
        }
        if (write.data.has_value()) {
            postgresAppendArrayElement(accounts, account.toUtf8());
            postgresAppendArrayElement(colls, write.collectionPath.toUtf8());
            postgresAppendArrayElement(ids, write.id.toUtf8());
            postgresAppendArrayElement(data, postgresByteaText(write.encoded));
            keys.startDocument(account, write.collectionPath, write.id);
            keys.addMap(QString(), *write.data);
            anySet = true;
        }
    }
    // The old key rows go first; then each deleted row, its version told by a message just
    // before it in the same transaction (the deleted row holds none); then the rows written
    // and their new key rows.
    if (anyGone) {
        // The key rows found by each document's key, as for the reads.
        statements.append({ "DELETE FROM field_keys WHERE ctid = ANY(ARRAY("
                            "SELECT r.ctid FROM unnest($1::text[], $2::text[], $3::text[]) AS k(a, c, i)"
                            " CROSS JOIN LATERAL (SELECT ctid FROM field_keys"
                            " WHERE account = k.a AND coll = k.c AND id = k.i OFFSET 0) r))",
            { postgresArray(goneAccounts), postgresArray(goneColls), postgresArray(goneIds) } });
    }
    QList<qsizetype> deletedAt;
    for (const PendingWrite& write : std::as_const(batch_->pending)) {
        if (write.data.has_value()) {
            continue;
        }
        // Notes where the pair of statements begins: the answer with the version is at this place
        // and the delete's answer one after it.
        deletedAt.append(statements.size());
        statements.append(
            { "SELECT v, pg_logical_emit_message(true, $1, v::text) FROM nextval('document_versions') AS v",
                { Pg::text(QString::fromLatin1(PostgresChangeStream::versionPrefix)) } });
        statements.append({ "DELETE FROM documents WHERE account = $1 AND coll = $2 AND id = $3 RETURNING 1",
            { Pg::text(accountOf(write.collectionPath, write.id)), Pg::text(write.collectionPath),
                Pg::text(write.id) } });
    }
    const qsizetype writtenAt = statements.size();
    if (anySet) {
        statements.append({ "INSERT INTO documents(account, coll, id, version, data)"
                            " SELECT a, c, i, nextval('document_versions'), d"
                            " FROM unnest($1::text[], $2::text[], $3::text[], $4::bytea[]) AS t(a, c, i, d)"
                            " ON CONFLICT (account, coll, id) DO UPDATE SET version = EXCLUDED.version,"
                            " data = EXCLUDED.data RETURNING coll, id, version",
            { postgresArray(accounts), postgresArray(colls), postgresArray(ids), postgresArray(data) } });
        // Documents without any field to index, such as empty ones, give no key rows, and then
        // there is nothing to insert.
        if (keys.count > 0) {
            statements.append({ "INSERT INTO field_keys(account, coll, id, field, elem, key)"
                                " SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::text[],"
                                " $5::boolean[], $6::bytea[])",
                { postgresArray(keys.accounts), postgresArray(keys.colls), postgresArray(keys.ids),
                    postgresArray(keys.fields), postgresArray(keys.elems), postgresArray(keys.keys) } });
        }
    }
    const QList<Pg::Result> results = connection_->pipeline(statements);
    for (const Pg::Result& result : results) {
        if (!result.ok()) {
            throw failure(result, QStringLiteral("The write cannot be committed"));
        }
    }
    QHash<QString, qint64> versions;
    if (anySet) {
        const Pg::Result& written = results.at(writtenAt);
        // The rows are matched by path, because RETURNING promises no order.
        for (int row = 0; row < written.rows(); ++row) {
            versions.insert(
                written.text(row, 0) + QLatin1Char('/') + written.text(row, 1), written.integer(row, 2));
        }
    }
    qsizetype deleted = 0;
    for (const PendingWrite& write : std::as_const(batch_->pending)) {
        const QString path = write.collectionPath + QLatin1Char('/') + write.id;
        qint64 version = 0;
        if (write.data.has_value()) {
            version = versions.value(path);
        } else {
            // Walks deletedAt in the order it was filled: both loops go through pending alike and
            // take only the writes without data.
            const qsizetype at = deletedAt.at(deleted++);
            const Pg::Result& numbered = results.at(at);
            const Pg::Result& removed = results.at(at + 1);
            // RETURNING 1 gives a row when the document was deleted. No row means that nothing was
            // there, and the batch fails rather than commit a version message without its
            // deletion.
            if (numbered.rows() != 1 || removed.rows() != 1) {
                throw failure(numbered.rows() != 1 ? numbered : removed,
                    QStringLiteral("The write cannot be committed"));
            }
            version = numbered.integer(0, 0);
        }
        // The sequence starts at 1, so 0 means that no row came back for this path.
        if (version == 0) {
            throw Failure { StoreError::make(postgresCode(StoreErrorCode::unavailable),
                                QStringLiteral("The write cannot be committed"), path),
                false };
        }
        numbers[write.number] = version;
        // The document counts as an ordinary stored one again, with a version that later items can
        // be compared with.
        GroupDocument& document = batch_->documents[path];
        document.version = version;
        document.pending = false;
    }
    batch_->pending.clear();
}

// The slower route, taken after the batched one has failed. Each item writes under a savepoint, so
// an error of the database undoes that item alone. Reads go through load() to the open
// transaction, which already holds the rows of the items before.
void PostgresDocumentStore::tryEachItem(const QList<CommitQueue::Item>& items,
    const QList<qsizetype>& toCommit, QList<Outcome<void>>& outcomes, QList<StoreChange>& changes,
    QList<qint64>& numbers)
{
    const Pg::Result begun = connection_->exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
    if (!begun.ok()) {
        throw failure(begun, QStringLiteral("The write cannot be committed"));
    }
    const Pg::Result saved = connection_->exec("SAVEPOINT item");
    if (!saved.ok()) {
        throw failure(saved, QStringLiteral("The write cannot be committed"));
    }
    for (qsizetype n = 0; n < toCommit.size(); ++n) {
        const qsizetype i = toCommit.at(n);
        QList<StoreChange> itemChanges;
        QList<qint64> itemNumbers;
        std::optional<Error> itemError;
        try {
            itemError = applyItem(items.at(i), itemChanges, itemNumbers);
        } catch (const Failure& failed) {
            // The whole group must run again from a new snapshot; going back to the savepoint
            // would keep the old one.
            if (failed.retry) {
                throw;
            }
            itemError = failed.error;
        } catch (const Exception&) {
            itemError = StoreError::make(
                postgresCode(StoreErrorCode::dataLoss), QStringLiteral("A stored document is damaged"));
        }
        // The item's end and the next item's savepoint in one round trip.
        QList<Pg::Statement> ending {
            { itemError.has_value() ? "ROLLBACK TO SAVEPOINT item" : "RELEASE SAVEPOINT item", {} }
        };
        // After ROLLBACK TO the savepoint still stands, and the next one of the same name hides
        // it. The last item needs no successor.
        if (n + 1 < toCommit.size()) {
            ending.append(Pg::Statement { "SAVEPOINT item", {} });
        }
        for (const Pg::Result& ended : connection_->pipeline(ending)) {
            if (!ended.ok()) {
                throw failure(ended, QStringLiteral("The write cannot be committed"));
            }
        }
        if (itemError.has_value()) {
            outcomes[i] = *itemError;
            continue;
        }
        // Only an item that was kept adds its changes, so the listeners are not told of writes
        // that were rolled back.
        changes.append(std::move(itemChanges));
        numbers.append(std::move(itemNumbers));
    }
}

// The counterpart of applyBatched() that writes each document at once and so knows its version
// straight away. An oversized document or a refused statement comes out of writeDocument() as a
// Failure, which tryEachItem() makes this item's error unless it is to be retried; documents the
// item wrote before that go with the savepoint.
std::optional<Error> PostgresDocumentStore::applyItem(
    const CommitQueue::Item& item, QList<StoreChange>& changes, QList<qint64>& numbers)
{
    Outcome<QList<Touched>> checked = checkItem(
        item, [this](const QString& collectionPath, const QString& id) { return load(collectionPath, id); });
    if (!checked.ok()) {
        return checked.error();
    }
    QList<Touched> touched = checked.takeValue();
    for (Touched& document : touched) {
        if (document.unchanged()) {
            continue; // a no-op write changes nothing and tells no listener
        }
        // The number is taken first, while document.state still holds the data; the next statement
        // moves it away.
        numbers.append(writeDocument(
            document.collectionPath, document.id, document.state, document.original.has_value()));
        changes.append(StoreChange { document.collectionPath, document.id, std::move(document.state) });
    }
    return std::nullopt;
}

// Stores or deletes one document inside the open transaction and returns its new version. existed
// tells whether old key rows may be there, and a new document is spared their delete. data without
// a value means deletion.
qint64 PostgresDocumentStore::writeDocument(
    const QString& collectionPath, const QString& id, const std::optional<DocumentMap>& data, bool existed)
{
    const QList<Pg::Param> key { Pg::text(accountOf(collectionPath, id)), Pg::text(collectionPath),
        Pg::text(id) };
    if (!data.has_value()) {
        // The deleted row holds no version: the change stream hears it from a message just
        // before the delete, in the same transaction.
        QList<Pg::Statement> statements;
        if (existed) {
            statements.append({ "DELETE FROM field_keys WHERE account = $1 AND coll = $2 AND id = $3", key });
        }
        statements.append(
            { "SELECT v, pg_logical_emit_message(true, $1, v::text) FROM nextval('document_versions') AS v",
                { Pg::text(QString::fromLatin1(PostgresChangeStream::versionPrefix)) } });
        statements.append(
            { "DELETE FROM documents WHERE account = $1 AND coll = $2 AND id = $3 RETURNING 1", key });
        const QList<Pg::Result> results = connection_->pipeline(statements);
        for (const Pg::Result& result : results) {
            if (!result.ok()) {
                throw failure(result, QStringLiteral("The write cannot be committed"));
            }
        }
        // The version and the delete are the last two answers whether or not key rows were deleted
        // first: places 1 and 2 of three, or 0 and 1 of two.
        const Pg::Result& numbered = results.at(results.size() - 2);
        const Pg::Result& removed = results.constLast();
        if (numbered.rows() != 1 || removed.rows() != 1) {
            throw failure(
                numbered.rows() != 1 ? numbered : removed, QStringLiteral("The write cannot be committed"));
        }
        return numbered.integer(0, 0);
    }
    const QByteArray encoded = ValueCodec::encodeDocument(*data);
    const QString path = collectionPath + QLatin1Char('/') + id;
    if (encoded.size() + path.toUtf8().size() > DocumentMutator::maxDocumentBytes) {
        throw Failure { StoreError::make(postgresCode(StoreErrorCode::invalidArgument),
                            QStringLiteral("The document is larger than 1 MiB"), path),
            false };
    }
    // The old key rows go, the row and its new key rows come: none needs another's answer, so
    // they go in one round trip.
    QList<Pg::Statement> statements;
    if (existed) {
        statements.append({ "DELETE FROM field_keys WHERE account = $1 AND coll = $2 AND id = $3", key });
    }
    QList<Pg::Param> row = key;
    row.append(Pg::blob(encoded));
    // The place of the answer that holds the version: 0 for a new document, 1 when the delete of
    // the key rows goes first.
    const qsizetype written = statements.size();
    statements.append({ "INSERT INTO documents(account, coll, id, version, data) VALUES($1, $2, $3, "
                        "nextval('document_versions'), $4)"
                        " ON CONFLICT (account, coll, id) DO UPDATE SET version = EXCLUDED.version, data = "
                        "EXCLUDED.data"
                        " RETURNING version",
        row });
    // The rows are of one document, so startDocument() is not called and $1 to $3 name the
    // document for all of them. The three arrays are closed here by hand and must have equal
    // lengths, which add() sees to by appending to each.
    PostgresKeyRows keys;
    keys.addMap(QString(), *data);
    if (keys.count > 0) {
        keys.fields.append('}');
        keys.elems.append('}');
        keys.keys.append('}');
        QList<Pg::Param> entries = key;
        entries.append({ Pg::Param { keys.fields, false, false }, Pg::Param { keys.elems, false, false },
            Pg::Param { keys.keys, false, false } });
        statements.append({ "INSERT INTO field_keys(account, coll, id, field, elem, key)"
                            " SELECT $1, $2, $3, f, e, k FROM unnest($4::text[], $5::boolean[], $6::bytea[]) "
                            "AS t(f, e, k)",
            entries });
    }
    const QList<Pg::Result> results = connection_->pipeline(statements);
    for (const Pg::Result& result : results) {
        if (!result.ok()) {
            throw failure(result, QStringLiteral("The write cannot be committed"));
        }
    }
    return results.at(written).integer(0, 0);
}

// The hub keeps the listeners and this engine feeds it: publish() and streamed() tell it of
// changes through notify().
quint64 PostgresDocumentStore::listenDocument(quint64 handleId, const Principal& principal,
    const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
{
    return listeners_->listenDocument(handleId, principal, collectionPath, id, std::move(callbacks));
}

quint64 PostgresDocumentStore::listenQuery(
    quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks)
{
    return listeners_->listenQuery(handleId, principal, query, std::move(callbacks));
}

void PostgresDocumentStore::removeListener(quint64 listenerId)
{
    listeners_->remove(listenerId);
}

void PostgresDocumentStore::principalChanged(quint64 handleId, const Principal& principal)
{
    listeners_->principalChanged(handleId, principal);
}

void PostgresDocumentStore::raiseListenerError(const QString& pathPrefix, const Error& error)
{
    listeners_->raiseError(pathPrefix, error);
}

void PostgresDocumentStore::setNetworkEnabled(bool enabled)
{
    // Among the methods here only runQuery() reads the flag, to set the second argument of its
    // QuerySnapshot. Reads and commits go on to the database whatever its value.
    networkEnabled_ = enabled;
}

} // namespace zentavo

#include "moc_postgres_document_store.cpp"
