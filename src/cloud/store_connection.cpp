#include "cloud/store_connection.h"

#include "cloud/store_error.h"
#include "cloud/store_file_check.h"

#include <QFileInfo>
#include <QList>

namespace zentavo {

namespace {

constexpr int kBusyTimeoutMs = 10000;

// The connections open on the program's thread, for releaseCachedPages().
QList<sqlite3*>& openConnections()
{
    static QList<sqlite3*> connections;
    return connections;
}

} // namespace

StoreConnection::StoreConnection(QString filePath)
    : filePath_(std::move(filePath))
{
}

StoreConnection::~StoreConnection()
{
    literalStatements_.clear();
    statements_.clear();
    if (db_ != nullptr) {
        openConnections().removeOne(db_);
        sqlite3_close(db_);
    }
}

qint64 StoreConnection::releaseCachedPages()
{
    qint64 given = 0;
    for (sqlite3* db : openConnections()) {
        int before = 0;
        int after = 0;
        int highest = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &before, &highest, 0);
        sqlite3_db_release_memory(db);
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &after, &highest, 0);
        given += before - after;
    }
    return given;
}

Error StoreConnection::error(const QString& what) const
{
    const QString text = db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    return StoreError::make(QString::fromLatin1(StoreErrorCode::internal), what, text);
}

bool StoreConnection::exec(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool StoreConnection::control(const char* sql)
{
    // Prepared once: each group commit runs these, and parsing them each time shows.
    try {
        SqliteStatement& prepared = statement(sql);
        Use use(prepared);
        return prepared.run() == SQLITE_DONE;
    } catch (const Failure&) {
        return false;
    }
}

SqliteStatement& StoreConnection::statement(const QByteArray& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        auto prepared = std::make_shared<SqliteStatement>(db_, sql);
        if (!prepared->isValid()) {
            throw Failure { prepared->prepareResult() };
        }
        it = statements_.insert(sql, prepared);
    }
    return (*it)->reset();
}

SqliteStatement& StoreConnection::statement(const char* sql)
{
    const auto it = literalStatements_.constFind(sql);
    if (it != literalStatements_.constEnd()) {
        return (*it)->reset();
    }
    SqliteStatement& prepared = statement(QByteArray(sql));
    literalStatements_.insert(sql, &prepared);
    return prepared;
}

Outcome<qint64> StoreConnection::open()
{
    const QFileInfo info(filePath_);
    const bool existed = info.exists() && info.size() > 0;
    // Checked before this store's own connection opens it: closing a connection on a file
    // that failed would copy its leftover log into it.
    if (const Outcome<void> checked = StoreFileCheck::run(filePath_); !checked.ok()) {
        return checked.error();
    }
    const Error dataLoss = StoreError::make(QString::fromLatin1(StoreErrorCode::dataLoss),
        QStringLiteral("The store file cannot be set up and was left as it is"), filePath_);
    StoreFileCheck::limitSqliteHeap();
    // Used on the program's thread only: the connection takes no lock of its own around each
    // call (a batch makes a few hundred of them, each bind one).
    if (sqlite3_open_v2(filePath_.toUtf8().constData(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        return StoreError::make(QString::fromLatin1(StoreErrorCode::unavailable),
            QStringLiteral("The store file cannot be opened"), filePath_);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, StoreFileCheck::maxValueBytes);
    try {
        // FULL: each commit syncs the log before it is acknowledged, so an acknowledged write
        // survives a power cut; writes queued together share one commit (CommitQueue).
        if (!exec("PRAGMA synchronous=FULL")) {
            return error(QStringLiteral("The store file cannot be set up"));
        }
        // The tables are made, or the file's checked, in one transaction that is rolled back
        // when any part fails: a file that cannot be set up is left exactly as it was. The
        // switch to the write-ahead log changes the file's header, so it comes after.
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
              "UPDATE meta SET value = '2' WHERE key = 'format' AND value = '1';";
        bool shaped = exec(schema);
        for (const char* probe : StoreFileCheck::shapeProbes()) {
            shaped = shaped && exec(probe);
        }
        qint64 lastChange = 0;
        if (shaped) {
            SqliteStatement& last = statement("SELECT coalesce(max(seq), 0) FROM changes");
            Use use(last);
            check(last.step(), SQLITE_ROW);
            lastChange = last.integer(0);
        }
        if (!shaped || !exec("COMMIT")) {
            const Error failed = error(QStringLiteral("The store file cannot be set up"));
            exec("ROLLBACK");
            return existed ? dataLoss : failed;
        }
        if (!exec("PRAGMA journal_mode=WAL")) {
            return error(QStringLiteral("The store file cannot be set up"));
        }
        sqlite3_wal_hook(db_, &StoreConnection::committed, this);
        openConnections().append(db_);
        return lastChange;
    } catch (const Failure&) {
        exec("ROLLBACK");
        return existed ? dataLoss : error(QStringLiteral("The store file cannot be set up"));
    }
}

bool StoreConnection::setSynced(bool synced)
{
    if (synced == synced_) {
        return true;
    }
    if (!control(synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) {
        return false;
    }
    synced_ = synced;
    return true;
}

int StoreConnection::committed(void* connection, sqlite3* db, const char* name, int frames)
{
    if (frames >= checkpointFrames) {
        sqlite3_wal_checkpoint(db, name); // passive, as SQLite's own: a busy reader only delays it
    }
    const auto* self = static_cast<const StoreConnection*>(connection);
    if (self->commitObserver_) {
        self->commitObserver_();
    }
    return SQLITE_OK;
}

bool StoreConnection::integrityCheck()
{
    SqliteStatement check(db_, "PRAGMA quick_check");
    if (!check.isValid() || check.step() != SQLITE_ROW) {
        return false;
    }
    return check.text(0) == QLatin1String("ok");
}

} // namespace zentavo
