#include "store_fixture.h"

#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/query_snapshot.h"
#include "foundation/state_error.h"
#include "store_test_server.h"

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
    engineRowsAdded = true;
    QTest::addColumn<StoreEngine>("engine");
    QTest::newRow("sqlite") << StoreEngine::Sqlite;
    QTest::newRow("remote") << StoreEngine::Remote;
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
