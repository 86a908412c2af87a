// The family's server on PostgreSQL killed with SIGKILL: two servers (zentavo-backend --serve
// --store postgresql://…) on the test's own cluster, the family's programs as their clients
// (the programs' store engine, each with a cache of its own). After the killed server starts
// again, every acknowledged commit is there and every listener goes on from where it was, with
// no document missing in between and no result given twice.

#include "backend/token_service.h"
#include "backend/token_signing_key.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/remote_document_store.h"
#include "cloud/store_message.h"
#include "cloud/write_batch.h"
#include "support/backend/server_start.h"
#include "support/cloud/postgres_test_cluster.h"
#include "support/cloud/store_fixture.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/wait_until.h"

#ifdef ZENTAVO_HAS_POSTGRES
#include "cloud_postgres/postgres_document_store.h"
#endif

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <list>

using namespace zentavo;

namespace {

constexpr int kWaitMs = 30'000;
constexpr int kWrites = 24;

QString idOf(int n)
{
    return QStringLiteral("s%1").arg(n, 2, 10, QLatin1Char('0'));
}

QStringList idsOf(const QuerySnapshot& snapshot)
{
    QStringList ids;
    for (const DocumentSnapshot& document : snapshot.documents()) {
        ids.append(document.id());
    }
    return ids;
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// One zentavo-backend --serve on the cluster, with a data folder of its own (so a slot of its
// own) and the test's token key.
class Server {
public:
    Server(QString folder, quint16 port)
        : folder_(std::move(folder))
        , port_(port)
    {
    }
    ~Server()
    {
        if (process_ && process_->state() != QProcess::NotRunning) {
            process_->terminate();
            if (!process_->waitForFinished(10'000)) {
                kill();
            }
        }
    }
    QUrl storeUrl() const
    {
        return QUrl(
            QStringLiteral("wss://127.0.0.1:%1%2").arg(port_).arg(QString::fromLatin1(StoreProtocol::path)));
    }
    bool start(const QString& certificate, const QString& key)
    {
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_->start(qEnvironmentVariable("ZENTAVO_BACKEND"),
            { "--serve", "--listen", QStringLiteral("127.0.0.1:%1").arg(port_), "--tls-cert", certificate,
                "--tls-key", key, "--data", folder_, "--store",
                PostgresTestCluster::instance()->connectionString() });
        return ServerStart::awaitServing(*process_, kWaitMs);
    }
    void kill()
    {
        ::kill(pid_t(process_->processId()), SIGKILL);
        process_->waitForFinished(10'000);
    }

private:
    QString folder_;
    quint16 port_;
    std::unique_ptr<QProcess> process_;
};

// A program of family A on a server: its store engine and a listener to the family's sessions.
struct Client {
    QTemporaryDir cache;
    std::shared_ptr<RemoteDocumentStore> store;
    std::shared_ptr<DocumentDatabase> database;
    QList<QStringList> seen;
    ListenerRegistration registration;

    static std::unique_ptr<Client> open(const Server& server, const QSslConfiguration& ssl,
        const TokenService& tokens, const QString& uid, const QString& collection)
    {
        auto client = std::make_unique<Client>();
        const DocumentMap claims { { ClaimNames::accountId, "A" },
            { ClaimNames::email, uid + "@example.com" } };
        const TokenService* issuer = &tokens;
        Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
            server.storeUrl(), ssl, client->cache.path(), [issuer, uid, claims](const Principal&) {
                return issuer->mint(TokenService::Kind::Id, uid, claims);
            });
        if (!opened.ok()) {
            qWarning("%s", qPrintable(opened.error().toString()));
            return nullptr;
        }
        client->store = opened.takeValue();
        client->database = DocumentDatabase::create(client->store, Principal::user(uid, claims));
        Client* self = client.get();
        client->registration
            = client->database->collection(collection).snapshots([self](const QuerySnapshot& snapshot) {
                  self->seen.append(idsOf(snapshot));
              });
        return client;
    }
    bool online() const { return store->isConnected(); }
    bool has(int n) const { return !seen.isEmpty() && seen.constLast().contains(idOf(n)); }
};

// Writes the sessions one after another, each once the one before was acknowledged.
struct Writer {
    DocumentDatabase* database = nullptr;
    QString collection;
    int next = 1;
    QList<int> acknowledged;
    QStringList failures;
    std::list<QCoro::Task<>> running;

    void writeNext()
    {
        if (next > kWrites) {
            return;
        }
        const int n = next++;
        running.push_back(database->doc(collection + u'/' + idOf(n))
                              .set({ { "n", n } })
                              .then([this, n](const Outcome<void>& outcome) {
                                  if (!outcome.ok()) {
                                      failures.append(idOf(n) + ": " + outcome.error().toString());
                                      return;
                                  }
                                  acknowledged.append(n);
                                  writeNext();
                              }));
    }
};

enum class Killed { WritersServer, ListenersServer };

} // namespace

Q_DECLARE_METATYPE(Killed)

class TestFamilyServerOnPostgres : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyCommitAndListenerSurvivesAKill_data();
    void everyCommitAndListenerSurvivesAKill();

private:
    std::unique_ptr<Client> client(const Server& server, const QString& uid, const QString& collection)
    {
        return Client::open(server, certificate_.trustingConfiguration(), *tokens_, uid, collection);
    }

    QTemporaryDir work_;
    TestCertificate certificate_;
    std::unique_ptr<TokenService> tokens_;
    std::unique_ptr<Server> first_;
    std::unique_ptr<Server> second_;
};

void TestFamilyServerOnPostgres::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("ZENTAVO_BACKEND")) {
        QSKIP("ZENTAVO_BACKEND does not name the server program");
    }
#ifndef ZENTAVO_HAS_POSTGRES
    QSKIP("the PostgreSQL store engine is not built (no libpq)");
#else
    if (PostgresTestCluster::instance() == nullptr) {
        QSKIP(qPrintable(PostgresTestCluster::skipReason()));
    }
    QVERIFY(work_.isValid());
    certificate_ = TestCertificate::make("family server", { "IP:127.0.0.1" });
    const QString certificate = work_.filePath("server.crt");
    const QString key = work_.filePath("server.key");
    QVERIFY(certificate_.writeTo(certificate, key));
    // Both servers sign and check tokens with the same key, as servers of one operator do.
    for (const char* name : { "first", "second" }) {
        QVERIFY(QDir().mkpath(work_.filePath(name)));
    }
    Outcome<TokenSigningKey> signing = TokenSigningKey::loadOrCreate(work_.filePath("first/token_key.pem"));
    QVERIFY(signing.ok());
    QVERIFY(QFile::copy(work_.filePath("first/token_key.pem"), work_.filePath("second/token_key.pem")));
    tokens_ = std::make_unique<TokenService>(QByteArray("the test's"), signing.takeValue());

    // The family and its two parents, in the database before the servers start.
    QVERIFY(PostgresTestCluster::instance()->clear());
    {
        Outcome<std::shared_ptr<PostgresDocumentStore>> store = PostgresDocumentStore::open(
            PostgresTestCluster::instance()->connectionString(), QStringLiteral("test_seed"));
        QVERIFY(store.ok());
        const std::shared_ptr<DocumentDatabase> admin
            = DocumentDatabase::create(store.value(), Principal::admin());
        WriteBatch batch = admin->batch();
        batch.set(admin->doc("accounts/A"), { { "name", "Family A" } });
        for (const char* uid : { "u1", "u2", "u3" }) {
            batch.set(admin->doc(QStringLiteral("users/") + uid),
                { { "accountsMap", DocumentMap { { "A", "Family A" } } } });
        }
        QVERIFY(StoreFixture::await(batch.commit()).ok());
    }
    // The seed's slot would keep the log for nobody.
    QVERIFY(waitUntil(
        [] {
            return PostgresTestCluster::instance()->execute("SELECT pg_drop_replication_slot('test_seed')");
        },
        kWaitMs));
    first_ = std::make_unique<Server>(work_.filePath("first"), freePort());
    second_ = std::make_unique<Server>(work_.filePath("second"), freePort());
    QVERIFY(first_->start(certificate, key));
    QVERIFY(second_->start(certificate, key));
#endif
}

void TestFamilyServerOnPostgres::cleanupTestCase()
{
    first_.reset();
    second_.reset();
}

void TestFamilyServerOnPostgres::everyCommitAndListenerSurvivesAKill_data()
{
    QTest::addColumn<Killed>("killed");
    QTest::addColumn<QString>("name"); // of the row's collection
    // The server the commits go through, killed while they stream in (the next one waits in
    // the writer's queue); or the server of the listeners, killed while it delivers one
    // change to them, the commits going on through the other server meanwhile.
    QTest::newRow("during a stream of commits") << Killed::WritersServer << "stream";
    QTest::newRow("during a delivery") << Killed::ListenersServer << "delivery";
}

void TestFamilyServerOnPostgres::everyCommitAndListenerSurvivesAKill()
{
    QFETCH(Killed, killed);
    QFETCH(QString, name);
    const QString collection = QStringLiteral("accounts/A/") + name;
    Server& listeners = *first_;
    Server& writers = killed == Killed::WritersServer ? *first_ : *second_;
    const std::unique_ptr<Client> writer = client(writers, "u1", collection);
    std::list<std::unique_ptr<Client>> watchers;
    for (const char* uid : { "u2", "u3", "u2", "u3" }) {
        watchers.push_back(client(listeners, uid, collection));
        QVERIFY(watchers.back());
    }
    QVERIFY(writer);
    QVERIFY(waitUntil(
        [&]() {
            return writer->online() && !writer->seen.isEmpty()
                && std::all_of(watchers.begin(), watchers.end(),
                    [](const auto& watcher) { return watcher->online() && !watcher->seen.isEmpty(); });
        },
        kWaitMs));

    Writer writing;
    writing.database = writer->database.get();
    writing.collection = collection;
    writing.writeNext();
    constexpr int kKillAt = 8;
    if (killed == Killed::WritersServer) {
        QVERIFY(waitUntil([&]() { return writing.acknowledged.size() >= kKillAt; }, kWaitMs));
    } else {
        // The first listener that hears of the change: the others are being told meanwhile.
        const bool heard = waitUntil(
            [&]() {
                return !writing.failures.isEmpty()
                    || std::any_of(watchers.begin(), watchers.end(),
                        [](const auto& watcher) { return watcher->has(kKillAt); });
            },
            kWaitMs);
        QVERIFY2(writing.failures.isEmpty(), qPrintable(writing.failures.join(u'\n')));
        QVERIFY2(heard,
            qPrintable(QString::number(writing.acknowledged.size()) + " acknowledged, writer saw "
                + writer->seen.constLast().join(u',')));
    }
    listeners.kill();
    const QList<int> acknowledgedBefore = writing.acknowledged;
    QVERIFY(waitUntil(
        [&]() {
            return std::none_of(
                watchers.begin(), watchers.end(), [](const auto& watcher) { return watcher->online(); });
        },
        kWaitMs));
    QVERIFY(listeners.start(work_.filePath("server.crt"), work_.filePath("server.key")));

    QStringList all;
    for (int n = 1; n <= kWrites; ++n) {
        all.append(idOf(n));
    }
    QVERIFY(waitUntil(
        [&]() { return writing.acknowledged.size() == kWrites || !writing.failures.isEmpty(); }, kWaitMs));
    QVERIFY2(writing.failures.isEmpty(), qPrintable(writing.failures.join(u'\n')));
    QVERIFY(!acknowledgedBefore.isEmpty());
    QVERIFY(waitUntil(
        [&]() {
            return writer->seen.constLast() == all
                && std::all_of(watchers.begin(), watchers.end(),
                    [&all](const auto& watcher) { return watcher->seen.constLast() == all; });
        },
        kWaitMs));
    // Every acknowledged commit is in the database, as a program that never saw them reads it.
    const std::unique_ptr<Client> fresh = client(listeners, "u2", collection);
    QVERIFY(waitUntil([&]() { return fresh->online(); }, kWaitMs));
    const Outcome<QuerySnapshot> stored = StoreFixture::await(fresh->database->collection(collection).get());
    QVERIFY(stored.ok());
    QVERIFY(!stored.value().fromCache());
    QCOMPARE(idsOf(stored.value()), all);

    // Each listener's results: each the sessions written first, up to one (none missing in
    // between: they were committed in that order), each longer than the one before it.
    const auto check = [&all](const QList<QStringList>& seen) {
        for (qsizetype i = 0; i < seen.size(); ++i) {
            QVERIFY2(seen.at(i) == all.mid(0, seen.at(i).size()), qPrintable(seen.at(i).join(u',')));
            if (i > 0) {
                QVERIFY2(seen.at(i).size() > seen.at(i - 1).size(),
                    qPrintable(seen.at(i).join(u',') + " after " + seen.at(i - 1).join(u',')));
            }
        }
    };
    check(writer->seen);
    for (const auto& watcher : watchers) {
        check(watcher->seen);
    }
}

QTEST_GUILESS_MAIN(TestFamilyServerOnPostgres)
#include "test_family_server_on_postgres.moc"
