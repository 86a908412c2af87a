#include "store_fixture.h"

#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/query_snapshot.h"
#include "foundation/state_error.h"
#include "postgres_test_cluster.h"
#include "store_test_server.h"

#ifdef ZENTAVO_HAS_POSTGRES
#include "cloud_postgres/postgres_document_store.h"
#endif

#include <QSslConfiguration>
#include <QTest>

namespace zentavo {

namespace {

bool engineRowsAdded = false;
QList<StoreFixture*> liveFixtures;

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
    if (engineKind_ == StoreEngine::Postgres) {
        // One cluster for the process; each fixture starts from an empty store.
        PostgresTestCluster* cluster = PostgresTestCluster::instance();
        if (cluster == nullptr || !cluster->clear()) {
            throw StateError(
                QStringLiteral("The test cluster cannot be used: ") + PostgresTestCluster::skipReason());
        }
    }
    reopen();
    liveFixtures.append(this);
}

StoreFixture::~StoreFixture()
{
    liveFixtures.removeAll(this);
    admin.reset();
    engine.reset();
    clients_.clear();
    server_.reset();
}

void StoreFixture::addEngineRows()
{
    addEngineRows({ StoreEngine::Sqlite, StoreEngine::Remote, StoreEngine::Postgres });
}

void StoreFixture::addEngineRows(const QList<StoreEngine>& engines)
{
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
        }
    }
}

QString StoreFixture::engineUnavailable()
{
    if (engineOfTest() != StoreEngine::Postgres || PostgresTestCluster::instance() != nullptr) {
        return QString();
    }
    return PostgresTestCluster::skipReason();
}

StoreEngine StoreFixture::engineOfTest()
{
    if (!engineRowsAdded || QTest::currentTestFunction() == nullptr) {
        return StoreEngine::Sqlite;
    }
    return *static_cast<StoreEngine*>(QTest::qGlobalData("engine", qMetaTypeId<StoreEngine>()));
}

void StoreFixture::settle()
{
    turns();
    QList<std::shared_ptr<RemoteDocumentStore>> clients;
    for (const StoreFixture* fixture : std::as_const(liveFixtures)) {
        clients.append(fixture->clients_);
    }
    if (clients.isEmpty()) {
        return;
    }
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
    server_ = std::make_unique<StoreTestServer>(store, serverPort_);
    if (!server_->listen()) {
        throw StateError(QStringLiteral("The test server cannot listen"));
    }
    serverPort_ = server_->port();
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
    Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
        server_->url(), QSslConfiguration(), folder.filePath(QStringLiteral("cache-%1").arg(cacheNumber)),
        [](const Principal& current) { return StoreTestServer::tokenFor(current); }, principal);
    if (!opened.ok()) {
        return nullptr;
    }
    std::shared_ptr<RemoteDocumentStore> client = opened.takeValue();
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
    if (engineKind_ == StoreEngine::Postgres) {
        return DocumentDatabase::create(engine, principal);
    }
    std::shared_ptr<RemoteDocumentStore> client = openClient(principal, static_cast<int>(clients_.size()));
    if (!client) {
        throw StateError(QStringLiteral("The test client does not connect"));
    }
    return DocumentDatabase::create(client, principal);
}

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
