/*
 * Runs the storage client of several machines against one local server over TLS on loopback,
 * within a single test process. A call goes from a machine's storage client through a recording
 * HTTP client to its network client, over the wire to the loopback server, and on to the backend's
 * serve(). The tests check both ends: what the client reports, and what the backend's own storage
 * folder holds, read directly and past the routes. init() has to start the server before it opens
 * the backend, and the backend before it makes the machines, as each needs something of the one
 * before. Raw requests leave out the storage client, so that the server's refusals can be seen
 * without the client's checks.
 */
#include "backend/local_backend.h"
#include "backend/loopback_http_server.h"
#include "backend/storage_object_route.h"
#include "backend/token_service.h"
#include "backend/token_signing_key.h"
#include "cloud/claim_names.h"
#include "cloud/network_http_client.h"
#include "cloud/server_endpoint.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_path.h"
#include "cloud/storage_server_client.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/finish_task.h"

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// The name goes into the server's settings in init() and into the client calls, while the raw
// addresses spell it out as "/b/pictures/". A new name has to be changed in both.
const QString pictures = QStringLiteral("pictures");
const QString logs = QStringLiteral("logs");

// Passes every request on and keeps the statuses of the replies.
class RecordingHttpClient : public HttpClient {
public:
    // Holds the next client by reference, so that client has to outlive this one.
    explicit RecordingHttpClient(HttpClient& next)
        : next_(next)
    {
    }

    QCoro::Task<Outcome<HttpReply>> send(HttpRequest request) override
    {
        Outcome<HttpReply> reply = co_await next_.send(std::move(request));
        // One entry for each finished send, in order; a send that failed without a reply counts as
        // 0. An empty list therefore shows that no request came back through this client.
        statuses.append(reply.ok() ? reply.value().status : 0);
        co_return reply;
    }

    QList<int> statuses;

private:
    HttpClient& next_;
};

// One machine of a family: its HTTP client with the server's certificate pinned on first use, and
// the storage client of the program on it, signed in with its own ID token.
struct Machine {
    // The order of the members matters, as they are destroyed from the last to the first. The
    // storage client refers to the recording client and that one to the network client, so each
    // goes before what it uses. The folder holds the pins file and the cache and is removed last.
    QTemporaryDir folder;
    std::shared_ptr<ServerEndpoint> endpoint;
    NetworkHttpClient network;
    std::unique_ptr<RecordingHttpClient> recording;
    std::unique_ptr<StorageServerClient> storage;
    // The same token the storage client presents, kept for raw requests made in this machine's
    // name.
    QString token;
};

} // namespace

// The stored files of a family's server reached by its programs on other machines: the server's
// storage routes over TLS, each checked by the server for the caller's ID token with the storage's
// access rules, and the client that speaks to them.
class TestStorageOnFamilyServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void aFileUploadedOnOneMachineIsReadOnAnother();
    void aFamilysOwnFilesAreReadOnlyByItsMembers();
    void anotherFamilysFilesAreRefusedByTheServer_data();
    void anotherFamilysFilesAreRefusedByTheServer();
    void anOversizedUploadIsRefusedAndNothingIsStored();
    void badPathsAreRefusedAndReachNothingOutside_data();
    void badPathsAreRefusedAndReachNothingOutside();
    void aRepeatedReadComesFromTheCacheUntilTheObjectChanges();
    void offlineEveryOperationFailsAsUnavailable();

private:
    // Listens on port_ and stores the port it got. With port_ at 0 the system picks a free one;
    // called again in the same test, it takes the same port, so the addresses the machines hold
    // stay right.
    bool startServer();
    // Needs a running server for the address and an open backend to mint the token.
    std::unique_ptr<Machine> machine(const QString& uid, const DocumentMap& claims);
    QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }
    // A request straight to the server's routes, with that bearer.
    HttpReply rawRequest(
        const QByteArray& method, const QString& address, const QString& token, const QByteArray& body = {});

    // One test object serves all the test functions, so this folder lives through every init() and
    // cleanup(). Each init() opens the backend on the same directory in it, and files the backend
    // left on disk are still there when the next test begins.
    QTemporaryDir folder_;
    // Made anew in init() but not in startServer(), so a server restarted within a test shows the
    // certificate the machines have already pinned.
    TestCertificate certificate_;
    std::unique_ptr<LocalBackend> backend_;
    std::unique_ptr<LoopbackHttpServer> http_;
    quint16 port_ = 0;
    std::unique_ptr<Machine> staff_;
    std::unique_ptr<Machine> parentA_;
    std::unique_ptr<Machine> childPcA_;
    std::unique_ptr<Machine> parentB_;
};

// If a check here fails, init() returns at once and Qt Test does not run the test function, so the
// tests can use the machines without testing the pointers.
void TestStorageOnFamilyServer::init()
{
    certificate_ = TestCertificate::make(
        QStringLiteral("localhost"), { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") });
    // Drops the port of the test before, so that a free one is picked instead of one that may
    // still be taken.
    port_ = 0;
    // Comes before the backend is open because the backend's addresses contain the port. The
    // handler looks at backend_ when a request comes in, and none is sent before the machines
    // exist.
    QVERIFY(startServer());
    const StorageBuckets buckets = StorageBuckets::fromSettings(DocumentMap { { QStringLiteral("firebase"),
        DocumentMap { { QStringLiteral("storageBucket"), pictures },
            { QStringLiteral("storageBucketLogs"), logs },
            { QStringLiteral("storageBucketShareDrive"), QStringLiteral("share") } } } });
    auto opened = LocalBackend::open({ folder_.filePath(QStringLiteral("backend")),
        QUrl(url() + QStringLiteral("/functions")), QUrl(url() + QStringLiteral("/web")),
        QUrl(url() + QStringLiteral("/auth")), QUrl(url() + QStringLiteral("/storage")), buckets });
    QVERIFY(opened.ok());
    backend_ = opened.takeValue();

    // What sets the four apart is their claims. Staff has a role and no account; parent-a and pc-a
    // are different users of account A; parent-b belongs to account B.
    staff_ = machine(QStringLiteral("staff"),
        { { ClaimNames::role, QString::fromLatin1(ClaimNames::superAdminRole) },
            { ClaimNames::email, "s@example.com" } });
    parentA_ = machine(QStringLiteral("parent-a"), { { ClaimNames::accountId, "A" } });
    childPcA_ = machine(QStringLiteral("pc-a"), { { ClaimNames::accountId, "A" } });
    parentB_ = machine(QStringLiteral("parent-b"), { { ClaimNames::accountId, "B" } });
}

// Takes things down against the order of use: first the clients, then the server whose handler
// calls the backend, and the backend last.
void TestStorageOnFamilyServer::cleanup()
{
    staff_.reset();
    parentA_.reset();
    childPcA_.reset();
    parentB_.reset();
    http_.reset();
    backend_.reset();
}

bool TestStorageOnFamilyServer::startServer()
{
    // Captures the test object and not the backend, so the server can be made while backend_ is
    // still null, and a restarted server finds the same backend again.
    auto http = std::make_unique<LoopbackHttpServer>([this](HttpRequest request) -> QCoro::Task<HttpReply> {
        co_return co_await backend_->serve(std::move(request));
    });
    // On failure the new server is dropped here, and http_ and port_ keep what they had.
    if (!http->listenTls(QHostAddress::LocalHost, port_, certificate_.serverConfiguration())) {
        return false;
    }
    port_ = http->port();
    http_ = std::move(http);
    return true;
}

// Builds the chain from the bottom up, as each client is given the one below it.
std::unique_ptr<Machine> TestStorageOnFamilyServer::machine(const QString& uid, const DocumentMap& claims)
{
    // On the heap because the clients inside refer to each other's addresses: handing on the
    // pointer leaves the members where they are.
    auto made = std::make_unique<Machine>();
    // The pins file is in the machine's own folder, so each machine pins the certificate for
    // itself.
    made->endpoint
        = std::make_shared<ServerEndpoint>(QUrl(url()), made->folder.filePath(ServerEndpoint::pinsFileName));
    made->network.setServer(made->endpoint);
    made->recording = std::make_unique<RecordingHttpClient>(made->network);
    // Minted by the backend's own token service, so the server that checks it accepts the
    // signature.
    made->token = backend_->tokens().mint(TokenService::Kind::Id, uid, claims);
    // A copy for the lambda below, which then doesn't depend on the machine it is made for.
    const QString token = made->token;
    // The cache folder is the machine's own too. What one machine has read is not cached on
    // another, so a first read on the second machine has to come from the server.
    made->storage = std::make_unique<StorageServerClient>(
        *made->recording, QUrl(url() + QStringLiteral("/storage")),
        [token]() -> QCoro::Task<std::optional<QString>> { co_return token; },
        std::make_shared<StorageFolder>(made->folder.filePath(QStringLiteral("storage-cache"))));
    return made;
}

// Sends over parentA_'s network client, which has the server's certificate settings, but with the
// bearer given here and not parentA_'s own. The recording client is passed over, so these requests
// don't show up in its statuses.
HttpReply TestStorageOnFamilyServer::rawRequest(
    const QByteArray& method, const QString& address, const QString& token, const QByteArray& body)
{
    HttpRequest request;
    request.method = method;
    // StrictMode takes the address as it is written, where the default mode would try to mend
    // mistakes in it. The tests of bad paths depend on their escapes reaching the server
    // unchanged.
    request.url = QUrl(url() + address, QUrl::StrictMode);
    request.body = body;
    request.timeoutMs = 60'000;
    // An empty token leaves the header out altogether, which is how the tests ask as someone
    // signed out.
    if (!token.isEmpty()) {
        request.headers.append({ "Authorization", "Bearer " + token.toUtf8() });
    }
    // The time limit is given twice, for the request itself and for the wait on its task, so that
    // a large body doesn't run into a shorter default of either.
    const Outcome<HttpReply> reply = finish(parentA_->network.send(std::move(request)), 60'000);
    // A failed transport is not a refusal by the server. The warning puts the reason in the log,
    // as the empty reply handed back doesn't carry it.
    if (!reply.ok()) {
        qWarning("%s", qPrintable(reply.error().toString()));
        return HttpReply {};
    }
    return reply.value();
}

// Follows one object from upload to removal, so each step relies on the ones before it.
void TestStorageOnFamilyServer::aFileUploadedOnOneMachineIsReadOnAnother()
{
    StorageMetadata metadata;
    metadata.contentType = QStringLiteral("image/png");
    metadata.customMetadata.insert(QStringLiteral("owner"), QStringLiteral("Mia"));
    const Outcome<StorageObjectMetadata> stored = finish(parentA_->storage->upload(
        pictures, QStringLiteral("avatar/mia.png"), QByteArray("png bytes"), metadata));
    QVERIFY2(stored.ok(), stored.ok() ? "" : qPrintable(stored.error().toString()));
    QCOMPARE(stored.value().fullPath, QStringLiteral("avatar/mia.png"));
    QCOMPARE(stored.value().contentType, QStringLiteral("image/png"));
    QVERIFY(!stored.value().downloadToken.isEmpty());
    // The certificate was pinned on first use, as the program pins it.
    QVERIFY(parentA_->endpoint->pinnedFingerprint().has_value());

    // The last argument is the most bytes the caller takes; the 9 bytes of the file are far below
    // 1024.
    const Outcome<QByteArray> read
        = finish(childPcA_->storage->download(pictures, QStringLiteral("avatar/mia.png"), 1024));
    QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().toString()));
    QCOMPARE(read.value(), QByteArray("png bytes"));
    const Outcome<StorageObjectMetadata> seen
        = finish(childPcA_->storage->metadata(pictures, QStringLiteral("avatar/mia.png")));
    QVERIFY(seen.ok());
    QCOMPARE(seen.value().customMetadata.value(QStringLiteral("owner")), QStringLiteral("Mia"));
    // Both machines see one download token, so an address built on either of them opens the file.
    QCOMPARE(seen.value().downloadToken, stored.value().downloadToken);
    // Public folders are listed by staff only (the programs keep the addresses).
    const Outcome<StorageFolder::Page> listed
        = finish(staff_->storage->list(pictures, QStringLiteral("avatar"), 10, std::nullopt));
    QVERIFY(listed.ok());
    QCOMPARE(listed.value().items, QStringList { QStringLiteral("avatar/mia.png") });

    // The download address handed out (the one a picture's document keeps) serves it to anyone.
    const HttpReply byAddress = rawRequest("GET",
        QStringLiteral("/storage/v0/b/pictures/o/%1?alt=media&token=%2")
            .arg(storage_path::encodeComponent(QStringLiteral("avatar/mia.png")),
                stored.value().downloadToken),
        {});
    // No bearer went with this request: the token in the query alone let it through.
    QCOMPARE(byAddress.status, 200);
    QCOMPARE(byAddress.body, QByteArray("png bytes"));

    // Changes the owner and leaves the content type unset. It is sent by the other machine of the
    // family, not by the one that uploaded the file.
    StorageMetadata changes;
    changes.customMetadata.insert(QStringLiteral("owner"), QStringLiteral("Leo"));
    const Outcome<StorageObjectMetadata> updated
        = finish(childPcA_->storage->updateMetadata(pictures, QStringLiteral("avatar/mia.png"), changes));
    QVERIFY(updated.ok());
    QCOMPARE(updated.value().customMetadata.value(QStringLiteral("owner")), QStringLiteral("Leo"));
    // The token outlives a change of the metadata, so addresses handed out earlier go on working.
    QCOMPARE(updated.value().downloadToken, stored.value().downloadToken);

    QVERIFY(finish(parentA_->storage->remove(pictures, QStringLiteral("avatar/mia.png"))).ok());
    // This machine has read the file before, so the answer must not come from an earlier copy.
    const Outcome<QByteArray> gone
        = finish(childPcA_->storage->download(pictures, QStringLiteral("avatar/mia.png"), 1024));
    QVERIFY(!gone.ok());
    QCOMPARE(gone.error().code(), storage_error::objectNotFound);
}

// The account is the third part of a web history path, here A, and it is matched with the account
// in the caller's token. Both machines of A read the file that staff wrote.
void TestStorageOnFamilyServer::aFamilysOwnFilesAreReadOnlyByItsMembers()
{
    // Web history is written by the operator's side and read by the family it belongs to.
    const QString chunk = QStringLiteral("web_history/v1/A/2026-12-25/chunk-1.gz");
    QVERIFY(finish(staff_->storage->upload(pictures, chunk, QByteArray("lines"), {})).ok());
    const Outcome<QByteArray> read = finish(childPcA_->storage->download(pictures, chunk, 1024));
    QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().toString()));
    QCOMPARE(read.value(), QByteArray("lines"));
    const Outcome<StorageFolder::Page> day = finish(
        parentA_->storage->list(pictures, QStringLiteral("web_history/v1/A/2026-12-25"), 10, std::nullopt));
    QVERIFY(day.ok());
    QCOMPARE(day.value().items, QStringList { chunk });

    // A family writes its own logs, and only its own.
    QVERIFY(
        finish(childPcA_->storage->upload(logs, QStringLiteral("zentavo_logs/A/pc/1.txt"), "log", {})).ok());
}

void TestStorageOnFamilyServer::anotherFamilysFilesAreRefusedByTheServer_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("path");
    // The same path that the test function uploads. If the two differed, the rows would ask for an
    // object that isn't there.
    const QString chunk = QStringLiteral("web_history/v1/A/2026-12-25/chunk-1.gz");
    QTest::newRow("download of its web history") << "download" << pictures << chunk;
    QTest::newRow("metadata of its web history") << "metadata" << pictures << chunk;
    QTest::newRow("list of its web history") << "list" << pictures << QStringLiteral("web_history/v1/A");
    // A prefix above the families' folders. It has to be refused as a whole, not answered with the
    // caller's own part of it.
    QTest::newRow("list of every family's") << "list" << pictures << QStringLiteral("web_history/v1");
    QTest::newRow("delete of its web history") << "delete" << pictures << chunk;
    QTest::newRow("change of its metadata") << "update" << pictures << chunk;
    // The upload rows aim at names nothing else here writes, so the test can check afterwards that
    // they are still missing.
    QTest::newRow("upload into its web history")
        << "upload" << pictures << QStringLiteral("web_history/v1/A/x.gz");
    QTest::newRow("upload into its logs") << "upload" << logs << QStringLiteral("zentavo_logs/A/pc/2.txt");
}

void TestStorageOnFamilyServer::anotherFamilysFilesAreRefusedByTheServer()
{
    QFETCH(QString, operation);
    QFETCH(QString, bucket);
    QFETCH(QString, path);
    const QString chunk = QStringLiteral("web_history/v1/A/2026-12-25/chunk-1.gz");
    QVERIFY(finish(staff_->storage->upload(pictures, chunk, QByteArray("lines"), {})).ok());
    // Read from the backend's folder directly, to be compared with the state after the refused
    // operation.
    const StorageObjectMetadata before = backend_->storageFolder()->metadata(pictures, chunk).value();

    // The client here checks nothing itself: what refuses is the server.
    StorageServerClient& other = *parentB_->storage;
    // Each branch reduces its outcome to this: the error if the operation was refused, nothing if
    // it went through. The checks after the branches are then the same for all the operations.
    std::optional<Error> refused;
    if (operation == "download") {
        const Outcome<QByteArray> done = finish(other.download(bucket, path, 1024));
        refused = done.ok() ? std::nullopt : std::optional(done.error());
    } else if (operation == "metadata") {
        const Outcome<StorageObjectMetadata> done = finish(other.metadata(bucket, path));
        refused = done.ok() ? std::nullopt : std::optional(done.error());
    } else if (operation == "list") {
        const Outcome<StorageFolder::Page> done = finish(other.list(bucket, path, 10, std::nullopt));
        refused = done.ok() ? std::nullopt : std::optional(done.error());
    } else if (operation == "delete") {
        const Outcome<void> done = finish(other.remove(bucket, path));
        refused = done.ok() ? std::nullopt : std::optional(done.error());
    } else if (operation == "update") {
        StorageMetadata changes;
        changes.contentType = QStringLiteral("text/plain");
        const Outcome<StorageObjectMetadata> done = finish(other.updateMetadata(bucket, path, changes));
        refused = done.ok() ? std::nullopt : std::optional(done.error());
    } else {
        // Every operation not named above ends up here; of the rows, that is the uploads.
        const Outcome<StorageObjectMetadata> done = finish(other.upload(bucket, path, "mine now", {}));
        refused = done.ok() ? std::nullopt : std::optional(done.error());
    }
    QVERIFY2(refused.has_value(), "the other family was let through");
    // The code has to speak of access. An answer of "not found" would also be a refusal, but it
    // would not show that the access rules were asked.
    QCOMPARE(refused->code(), storage_error::unauthorized);

    // A's object is as it was, and nothing was written where B aimed.
    const Outcome<QByteArray> kept = finish(parentA_->storage->download(pictures, chunk, 1024));
    QVERIFY(kept.ok());
    QCOMPARE(kept.value(), QByteArray("lines"));
    // Compares the whole metadata, so a change of the content type by the "update" row would show
    // even though the bytes are the same.
    QCOMPARE(backend_->storageFolder()->metadata(pictures, chunk).value(), before);
    // Just the upload rows aim at an object that should be missing; the others aim at the stored
    // chunk or at a prefix.
    if (operation == "upload") {
        QCOMPARE(
            backend_->storageFolder()->metadata(bucket, path).error().code(), storage_error::objectNotFound);
    }

    // Signed out, or with a token the server did not sign, the family's own file is refused too.
    const QString address
        = QStringLiteral("/storage/v0/b/pictures/o/%1?alt=media").arg(storage_path::encodeComponent(chunk));
    // A request without a token is served as one from someone signed out, and the access rules
    // refuse it with 403. A token that doesn't verify gets 401 below, before its claims count for
    // anything.
    QCOMPARE(rawRequest("GET", address, {}).status, 403);
    // Has a secret and a signing key of its own but mints the user and account of parent-a, so the
    // signature is all that can give the token away.
    TokenService stranger(QByteArray("another server's secret"), TokenSigningKey::generate().takeValue());
    QCOMPARE(rawRequest("GET", address,
                 stranger.mint(
                     TokenService::Kind::Id, QStringLiteral("parent-a"), { { ClaimNames::accountId, "A" } }))
                 .status,
        401);
}

void TestStorageOnFamilyServer::anOversizedUploadIsRefusedAndNothingIsStored()
{
    // One byte over the limit, the smallest upload that has to be refused.
    const QByteArray tooMuch(StorageObjectRoute::maxUploadBytes + 1, 'x');
    // The program's client does not send it.
    const Outcome<StorageObjectMetadata> refused
        = finish(parentA_->storage->upload(pictures, QStringLiteral("activity/huge.png"), tooMuch, {}));
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error().code(), storage_error::tooLarge);
    // The machines are new in each test, so an empty list means the client refused the upload
    // before any HTTP request.
    QVERIFY(parentA_->recording->statuses.isEmpty());

    // Sent anyway, the server refuses it clearly.
    const HttpReply reply = rawRequest("POST",
        QStringLiteral("/storage/v0/b/pictures/o?name=activity%2Fhuge.png"), parentA_->token, tooMuch);
    QCOMPARE(reply.status, 413);
    // The server's reply reads back as the same code the client gives on its own, so a caller
    // handles one error in both cases.
    QCOMPARE(StorageServerClient::errorOf(reply)->code(), storage_error::tooLarge);
    QCOMPARE(
        backend_->storageFolder()->metadata(pictures, QStringLiteral("activity/huge.png")).error().code(),
        storage_error::objectNotFound);

    // The largest allowed one is stored.
    const QByteArray most(StorageObjectRoute::maxUploadBytes, 'y');
    const Outcome<StorageObjectMetadata> stored
        = finish(parentA_->storage->upload(pictures, QStringLiteral("activity/big.png"), most, {}), 60'000);
    QVERIFY2(stored.ok(), stored.ok() ? "" : qPrintable(stored.error().toString()));
    QCOMPARE(stored.value().size, StorageObjectRoute::maxUploadBytes);
}

// The addresses are percent-encoded by hand and sent as they stand.
// "avatar%2F..%2F..%2F..%2Fsecret.key", for one, names avatar/../../../secret.key once decoded.
void TestStorageOnFamilyServer::badPathsAreRefusedAndReachNothingOutside_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    const QString base = QStringLiteral("/storage/v0/b/pictures/o");
    QTest::newRow("download up and out")
        << QByteArray("GET") << base + "/..%2F..%2Fsecret.key?alt=media" << 400;
    // "%252e" decodes to "%2e", and to a dot only if decoded a second time.
    QTest::newRow("download up, encoded twice")
        << QByteArray("GET") << base + "/avatar%2F%252e%252e%2F..%2Fsecret.key?alt=media" << 400;
    QTest::newRow("metadata of a leading slash")
        << QByteArray("GET") << base + "/%2Fetc%2Fpasswd?alt=json" << 400;
    QTest::newRow("upload up and out")
        << QByteArray("POST") << base + "?name=avatar%2F..%2F..%2F..%2Fsecret.key" << 400;
    QTest::newRow("upload with a backslash") << QByteArray("POST") << base + "?name=avatar%5C..%5Cx" << 400;
    QTest::newRow("upload without a name") << QByteArray("POST") << base << 400;
    QTest::newRow("upload of an empty segment") << QByteArray("POST") << base + "?name=avatar%2F%2Fx" << 400;
    QTest::newRow("upload of a too long segment")
        << QByteArray("POST") << base + "?name=avatar%2F" + QString(250, 'n') << 400;
    QTest::newRow("list of the parent folder") << QByteArray("GET") << base + "?prefix=..%2F" << 400;
    // This row and the next go past both ends of the range; a count outside it is refused, not cut
    // down to fit.
    QTest::newRow("list of too many")
        << QByteArray("GET") << base + "?prefix=avatar&maxResults=100000" << 400;
    QTest::newRow("list of none") << QByteArray("GET") << base + "?prefix=avatar&maxResults=0" << 400;
    QTest::newRow("delete up and out")
        << QByteArray("DELETE") << base + "/avatar%2F..%2F..%2F..%2Fsecret.key" << 400;
    // Here the bucket does the climbing, not the object's name, so checking names alone would not
    // catch it.
    QTest::newRow("a bucket up and out")
        << QByteArray("GET") << QStringLiteral("/storage/v0/b/..%2Fbackend/o/secret.key?alt=media") << 400;
    // The path is a good one, so the method decides, and the status is 405 instead of 400.
    QTest::newRow("another method") << QByteArray("PUT") << base + "/avatar%2Fa.png" << 405;
}

void TestStorageOnFamilyServer::badPathsAreRefusedAndReachNothingOutside()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, address);
    QFETCH(int, status);
    // Staff may do everything a path allows: what refuses these is the path.
    QFile secret(folder_.filePath(QStringLiteral("backend/secret.key")));
    QVERIFY(secret.open(QIODevice::ReadOnly));
    const QByteArray before = secret.readAll();
    secret.close();
    // With an empty secret the checks below would say nothing, as contains() finds an empty array
    // in every body.
    QVERIFY(!before.isEmpty());

    // Uploads carry a text of their own, so a path that got through would show up in the file.
    const HttpReply reply = rawRequest(method, address, staff_->token, method == "POST" ? "overwritten" : "");
    QCOMPARE(reply.status, status);
    QVERIFY(!reply.body.contains(before));
    // Opens the file again to read from its start what is on the disk now.
    QVERIFY(secret.open(QIODevice::ReadOnly));
    QCOMPARE(secret.readAll(), before);
}

void TestStorageOnFamilyServer::aRepeatedReadComesFromTheCacheUntilTheObjectChanges()
{
    const QString path = QStringLiteral("quiz/q1.png");
    QVERIFY(finish(parentA_->storage->upload(pictures, path, QByteArray("first"), {})).ok());
    Machine& pc = *childPcA_;
    // This first read fills the machine's cache, and clearing the statuses leaves the list to the
    // next read alone.
    QCOMPARE(finish(pc.storage->download(pictures, path, 1024)).value(), QByteArray("first"));
    pc.recording->statuses.clear();
    QCOMPARE(finish(pc.storage->download(pictures, path, 1024)).value(), QByteArray("first"));
    // One request, answered with 304: the client still asks the server, which says the copy is
    // current, and the bytes come from the cache.
    QCOMPARE(pc.recording->statuses, QList<int> { 304 });

    // Changed on another machine: the next read has the new bytes, not the cached ones.
    QVERIFY(finish(parentA_->storage->upload(pictures, path, QByteArray("second"), {})).ok());
    pc.recording->statuses.clear();
    QCOMPARE(finish(pc.storage->download(pictures, path, 1024)).value(), QByteArray("second"));
    QCOMPARE(pc.recording->statuses, QList<int> { 200 });

    // The cap holds for a cached copy too.
    const Outcome<QByteArray> capped = finish(pc.storage->download(pictures, path, 3));
    QVERIFY(!capped.ok());
    QCOMPARE(capped.error().code(), storage_error::tooLarge);

    // Deleted on the server: not served from the cache.
    QVERIFY(finish(parentA_->storage->remove(pictures, path)).ok());
    const Outcome<QByteArray> gone = finish(pc.storage->download(pictures, path, 1024));
    QVERIFY(!gone.ok());
    QCOMPARE(gone.error().code(), storage_error::objectNotFound);
}

void TestStorageOnFamilyServer::offlineEveryOperationFailsAsUnavailable()
{
    const QString path = QStringLiteral("avatar/leo.png");
    QVERIFY(finish(parentA_->storage->upload(pictures, path, QByteArray("leo"), {})).ok());
    // Puts a copy into the cache on purpose, so that the offline download below has something it
    // could wrongly answer with.
    QCOMPARE(finish(childPcA_->storage->download(pictures, path, 1024)).value(), QByteArray("leo"));
    // Only the server goes. The backend and its files stay, and port_ keeps its value for the
    // restart.
    http_->close();
    http_.reset();

    StorageServerClient& pc = *childPcA_->storage;
    // A generic lambda, because the outcomes hold different types: bytes, metadata, a page, or
    // nothing.
    const auto unavailable = [](const auto& outcome) {
        return !outcome.ok() && outcome.error().code() == storage_error::unavailable;
    };
    // A cached copy is no answer without the server: it may have changed or been taken away.
    QVERIFY(unavailable(finish(pc.download(pictures, path, 1024))));
    QVERIFY(unavailable(finish(pc.upload(pictures, QStringLiteral("avatar/new.png"), "new", {}))));
    QVERIFY(unavailable(finish(pc.metadata(pictures, path))));
    QVERIFY(unavailable(finish(pc.list(pictures, QStringLiteral("avatar"), 10, std::nullopt))));
    QVERIFY(unavailable(finish(pc.remove(pictures, path))));

    // Back: what was stored is there, and the upload made offline is not.
    QVERIFY(startServer());
    // That the file is still there also shows that the removal asked for offline was not made up
    // for later.
    QCOMPARE(finish(pc.download(pictures, path, 1024)).value(), QByteArray("leo"));
    QCOMPARE(backend_->storageFolder()->metadata(pictures, QStringLiteral("avatar/new.png")).error().code(),
        storage_error::objectNotFound);
}

// Gives the tests an event loop without a GUI, which the network classes need.
QTEST_GUILESS_MAIN(TestStorageOnFamilyServer)
#include "test_storage_on_family_server.moc"
