#include "backend/applied_write_ids.h"
#include "backend/loopback_http_server.h"
#include "backend/store_protocol_server.h"
#include "backend/token_service.h"
#include "backend/token_signing_key.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/remote_document_store.h"
#include "cloud/store_message.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/document_value_printing.h"
#include "support/foundation/wait_until.h"

#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

constexpr int kWaitMs = 10'000;

QStringList idsOf(const QuerySnapshot& snapshot)
{
    QStringList ids;
    for (const DocumentSnapshot& document : snapshot.documents()) {
        ids.append(document.id());
    }
    return ids;
}

} // namespace

// The client engine against the backend's store server, on the protocol's path of its HTTP
// server: the server's access rules decide for the token's principal, and a restarted server
// is resumed.
class TestRemoteDocumentStoreOnServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void aParentReadsWritesAndListensThroughTheServer();
    void listenersResumeAfterTheServerRestarts();
    void aTokenRenewedWhileConnectingReachesTheServerFirst();
    void aRestoredSessionGreetsTheServerWithItsFirstToken();

private:
    // Starts the HTTP server with the store server on it, on the port of the last start.
    bool startServer();
    std::shared_ptr<DocumentDatabase> parent();

    std::unique_ptr<StoreFixture> fixture_;
    std::unique_ptr<TokenService> tokens_;
    std::unique_ptr<StoreProtocolServer> server_;
    std::unique_ptr<LoopbackHttpServer> http_;
    quint16 port_ = 0;
    QTemporaryDir cache_;
    std::shared_ptr<RemoteDocumentStore> client_;
};

void TestRemoteDocumentStoreOnServer::init()
{
    fixture_ = std::make_unique<StoreFixture>(StoreEngine::Sqlite);
    tokens_ = std::make_unique<TokenService>(
        QByteArray("the server's own secret"), TokenSigningKey::generate().takeValue());
    const std::shared_ptr<DocumentDatabase>& admin = fixture_->admin;
    WriteBatch batch = admin->batch();
    batch.set(admin->doc("accounts/A"), { { "name", "Family A" } });
    batch.set(admin->doc("accounts/B"), { { "name", "Family B" } });
    batch.set(admin->doc("accounts/A/sessions/s1"), { { "open", true } });
    batch.set(admin->doc("accounts/B/sessions/s1"), { { "open", true } });
    batch.set(admin->doc("users/u1"), { { "accountsMap", DocumentMap { { "A", "Family A" } } } });
    QVERIFY(StoreFixture::await(batch.commit()).ok());
    port_ = 0;
    QVERIFY(startServer());
}

void TestRemoteDocumentStoreOnServer::cleanup()
{
    client_.reset();
    http_.reset();
    server_.reset();
    tokens_.reset();
    fixture_.reset();
}

bool TestRemoteDocumentStoreOnServer::startServer()
{
    Outcome<std::unique_ptr<AppliedWriteIds>> writeIds = AppliedWriteIds::open({});
    if (!writeIds.ok()) {
        return false;
    }
    server_ = std::make_unique<StoreProtocolServer>(fixture_->store, *tokens_, writeIds.takeValue());
    http_ = std::make_unique<LoopbackHttpServer>([](HttpRequest) -> QCoro::Task<HttpReply> {
        co_return HttpReply { 404, {}, "no such route" };
    });
    http_->setUpgradeTaker(QString::fromLatin1(StoreProtocol::path),
        [this](QTcpSocket* socket) { server_->handleConnection(socket); });
    if (!http_->listen(port_)) {
        return false;
    }
    port_ = http_->port();
    return true;
}

std::shared_ptr<DocumentDatabase> TestRemoteDocumentStoreOnServer::parent()
{
    const DocumentMap claims { { ClaimNames::accountId, "A" }, { ClaimNames::email, "u1@example.com" } };
    const TokenService* tokens = tokens_.get();
    Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
        QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port_).arg(QString::fromLatin1(StoreProtocol::path))),
        QSslConfiguration(), cache_.path(),
        [tokens, claims](const Principal&) { return tokens->mint(TokenService::Kind::Id, "u1", claims); });
    if (!opened.ok()) {
        return nullptr;
    }
    client_ = opened.takeValue();
    if (!waitUntil([this] { return client_->isConnected(); }, kWaitMs)) {
        return nullptr;
    }
    return DocumentDatabase::create(client_, Principal::user("u1", claims));
}

void TestRemoteDocumentStoreOnServer::aParentReadsWritesAndListensThroughTheServer()
{
    const std::shared_ptr<DocumentDatabase> database = parent();
    QVERIFY(database);
    const CollectionReference sessions = database->collection("accounts/A/sessions");
    QList<QuerySnapshot> seen;
    const ListenerRegistration registration
        = sessions.snapshots([&](const QuerySnapshot& snapshot) { seen.append(snapshot); });
    QVERIFY(waitUntil([&] { return !seen.isEmpty(); }, kWaitMs));
    QCOMPARE(idsOf(seen.last()), QStringList { "s1" });
    QVERIFY(!seen.last().fromCache());

    QVERIFY(StoreFixture::await(sessions.doc("s2").set({ { "open", false } })).ok());
    QVERIFY(waitUntil([&] { return idsOf(seen.last()) == QStringList({ "s1", "s2" }); }, kWaitMs));
    QCOMPARE(fixture_->read("accounts/A/sessions", "s2"), std::optional<DocumentMap>({ { "open", false } }));

    // Another family's documents: the server's rules refuse them.
    const Outcome<DocumentSnapshot> other
        = StoreFixture::await(database->doc("accounts/B/sessions/s1").get());
    QVERIFY(!other.ok());
    QCOMPARE(other.error().code(), QStringLiteral("permission-denied"));
    const Outcome<void> written
        = StoreFixture::await(database->doc("accounts/B/sessions/s9").set({ { "open", true } }));
    QVERIFY(!written.ok());
    QCOMPARE(written.error().code(), QStringLiteral("permission-denied"));
    QVERIFY(!fixture_->read("accounts/B/sessions", "s9").has_value());
    QCOMPARE(client_->pendingWriteCount(), 0);
    registration.remove();
}

void TestRemoteDocumentStoreOnServer::listenersResumeAfterTheServerRestarts()
{
    const std::shared_ptr<DocumentDatabase> database = parent();
    QVERIFY(database);
    QList<QuerySnapshot> seen;
    const ListenerRegistration registration
        = database->collection("accounts/A/sessions").snapshots([&](const QuerySnapshot& s) {
              seen.append(s);
          });
    QVERIFY(waitUntil([&] { return seen.size() == 1; }, kWaitMs));

    http_.reset();
    server_.reset();
    QVERIFY(waitUntil([this] { return !client_->isConnected(); }, kWaitMs));
    // A write while the server is down: another program of the family on the server's store,
    // and one of this client's, queued.
    QVERIFY(
        StoreFixture::await(fixture_->admin->doc("accounts/A/sessions/s3").set({ { "open", true } })).ok());
    QVERIFY(StoreFixture::await(database->doc("accounts/A/sessions/s4").set({ { "open", true } })).ok());
    QCOMPARE(client_->pendingWriteCount(), 1);

    QVERIFY(startServer());
    QVERIFY(
        waitUntil([this] { return client_->isConnected() && client_->pendingWriteCount() == 0; }, kWaitMs));
    QVERIFY(waitUntil([&] { return idsOf(seen.last()) == QStringList({ "s1", "s3", "s4" }); }, kWaitMs));
    QVERIFY(fixture_->read("accounts/A/sessions", "s4").has_value());
    // Nothing delivered twice: each snapshot differs from the one before it.
    for (qsizetype i = 1; i < seen.size(); ++i) {
        QVERIFY(seen.at(i).documents() != seen.at(i - 1).documents());
    }
    registration.remove();
}

void TestRemoteDocumentStoreOnServer::aTokenRenewedWhileConnectingReachesTheServerFirst()
{
    // A restored session signs in with its old token, which names no family yet (and the user
    // belongs to none by its own document); the user's
    // claims are renewed while the connection is being made (the hello already on its way), and
    // the family's listeners are asked for under the new principal.
    const DocumentMap before { { ClaimNames::email, "u2@example.com" } };
    const DocumentMap after { { ClaimNames::accountId, "A" }, { ClaimNames::email, "u2@example.com" } };
    const TokenService* tokens = tokens_.get();
    auto claims = std::make_shared<DocumentMap>(before);
    auto handle = std::make_shared<std::weak_ptr<DocumentDatabase>>();
    Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
        QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port_).arg(QString::fromLatin1(StoreProtocol::path))),
        QSslConfiguration(), cache_.path(), [tokens, claims, handle, after](const Principal&) {
            const QString token = tokens->mint(TokenService::Kind::Id, "u2", *claims);
            const std::shared_ptr<DocumentDatabase> database = handle->lock();
            if (database && *claims != after) {
                *claims = after;
                database->setPrincipal(Principal::user("u2", after));
            }
            return token;
        });
    QVERIFY(opened.ok());
    client_ = opened.takeValue();
    const std::shared_ptr<DocumentDatabase> database
        = DocumentDatabase::create(client_, Principal::user("u2", before));
    *handle = database;
    QList<QuerySnapshot> seen;
    std::optional<Error> failed;
    const ListenerRegistration registration
        = database->collection("accounts/A/sessions")
              .snapshots([&](const QuerySnapshot& snapshot) { seen.append(snapshot); },
                  [&](const Error& error) { failed = error; });
    QVERIFY(waitUntil([&] { return failed || (!seen.isEmpty() && !seen.last().fromCache()); }, kWaitMs));
    QVERIFY2(!failed, failed ? qPrintable(failed->toString()) : "");
    QCOMPARE(idsOf(seen.last()), QStringList { "s1" });
    registration.remove();
}

void TestRemoteDocumentStoreOnServer::aRestoredSessionGreetsTheServerWithItsFirstToken()
{
    // A session restored at start knows its user before it has a token (it is being renewed):
    // greeted signed out, the server would refuse the family's listeners, and a refusal signs
    // the program out. The connection waits for the token instead.
    const DocumentMap claims { { ClaimNames::accountId, "A" }, { ClaimNames::email, "u2@example.com" } };
    const TokenService* tokens = tokens_.get();
    auto renewed = std::make_shared<bool>(false);
    Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
        QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port_).arg(QString::fromLatin1(StoreProtocol::path))),
        QSslConfiguration(), cache_.path(),
        [tokens, claims, renewed](const Principal&) {
            return *renewed ? tokens->mint(TokenService::Kind::Id, "u2", claims) : QString();
        },
        Principal::user("u2", {}));
    QVERIFY(opened.ok());
    client_ = opened.takeValue();
    const std::shared_ptr<DocumentDatabase> database
        = DocumentDatabase::create(client_, Principal::user("u2", {}));
    QList<QuerySnapshot> seen;
    std::optional<Error> failed;
    const ListenerRegistration registration
        = database->collection("accounts/A/sessions")
              .snapshots([&](const QuerySnapshot& snapshot) { seen.append(snapshot); },
                  [&](const Error& error) { failed = error; });
    QTest::qWait(300);
    QVERIFY2(!failed, failed ? qPrintable(failed->toString()) : "");
    QVERIFY(!client_->isConnected());

    *renewed = true;
    database->setPrincipal(Principal::user("u2", claims));
    QVERIFY(waitUntil([&] { return failed || (!seen.isEmpty() && !seen.last().fromCache()); }, kWaitMs));
    QVERIFY2(!failed, failed ? qPrintable(failed->toString()) : "");
    QCOMPARE(idsOf(seen.last()), QStringList { "s1" });
    registration.remove();
}

QTEST_GUILESS_MAIN(TestRemoteDocumentStoreOnServer)
#include "test_remote_document_store_on_server.moc"
