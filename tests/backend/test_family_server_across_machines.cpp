#include "backend/token_service.h"
#include "backend/token_signing_key.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/remote_document_store.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/store_message.h"
#include "support/backend/server_start.h"
#include "support/cloud/store_fixture.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/wait_until.h"
#include "support/net/test_machines.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace zentavo;

// A family's server and its programs on machines of their own: network namespaces joined by a
// bridge (tests/support/net/machines.sh), the server (zentavo-backend --serve) on "server",
// this test's clients on "home" (the test process moves there before it starts) and a client
// process on "laptop" (this binary again, started with "peer", driven through its standard
// input and output). The server's token key is made by the test in the server's folder before
// the server first starts, so that the test mints the ID tokens the server checks; the store
// file is seeded before that start too. Needs root and namespaces; skips (77) otherwise.
namespace {

constexpr char kPeer[] = "peer";
constexpr int kWaitMs = 30'000;
constexpr quint16 kPort = 8443;

// The machines' prefix, their script and the server's address (set by main).
QString gPrefix;
QString gMachines;
QString gServerAddress;

DocumentMap claimsOf(const QString& account, const QString& uid)
{
    return { { ClaimNames::accountId, account }, { ClaimNames::email, uid + "@example.com" } };
}

QUrl storeUrl()
{
    return QUrl(QStringLiteral("wss://%1:%2%3")
                    .arg(gServerAddress)
                    .arg(kPort)
                    .arg(QString::fromLatin1(StoreProtocol::path)));
}

QStringList idsOf(const QuerySnapshot& snapshot)
{
    QStringList ids;
    for (const DocumentSnapshot& document : snapshot.documents()) {
        ids.append(document.id());
    }
    return ids;
}

// A machine operation through the script; false (with its output logged) when it fails.
bool machines(const QStringList& arguments)
{
    return TestMachines::run(gMachines, arguments);
}

// A program of the family on one of the machines, as a client of the server: the store
// engine of the programs with a principal's token and a cache folder of its own.
struct Client {
    QTemporaryDir cache;
    std::shared_ptr<RemoteDocumentStore> store;
    std::shared_ptr<DocumentDatabase> database;

    static std::unique_ptr<Client> open(
        const QSslConfiguration& ssl, const TokenService& tokens, const QString& uid, const QString& account)
    {
        auto client = std::make_unique<Client>();
        const DocumentMap claims = claimsOf(account, uid);
        const TokenService* issuer = &tokens;
        Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
            storeUrl(), ssl, client->cache.path(), [issuer, uid, claims](const Principal&) {
                return issuer->mint(TokenService::Kind::Id, uid, claims);
            });
        if (!opened.ok()) {
            qWarning("%s", qPrintable(opened.error().toString()));
            return nullptr;
        }
        client->store = opened.takeValue();
        client->database = DocumentDatabase::create(client->store, Principal::user(uid, claims));
        return client;
    }
    bool online() const { return store->isConnected(); }
};

// The peer: a client on its machine that listens to one collection of its family and writes
// there when told. Its lines out: "online 0|1", "snapshot <fromCache 0|1> <ids,...>",
// "set <id> ok|<error code>", "read <fromCache 0|1> <ids,...>", "pending <n>". Its lines in:
// "set <id>", "read", "pending", "quit".
//   <test> peer <certificate file> <token key file> <cache folder> <uid> <account> <collection>
int runPeer(const QStringList& arguments)
{
    QFile certificateFile(arguments.value(2));
    QFile keyFile(arguments.value(3));
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "peer: the certificate or the token key cannot be read\n");
        return 2;
    }
    Outcome<TokenSigningKey> key = TokenSigningKey::fromPem(keyFile.readAll());
    if (!key.ok()) {
        std::fprintf(stderr, "peer: %s\n", qPrintable(key.error().toString()));
        return 2;
    }
    const TokenService tokens(QByteArray("the peer's"), key.takeValue());
    const TestCertificate certificate { certificateFile.readAll(), {} };
    const QString uid = arguments.value(5);
    const QString account = arguments.value(6);
    const QString collection = QStringLiteral("accounts/%1/%2").arg(account, arguments.value(7));
    const DocumentMap claims = claimsOf(account, uid);
    Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(storeUrl(),
        certificate.trustingConfiguration(), arguments.value(4), [&tokens, uid, claims](const Principal&) {
            return tokens.mint(TokenService::Kind::Id, uid, claims);
        });
    if (!opened.ok()) {
        std::fprintf(stderr, "peer: %s\n", qPrintable(opened.error().toString()));
        return 2;
    }
    const std::shared_ptr<RemoteDocumentStore> store = opened.takeValue();
    const std::shared_ptr<DocumentDatabase> database
        = DocumentDatabase::create(store, Principal::user(uid, claims));
    const auto say = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    QObject::connect(store.get(), &RemoteDocumentStore::connectedChanged,
        [say](bool connected) { say(QStringLiteral("online %1").arg(connected ? 1 : 0)); });
    const ListenerRegistration registration
        = database->collection(collection).snapshots([say](const QuerySnapshot& snapshot) {
              say(QStringLiteral("snapshot %1 %2")
                      .arg(snapshot.fromCache() ? 1 : 0)
                      .arg(idsOf(snapshot).join(u',')));
          });
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        return 2;
    }
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    QByteArray buffered;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&]() {
        char chunk[512];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            notifier.setEnabled(false);
            QCoreApplication::exit(got == 0 ? 0 : 1);
            return;
        }
        buffered.append(chunk, got);
        for (qsizetype end = buffered.indexOf('\n'); end >= 0; end = buffered.indexOf('\n')) {
            const QStringList words = QString::fromUtf8(buffered.left(end)).split(u' ');
            buffered.remove(0, end + 1);
            const QString& command = words.value(0);
            if (command == QLatin1String("set")) {
                const QString id = words.value(1);
                database->doc(collection + u'/' + id)
                    .set({ { "by", uid } })
                    .then([say, id](const Outcome<void>& written) {
                        say(QStringLiteral("set %1 %2")
                                .arg(id, written.ok() ? QStringLiteral("ok") : written.error().code()));
                    });
            } else if (command == QLatin1String("read")) {
                database->collection(collection).get().then([say](const Outcome<QuerySnapshot>& read) {
                    say(read.ok() ? QStringLiteral("read %1 %2")
                                        .arg(read.value().fromCache() ? 1 : 0)
                                        .arg(idsOf(read.value()).join(u','))
                                  : QStringLiteral("read failed %1").arg(read.error().code()));
                });
            } else if (command == QLatin1String("pending")) {
                say(QStringLiteral("pending %1").arg(store->pendingWriteCount()));
            } else if (command == QLatin1String("quit")) {
                QCoreApplication::exit(0);
            }
        }
    });
    const int code = QCoreApplication::exec();
    registration.remove();
    return code;
}

// The test's side of a peer: its process and the lines it said.
class Peer {
public:
    bool start(const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this]() {
            while (process_.canReadLine()) {
                lines_.append(QString::fromUtf8(process_.readLine()).trimmed());
            }
        });
        process_.start(QStringLiteral("ip"),
            QStringList {
                "netns", "exec", gPrefix + "-laptop", QCoreApplication::applicationFilePath(), kPeer }
                + arguments);
        return process_.waitForStarted();
    }
    ~Peer()
    {
        // What it said, to read a failure by.
        if (QTest::currentTestFailed()) {
            qWarning("The peer said:\n%s", qPrintable(lines_.join(u'\n')));
        }
        if (process_.state() != QProcess::NotRunning) {
            process_.write("quit\n");
            if (!process_.waitForFinished(10'000)) {
                process_.kill();
                process_.waitForFinished();
            }
        }
    }
    void tell(const QString& line) { process_.write((line + u'\n').toUtf8()); }
    // The first line said from index `from` on that starts with the text, waited for.
    std::optional<QString> waitForLine(const QString& start, qsizetype from = 0)
    {
        std::optional<QString> found;
        waitUntil(
            [&]() {
                for (qsizetype i = from; i < lines_.size(); ++i) {
                    if (lines_.at(i).startsWith(start)) {
                        found = lines_.at(i);
                        return true;
                    }
                }
                return false;
            },
            kWaitMs);
        return found;
    }
    // Says the line and waits for the answer that starts with the text.
    std::optional<QString> ask(const QString& line, const QString& answer)
    {
        const qsizetype from = lines_.size();
        tell(line);
        return waitForLine(answer, from);
    }
    // The documents of the last snapshot said, and whether it came from the cache.
    std::optional<QString> lastSnapshot() const
    {
        for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
            if (lines_.at(i).startsWith(QLatin1String("snapshot "))) {
                return lines_.at(i);
            }
        }
        return std::nullopt;
    }
    const QStringList& lines() const { return lines_; }
    bool online() const
    {
        for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
            if (lines_.at(i).startsWith(QLatin1String("online "))) {
                return lines_.at(i) == QLatin1String("online 1");
            }
        }
        return false;
    }

private:
    QProcess process_;
    QStringList lines_;
};

enum class Access { Get, Query, Set, Merge, Delete, Listen };

} // namespace

Q_DECLARE_METATYPE(Access)

class TestFamilyServerAcrossMachines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void theServerRefusesAnotherFamilysDocuments_data();
    void theServerRefusesAnotherFamilysDocuments();
    void aTokenTheServerDidNotSignReachesNothing();
    void everyClientResumesAfterTheServerIsKilled();
    void aPartitionedClientQueuesAndBothSidesConvergeAfterHealing_data();
    void aPartitionedClientQueuesAndBothSidesConvergeAfterHealing();

private:
    bool startServer();
    void killServer();
    std::unique_ptr<Client> client(const QString& uid, const QString& account)
    {
        return Client::open(certificate_.trustingConfiguration(), *tokens_, uid, account);
    }
    bool startPeer(Peer& peer, const QString& collection);

    QTemporaryDir work_;
    QString data_;
    TestCertificate certificate_;
    std::unique_ptr<TokenService> tokens_;
    std::unique_ptr<QProcess> server_;
};

void TestFamilyServerAcrossMachines::initTestCase()
{
    QVERIFY(work_.isValid());
    // Every machine runs as root: the peer's copy of this binary and the backend read these.
    data_ = work_.filePath("server");
    QVERIFY(QDir().mkpath(data_));
    certificate_ = TestCertificate::make("family server", { "IP:" + gServerAddress });
    QVERIFY(certificate_.writeTo(work_.filePath("server.crt"), work_.filePath("server.key")));
    Outcome<TokenSigningKey> key = TokenSigningKey::loadOrCreate(QDir(data_).filePath("token_key.pem"));
    QVERIFY(key.ok());
    tokens_ = std::make_unique<TokenService>(QByteArray("the test's"), key.takeValue());

    // Two families, each with a session, a parent and a device; seeded before the server opens
    // its store.
    {
        Outcome<std::shared_ptr<SqliteDocumentStore>> store
            = SqliteDocumentStore::open(QDir(data_).filePath("store.sqlite"));
        QVERIFY(store.ok());
        const std::shared_ptr<DocumentDatabase> admin
            = DocumentDatabase::create(store.value(), Principal::admin());
        WriteBatch batch = admin->batch();
        batch.set(admin->doc("accounts/A"), { { "name", "Family A" } });
        batch.set(admin->doc("accounts/B"), { { "name", "Family B" } });
        batch.set(admin->doc("accounts/A/sessions/s1"), { { "open", true } });
        batch.set(admin->doc("accounts/B/sessions/s1"), { { "open", true } });
        batch.set(admin->doc("users/u1"), { { "accountsMap", DocumentMap { { "A", "Family A" } } } });
        batch.set(admin->doc("users/u2"), { { "accountsMap", DocumentMap { { "A", "Family A" } } } });
        batch.set(admin->doc("users/u3"), { { "accountsMap", DocumentMap { { "B", "Family B" } } } });
        batch.set(admin->doc("devices/d1"), { { "accountIds", DocumentList { "A" } }, { "name", "Desk" } });
        batch.set(
            admin->doc("devices/d2"), { { "accountIds", DocumentList { "B" } }, { "name", "Other desk" } });
        QVERIFY(StoreFixture::await(batch.commit()).ok());
    }
    QVERIFY(startServer());
}

void TestFamilyServerAcrossMachines::cleanupTestCase()
{
    if (server_ && server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(10'000)) {
            killServer();
        }
    }
    server_.reset();
}

bool TestFamilyServerAcrossMachines::startServer()
{
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_->start(QStringLiteral("ip"),
        { "netns", "exec", gPrefix + "-server", qEnvironmentVariable("ZENTAVO_BACKEND"), "--serve",
            "--listen", QStringLiteral("%1:%2").arg(gServerAddress).arg(kPort), "--tls-cert",
            work_.filePath("server.crt"), "--tls-key", work_.filePath("server.key"), "--data", data_ });
    return ServerStart::awaitServing(*server_, kWaitMs);
}

void TestFamilyServerAcrossMachines::killServer()
{
    ::kill(pid_t(server_->processId()), SIGKILL);
    server_->waitForFinished(10'000);
}

bool TestFamilyServerAcrossMachines::startPeer(Peer& peer, const QString& collection)
{
    return peer.start({ work_.filePath("server.crt"), QDir(data_).filePath("token_key.pem"),
               work_.filePath("peer-cache-" + collection), "u2", "A", collection })
        && peer.waitForLine("online 1");
}

void TestFamilyServerAcrossMachines::theServerRefusesAnotherFamilysDocuments_data()
{
    QTest::addColumn<Access>("access");
    QTest::addColumn<QString>("path"); // a document, or a collection for queries
    QTest::addColumn<bool>("allowed");

    QTest::newRow("reads its own family's session") << Access::Get << "accounts/A/sessions/s1" << true;
    QTest::newRow("reads another family's session") << Access::Get << "accounts/B/sessions/s1" << false;
    QTest::newRow("reads another family") << Access::Get << "accounts/B" << false;
    QTest::newRow("queries another family's sessions") << Access::Query << "accounts/B/sessions" << false;
    QTest::newRow("queries every family") << Access::Query << "accounts" << false;
    QTest::newRow("listens to another family's session")
        << Access::Listen << "accounts/B/sessions/s1" << false;
    QTest::newRow("writes another family's session") << Access::Set << "accounts/B/sessions/s9" << false;
    QTest::newRow("merges into another family's session")
        << Access::Merge << "accounts/B/sessions/s1" << false;
    QTest::newRow("deletes another family's session") << Access::Delete << "accounts/B/sessions/s1" << false;
    QTest::newRow("reads a parent of another family") << Access::Get << "users/u3" << false;
    QTest::newRow("reads another family's device") << Access::Get << "devices/d2" << false;
    QTest::newRow("replaces another family's device") << Access::Set << "devices/d2" << false;
    QTest::newRow("writes its own family's session") << Access::Set << "accounts/A/sessions/s2" << true;
}

void TestFamilyServerAcrossMachines::theServerRefusesAnotherFamilysDocuments()
{
    QFETCH(Access, access);
    QFETCH(QString, path);
    QFETCH(bool, allowed);

    // A parent of family A on the home machine; family B's parent there reads what is left.
    const std::unique_ptr<Client> parent = client("u1", "A");
    const std::unique_ptr<Client> other = client("u3", "B");
    QVERIFY(parent && other);
    QVERIFY(waitUntil([&]() { return parent->online() && other->online(); }, kWaitMs));
    const QString otherPath = path.startsWith(QLatin1String("accounts/A")) ? QString() : path;
    const auto ofFamilyB = [&]() -> std::optional<DocumentMap> {
        const Outcome<DocumentSnapshot> read = StoreFixture::await(other->database->doc(otherPath).get());
        return read.ok() && read.value().exists() ? std::optional(read.value().data()) : std::nullopt;
    };
    const std::optional<DocumentMap> before
        = otherPath.isEmpty() || access == Access::Query ? std::nullopt : ofFamilyB();

    const DocumentMap data { { "name", "x" }, { "accountIds", DocumentList { "A" } } };
    std::optional<Error> refusal;
    const auto noteOf = [&refusal](const Outcome<void>& outcome) {
        if (!outcome.ok()) {
            refusal = outcome.error();
        }
    };
    const DocumentReference document = parent->database->doc(path);
    switch (access) {
    case Access::Get: {
        const Outcome<DocumentSnapshot> read = StoreFixture::await(document.get());
        noteOf(read.ok() ? Outcome<void>::success() : Outcome<void>(read.error()));
        break;
    }
    case Access::Query: {
        const Outcome<QuerySnapshot> read = StoreFixture::await(parent->database->collection(path).get());
        noteOf(read.ok() ? Outcome<void>::success() : Outcome<void>(read.error()));
        break;
    }
    case Access::Set:
        noteOf(StoreFixture::await(document.set(data)));
        break;
    case Access::Merge:
        noteOf(StoreFixture::await(document.set({ { "name", "x" } }, SetOptions::Merge)));
        break;
    case Access::Delete:
        noteOf(StoreFixture::await(document.remove()));
        break;
    case Access::Listen: {
        bool delivered = false;
        const ListenerRegistration registration
            = document.snapshots([&delivered](const DocumentSnapshot&) { delivered = true; },
                [&refusal](const Error& error) { refusal = error; });
        QVERIFY(waitUntil([&]() { return refusal.has_value() || delivered; }, kWaitMs));
        registration.remove();
        break;
    }
    }
    QCOMPARE(!refusal.has_value(), allowed);
    if (!allowed) {
        QCOMPARE(refusal->code(), QStringLiteral("permission-denied"));
        // Refused by the server: nothing of the write is kept, on the server or in the cache.
        QCOMPARE(parent->store->pendingWriteCount(), 0);
        if (!otherPath.isEmpty() && access != Access::Query) {
            QCOMPARE(ofFamilyB(), before);
        }
    }
}

void TestFamilyServerAcrossMachines::aTokenTheServerDidNotSignReachesNothing()
{
    // A token of family B, well formed, signed by a key of the test's own: the server refuses
    // its connection, and the client reads nothing of family B.
    Outcome<TokenSigningKey> key = TokenSigningKey::generate();
    QVERIFY(key.ok());
    const TokenService forger(QByteArray("a forger's"), key.takeValue());
    const std::unique_ptr<Client> forged
        = Client::open(certificate_.trustingConfiguration(), forger, "u3", "B");
    QVERIFY(forged);
    const Outcome<QuerySnapshot> read
        = StoreFixture::await(forged->database->collection("accounts/B/sessions").get());
    QVERIFY(!forged->online());
    QVERIFY(!read.ok() || (read.value().fromCache() && read.value().size() == 0));
}

void TestFamilyServerAcrossMachines::everyClientResumesAfterTheServerIsKilled()
{
    const QString collection = QStringLiteral("accounts/A/restarts");
    const std::unique_ptr<Client> parent = client("u1", "A");
    QVERIFY(parent);
    QList<QStringList> seen;
    const ListenerRegistration registration
        = parent->database->collection(collection).snapshots([&seen](const QuerySnapshot& snapshot) {
              seen.append(idsOf(snapshot));
          });
    Peer laptop;
    QVERIFY(startPeer(laptop, "restarts"));
    QVERIFY(waitUntil([&]() { return parent->online(); }, kWaitMs));

    // Acknowledged writes from both machines, the last just before the kill.
    for (const QString& id : { "h1", "h2", "h3" }) {
        QVERIFY(StoreFixture::await(parent->database->doc(collection + u'/' + id).set({ { "by", "home" } }))
                    .ok());
    }
    QCOMPARE(laptop.ask("set l1", "set l1"), std::optional<QString>("set l1 ok"));
    killServer();
    QVERIFY(waitUntil([&]() { return !parent->online() && !laptop.online(); }, kWaitMs));

    // Written while the server is down: queued on both machines.
    QVERIFY(StoreFixture::await(parent->database->doc(collection + "/h4").set({ { "by", "home" } })).ok());
    QCOMPARE(laptop.ask("set l2", "set l2"), std::optional<QString>("set l2 ok"));
    QCOMPARE(parent->store->pendingWriteCount(), 1);
    QCOMPARE(laptop.ask("pending", "pending"), std::optional<QString>("pending 1"));

    QVERIFY(startServer());
    QVERIFY(waitUntil([&]() { return parent->online() && laptop.online(); }, kWaitMs));
    const QStringList all { "h1", "h2", "h3", "h4", "l1", "l2" };
    QVERIFY(waitUntil([&]() { return !seen.isEmpty() && seen.last() == all; }, kWaitMs));
    QVERIFY(laptop.waitForLine("snapshot 0 " + all.join(u',')));
    QCOMPARE(parent->store->pendingWriteCount(), 0);
    QCOMPARE(laptop.ask("pending", "pending"), std::optional<QString>("pending 0"));
    // The server has them all, as a client that never saw them reads them.
    const std::unique_ptr<Client> fresh = client("u2", "A");
    QVERIFY(waitUntil([&]() { return fresh->online(); }, kWaitMs));
    const Outcome<QuerySnapshot> onServer
        = StoreFixture::await(fresh->database->collection(collection).get());
    QVERIFY(onServer.ok());
    QVERIFY(!onServer.value().fromCache());
    QCOMPARE(idsOf(onServer.value()), all);
    // Nothing delivered twice: each snapshot differs from the one before it, and no document
    // went away on the way.
    for (qsizetype i = 1; i < seen.size(); ++i) {
        QVERIFY2(seen.at(i) != seen.at(i - 1), qPrintable(seen.at(i).join(u',')));
        for (const QString& id : seen.at(i - 1)) {
            QVERIFY2(seen.at(i).contains(id), qPrintable(seen.at(i).join(u',')));
        }
    }
    registration.remove();
}

void TestFamilyServerAcrossMachines::aPartitionedClientQueuesAndBothSidesConvergeAfterHealing_data()
{
    QTest::addColumn<QString>("cut");
    // Refused at once, as by a router whose link is down; or every packet lost, as with a
    // cable pulled, which the client notices when the server stays silent.
    QTest::newRow("refused") << "reject";
    QTest::newRow("silent") << "drop";
}

void TestFamilyServerAcrossMachines::aPartitionedClientQueuesAndBothSidesConvergeAfterHealing()
{
    QFETCH(QString, cut);
    const QString name = "partitions-" + cut;
    const QString collection = "accounts/A/" + name;
    const std::unique_ptr<Client> parent = client("u1", "A");
    QVERIFY(parent);
    QList<QuerySnapshot> seen;
    const ListenerRegistration registration
        = parent->database->collection(collection).snapshots([&seen](const QuerySnapshot& snapshot) {
              seen.append(snapshot);
          });
    Peer laptop;
    QVERIFY(startPeer(laptop, name));
    QVERIFY(waitUntil([&]() { return parent->online(); }, kWaitMs));
    QCOMPARE(laptop.ask("set before", "set before"), std::optional<QString>("set before ok"));
    QVERIFY(waitUntil(
        [&]() { return !seen.isEmpty() && idsOf(seen.last()) == QStringList { "before" }; }, kWaitMs));

    // The laptop is cut off from the server: it writes on, and reads what it has.
    QVERIFY(machines({ "partition", gPrefix, "laptop", "server", cut }));
    QCOMPARE(laptop.ask("set offline1", "set offline1"), std::optional<QString>("set offline1 ok"));
    QVERIFY(waitUntil([&]() { return !laptop.online(); }, kWaitMs));
    QCOMPARE(laptop.ask("set offline2", "set offline2"), std::optional<QString>("set offline2 ok"));
    QCOMPARE(laptop.ask("pending", "pending"), std::optional<QString>("pending 2"));
    QCOMPARE(laptop.ask("read", "read"), std::optional<QString>("read 1 before,offline1,offline2"));
    // Meanwhile the home machine writes, and does not see the laptop's writes.
    QVERIFY(StoreFixture::await(parent->database->doc(collection + "/home1").set({ { "by", "home" } })).ok());
    QVERIFY(waitUntil([&]() { return idsOf(seen.last()) == QStringList({ "before", "home1" }); }, kWaitMs));
    QVERIFY(!seen.last().fromCache());

    QVERIFY(machines({ "heal", gPrefix, "laptop", "server" }));
    const QStringList all { "before", "home1", "offline1", "offline2" };
    QVERIFY(laptop.waitForLine("snapshot 0 " + all.join(u',')));
    QVERIFY(waitUntil([&]() { return idsOf(seen.last()) == all; }, kWaitMs));
    QCOMPARE(laptop.ask("pending", "pending"), std::optional<QString>("pending 0"));
    QCOMPARE(laptop.ask("read", "read"), std::optional<QString>("read 0 " + all.join(u',')));
    // Home's listener never lost a document on the way.
    for (qsizetype i = 1; i < seen.size(); ++i) {
        for (const QString& id : idsOf(seen.at(i - 1))) {
            QVERIFY2(idsOf(seen.at(i)).contains(id), qPrintable(idsOf(seen.at(i)).join(u',')));
        }
    }
    registration.remove();
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], kPeer) == 0) {
        QCoreApplication app(argc, argv);
        gPrefix = qEnvironmentVariable("ZENTAVO_MACHINES_PREFIX");
        gServerAddress = qEnvironmentVariable("ZENTAVO_SERVER_ADDRESS");
        return runPeer(app.arguments());
    }
    if (::geteuid() != 0) {
        std::printf("SKIP: the machines of this test are network namespaces, which need root\n");
        return 77;
    }
    const QString source = qEnvironmentVariable("ZENTAVO_SOURCE_DIR");
    gMachines = QDir(source).filePath("tests/support/net/machines.sh");
    gPrefix = QStringLiteral("zn%1").arg(::getpid());
    if (source.isEmpty() || qEnvironmentVariableIsEmpty("ZENTAVO_BACKEND")) {
        std::fprintf(stderr, "ZENTAVO_SOURCE_DIR and ZENTAVO_BACKEND name the tree and the backend\n");
        return 1;
    }
    int code = 77;
    {
        // The machines are made before anything of Qt's runs, and this process moves to "home".
        QCoreApplication app(argc, argv);
        // Machines left by an earlier run that was killed (its process is gone).
        TestMachines::downLeftovers(gMachines, QStringLiteral("zn"));
        if (!machines({ "up", gPrefix, "server", "home", "laptop" })) {
            machines({ "down", gPrefix });
            std::printf("SKIP: network namespaces cannot be made here\n");
            return 77;
        }
        gServerAddress = TestMachines::address(gMachines, gPrefix, QStringLiteral("server"));
        qputenv("ZENTAVO_MACHINES_PREFIX", gPrefix.toUtf8());
        qputenv("ZENTAVO_SERVER_ADDRESS", gServerAddress.toUtf8());
        if (!TestMachines::moveInto(gPrefix + "-home")) {
            std::printf("SKIP: this process cannot move to its machine\n");
        } else {
            TestFamilyServerAcrossMachines test;
            code = QTest::qExec(&test, argc, argv);
        }
        machines({ "down", gPrefix });
    }
    return code;
}

#include "test_family_server_across_machines.moc"
