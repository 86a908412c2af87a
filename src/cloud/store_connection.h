#pragma once

#include "cloud/sqlite_statement.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <functional>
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
    // Told after each commit of this connection, whatever made it (a group commit, the index a
    // query builds), once the log holds it and the log's own checkpoint has run: the files are
    // then as this commit left them. An empty function tells nobody.
    void setCommitObserver(std::function<void()> observer) { commitObserver_ = std::move(observer); }

    // Gives back the pages the caches of the program's open connections hold that no statement
    // is reading: SQLite keeps every page a connection read, up to 2 MB, and the store's open and
    // first queries fill it with pages the program then seldom reads again. A later read takes
    // its page from the file (the system's cache) again. Returns the bytes given back.
    static qint64 releaseCachedPages();

private:
    // SQLite's call after each commit in write-ahead-log mode. Taking it over stops SQLite's
    // automatic checkpoint, so it checkpoints as SQLite would (a log of this many frames).
    static int committed(void* connection, sqlite3* db, const char* name, int frames);
    static constexpr int checkpointFrames = 1000;

    QString filePath_;
    sqlite3* db_ = nullptr;
    bool synced_ = true;
    std::function<void()> commitObserver_;
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> statements_;
    QHash<const char*, SqliteStatement*> literalStatements_; // owned by statements_
};

} // namespace zentavo
