/*
 * Remembers applied commits as rows of principal, write id and time in one SQLite table.
 * contains() is the question to ask before a commit is applied, and record() notes it afterwards.
 * Old rows are removed on opening and after every 500 records. The object owns its connection and
 * closes it when destroyed.
 */
#include "backend/applied_write_ids.h"

#include "cloud/sqlite_statement.h"
#include "cloud/store_error.h"
#include "foundation/clock_source.h"

#include <sqlite3.h>

namespace zentavo {

namespace {

// Pruning is one indexed delete; once per this many records is plenty.
constexpr int kPruneEvery = 500;

} // namespace

Outcome<std::unique_ptr<AppliedWriteIds>> AppliedWriteIds::open(const QString& filePath)
{
    sqlite3* db = nullptr;
    const QByteArray name = filePath.isEmpty() ? QByteArray(":memory:") : filePath.toUtf8();
    const int opened
        = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const char* schema = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                         "CREATE TABLE IF NOT EXISTS applied(principal TEXT NOT NULL, wid TEXT NOT NULL,"
                         " at INTEGER NOT NULL, PRIMARY KEY(principal, wid)) WITHOUT ROWID;"
                         "CREATE INDEX IF NOT EXISTS applied_at ON applied(at);";
    if (opened != SQLITE_OK || sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle must be
        // closed too; a null one means there was no memory for it. The message is copied first
        // because it belongs to the handle.
        const QString why = QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return StoreError::make(QString::fromLatin1(StoreErrorCode::unavailable),
            QStringLiteral("The applied write ids cannot be kept in %1").arg(filePath), why);
    }
    // A statement that meets another connection's lock now retries for up to five seconds before
    // it fails.
    sqlite3_busy_timeout(db, 5000);
    std::unique_ptr<AppliedWriteIds> ids(new AppliedWriteIds(db));
    ids->prune();
    return ids;
}

AppliedWriteIds::AppliedWriteIds(sqlite3* db)
    : db_(db)
{
}

AppliedWriteIds::~AppliedWriteIds()
{
    sqlite3_close(db_);
}

bool AppliedWriteIds::contains(const QString& principal, const QString& writeId)
{
    // The age test is needed because expired rows stay until the next prune(). An id aged exactly
    // keepMs still counts here and is not deleted there, so the two agree.
    SqliteStatement select(db_, "SELECT 1 FROM applied WHERE principal = ?1 AND wid = ?2 AND at >= ?3");
    select.bindText(1, principal).bindText(2, writeId).bind(3, ClockSource::instance().nowMs() - keepMs);
    return select.step() == SQLITE_ROW;
}

void AppliedWriteIds::record(const QString& principal, const QString& writeId)
{
    // Recording an id again replaces its row and starts its day anew, where a plain insert would
    // violate the primary key.
    SqliteStatement insert(db_, "INSERT OR REPLACE INTO applied(principal, wid, at) VALUES(?1, ?2, ?3)");
    insert.bindText(1, principal).bindText(2, writeId).bind(3, ClockSource::instance().nowMs());
    insert.run();
    if (++recordsSincePrune_ >= kPruneEvery) {
        prune();
    }
}

void AppliedWriteIds::prune()
{
    recordsSincePrune_ = 0;
    SqliteStatement remove(db_, "DELETE FROM applied WHERE at < ?1");
    remove.bind(1, ClockSource::instance().nowMs() - keepMs);
    remove.run();
}

} // namespace zentavo
