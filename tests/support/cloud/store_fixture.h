#pragma once

#include "cloud/document_database.h"
#include "cloud/remote_document_store.h"
#include "cloud/sqlite_document_store.h"
#include "support/foundation/wait_until.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zentavo {

class StoreTestServer;

// The engines the store's own suites run against: the SQLite store itself, a client
// (RemoteDocumentStore) speaking the store protocol to a test server on that store, or the
// family server's PostgreSQL engine on the test process's own cluster (PostgresTestCluster), or
// the store over several databases of that cluster (a root and two shards).
enum class StoreEngine { Sqlite, Remote, Postgres, Sharded };

// A document store on a file in a temporary folder, with an admin handle, for tests. With the
// remote engine the file is the server's, and every handle is a client of its own (one
// connection, one cache folder, the handle's principal); the clients are connected when the
// handle is given out.
class StoreFixture {
public:
    // The engine of the running test: the global data's "engine" in a suite that called
    // addEngineRows() in its initTestCase_data(), else the SQLite store.
    StoreFixture();
    explicit StoreFixture(StoreEngine engine);
    ~StoreFixture();

    // Makes every test function of the suite run against each engine.
    static void addEngineRows();
    // The same for the engines named (a suite of the server's, whose own protocol stands in
    // for the remote engine).
    static void addEngineRows(const QList<StoreEngine>& engines);
    static StoreEngine engineOfTest();
    // Why the running test's engine cannot run here (PostgreSQL absent), empty when it can: a
    // suite's init() skips the test with it.
    static QString engineUnavailable();
    StoreEngine engineKind() const { return engineKind_; }
    bool isRemote() const { return engineKind_ == StoreEngine::Remote; }
    // Whether the engine is the SQLite store itself, whose file the tests may open.
    bool isSqlite() const { return engineKind_ == StoreEngine::Sqlite; }
    // Whether the engine refuses a commit of two families (their documents may lie in two
    // databases): seeds then write each family in a commit of its own.
    bool isSharded() const { return engineKind_ == StoreEngine::Sharded; }
    // The cluster's databases the PostgreSQL engines of the fixture use (the root's first).
    static QStringList postgresDatabases(StoreEngine engine);

    QString filePath() const;
    // Closes the engine and opens the file again (what a restart sees).
    void reopen();
    std::shared_ptr<DocumentDatabase> handle(const Principal& principal);
    // Runs the event loop until what is under way has arrived: a few turns, and with the remote
    // engine a round trip of each client of each live fixture after them (the server answers
    // in order, so what it sent before has come), then a few turns again.
    static void settle();
    // The remote engine's server, none with the SQLite engine.
    StoreTestServer* server() const { return server_.get(); }
    // The clients of the remote engine, in the order their handles were made.
    const QList<std::shared_ptr<RemoteDocumentStore>>& clients() const { return clients_; }
    // A client of the remote engine with the principal, in the cache folder of that number
    // (a restart opens the same folder again), once connected (none when it does not
    // connect), or at once with connected false.
    std::shared_ptr<RemoteDocumentStore> openClient(
        const Principal& principal, int cacheNumber, bool connected = true);
    // Lets go of a client (it closes once its last handle goes).
    void closeClient(const std::shared_ptr<RemoteDocumentStore>& client) { clients_.removeAll(client); }

    // The document collection/id as the admin reads it; none when missing or unreadable.
    std::optional<DocumentMap> read(const QString& collection, const QString& id) const;
    // The documents of a collection in id order, as the admin reads them; none on a failure.
    QList<DocumentSnapshot> readAll(const QString& collection) const;
    // Writes the documents (a path and its data each) as the admin, in one commit; on the
    // sharded engine, which keeps each family's documents in a commit of its own, in one
    // commit per family and one of the root collections, in the order each first appears.
    Outcome<void> seed(const QList<std::pair<QString, DocumentMap>>& documents) const;

    // Runs the event loop until the task completes and gives its result (the results of
    // the store are not default-constructible, which QCoro::waitFor needs).
    template <class T> static T await(QCoro::Task<T> task)
    {
        std::optional<T> result;
        auto continuation = task.then([&result](T value) { result.emplace(std::move(value)); });
        (void)waitUntil([&result] { return result.has_value(); }, -1);
        return std::move(*result);
    }

    QTemporaryDir folder;
    // The store file's engine: the handles' own, or the remote engine's server's (with the
    // PostgreSQL engine, a store file of its own that the handles do not use).
    std::shared_ptr<SqliteDocumentStore> store;
    // The engine of the admin handle: the store itself, the admin's client or the PostgreSQL
    // engine.
    std::shared_ptr<DocumentStore> engine;
    std::shared_ptr<DocumentDatabase> admin;

private:
    StoreEngine engineKind_ = StoreEngine::Sqlite;
    std::unique_ptr<StoreTestServer> server_;
    quint16 serverPort_ = 0;
    QList<std::shared_ptr<RemoteDocumentStore>> clients_;
};

} // namespace zentavo

Q_DECLARE_METATYPE(zentavo::StoreEngine)
