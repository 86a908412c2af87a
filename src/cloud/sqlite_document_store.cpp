#include "cloud/sqlite_document_store.h"

#include "cloud/document_mutator.h"
#include "cloud/store_error.h"
#include "cloud/store_file_check.h"
#include "cloud/value_codec.h"
#include "cloud/value_order.h"
#include "foundation/clock_source.h"
#include "foundation/exception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace zentavo {

namespace {

constexpr qsizetype kMaxWrites = 500;
constexpr int kBusyTimeoutMs = 10000;
constexpr qint64 kPruneEvery = 1000;
// Ids asked for in one statement when a commit reads the rows it is about to write.
constexpr int kRowsPerRead = 64;
// Change-log rows written by one statement, and new documents' rows.
constexpr int kLogRowsPerInsert = 32;
constexpr int kNewRowsPerInsert = 16;

// A failed SQLite call inside a commit; the commit rolls back and reports it.
struct SqlFailure {
    int code;
};

void check(int rc, int expected = SQLITE_DONE)
{
    if (rc != expected) {
        throw SqlFailure { rc };
    }
}

// Resets a cached statement when it goes out of use, so no read stays open.
class Use {
public:
    explicit Use(SqliteStatement& statement)
        : statement_(statement)
    {
    }
    ~Use() { statement_.reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    SqliteStatement& statement_;
};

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

QStringList decodedFieldPath(const QByteArray& encoded)
{
    QStringList segments;
    QByteArray segment;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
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

AccessRules::Operation ruleOperation(WriteOperation::Kind kind)
{
    switch (kind) {
    case WriteOperation::Kind::Set:
        return AccessRules::Operation::Set;
    case WriteOperation::Kind::Merge:
        return AccessRules::Operation::Merge;
    case WriteOperation::Kind::Update:
        return AccessRules::Operation::Update;
    case WriteOperation::Kind::Create:
        return AccessRules::Operation::Create;
    case WriteOperation::Kind::Delete:
        return AccessRules::Operation::Delete;
    }
    return AccessRules::Operation::Set;
}

QString code(const char* name)
{
    return QString::fromLatin1(name);
}

bool isListFilter(QueryOperator op)
{
    return op == QueryOperator::In || op == QueryOperator::ArrayContainsAny;
}

// What tells one state of a file from the next: its size and modification time.
std::pair<qint64, qint64> fileMark(const QFileInfo& file)
{
    return { file.size(), file.lastModified().toMSecsSinceEpoch() };
}

bool isRangeFilter(QueryOperator op)
{
    return op == QueryOperator::Less || op == QueryOperator::LessOrEqual || op == QueryOperator::Greater
        || op == QueryOperator::GreaterOrEqual;
}

// True when the index holds what the filter needs: maps are not indexed as values.
bool indexable(const QueryFilter& filter)
{
    if (filter.field.isDocumentId()) {
        return false;
    }
    for (const QByteArray& key : filter.keys) {
        if (static_cast<quint8>(key.at(0)) == ValueOrder::MapClass
            && filter.op != QueryOperator::ArrayContains && filter.op != QueryOperator::ArrayContainsAny) {
            return false;
        }
    }
    if (isRangeFilter(filter.op)) {
        const QByteArray& key = filter.keys.first();
        return !(static_cast<quint8>(key.at(0)) == ValueOrder::NumberClass && key.at(1) == 0);
    }
    return filter.op == QueryOperator::Equal || filter.op == QueryOperator::In
        || filter.op == QueryOperator::ArrayContains || filter.op == QueryOperator::ArrayContainsAny;
}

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

// The field names a write gives, for the rules that look at them.
QStringList fieldsGivenBy(const WriteOperation& write)
{
    if (write.kind == WriteOperation::Kind::Update) {
        QStringList paths;
        for (const FieldUpdate& field : write.fields) {
            paths.append(
                field.first.segments().size() == 1 ? field.first.segments().first() : field.first.toString());
        }
        return paths;
    }
    return write.data.keys();
}

int filterRank(QueryOperator op)
{
    switch (op) {
    case QueryOperator::Equal:
        return 0;
    case QueryOperator::ArrayContains:
        return 1;
    case QueryOperator::In:
        return 2;
    case QueryOperator::ArrayContainsAny:
        return 3;
    default:
        return 4;
    }
}

} // namespace

SqliteDocumentStore::SqliteDocumentStore(QString filePath)
    : filePath_(std::move(filePath))
    , rules_([this](const QString& collectionPath, const QString& id) { return lookup(collectionPath, id); })
{
    listeners_ = std::make_unique<ListenerRegistry>(this, faults(), [this]() { return !networkEnabled_; });
    queue_ = std::make_unique<CommitQueue>(
        this, [this](const QList<CommitQueue::Item>& items) { return commitGroup(items); });
    // Writes queued in the program's last turn still commit when it quits.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this]() { queue_->flush(); });
    }
}

SqliteDocumentStore::~SqliteDocumentStore()
{
    poll_.cancel();
    queue_.reset();
    followUp_.cancel();
    secondFollowUp_.cancel();
    listeners_.reset();
    literalStatements_.clear();
    statements_.clear();
    if (db_ != nullptr) {
        sqlite3_close(db_);
    }
}

Outcome<std::shared_ptr<SqliteDocumentStore>> SqliteDocumentStore::open(const QString& filePath)
{
    std::shared_ptr<SqliteDocumentStore> store(new SqliteDocumentStore(filePath));
    Outcome<void> ready = store->initialise();
    if (!ready.ok()) {
        return ready.error();
    }
    return store;
}

Error SqliteDocumentStore::sqliteError(const QString& what) const
{
    const QString text = db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    return StoreError::make(code(StoreErrorCode::internal), what, text);
}

bool SqliteDocumentStore::exec(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDocumentStore::control(const char* sql)
{
    // Prepared once: each group commit runs these, and parsing them each time shows.
    try {
        SqliteStatement& prepared = statement(sql);
        Use use(prepared);
        return prepared.run() == SQLITE_DONE;
    } catch (const SqlFailure&) {
        return false;
    }
}

SqliteStatement& SqliteDocumentStore::statement(const QByteArray& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        auto prepared = std::make_shared<SqliteStatement>(db_, sql);
        if (!prepared->isValid()) {
            throw SqlFailure { prepared->prepareResult() };
        }
        it = statements_.insert(sql, prepared);
    }
    return (*it)->reset();
}

SqliteStatement& SqliteDocumentStore::statement(const char* sql)
{
    const auto it = literalStatements_.constFind(sql);
    if (it != literalStatements_.constEnd()) {
        return (*it)->reset();
    }
    SqliteStatement& prepared = statement(QByteArray(sql));
    literalStatements_.insert(sql, &prepared);
    return prepared;
}

Outcome<void> SqliteDocumentStore::initialise()
{
    const QFileInfo info(filePath_);
    const bool existed = info.exists() && info.size() > 0;
    // Checked before this store's own connection opens it: closing a connection on a file
    // that failed would copy its leftover log into it.
    if (const Outcome<void> checked = StoreFileCheck::run(filePath_); !checked.ok()) {
        return checked.error();
    }
    const Error dataLoss = StoreError::make(code(StoreErrorCode::dataLoss),
        QStringLiteral("The store file cannot be set up and was left as it is"), filePath_);
    if (sqlite3_open_v2(
            filePath_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        return StoreError::make(
            code(StoreErrorCode::unavailable), QStringLiteral("The store file cannot be opened"), filePath_);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        // FULL: each commit syncs the log before it is acknowledged, so an acknowledged write
        // survives a power cut; writes queued together share one commit (CommitQueue).
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL")) {
            return sqliteError(QStringLiteral("The store file cannot be set up"));
        }
        const char* schema
            = "BEGIN IMMEDIATE;"
              "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
              "INSERT OR IGNORE INTO meta(key, value) VALUES('format', '2');"
              "INSERT OR IGNORE INTO meta(key, value) VALUES('index_generation', '0');"
              "CREATE TABLE IF NOT EXISTS collections(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE);"
              "CREATE TABLE IF NOT EXISTS fields(id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE);"
              "CREATE TABLE IF NOT EXISTS documents(coll INTEGER NOT NULL, id TEXT NOT NULL,"
              " version INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(coll, id));"
              "CREATE TABLE IF NOT EXISTS field_index(coll INTEGER NOT NULL, field INTEGER NOT NULL,"
              " key BLOB NOT NULL, id TEXT NOT NULL, PRIMARY KEY(coll, field, key, id)) WITHOUT ROWID;"
              // The newest rows are the ones kept, so the largest seq never goes and a new row
              // never takes an old number (files made before kept AUTOINCREMENT, which costs a
              // second row write per change).
              "CREATE TABLE IF NOT EXISTS changes(seq INTEGER PRIMARY KEY,"
              " coll TEXT NOT NULL, id TEXT NOT NULL, deleted INTEGER NOT NULL);"
              "CREATE TABLE IF NOT EXISTS indexed_fields(coll INTEGER NOT NULL, field INTEGER NOT NULL,"
              " PRIMARY KEY(coll, field)) WITHOUT ROWID;"
              // Format 1 indexed every field: each field with index rows is complete.
              "INSERT OR IGNORE INTO indexed_fields(coll, field) SELECT DISTINCT coll, field FROM field_index"
              " WHERE (SELECT value FROM meta WHERE key = 'format') = '1';"
              "UPDATE meta SET value = '2' WHERE key = 'format' AND value = '1';"
              "COMMIT;";
        if (!exec(schema)) {
            const Error error = sqliteError(QStringLiteral("The store file cannot be set up"));
            exec("ROLLBACK");
            return error;
        }
        SqliteStatement& last = statement("SELECT coalesce(max(seq), 0) FROM changes");
        Use use(last);
        check(last.step(), SQLITE_ROW);
        lastSeq_ = last.integer(0);
    } catch (const SqlFailure&) {
        return existed ? dataLoss : sqliteError(QStringLiteral("The store file cannot be set up"));
    }
    {
        SqliteStatement& version = statement("PRAGMA data_version");
        Use use(version);
        if (version.step() == SQLITE_ROW) {
            dataVersion_ = version.integer(0);
        }
    }
    watcher_ = new QFileSystemWatcher(this);
    rewatch();
    // The folder tells when another program makes or removes the log.
    watcher_->addPath(QFileInfo(filePath_).absolutePath());
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &SqliteDocumentStore::fileNotice);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this]() {
        // Every file of the folder changes it (the preferences beside the store are written
        // now and then): only a store file that came, went or came back tells of a commit.
        if (rewatch()) {
            wake();
        }
    });
    poll_ = ClockSource::periodic(pollIntervalMs, this, [this]() { checkForExternalChanges(); });
    return Outcome<void>::success();
}

bool SqliteDocumentStore::integrityCheck()
{
    SqliteStatement check(db_, "PRAGMA quick_check");
    if (!check.isValid() || check.step() != SQLITE_ROW) {
        return false;
    }
    return check.text(0) == QLatin1String("ok");
}

qint64 SqliteDocumentStore::collectionId(const QString& path, bool create)
{
    const auto it = collections_.constFind(path);
    if (it != collections_.constEnd()) {
        return *it;
    }
    {
        SqliteStatement& select = statement("SELECT id FROM collections WHERE path = ?1");
        Use use(select);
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
    SqliteStatement& insert = statement("INSERT INTO collections(path) VALUES(?1)");
    Use use(insert);
    insert.bindText(1, path);
    check(insert.run());
    const qint64 id = sqlite3_last_insert_rowid(db_);
    collections_.insert(path, id);
    internedCollections_.append(path);
    return id;
}

qint64 SqliteDocumentStore::fieldId(const QByteArray& name, bool create)
{
    const auto it = fields_.constFind(name);
    if (it != fields_.constEnd()) {
        return *it;
    }
    {
        SqliteStatement& select = statement("SELECT id FROM fields WHERE name = ?1");
        Use use(select);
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
    SqliteStatement& insert = statement("INSERT INTO fields(name) VALUES(?1)");
    Use use(insert);
    insert.bind(1, name);
    check(insert.run());
    const qint64 id = sqlite3_last_insert_rowid(db_);
    fields_.insert(name, id);
    internedFields_.append(name);
    return id;
}

void SqliteDocumentStore::forgetInterned(qsizetype collectionsMark, qsizetype fieldsMark)
{
    for (qsizetype i = collectionsMark; i < internedCollections_.size(); ++i) {
        collections_.remove(internedCollections_.at(i));
    }
    for (qsizetype i = fieldsMark; i < internedFields_.size(); ++i) {
        fields_.remove(internedFields_.at(i));
    }
    internedCollections_.resize(collectionsMark);
    internedFields_.resize(fieldsMark);
}

void SqliteDocumentStore::rollbackInterned()
{
    // Ids handed out inside a rolled-back transaction may go to other names later.
    forgetInterned(0, 0);
}

bool SqliteDocumentStore::isIndexed(qint64 collection, qint64 field) const
{
    const auto it = indexed_.constFind(collection);
    if (it == indexed_.constEnd()) {
        return false;
    }
    return std::any_of(it->begin(), it->end(), [field](const IndexedField& f) { return f.id == field; });
}

void SqliteDocumentStore::loadIndexedFields()
{
    qint64 generation = 0;
    {
        SqliteStatement& select = statement("SELECT value FROM meta WHERE key = 'index_generation'");
        Use use(select);
        if (select.step() == SQLITE_ROW) {
            generation = select.integer(0);
        }
    }
    if (generation == indexGeneration_) {
        return;
    }
    QHash<qint64, QList<IndexedField>> indexed;
    SqliteStatement& select
        = statement("SELECT i.coll, i.field, f.name FROM indexed_fields i JOIN fields f ON f.id = i.field");
    Use use(select);
    int rc = SQLITE_ROW;
    while ((rc = select.step()) == SQLITE_ROW) {
        const QByteArray name = select.blob(2);
        if (name.isEmpty()) {
            continue;
        }
        indexed[select.integer(0)].append(
            IndexedField { select.integer(1), decodedFieldPath(name.mid(1)), name.at(0) == 'e' });
    }
    check(rc);
    indexed_ = std::move(indexed);
    indexGeneration_ = generation;
}

QList<QByteArray> SqliteDocumentStore::indexKeys(const IndexedField& field, const DocumentMap& data)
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
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    return keys;
}

qint64 SqliteDocumentStore::indexedField(qint64 collection, const FieldPath& path, bool elements)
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
    if (!exec("BEGIN IMMEDIATE")) {
        return -1;
    }
    auto abandon = [this]() -> qint64 {
        exec("ROLLBACK");
        rollbackInterned();
        return -1;
    };
    bool built = false;
    try {
        loadIndexedFields();
        field = fieldId(name, true);
        if (!isIndexed(collection, field)) {
            const IndexedField indexed { field, path.segments(), elements };
            SqliteStatement& insert
                = statement("INSERT OR IGNORE INTO field_index(coll, field, key, id) VALUES(?1, ?2, ?3, ?4)");
            SqliteStatement& select = statement("SELECT id, data FROM documents WHERE coll = ?1");
            Use use(select);
            select.bind(1, collection);
            int rc = SQLITE_ROW;
            while ((rc = select.step()) == SQLITE_ROW) {
                const QString id = select.text(0);
                for (const QByteArray& key :
                    indexKeys(indexed, ValueCodec::decodeDocument(select.blobView(1)))) {
                    Use useInsert(insert);
                    insert.bind(1, collection).bind(2, field).bind(3, key).bindText(4, id);
                    check(insert.run());
                }
            }
            check(rc);
            SqliteStatement& record = statement("INSERT INTO indexed_fields(coll, field) VALUES(?1, ?2)");
            {
                Use useRecord(record);
                record.bind(1, collection).bind(2, field);
                check(record.run());
            }
            SqliteStatement& bump = statement(
                "UPDATE meta SET value = CAST(value AS INTEGER) + 1 WHERE key = 'index_generation'");
            Use useBump(bump);
            check(bump.run());
            built = true;
        }
        if (!exec("COMMIT")) {
            throw SqlFailure { sqlite3_errcode(db_) };
        }
    } catch (const SqlFailure&) {
        return abandon();
    } catch (const Exception&) {
        return abandon(); // a damaged document: the scan reports it
    }
    internedCollections_.clear();
    internedFields_.clear();
    if (built) {
        // The generation loaded under the write lock, moved on by this build alone.
        ++indexGeneration_;
        indexed_[collection].append(IndexedField { field, path.segments(), elements });
    }
    return field;
}

std::optional<SqliteDocumentStore::StoredDocument> SqliteDocumentStore::load(
    qint64 collection, const QString& id)
{
    if (collection < 0) {
        return std::nullopt;
    }
    return loadUtf8(collection, id.toUtf8());
}

std::optional<SqliteDocumentStore::StoredDocument> SqliteDocumentStore::loadUtf8(
    qint64 collection, QByteArrayView id)
{
    if (collection < 0) {
        return std::nullopt;
    }
    SqliteStatement& select = statement("SELECT version, data FROM documents WHERE coll = ?1 AND id = ?2");
    Use use(select);
    select.bind(1, collection).bindUnownedText(2, id);
    if (select.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return StoredDocument { select.integer(0), ValueCodec::decodeDocument(select.blobView(1)) };
}

QHash<QString, std::optional<SqliteDocumentStore::StoredDocument>> SqliteDocumentStore::loadTouched(
    const QList<WriteOperation>& writes)
{
    QHash<QString, std::optional<StoredDocument>> rows;
    if (writes.size() < 2) {
        return rows;
    }
    // A statement per document showed in batches: its reset, bindings and start cost more
    // than the look-up in the index.
    static const QByteArray sql = [] {
        QByteArray text = "SELECT id, version, data FROM documents WHERE coll = ?1 AND id IN (?2";
        for (int i = 3; i < kRowsPerRead + 2; ++i) {
            text += ", ?" + QByteArray::number(i);
        }
        return text + ")";
    }();
    rows.reserve(writes.size());
    QHash<QString, QList<QByteArray>> idsByCollection;
    for (const WriteOperation& write : writes) {
        const QString path = write.documentPath();
        if (!rows.contains(path)) {
            rows.insert(path, std::nullopt);
            idsByCollection[write.collectionPath].append(write.id.toUtf8());
        }
    }
    for (auto it = idsByCollection.cbegin(); it != idsByCollection.cend(); ++it) {
        const qint64 collection = collectionId(it.key(), false);
        if (collection < 0) {
            continue; // a collection not made yet holds no rows
        }
        const QList<QByteArray>& ids = it.value();
        const QString prefix = it.key() + QLatin1Char('/');
        for (qsizetype start = 0; start < ids.size(); start += kRowsPerRead) {
            SqliteStatement& select = statement(sql.constData());
            Use use(select);
            select.bind(1, collection);
            for (int i = 0; i < kRowsPerRead; ++i) {
                // The last chunk repeats its last id in the places left over.
                select.bindUnownedText(i + 2, ids.at(std::min(start + i, ids.size() - 1)));
            }
            int rc = SQLITE_ROW;
            while ((rc = select.step()) == SQLITE_ROW) {
                rows[prefix + select.text(0)]
                    = StoredDocument { select.integer(1), ValueCodec::decodeDocument(select.blobView(2)) };
            }
            check(rc);
        }
    }
    return rows;
}

std::optional<DocumentMap> SqliteDocumentStore::lookup(const QString& collectionPath, const QString& id)
{
    std::optional<StoredDocument> stored = load(collectionId(collectionPath, false), id);
    if (!stored.has_value()) {
        return std::nullopt;
    }
    return std::move(stored->data);
}

bool SqliteDocumentStore::isExpiredHandOff(const QString& collectionPath, const DocumentMap& data) const
{
    if (collectionPath != AccessRules::authenticationCollection()) {
        return false;
    }
    const DocumentValue* ttl = data.find(QStringLiteral("ttl"));
    return ttl != nullptr && ttl->isTimestamp()
        && ttl->toTimestamp().toMillisecondsSinceEpoch() < ClockSource::instance().nowMs();
}

void SqliteDocumentStore::purge(const QString& collectionPath, const QString& id)
{
    WriteOperation remove;
    remove.kind = WriteOperation::Kind::Delete;
    remove.collectionPath = collectionPath;
    remove.id = id;
    const Outcome<void> purged = commit(Principal::admin(), { remove });
    Q_UNUSED(purged); // a failed purge is retried at the next read; the document reads missing anyway
}

Outcome<DocumentSnapshot> SqliteDocumentStore::getDocument(
    const Principal& principal, const QString& collectionPath, const QString& id, qint64* version)
{
    queue_->flush(); // a read sees every write queued before it
    if (!DocumentMutator::isValidCollectionPath(collectionPath) || !DocumentMutator::isValidId(id)) {
        return StoreError::make(code(StoreErrorCode::invalidArgument),
            QStringLiteral("Invalid document path"), collectionPath + QLatin1Char('/') + id);
    }
    rules_.clearMemo();
    std::optional<StoredDocument> stored;
    try {
        stored = load(collectionId(collectionPath, false), id);
    } catch (const SqlFailure&) {
        return sqliteError(QStringLiteral("The document cannot be read"));
    } catch (const Exception&) {
        return StoreError::make(code(StoreErrorCode::dataLoss),
            QStringLiteral("The stored document is damaged"), collectionPath + QLatin1Char('/') + id);
    }
    if (stored.has_value() && isExpiredHandOff(collectionPath, stored->data)) {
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

Outcome<QList<DocumentSnapshot>> SqliteDocumentStore::queryDocuments(const QuerySpec& query)
{
    QList<DocumentSnapshot> found;
    const QString& path = query.collectionPath();
    try {
        const qint64 collection = collectionId(path, false);
        if (collection < 0) {
            return found;
        }
        const QList<QueryFilter>& filters = query.filters();
        const QList<QueryOrder>& orders = query.explicitOrders();
        const std::optional<int> limit = query.limit();
        bool inResultOrder = false;
        auto consider = [&](const QString& id, QByteArrayView blob) {
            DocumentMap data = ValueCodec::decodeDocument(blob);
            if (query.matches(id, data)) {
                found.append(DocumentSnapshot(path, id, true, std::move(data)));
                return true;
            }
            return false;
        };

        const QueryFilter* byId = nullptr;
        const QueryFilter* indexed = nullptr;
        for (const QueryFilter& filter : filters) {
            if (filter.field.isDocumentId()
                && (filter.op == QueryOperator::Equal || filter.op == QueryOperator::In)) {
                byId = &filter;
            } else if (indexable(filter)
                && (indexed == nullptr || filterRank(filter.op) < filterRank(indexed->op))) {
                indexed = &filter;
            }
        }

        // The plan: documents by id; else a walk of the first ordered field's index when a
        // limit stops it early; else the index of the most selective filter; else a scan.
        const bool walkOrder = byId == nullptr && limit.has_value() && !orders.isEmpty()
            && !orders.first().field.isDocumentId();
        const qint64 orderField = walkOrder ? indexedField(collection, orders.first().field, false) : -1;
        const bool elements = indexed != nullptr
            && (indexed->op == QueryOperator::ArrayContains
                || indexed->op == QueryOperator::ArrayContainsAny);
        const qint64 filterField = byId == nullptr && orderField < 0 && indexed != nullptr
            ? indexedField(collection, indexed->field, elements)
            : -1;

        if (byId != nullptr) {
            QStringList ids;
            if (byId->op == QueryOperator::Equal) {
                ids.append(QuerySpec::idOperand(byId->value));
            } else {
                for (const DocumentValue& value : byId->value.toList()) {
                    const QString id = QuerySpec::idOperand(value);
                    if (!ids.contains(id)) {
                        ids.append(id);
                    }
                }
            }
            SqliteStatement& select = statement("SELECT data FROM documents WHERE coll = ?1 AND id = ?2");
            for (const QString& id : ids) {
                Use use(select);
                select.bind(1, collection).bindText(2, id);
                if (select.step() == SQLITE_ROW) {
                    consider(id, select.blobView(0));
                }
            }
        } else if (orderField >= 0) {
            // Walk the first ordered field's index in result order and stop once the limit is
            // reached and the next value differs (later orders only sort among equals).
            const QueryOrder& first = orders.first();
            QByteArray low(1, '\0');
            QByteArray high(2, static_cast<char>(0xFF));
            for (const QueryFilter& filter : filters) {
                if (filter.field == first.field && isRangeFilter(filter.op) && indexable(filter)) {
                    const auto typeClass
                        = static_cast<ValueOrder::TypeClass>(static_cast<quint8>(filter.keys.first().at(0)));
                    low = QByteArray(1, static_cast<char>(typeClass));
                    high = ValueOrder::classEnd(typeClass);
                }
            }
            // The range filters on the walked field bound the walk (their keys sort as the
            // values do); the filters still decide each document.
            for (const QueryFilter& filter : filters) {
                if (filter.field != first.field || !isRangeFilter(filter.op) || !indexable(filter)) {
                    continue;
                }
                const QByteArray& operand = filter.keys.first();
                if (filter.op == QueryOperator::Greater || filter.op == QueryOperator::GreaterOrEqual) {
                    low = std::max(low, operand);
                } else {
                    high = std::min(high, operand + QByteArray(1, '\0'));
                }
            }
            SqliteStatement& select = statement(first.descending
                    ? "SELECT f.id, d.data, f.key FROM field_index f JOIN documents d ON d.coll = f.coll AND "
                      "d.id = f.id WHERE f.coll = ?1 AND f.field = ?2 AND f.key >= ?3 AND f.key < ?4 "
                      "ORDER BY f.key DESC, f.id DESC"
                    : "SELECT f.id, d.data, f.key FROM field_index f JOIN documents d ON d.coll = f.coll AND "
                      "d.id = f.id WHERE f.coll = ?1 AND f.field = ?2 AND f.key >= ?3 AND f.key < ?4 "
                      "ORDER BY f.key ASC, f.id ASC");
            Use use(select);
            select.bind(1, collection).bind(2, orderField).bind(3, low).bind(4, high);
            QByteArray stopKey;
            bool full = false;
            while (select.step() == SQLITE_ROW) {
                const QByteArray key = select.blob(2);
                if (full && key != stopKey) {
                    break;
                }
                if (consider(select.text(0), select.blobView(1)) && !full && found.size() >= *limit) {
                    full = true;
                    stopKey = key;
                }
            }
        } else if (filterField >= 0) {
            QByteArray sql
                = "SELECT f.id, d.data FROM field_index f JOIN documents d ON d.coll = f.coll AND d.id = "
                  "f.id WHERE f.coll = ?1 AND f.field = ?2 AND ";
            QList<QByteArray> keys;
            if (isRangeFilter(indexed->op)) {
                const QByteArray& operand = indexed->keys.first();
                const auto typeClass = static_cast<ValueOrder::TypeClass>(static_cast<quint8>(operand.at(0)));
                if (indexed->op == QueryOperator::Greater || indexed->op == QueryOperator::GreaterOrEqual) {
                    keys = { operand, ValueOrder::classEnd(typeClass) };
                } else {
                    keys = { QByteArray(1, static_cast<char>(typeClass)), operand + QByteArray(1, '\0') };
                }
                sql += "f.key >= ?3 AND f.key < ?4";
            } else {
                keys = indexed->keys;
                sql += "f.key IN (";
                for (qsizetype i = 0; i < keys.size(); ++i) {
                    sql += (i == 0 ? "?" : ", ?") + QByteArray::number(i + 3);
                }
                sql += ")";
            }
            SqliteStatement& select = statement(sql);
            Use use(select);
            select.bind(1, collection).bind(2, filterField);
            for (qsizetype i = 0; i < keys.size(); ++i) {
                select.bind(static_cast<int>(i + 3), keys.at(i));
            }
            QSet<QString> seen;
            while (select.step() == SQLITE_ROW) {
                QString id = select.text(0);
                if (isListFilter(indexed->op)) {
                    if (seen.contains(id)) {
                        continue;
                    }
                    seen.insert(id);
                }
                consider(id, select.blobView(1));
            }
        } else {
            // A scan of the whole collection in id order; a query ordered by id alone stops at
            // its limit.
            const QList<QueryOrder>& effective = query.effectiveOrder();
            inResultOrder = effective.size() == 1 && effective.first().field.isDocumentId();
            const bool descending = inResultOrder && effective.first().descending;
            SqliteStatement& select
                = statement(descending ? "SELECT id, data FROM documents WHERE coll = ?1 ORDER BY id DESC"
                                       : "SELECT id, data FROM documents WHERE coll = ?1 ORDER BY id ASC");
            Use use(select);
            select.bind(1, collection);
            while (select.step() == SQLITE_ROW) {
                consider(select.text(0), select.blobView(1));
                if (inResultOrder && limit.has_value() && found.size() >= *limit) {
                    break;
                }
            }
        }

        if (!inResultOrder && found.size() > 1) {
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
                sorted.append(found.at(i));
            }
            found = std::move(sorted);
        }
        if (limit.has_value() && found.size() > *limit) {
            found.resize(*limit);
        }
    } catch (const SqlFailure&) {
        return sqliteError(QStringLiteral("The query cannot be run"));
    } catch (const Exception&) {
        return StoreError::make(
            code(StoreErrorCode::dataLoss), QStringLiteral("A stored document is damaged"), path);
    }
    return found;
}

Outcome<void> SqliteDocumentStore::checkQueryAccess(
    const Principal& principal, const QuerySpec& query, const QList<DocumentSnapshot>& documents) const
{
    if (!rules_.canQuery(principal, query.collectionPath())) {
        return StoreError::permissionDenied(query.collectionPath());
    }
    for (const DocumentSnapshot& document : documents) {
        if (!rules_.canRead(principal, query.collectionPath(), document.id(), &document.data())) {
            return StoreError::permissionDenied(document.path());
        }
    }
    return Outcome<void>::success();
}

Outcome<QuerySnapshot> SqliteDocumentStore::runQuery(const Principal& principal, const QuerySpec& query)
{
    queue_->flush(); // a read sees every write queued before it
    if (query.buildError().has_value()) {
        return *query.buildError();
    }
    if (!DocumentMutator::isValidCollectionPath(query.collectionPath())) {
        return StoreError::make(code(StoreErrorCode::invalidArgument),
            QStringLiteral("Invalid collection path"), query.collectionPath());
    }
    rules_.clearMemo();
    if (!rules_.canQuery(principal, query.collectionPath())) {
        return StoreError::permissionDenied(query.collectionPath());
    }
    Outcome<QList<DocumentSnapshot>> documents = queryDocuments(query);
    if (!documents.ok()) {
        return documents.error();
    }
    const Outcome<void> allowed = checkQueryAccess(principal, query, documents.value());
    if (!allowed.ok()) {
        return allowed.error();
    }
    return QuerySnapshot(documents.takeValue(), !networkEnabled_);
}

void SqliteDocumentStore::writeDocument(qint64 collection, QByteArrayView id,
    const std::optional<StoredDocument>& old, const std::optional<DocumentMap>& next,
    const QByteArray& encoded, qint64 seq, QList<NewRow>& newRows)
{
    const auto indexed = indexed_.constFind(collection);
    if (indexed != indexed_.constEnd()) {
        for (const IndexedField& field : *indexed) {
            const QList<QByteArray> before
                = old.has_value() ? indexKeys(field, old->data) : QList<QByteArray>();
            const QList<QByteArray> after = next.has_value() ? indexKeys(field, *next) : QList<QByteArray>();
            QList<QByteArray> gone;
            std::set_difference(
                before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
            QList<QByteArray> added;
            std::set_difference(
                after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
            for (const QByteArray& key : std::as_const(gone)) {
                SqliteStatement& removeEntry = statement(
                    "DELETE FROM field_index WHERE coll = ?1 AND field = ?2 AND key = ?3 AND id = ?4");
                Use use(removeEntry);
                removeEntry.bind(1, collection).bind(2, field.id).bind(3, key).bindUnownedText(4, id);
                check(removeEntry.run());
            }
            for (const QByteArray& key : std::as_const(added)) {
                SqliteStatement& addEntry
                    = statement("INSERT INTO field_index(coll, field, key, id) VALUES(?1, ?2, ?3, ?4)");
                Use use(addEntry);
                addEntry.bind(1, collection).bind(2, field.id).bind(3, key).bindUnownedText(4, id);
                check(addEntry.run());
            }
        }
    }
    // The row was read under the same write lock: a new document is inserted, an existing one
    // updated in place (its key and the key's index entry stay as they are).
    if (next.has_value() && !old.has_value()) {
        newRows.append(NewRow { collection, id, seq, encoded });
    } else if (next.has_value()) {
        SqliteStatement& update
            = statement("UPDATE documents SET version = ?3, data = ?4 WHERE coll = ?1 AND id = ?2");
        Use use(update);
        update.bind(1, collection).bindUnownedText(2, id).bind(3, seq).bindUnowned(4, encoded);
        check(update.run());
    } else {
        SqliteStatement& remove = statement("DELETE FROM documents WHERE coll = ?1 AND id = ?2");
        Use use(remove);
        remove.bind(1, collection).bindUnownedText(2, id);
        check(remove.run());
    }
}

Outcome<void> SqliteDocumentStore::commit(const Principal& principal, const QList<WriteOperation>& writes,
    const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    queue_->flush(); // earlier writes first
    return commitGroup({ CommitQueue::Item { principal, writes, expected, queries } }).constFirst();
}

QCoro::Task<Outcome<void>> SqliteDocumentStore::queueCommit(const Principal& principal,
    const QList<WriteOperation>& writes, const QList<ReadVersion>& expected, const QList<QueryRead>& queries)
{
    return queue_->enqueue(CommitQueue::Item { principal, writes, expected, queries });
}

std::optional<Error> SqliteDocumentStore::malformed(const QList<WriteOperation>& writes)
{
    if (writes.size() > kMaxWrites) {
        return StoreError::make(code(StoreErrorCode::invalidArgument),
            QStringLiteral("A batch holds at most %1 writes").arg(kMaxWrites));
    }
    for (const WriteOperation& write : writes) {
        if (!DocumentMutator::isValidCollectionPath(write.collectionPath)
            || !DocumentMutator::isValidId(write.id)) {
            return StoreError::make(code(StoreErrorCode::invalidArgument),
                QStringLiteral("Invalid document path"), write.documentPath());
        }
    }
    return std::nullopt;
}

QList<Outcome<void>> SqliteDocumentStore::commitGroup(const QList<CommitQueue::Item>& items)
{
    QList<Outcome<void>> outcomes;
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
        return outcomes;
    }
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(ClockSource::instance().nowMs());
    if (!control("BEGIN IMMEDIATE")) {
        const Error busy = StoreError::make(code(StoreErrorCode::unavailable),
            QStringLiteral("The store file is busy"), QString::fromUtf8(sqlite3_errmsg(db_)));
        for (const qsizetype i : toCommit) {
            outcomes[i] = busy;
        }
        return outcomes;
    }
    // Each write in a savepoint of its own: one that fails leaves the others in the commit. A
    // write alone needs none: the transaction is its own.
    const bool savepoints = toCommit.size() > 1;
    QList<Change> changes;
    QList<qint64> seqs;
    QList<qsizetype> committed;
    std::optional<Error> groupError;
    try {
        loadIndexedFields();
        // The log's next number, as SQLite would give it: one above the largest kept (the
        // newest rows are never pruned, so a number is never given twice).
        SqliteStatement& last = statement("SELECT coalesce(max(seq), 0) FROM changes");
        Use use(last);
        check(last.step(), SQLITE_ROW);
        nextSeq_ = last.integer(0) + 1;
    } catch (const SqlFailure&) {
        groupError = sqliteError(QStringLiteral("The write cannot be committed"));
    }
    for (const qsizetype i : toCommit) {
        if (groupError) {
            break;
        }
        const qsizetype collectionsMark = internedCollections_.size();
        const qsizetype fieldsMark = internedFields_.size();
        const qint64 seqMark = nextSeq_;
        QList<Change> itemChanges;
        QList<qint64> itemSeqs;
        std::optional<Error> itemError;
        if (savepoints && !control("SAVEPOINT item")) {
            groupError = sqliteError(QStringLiteral("The write cannot be committed"));
            break;
        }
        try {
            itemError = applyItem(items.at(i), now, itemChanges, itemSeqs);
        } catch (const SqlFailure&) {
            itemError = sqliteError(QStringLiteral("The write cannot be committed"));
        } catch (const Exception&) {
            itemError = StoreError::make(
                code(StoreErrorCode::dataLoss), QStringLiteral("A stored document is damaged"));
        }
        if (sqlite3_get_autocommit(db_) != 0) {
            // SQLite gave up the whole transaction (a full disk, an I/O error): nothing stays.
            groupError = itemError.value_or(sqliteError(QStringLiteral("The write cannot be committed")));
            break;
        }
        if (itemError) {
            if (savepoints) {
                control("ROLLBACK TO item");
                control("RELEASE item");
            } else {
                control("ROLLBACK");
            }
            forgetInterned(collectionsMark, fieldsMark);
            nextSeq_ = seqMark; // its log rows were rolled back with it
            outcomes[i] = *itemError;
            if (!savepoints) {
                return outcomes; // the only write: nothing is left to commit
            }
            continue;
        }
        if (savepoints && !control("RELEASE item")) {
            groupError = sqliteError(QStringLiteral("The write cannot be committed"));
            break;
        }
        committed.append(i);
        changes.append(std::move(itemChanges));
        seqs.append(std::move(itemSeqs));
    }
    if (!groupError && !control("COMMIT")) {
        groupError = sqliteError(QStringLiteral("The write cannot be committed"));
    }
    if (groupError) {
        if (sqlite3_get_autocommit(db_) == 0) {
            control("ROLLBACK");
        }
        rollbackInterned();
        for (const qsizetype i : toCommit) {
            if (outcomes.at(i).ok()) {
                outcomes[i] = *groupError;
            }
        }
        return outcomes;
    }
    internedCollections_.clear();
    internedFields_.clear();
    for (const qint64 seq : std::as_const(seqs)) {
        if (seq == lastSeq_ + 1) {
            lastSeq_ = seq;
            while (ownSeqs_.remove(lastSeq_ + 1)) {
                ++lastSeq_;
            }
        } else {
            ownSeqs_.insert(seq);
        }
    }
    commitsSincePrune_ += seqs.isEmpty() ? 0 : 1;
    if (commitsSincePrune_ >= kPruneEvery) {
        commitsSincePrune_ = 0;
        try {
            SqliteStatement& prune
                = statement("DELETE FROM changes WHERE seq <= (SELECT max(seq) FROM changes) - ?1");
            Use use(prune);
            prune.bind(1, changeLogKeep);
            prune.run();
        } catch (const SqlFailure&) {
            // pruning waits for the next round
        }
    }
    // The notices this commit causes are known not to come from another process.
    ownMarks_.clear();
    for (const QString& path : { filePath_, filePath_ + QStringLiteral("-wal") }) {
        const QFileInfo file(path);
        if (file.exists()) {
            ownMarks_.insert(path, fileMark(file));
        }
    }
    notify(changes);
    return outcomes;
}

std::optional<Error> SqliteDocumentStore::applyItem(
    const CommitQueue::Item& item, const Timestamp& now, QList<Change>& changes, QList<qint64>& seqs)
{
    struct Touched {
        qint64 collection;
        QString collectionPath;
        QString id;
        QByteArray collectionUtf8; // as the statements take them, converted once
        QByteArray idUtf8;
        std::optional<StoredDocument> original;
        std::optional<DocumentMap> state;
        bool unchanged = true; // the state is the stored one: nothing to write or tell
        QByteArray encoded; // of a changed state, made while the document is fresh in the cache
    };
    QList<Touched> touched;
    QHash<QString, qsizetype> byPath;
    for (const ReadVersion& read : item.expected) {
        const std::optional<StoredDocument> stored = load(collectionId(read.collectionPath, false), read.id);
        if ((stored.has_value() ? stored->version : 0) != read.version) {
            return StoreError::make(code(StoreErrorCode::aborted),
                QStringLiteral("A document read by the transaction has changed"),
                read.collectionPath + QLatin1Char('/') + read.id);
        }
    }
    for (const QueryRead& read : item.queries) {
        // Run again under the write lock: a document that joined or left the result, or
        // changed in it, since the transaction read it aborts the commit.
        const Outcome<QList<DocumentSnapshot>> result = queryDocuments(read.query);
        if (!result.ok()) {
            return result.error();
        }
        if (!sameDocuments(result.value(), read.documents)) {
            return StoreError::make(code(StoreErrorCode::aborted),
                QStringLiteral("A query read by the transaction has another result now"),
                read.query.collectionPath());
        }
    }
    QHash<QString, std::optional<StoredDocument>> rows = loadTouched(item.writes);
    byPath.reserve(item.writes.size());
    for (const WriteOperation& write : item.writes) {
        const QString path = write.documentPath();
        qsizetype index = byPath.value(path, -1);
        if (index < 0) {
            const qint64 collection = collectionId(write.collectionPath, true);
            QByteArray idUtf8 = write.id.toUtf8();
            const auto row = rows.find(path);
            std::optional<StoredDocument> original
                = row != rows.end() ? std::move(*row) : loadUtf8(collection, idUtf8);
            std::optional<DocumentMap> state;
            if (original.has_value() && !isExpiredHandOff(write.collectionPath, original->data)) {
                state = original->data;
            }
            // A batch's writes mostly share one collection: its UTF-8 form is shared too.
            QByteArray collectionUtf8
                = !touched.isEmpty() && touched.last().collectionPath == write.collectionPath
                ? touched.last().collectionUtf8
                : write.collectionPath.toUtf8();
            index = touched.size();
            byPath.insert(path, index);
            touched.append(Touched { collection, write.collectionPath, write.id, std::move(collectionUtf8),
                std::move(idUtf8), std::move(original), state, true, QByteArray() });
        }
        Touched& document = touched[index];
        Outcome<std::optional<DocumentMap>> next = DocumentMutator::apply(write, document.state, now);
        if (!next.ok()) {
            return next.error();
        }
        rules_.clearMemo();
        if (!rules_.canWrite(item.principal, ruleOperation(write.kind), write.collectionPath, write.id,
                document.state.has_value() ? &*document.state : nullptr,
                next.value().has_value() ? &*next.value() : nullptr, fieldsGivenBy(write))) {
            return StoreError::permissionDenied(path);
        }
        document.state = next.takeValue();
        document.unchanged = document.original.has_value()
            ? document.state.has_value() && document.original->data.identical(*document.state)
            : !document.state.has_value();
        document.encoded = !document.unchanged && document.state.has_value()
            ? ValueCodec::encodeDocument(*document.state)
            : QByteArray();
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
            const QByteArray& encoded = document.encoded;
            // A path takes at most three UTF-8 bytes a character: measured only near the limit.
            const qsizetype pathLength = document.collectionPath.size() + 1 + document.id.size();
            if (encoded.size() + 3 * pathLength > DocumentMutator::maxDocumentBytes) {
                const QString path = document.collectionPath + QLatin1Char('/') + document.id;
                if (encoded.size() + path.toUtf8().size() > DocumentMutator::maxDocumentBytes) {
                    return StoreError::make(code(StoreErrorCode::invalidArgument),
                        QStringLiteral("The document is larger than 1 MiB"), path);
                }
            }
        }
        const qint64 seq = nextSeq_++;
        log.append(LogRow { seq, document.collectionUtf8, document.idUtf8, !document.state.has_value() });
        seqs.append(seq);
        writeDocument(document.collection, document.idUtf8, document.original, document.state,
            document.encoded, seq, newRows);
        changes.append(Change { document.collectionPath, document.id, std::move(document.state) });
    }
    insertNewRows(newRows);
    writeLog(log);
    return std::nullopt;
}

void SqliteDocumentStore::insertRows(const char* table, int columns, int rowsPerStatement, qsizetype count,
    const std::function<void(SqliteStatement&, int first, qsizetype i)>& bindRow)
{
    // A statement per row showed in batches: its reset and start cost more than the row.
    const auto sql = [&](int rows) {
        QByteArray text = QByteArray("INSERT INTO ") + table + " VALUES";
        for (int row = 0; row < rows; ++row) {
            text += row == 0 ? "(" : ", (";
            for (int column = 0; column < columns; ++column) {
                text += (column == 0 ? "?" : ", ?") + QByteArray::number(row * columns + column + 1);
            }
            text += ")";
        }
        return text;
    };
    qsizetype at = 0;
    if (count - at >= rowsPerStatement) {
        SqliteStatement& insert = statement(sql(rowsPerStatement));
        for (; count - at >= rowsPerStatement; at += rowsPerStatement) {
            Use use(insert);
            for (int row = 0; row < rowsPerStatement; ++row) {
                bindRow(insert, row * columns + 1, at + row);
            }
            check(insert.run());
        }
    }
    if (at < count) {
        SqliteStatement& insert = statement(sql(1));
        for (; at < count; ++at) {
            Use use(insert);
            bindRow(insert, 1, at);
            check(insert.run());
        }
    }
}

void SqliteDocumentStore::insertNewRows(const QList<NewRow>& rows)
{
    insertRows("documents(coll, id, version, data)", 4, kNewRowsPerInsert, rows.size(),
        [&rows](SqliteStatement& insert, int first, qsizetype i) {
            const NewRow& row = rows.at(i);
            insert.bind(first, row.collection)
                .bindUnownedText(first + 1, row.id)
                .bind(first + 2, row.seq)
                .bindUnowned(first + 3, row.data);
        });
}

void SqliteDocumentStore::writeLog(const QList<LogRow>& rows)
{
    insertRows("changes(seq, coll, id, deleted)", 4, kLogRowsPerInsert, rows.size(),
        [&rows](SqliteStatement& insert, int first, qsizetype i) {
            const LogRow& row = rows.at(i);
            insert.bind(first, row.seq)
                .bindUnownedText(first + 1, row.collectionPath)
                .bindUnownedText(first + 2, row.id)
                .bind(first + 3, row.deleted ? 1 : 0);
        });
}

quint64 SqliteDocumentStore::listenDocument(quint64 handleId, const Principal& principal,
    const QString& collectionPath, const QString& id, ListenerCallbacks callbacks)
{
    auto listener = std::make_shared<StoreListener>();
    listener->handleId = handleId;
    listener->principal = principal;
    listener->collectionPath = collectionPath;
    listener->documentId = id;
    listener->callbacks = std::move(callbacks);
    if (std::optional<FaultInjector::Fault> fault
        = faults().take(FaultInjector::Operation::Listen, listener->targetPath())) {
        listener->error = fault->error;
    } else {
        Outcome<DocumentSnapshot> snapshot = getDocument(principal, collectionPath, id);
        if (snapshot.ok()) {
            listener->currentDocument = snapshot.takeValue();
        } else {
            listener->error = snapshot.error();
        }
    }
    return listeners_->add(std::move(listener));
}

quint64 SqliteDocumentStore::listenQuery(
    quint64 handleId, const Principal& principal, const QuerySpec& query, ListenerCallbacks callbacks)
{
    auto listener = std::make_shared<StoreListener>();
    listener->handleId = handleId;
    listener->principal = principal;
    listener->isQuery = true;
    listener->collectionPath = query.collectionPath();
    listener->query = query;
    listener->callbacks = std::move(callbacks);
    if (std::optional<FaultInjector::Fault> fault
        = faults().take(FaultInjector::Operation::Listen, listener->targetPath())) {
        listener->error = fault->error;
    } else {
        Outcome<QuerySnapshot> snapshot = runQuery(principal, query);
        if (snapshot.ok()) {
            listener->currentDocuments = snapshot.value().documents();
        } else {
            listener->error = snapshot.error();
        }
    }
    return listeners_->add(std::move(listener));
}

void SqliteDocumentStore::removeListener(quint64 listenerId)
{
    listeners_->remove(listenerId);
}

void SqliteDocumentStore::principalChanged(quint64 handleId, const Principal& principal)
{
    for (const std::shared_ptr<StoreListener>& listener : listeners_->all()) {
        if (listener->handleId == handleId && !listener->error) {
            listener->principal = principal;
            refreshListener(*listener);
        }
    }
}

void SqliteDocumentStore::raiseListenerError(const QString& pathPrefix, const Error& error)
{
    for (const std::shared_ptr<StoreListener>& listener : listeners_->all()) {
        if (listener->targetPath().startsWith(pathPrefix)) {
            listeners_->fail(*listener, error);
        }
    }
}

void SqliteDocumentStore::setNetworkEnabled(bool enabled)
{
    networkEnabled_ = enabled;
}

void SqliteDocumentStore::refreshListener(StoreListener& listener)
{
    if (listener.error) {
        return;
    }
    if (listener.isQuery) {
        Outcome<QuerySnapshot> snapshot = runQuery(listener.principal, listener.query);
        if (snapshot.ok()) {
            listeners_->setDocuments(listener, snapshot.value().documents());
        } else {
            listeners_->fail(listener, snapshot.error());
        }
        return;
    }
    Outcome<DocumentSnapshot> snapshot
        = getDocument(listener.principal, listener.collectionPath, listener.documentId);
    if (snapshot.ok()) {
        listeners_->setDocument(listener, snapshot.value());
    } else {
        listeners_->fail(listener, snapshot.error());
    }
}

void SqliteDocumentStore::refreshAll()
{
    for (const std::shared_ptr<StoreListener>& listener : listeners_->all()) {
        refreshListener(*listener);
    }
}

void SqliteDocumentStore::applyChange(
    StoreListener& listener, const Change& change, const DocumentSnapshot& snapshot)
{
    if (listener.error) {
        return;
    }
    const QuerySpec& query = listener.query;
    qsizetype present = -1;
    for (qsizetype i = 0; i < listener.currentDocuments.size(); ++i) {
        if (listener.currentDocuments.at(i).id() == change.id) {
            present = i;
            break;
        }
    }
    const bool matches = change.data.has_value() && query.matches(change.id, *change.data);
    if (present < 0 && !matches) {
        return;
    }
    // A limited result that is full knows nothing of the documents after its last one: a
    // change that could let one of them in is answered by running the query again. Any other
    // change is applied to the result as it stands, as for a query without a limit.
    const bool full = query.limit().has_value() && listener.currentDocuments.size() >= *query.limit();
    if (full && listener.currentDocuments.isEmpty()) {
        return; // a limit of nothing
    }
    if (full) {
        if (!matches) {
            refreshListener(listener); // a document leaving lets the next one in
            return;
        }
        const DocumentSnapshot& last = listener.currentDocuments.last();
        const int side = query.compareOrderKeys(
            query.orderKeys(change.id, *change.data), query.orderKeys(last.id(), last.data()));
        if (side > 0 || (side == 0 && present < 0)) {
            if (present >= 0) {
                refreshListener(listener); // a document moving past the last one
            }
            return; // a document after the last one stays out
        }
    }
    QList<DocumentSnapshot> documents = listener.currentDocuments;
    if (present >= 0) {
        if (!matches) {
            // Even a document leaving the result tells something: only a listener that may
            // still read it hears of it.
            rules_.clearMemo();
            const DocumentSnapshot& old = documents.at(present);
            if (!rules_.canQuery(listener.principal, change.collectionPath)
                || !rules_.canRead(listener.principal, change.collectionPath, change.id, &old.data())) {
                listeners_->fail(listener, StoreError::permissionDenied(old.path()));
                return;
            }
        }
        documents.removeAt(present);
    }
    if (matches) {
        rules_.clearMemo();
        if (!rules_.canRead(listener.principal, change.collectionPath, change.id, &*change.data)) {
            listeners_->fail(
                listener, StoreError::permissionDenied(change.collectionPath + QLatin1Char('/') + change.id));
            return;
        }
        const QList<QByteArray> keys = query.orderKeys(change.id, *change.data);
        qsizetype low = 0;
        qsizetype high = documents.size();
        while (low < high) {
            const qsizetype middle = (low + high) / 2;
            const DocumentSnapshot& other = documents.at(middle);
            if (query.compareOrderKeys(query.orderKeys(other.id(), other.data()), keys) <= 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        documents.insert(low, snapshot);
        if (query.limit().has_value() && documents.size() > *query.limit()) {
            documents.removeLast();
        }
    }
    listeners_->setDocuments(listener, std::move(documents));
}

void SqliteDocumentStore::recheckDependents(const QList<Change>& changes)
{
    QSet<QString> users;
    QStringList devicePrefixes;
    for (const Change& change : changes) {
        if (change.collectionPath == AccessRules::usersCollection()) {
            users.insert(change.id);
        } else if (change.collectionPath == AccessRules::devicesCollection()) {
            devicePrefixes.append(change.collectionPath + QLatin1Char('/') + change.id + QLatin1Char('/'));
        }
    }
    if (users.isEmpty() && devicePrefixes.isEmpty()) {
        return;
    }
    for (const std::shared_ptr<StoreListener>& listener : listeners_->all()) {
        if (listener->error) {
            continue;
        }
        const bool member = listener->principal.isUser() && users.contains(listener->principal.uid());
        const bool belowDevice = std::any_of(devicePrefixes.cbegin(), devicePrefixes.cend(),
            [&listener](const QString& prefix) { return listener->collectionPath.startsWith(prefix); });
        if (member || belowDevice) {
            refreshListener(*listener);
        }
    }
}

void SqliteDocumentStore::notify(const QList<Change>& changes)
{
    // A user's memberships (or a device's family) decide what other documents their listeners
    // may read: those listeners are checked again before any change reaches them.
    recheckDependents(changes);
    for (const Change& change : changes) {
        const QList<std::shared_ptr<StoreListener>> onDocument
            = listeners_->forDocument(change.collectionPath, change.id);
        const QList<std::shared_ptr<StoreListener>> onCollection
            = listeners_->forCollection(change.collectionPath);
        if (onDocument.isEmpty() && onCollection.isEmpty()) {
            continue;
        }
        // One snapshot per change, shared by every listener's result.
        const bool exists = change.data.has_value() && !isExpiredHandOff(change.collectionPath, *change.data);
        const DocumentSnapshot snapshot(
            change.collectionPath, change.id, exists, exists ? *change.data : DocumentMap());
        for (const std::shared_ptr<StoreListener>& listener : onDocument) {
            if (listener->error) {
                continue;
            }
            rules_.clearMemo();
            if (!rules_.canRead(listener->principal, change.collectionPath, change.id,
                    exists ? &snapshot.data() : nullptr)) {
                listeners_->fail(*listener, StoreError::permissionDenied(snapshot.path()));
                continue;
            }
            listeners_->setDocument(*listener, snapshot);
        }
        for (const std::shared_ptr<StoreListener>& listener : onCollection) {
            applyChange(*listener, change, snapshot);
        }
    }
}

void SqliteDocumentStore::fileNotice(const QString& path)
{
    const auto own = ownMarks_.constFind(path);
    if (own != ownMarks_.constEnd() && *own == fileMark(QFileInfo(path))) {
        return;
    }
    wake();
}

void SqliteDocumentStore::wake()
{
    checkForExternalChanges();
    if (!followUp_.isActive()) {
        followUp_ = ClockSource::singleShot(3, this, [this]() { checkForExternalChanges(); });
        secondFollowUp_ = ClockSource::singleShot(20, this, [this]() { checkForExternalChanges(); });
    }
}

bool SqliteDocumentStore::rewatch()
{
    if (watcher_ == nullptr) {
        return false;
    }
    const QStringList watched = watcher_->files();
    bool changed = false;
    unsigned present = 0;
    unsigned bit = 1;
    for (const QString& path : { filePath_, filePath_ + QStringLiteral("-wal") }) {
        if (QFileInfo::exists(path)) {
            present |= bit;
            // A file the watcher dropped was removed; being here again it was made anew.
            if (!watched.contains(path)) {
                watcher_->addPath(path);
                changed = true;
            }
        }
        bit <<= 1;
    }
    changed = changed || present != presentFiles_;
    presentFiles_ = present;
    return changed;
}

void SqliteDocumentStore::checkForExternalChanges()
{
    if (db_ == nullptr) {
        return;
    }
    try {
        {
            SqliteStatement& version = statement("PRAGMA data_version");
            Use use(version);
            check(version.step(), SQLITE_ROW);
            const qint64 current = version.integer(0);
            if (current == dataVersion_) {
                return;
            }
            dataVersion_ = current;
        }
        // Files may appear after the watcher started (the WAL file on the first commit).
        rewatch();
        qint64 lowest = 0;
        qint64 highest = 0;
        {
            SqliteStatement& range
                = statement("SELECT coalesce(min(seq), 0), coalesce(max(seq), 0) FROM changes");
            Use use(range);
            check(range.step(), SQLITE_ROW);
            lowest = range.integer(0);
            highest = range.integer(1);
        }
        if (highest <= lastSeq_) {
            return;
        }
        if (lowest > lastSeq_ + 1) {
            // The log was pruned past what this process has seen: re-run every listener.
            lastSeq_ = highest;
            ownSeqs_.clear();
            refreshAll();
            return;
        }
        QList<std::pair<QString, QString>> affected;
        QSet<QString> seen;
        {
            SqliteStatement& select
                = statement("SELECT seq, coll, id FROM changes WHERE seq > ?1 ORDER BY seq");
            Use use(select);
            select.bind(1, lastSeq_);
            while (select.step() == SQLITE_ROW) {
                const qint64 seq = select.integer(0);
                lastSeq_ = std::max(lastSeq_, seq);
                if (ownSeqs_.remove(seq)) {
                    continue;
                }
                const QString collectionPath = select.text(1);
                const QString id = select.text(2);
                const QString path = collectionPath + QLatin1Char('/') + id;
                if (!seen.contains(path)) {
                    seen.insert(path);
                    affected.append({ collectionPath, id });
                }
            }
        }
        QList<Change> changes;
        for (const auto& [collectionPath, id] : std::as_const(affected)) {
            std::optional<StoredDocument> stored = load(collectionId(collectionPath, false), id);
            changes.append(Change { collectionPath, id,
                stored.has_value() ? std::optional<DocumentMap>(std::move(stored->data)) : std::nullopt });
        }
        notify(changes);
    } catch (const SqlFailure&) {
        // the next wake-up or poll tries again
    } catch (const Exception&) {
        refreshAll();
    }
}

} // namespace zentavo
