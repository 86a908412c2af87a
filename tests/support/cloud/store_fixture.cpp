/*
 * Builds a document store for a test on one of four engines and hands out handles to it. The
 * constructor empties the cluster's databases where the engine uses them, then reopen() opens the
 * SQLite file and builds the engine and the admin handle on top; later calls of reopen() keep the
 * data. In remote mode the SQLite store sits behind a StoreTestServer and the handles reach it
 * through clients of their own. Two process-wide variables link the static functions to the
 * fixtures: whether engine rows were added, and which fixtures are alive.
 */
#include "store_fixture.h"

#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/query_snapshot.h"
#include "cloud/write_batch.h"
#include "foundation/state_error.h"
#include "postgres_test_cluster.h"
#include "store_test_server.h"

#ifdef ZENTAVO_HAS_POSTGRES
#include "cloud_postgres/postgres_document_store.h"
#include "cloud_postgres/shard_map.h"
#include "cloud_postgres/sharded_document_store.h"
#endif

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSslConfiguration>
#include <QTest>

namespace zentavo {

namespace {

// Guards engineOfTest(): asking for global data without an "engine" column would fail, so a suite
// without rows must not get that far.
bool engineRowsAdded = false;
// Not owned. settle() is static and finds the clients of the fixtures through this list.
QList<StoreFixture*> liveFixtures;

bool isOnCluster(StoreEngine engine)
{
    return engine == StoreEngine::Postgres || engine == StoreEngine::Sharded;
}

// The family whose collections hold the document at the path; empty for the root collections.
QString familyOf(const QString& documentPath)
{
    // For example "accounts/f1/entries/e1" and "accounts/f1" both give "f1", while "users/u1"
    // gives an empty string.
    const QStringList segments = documentPath.split(QLatin1Char('/'));
    return segments.size() >= 2 && segments.constFirst() == QLatin1String("accounts") ? segments.at(1)
                                                                                      : QString();
}

// Handling one event may queue another, so a single pass could leave work behind. It does not wait
// for events that have yet to come.
void turns()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace

StoreFixture::StoreFixture()
    : StoreFixture(engineOfTest())
{
}

StoreFixture::StoreFixture(StoreEngine engine)
    : engineKind_(engine)
{
    if (isOnCluster(engineKind_)) {
        // One cluster for the process; each fixture starts from an empty store.
        PostgresTestCluster* cluster = PostgresTestCluster::instance();
        // Starts false without a cluster, so the && below never reaches the null pointer. A
        // database is created before it is cleared, and the first failure skips the rest.
        bool cleared = cluster != nullptr;
        for (const QString& database : postgresDatabases(engineKind_)) {
            cleared = cleared && cluster->createDatabase(database) && cluster->clear(database);
        }
        if (!cleared) {
            throw StateError(
                QStringLiteral("The test cluster cannot be used: ") + PostgresTestCluster::skipReason());
        }
    }
    reopen();
    // Comes last because the destructor does not run when the constructor throws: added earlier, a
    // fixture whose reopen() failed would stay in the list as a dangling pointer.
    liveFixtures.append(this);
}

StoreFixture::~StoreFixture()
{
    // Handles and clients are let go before the server they talk to. The store and then the folder
    // follow as members, in reverse order of declaration, so the fixture gives up the file before
    // the folder is deleted.
    liveFixtures.removeAll(this);
    admin.reset();
    engine.reset();
    clients_.clear();
    server_.reset();
}

void StoreFixture::addEngineRows()
{
    addEngineRows({ StoreEngine::Sqlite, StoreEngine::Remote, StoreEngine::Postgres, StoreEngine::Sharded });
}

QStringList StoreFixture::postgresDatabases(StoreEngine engine)
{
    switch (engine) {
    case StoreEngine::Postgres:
        return { PostgresTestCluster::database() };
    case StoreEngine::Sharded:
        // The order matters: reopen() takes the first as the root and numbers the others as
        // shards.
        return { QStringLiteral("zentavo_suite_root"), QStringLiteral("zentavo_suite_a"),
            QStringLiteral("zentavo_suite_b") };
    case StoreEngine::Sqlite:
    case StoreEngine::Remote:
        break;
    }
    return {};
}

void StoreFixture::addEngineRows(const QList<StoreEngine>& engines)
{
    // QTest combines global rows with a function's own: four engines and a function with three
    // rows make 12 runs.
    engineRowsAdded = true;
    QTest::addColumn<StoreEngine>("engine");
    for (const StoreEngine engine : engines) {
        switch (engine) {
        case StoreEngine::Sqlite:
            QTest::newRow("sqlite") << engine;
            break;
        case StoreEngine::Remote:
            QTest::newRow("remote") << engine;
            break;
        case StoreEngine::Postgres:
            QTest::newRow("postgres") << engine;
            break;
        case StoreEngine::Sharded:
            QTest::newRow("sharded") << engine;
            break;
        }
    }
}

QString StoreFixture::engineUnavailable()
{
    // The engine is checked first, so a run on SQLite or the remote engine does not start the
    // cluster.
    if (!isOnCluster(engineOfTest()) || PostgresTestCluster::instance() != nullptr) {
        return QString();
    }
    return PostgresTestCluster::skipReason();
}

StoreEngine StoreFixture::engineOfTest()
{
    if (!engineRowsAdded || QTest::currentTestFunction() == nullptr) {
        return StoreEngine::Sqlite;
    }
    // QTest returns an untyped pointer to the value in the current global row; the type id must be
    // that of the column added in addEngineRows().
    return *static_cast<StoreEngine*>(QTest::qGlobalData("engine", qMetaTypeId<StoreEngine>()));
}

void StoreFixture::settle()
{
    turns();
    // Holds shared pointers, so a client let go while the event loop runs below stays alive until
    // the end.
    QList<std::shared_ptr<RemoteDocumentStore>> clients;
    for (const StoreFixture* fixture : std::as_const(liveFixtures)) {
        clients.append(fixture->clients_);
    }
    if (clients.isEmpty()) {
        return;
    }
    // What arrives in the first round can make a client or the server send more; the second round
    // waits for that.
    for (int round = 0; round < 2; ++round) {
        for (const std::shared_ptr<RemoteDocumentStore>& client : clients) {
            (void)await(client->roundTrip());
        }
        turns();
    }
}

QString StoreFixture::filePath() const
{
    return folder.filePath(QStringLiteral("store.sqlite"));
}

void StoreFixture::reopen()
{
    // Whatever shares the store goes before it, the server included, so that the file is closed
    // before it is opened again. A handle the test still holds keeps the old store open.
    admin.reset();
    engine.reset();
    clients_.clear();
    server_.reset();
    store.reset();
    Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(filePath());
    if (!opened.ok()) {
        throw StateError(QStringLiteral("The test store cannot be opened: ") + opened.error().toString());
    }
    store = opened.takeValue();
    if (engineKind_ == StoreEngine::Sqlite) {
        engine = store;
        admin = DocumentDatabase::create(store, Principal::admin());
        return;
    }
    if (engineKind_ == StoreEngine::Postgres) {
#ifdef ZENTAVO_HAS_POSTGRES
        Outcome<std::shared_ptr<PostgresDocumentStore>> connected
            = PostgresDocumentStore::open(PostgresTestCluster::instance()->connectionString());
        if (!connected.ok()) {
            throw StateError(
                QStringLiteral("The test database cannot be opened: ") + connected.error().toString());
        }
        engine = connected.takeValue();
        admin = DocumentDatabase::create(engine, Principal::admin());
        return;
#else
        throw StateError(QStringLiteral("The PostgreSQL engine is not built"));
#endif
    }
    if (engineKind_ == StoreEngine::Sharded) {
#ifdef ZENTAVO_HAS_POSTGRES
        const PostgresTestCluster* cluster = PostgresTestCluster::instance();
        const QStringList databases = postgresDatabases(engineKind_);
        QJsonArray shards;
        // Index 0 is the root, so the three databases give the shards s1 (zentavo_suite_a) and s2
        // (zentavo_suite_b).
        for (qsizetype i = 1; i < databases.size(); ++i) {
            shards.append(QJsonObject { { "name", QStringLiteral("s%1").arg(i) },
                { "database", cluster->connectionString(databases.at(i)) } });
        }
        const Outcome<ShardMap> map = ShardMap::parse(QJsonDocument(
            QJsonObject { { "root", cluster->connectionString(databases.constFirst()) },
                { "shards", shards } }).toJson());
        if (!map.ok()) {
            throw StateError(QStringLiteral("The test shard map is refused: ") + map.error().toString());
        }
        Outcome<std::shared_ptr<ShardedDocumentStore>> connected = ShardedDocumentStore::open(map.value());
        if (!connected.ok()) {
            throw StateError(
                QStringLiteral("The test databases cannot be opened: ") + connected.error().toString());
        }
        engine = connected.takeValue();
        admin = DocumentDatabase::create(engine, Principal::admin());
        return;
#else
        throw StateError(QStringLiteral("The PostgreSQL engine is not built"));
#endif
    }
    // Only the remote engine gets here; the branches above return or throw.
    server_ = std::make_unique<StoreTestServer>(store, serverPort_);
    if (!server_->listen()) {
        throw StateError(QStringLiteral("The test server cannot listen"));
    }
    // The first start passes port 0 and the system picks one, say 49731. A later reopen() asks for
    // 49731 again, so the address that clients already know stays valid.
    serverPort_ = server_->port();
    // The admin's client takes cache folder 0 and is first in clients_.
    std::shared_ptr<RemoteDocumentStore> client = openClient(Principal::admin(), 0);
    if (!client) {
        throw StateError(QStringLiteral("The test client does not connect"));
    }
    engine = client;
    admin = DocumentDatabase::create(client, Principal::admin());
}

std::shared_ptr<RemoteDocumentStore> StoreFixture::openClient(
    const Principal& principal, int cacheNumber, bool connected)
{
    // Needs the server, so it is for the remote engine only. The callback makes a token from the
    // principal it is given, in the form the test server decodes.
    Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
        server_->url(), QSslConfiguration(), folder.filePath(QStringLiteral("cache-%1").arg(cacheNumber)),
        [](const Principal& current) { return StoreTestServer::tokenFor(current); }, principal);
    if (!opened.ok()) {
        return nullptr;
    }
    std::shared_ptr<RemoteDocumentStore> client = opened.takeValue();
    // A client that has not connected within ten seconds is dropped and does not enter clients_.
    if (connected && !waitUntil([&client] { return client->isConnected(); }, 10'000)) {
        return nullptr;
    }
    clients_.append(client);
    return client;
}

std::shared_ptr<DocumentDatabase> StoreFixture::handle(const Principal& principal)
{
    if (engineKind_ == StoreEngine::Sqlite) {
        return DocumentDatabase::create(store, principal);
    }
    if (isOnCluster(engineKind_)) {
        return DocumentDatabase::create(engine, principal);
    }
    // The admin's client is already in the list, so the first handle gets folder cache-1 and the
    // next cache-2.
    std::shared_ptr<RemoteDocumentStore> client = openClient(principal, static_cast<int>(clients_.size()));
    if (!client) {
        throw StateError(QStringLiteral("The test client does not connect"));
    }
    return DocumentDatabase::create(client, principal);
}

// Waits in await(), which runs the event loop, so callbacks of listeners may run before it
// returns.
std::optional<DocumentMap> StoreFixture::read(const QString& collection, const QString& id) const
{
    const Outcome<DocumentSnapshot> snapshot = await(admin->collection(collection).doc(id).get());
    if (!snapshot || !snapshot.value().exists())
        return std::nullopt;
    return snapshot.value().data();
}

QList<DocumentSnapshot> StoreFixture::readAll(const QString& collection) const
{
    const Outcome<QuerySnapshot> snapshot = await(admin->collection(collection).get());
    return snapshot ? snapshot.value().documents() : QList<DocumentSnapshot>();
}

} // namespace zentavo

namespace zentavo {

Outcome<void> StoreFixture::seed(const QList<std::pair<QString, DocumentMap>>& documents) const
{
    // The hash has no order, so this list keeps the order in which groups first appear. On the
    // sharded engine the paths users/u1, accounts/f1, users/u2 and accounts/f1/entries/e1 give the
    // groups "" (indexes 0 and 2) and "f1" (1 and 3), thus two commits. On the other engines they
    // all fall into the group "" and one commit.
    QStringList groups;
    QHash<QString, QList<qsizetype>> members;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const QString group = isSharded() ? familyOf(documents.at(i).first) : QString();
        if (!members.contains(group)) {
            groups.append(group);
        }
        members[group].append(i);
    }
    for (const QString& group : std::as_const(groups)) {
        WriteBatch batch = admin->batch();
        for (const qsizetype i : members.value(group)) {
            batch.set(admin->doc(documents.at(i).first), documents.at(i).second);
        }
        const Outcome<void> written = await(batch.commit());
        // Stops at the first failure; groups committed before it stay written. An empty list makes
        // no commit and succeeds.
        if (!written.ok()) {
            return written;
        }
    }
    return Outcome<void>::success();
}

} // namespace zentavo
