#pragma once

#include "cloud/sqlite_statement.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <memory>

namespace zentavo {

// The document store's one SQLite connection: the file opened and set up (WAL, synchronous
// FULL, the tables of the current format), and the statements prepared on it, kept by their
// text so that each is parsed once.
class StoreConnection {
public:
    // A failed SQLite call inside a store operation; the operation rolls back and reports it.
    struct Failure {
        int code;
    };
    static void check(int rc, int expected = SQLITE_DONE)
    {
        if (rc != expected) {
            throw Failure { rc };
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

    explicit StoreConnection(QString filePath);
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    // Checks the file, opens or creates it and sets up its tables; the change log's largest
    // number. A file that is not a store or fails its check is left untouched and the open
    // fails with data-loss.
    Outcome<qint64> open();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    const QString& filePath() const { return filePath_; }

    SqliteStatement& statement(const QByteArray& sql);
    // The same for text that lives as long as the program (a literal): found by address.
    SqliteStatement& statement(const char* sql);
    bool exec(const char* sql);
    // Whether the next commits sync the log before they return (synchronous FULL, as the file
    // is opened) or leave the sync to a later synced commit or checkpoint (NORMAL: a crash of
    // the program loses nothing, a power cut may lose those commits, never the file's
    // consistency). Set outside a transaction; costs nothing when unchanged.
    bool setSynced(bool synced);
    // A statement without results (BEGIN, COMMIT, SAVEPOINT, ...) through the statement cache.
    bool control(const char* sql);
    Error error(const QString& what) const;
    // Runs SQLite's integrity check; true when it passes.
    bool integrityCheck();

private:
    QString filePath_;
    sqlite3* db_ = nullptr;
    bool synced_ = true;
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> statements_;
    QHash<const char*, SqliteStatement*> literalStatements_; // owned by statements_
};

} // namespace zentavo
