#include "backend/token_service.h"
#include "backend/token_signing_key.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/remote_document_store.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/store_message.h"
#include "cloud/write_batch.h"
#include "support/cloud/test_certificate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sched.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace zentavo;

// The family server under its clients: `zentavo-backend --serve` in a process of its own,
// 50 client connections (a `RemoteDocumentStore` each, with its principal's token) in this
// one, ten families of five; each client listens to its family's sessions, and in each round
// one client of every family writes a session. Measured: from the writer's commit call to the
// arrival of the write in each other listener of its family.
//
// Over a link: as root, the server runs in a network namespace of its own and the clients in
// another; between them a third holds the link, a relay that holds every byte 20 ms in each
// direction (as a slow switch would; the kernel's netem is not everywhere). Elsewhere that
// case is skipped, and the loopback case (server and clients on one interface, no delay) is
// the one to profile.
//
// The idle case: one client connected with a listener, idle for a window, beside the embedded
// store with the same listener; the wake-ups a second of every thread of this process.
namespace {

const bool smoke = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE");
constexpr int families = 10;
constexpr int clientsPerFamily = 5;
constexpr qint64 linkDelayMs = 20;
const int rounds = smoke ? 3 : 60;
constexpr quint16 linkPort = 8443;
// The three machines: the server, the link (the relay) and the clients.
const char serverSpace[] = "zbfanS";
const char linkSpace[] = "zbfanL";
const char clientSpace[] = "zbfanC";
const char serverAddress[] = "10.86.1.1";
const char linkServerSide[] = "10.86.1.2";
const char linkClientSide[] = "10.86.2.2";
const char clientAddress[] = "10.86.2.1";

qint64 nowNs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

// The wait in progress: what it waits for and the loop it sleeps in.
struct Waiting {
    std::function<bool()> done;
    QEventLoop* loop = nullptr;
};
Waiting* waiting = nullptr;

// Called by whatever may have ended the wait (a delivery, an answer, a connection).
void poke()
{
    if (waiting && waiting->done())
        waiting->loop->quit();
}

// Sleeps on the event loop until done() holds (looked at when poked) or the limit passes.
bool waitFor(const std::function<bool()>& done, int limitMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    Waiting here { done, &loop };
    Waiting* outer = std::exchange(waiting, &here);
    loop.exec();
    waiting = outer;
    return done();
}

// Sleeps on the event loop for the time.
void sleepFor(int ms)
{
    waitFor([] { return false; }, ms);
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool ipIn(const char* space, const QString& command)
{
    return run(QStringLiteral("ip"),
        QStringList { QStringLiteral("-n"), QString::fromLatin1(space) } + command.split(u' '));
}

void removeMachines()
{
    for (const char* space : { serverSpace, linkSpace, clientSpace }) {
        if (QFile::exists(QStringLiteral("/run/netns/%1").arg(QString::fromLatin1(space))))
            QProcess::execute(QStringLiteral("ip"),
                { QStringLiteral("netns"), QStringLiteral("delete"), QString::fromLatin1(space) });
    }
}

// The three namespaces and their two links, and this process moved into the clients' one;
// false (and nothing left behind) where that cannot be. Made once, while this process has one
// thread, so that every thread it starts is in the clients' namespace.
bool machines()
{
    static const bool made = [] {
        if (::getuid() != 0)
            return false;
        removeMachines();
        bool ok = true;
        for (const char* space : { serverSpace, linkSpace, clientSpace }) {
            ok = ok
                && run(QStringLiteral("ip"),
                    { QStringLiteral("netns"), QStringLiteral("add"), QString::fromLatin1(space) })
                && ipIn(space, QStringLiteral("link set lo up"));
        }
        ok = ok
            && ipIn(serverSpace,
                QStringLiteral("link add zbfan0 type veth peer name zbfan1 netns %1")
                    .arg(QString::fromLatin1(linkSpace)))
            && ipIn(linkSpace,
                QStringLiteral("link add zbfan2 type veth peer name zbfan3 netns %1")
                    .arg(QString::fromLatin1(clientSpace)))
            && ipIn(serverSpace,
                QStringLiteral("addr add %1/24 dev zbfan0").arg(QString::fromLatin1(serverAddress)))
            && ipIn(linkSpace,
                QStringLiteral("addr add %1/24 dev zbfan1").arg(QString::fromLatin1(linkServerSide)))
            && ipIn(linkSpace,
                QStringLiteral("addr add %1/24 dev zbfan2").arg(QString::fromLatin1(linkClientSide)))
            && ipIn(clientSpace,
                QStringLiteral("addr add %1/24 dev zbfan3").arg(QString::fromLatin1(clientAddress)))
            && ipIn(serverSpace, QStringLiteral("link set zbfan0 up"))
            && ipIn(linkSpace, QStringLiteral("link set zbfan1 up"))
            && ipIn(linkSpace, QStringLiteral("link set zbfan2 up"))
            && ipIn(clientSpace, QStringLiteral("link set zbfan3 up"));
        if (ok) {
            const int fd = ::open(
                qPrintable(QStringLiteral("/run/netns/%1").arg(QString::fromLatin1(clientSpace))), O_RDONLY);
            ok = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
            if (fd >= 0)
                ::close(fd);
        }
        if (!ok) {
            removeMachines();
            return false;
        }
        std::atexit(removeMachines);
        return true;
    }();
    return made;
}

// The link's relay, run as a process of its own: takes connections on one address and joins
// each to the target, holding every byte delayMs in each direction, in order.
class DelayingRelay {
public:
    DelayingRelay(QHostAddress target, quint16 port, qint64 delayMs)
        : target_(std::move(target))
        , port_(port)
        , delayNs_(delayMs * 1'000'000)
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* inner = server_.nextPendingConnection())
                join(inner);
        });
    }

    bool listen(const QHostAddress& address) { return server_.listen(address, port_); }

private:
    struct Direction {
        QTcpSocket* from = nullptr;
        QTcpSocket* to = nullptr;
        // Bytes and when they may go on; empty bytes: the sender closed.
        std::deque<std::pair<qint64, QByteArray>> held;
        QTimer timer;
    };

    void join(QTcpSocket* client)
    {
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* upstream = new QTcpSocket(client);
        upstream->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto up = std::make_shared<Direction>();
        auto down = std::make_shared<Direction>();
        up->from = client;
        up->to = upstream;
        down->from = upstream;
        down->to = client;
        for (const std::shared_ptr<Direction>& direction : { up, down }) {
            direction->timer.setSingleShot(true);
            direction->timer.setTimerType(Qt::PreciseTimer);
            Direction* d = direction.get();
            QObject::connect(&d->timer, &QTimer::timeout, d->from, [this, d] { release(*d); });
            QObject::connect(
                d->from, &QTcpSocket::readyRead, d->from, [this, d] { hold(*d, d->from->readAll()); });
            QObject::connect(d->from, &QTcpSocket::disconnected, d->from, [this, d] { hold(*d, {}); });
        }
        // The directions live as long as the client's socket.
        QObject::connect(client, &QObject::destroyed, [up, down] {});
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        upstream->connectToHost(target_, port_);
    }

    void hold(Direction& direction, QByteArray bytes)
    {
        direction.held.emplace_back(nowNs() + delayNs_, std::move(bytes));
        if (!direction.timer.isActive())
            arm(direction);
    }

    void release(Direction& direction)
    {
        while (!direction.held.empty() && direction.held.front().first <= nowNs()) {
            QByteArray bytes = std::move(direction.held.front().second);
            direction.held.pop_front();
            if (bytes.isEmpty()) {
                direction.to->disconnectFromHost();
                return;
            }
            direction.to->write(bytes);
        }
        arm(direction);
    }

    void arm(Direction& direction)
    {
        if (direction.held.empty())
            return;
        const qint64 waitNs = direction.held.front().first - nowNs();
        direction.timer.start(int(std::max<qint64>(0, (waitNs + 999'999) / 1'000'000)));
    }

    QTcpServer server_;
    QHostAddress target_;
    quint16 port_;
    qint64 delayNs_;
};

QString backendProgram()
{
    const QString given = qEnvironmentVariable("ZENTAVO_BACKEND");
    return given.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../zentavo-backend"))
        : given;
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

DocumentMap claimsOf(int family, int member)
{
    return { { ClaimNames::accountId, QStringLiteral("F%1").arg(family) },
        { ClaimNames::email, QStringLiteral("p%1-%2@example.com").arg(family).arg(member) } };
}

QString uidOf(int family, int member)
{
    return QStringLiteral("u%1-%2").arg(family).arg(member);
}

// A family server in a process of its own, with a data folder, certificate and token key of
// its own, holding the families' accounts and users.
class ServedFamilies {
public:
    // Starts the server listening on address:port (in the namespace space, when given), its
    // certificate naming clientHost, the name its clients reach it by.
    QString start(
        const QString& address, quint16 port, const QString& clientHost, const char* space = nullptr)
    {
        if (!folder_.isValid())
            return QStringLiteral("no temporary folder");
        const QString data = folder_.filePath(QStringLiteral("server"));
        QDir().mkpath(data);
        Outcome<TokenSigningKey> key
            = TokenSigningKey::loadOrCreate(QDir(data).filePath(QStringLiteral("token_key.pem")));
        if (!key.ok())
            return key.error().toString();
        tokens_ = std::make_unique<TokenService>(QByteArray("unused here"), key.takeValue());
        if (QString seeded = seed(QDir(data).filePath(QStringLiteral("store.sqlite"))); !seeded.isEmpty())
            return seeded;
        certificate_ = TestCertificate::make(clientHost,
            { QStringLiteral("IP:%1").arg(clientHost), QStringLiteral("IP:127.0.0.1"),
                QStringLiteral("DNS:localhost") });
        const QString certificateFile = folder_.filePath(QStringLiteral("server.pem"));
        const QString keyFile = folder_.filePath(QStringLiteral("server.key"));
        if (!certificate_.writeTo(certificateFile, keyFile))
            return QStringLiteral("the certificate cannot be written");
        url_ = QUrl(QStringLiteral("wss://%1:%2%3")
                        .arg(clientHost)
                        .arg(port)
                        .arg(QString::fromLatin1(StoreProtocol::path)));
        QStringList arguments { QStringLiteral("--serve"), QStringLiteral("--listen"),
            QStringLiteral("%1:%2").arg(address).arg(port), QStringLiteral("--tls-cert"), certificateFile,
            QStringLiteral("--tls-key"), keyFile, QStringLiteral("--public-url"),
            QStringLiteral("https://%1:%2").arg(clientHost).arg(port), QStringLiteral("--data"), data };
        QString program = backendProgram();
        if (space) {
            arguments = QStringList {
                QStringLiteral("netns"), QStringLiteral("exec"), QString::fromLatin1(space), program
            } + arguments;
            program = QStringLiteral("ip");
        }
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setProgram(program);
        process_.setArguments(arguments);
        QByteArray printed;
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [&printed, this] {
            printed += process_.readAllStandardOutput();
            poke();
        });
        QObject::connect(&process_, &QProcess::finished, [] { poke(); });
        process_.start();
        const bool serving = waitFor(
            [&] {
                return printed.contains("Serving the family") || process_.state() == QProcess::NotRunning;
            },
            60'000);
        QObject::disconnect(&process_, nullptr, nullptr, nullptr);
        if (!serving || !printed.contains("Serving the family"))
            return QStringLiteral("the server did not start: %1")
                .arg(QString::fromLocal8Bit(process_.readAllStandardError()));
        return {};
    }

    ~ServedFamilies()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10'000)) {
                process_.kill();
                process_.waitForFinished();
            }
        }
    }

    // A client of member's principal, with a cache folder of its own.
    std::shared_ptr<RemoteDocumentStore> client(int family, int member)
    {
        const QString cache = folder_.filePath(QStringLiteral("client-%1-%2").arg(family).arg(member));
        QDir().mkpath(cache);
        const TokenService* tokens = tokens_.get();
        const QString uid = uidOf(family, member);
        const DocumentMap claims = claimsOf(family, member);
        Outcome<std::shared_ptr<RemoteDocumentStore>> opened = RemoteDocumentStore::open(
            url_, certificate_.trustingConfiguration(), cache,
            [tokens, uid, claims](
                const Principal&) { return tokens->mint(TokenService::Kind::Id, uid, claims); },
            Principal::user(uid, claims));
        return opened.ok() ? opened.takeValue() : nullptr;
    }

    QTemporaryDir& folder() { return folder_; }

private:
    static QString seed(const QString& storeFile)
    {
        Outcome<std::shared_ptr<SqliteDocumentStore>> store = SqliteDocumentStore::open(storeFile);
        if (!store.ok())
            return store.error().toString();
        const std::shared_ptr<DocumentDatabase> admin
            = DocumentDatabase::create(store.takeValue(), Principal::admin());
        WriteBatch batch = admin->batch();
        for (int family = 0; family < families; ++family) {
            const QString account = QStringLiteral("F%1").arg(family);
            batch.set(admin->doc(QStringLiteral("accounts/%1").arg(account)), { { "name", account } });
            for (int member = 0; member < clientsPerFamily; ++member) {
                batch.set(admin->doc(QStringLiteral("users/%1").arg(uidOf(family, member))),
                    { { "accountsMap", DocumentMap { { account, account } } } });
            }
        }
        std::optional<Outcome<void>> committed;
        auto done = batch.commit().then([&committed](Outcome<void> outcome) {
            committed.emplace(std::move(outcome));
            poke();
        });
        waitFor([&] { return committed.has_value(); }, 30'000);
        if (!committed)
            return QStringLiteral("the families were not written");
        return committed->ok() ? QString() : committed->error().toString();
    }

    QTemporaryDir folder_;
    std::unique_ptr<TokenService> tokens_;
    TestCertificate certificate_;
    QUrl url_;
    QProcess process_;
};

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(double(samples.size()) * share))];
}

// The rounds of writes over the clients of a started server; pathDelayMs: the link's delay
// one way.
void measureFanOut(benchmark::State& state, ServedFamilies& served, qint64 pathDelayMs)
{
    struct Client {
        int family = 0;
        std::shared_ptr<RemoteDocumentStore> engine;
        std::shared_ptr<DocumentDatabase> database;
        ListenerRegistration listening;
        bool live = false; // has had a snapshot from the server
        int lastRound = -1; // the last round whose write it has seen
    };
    std::vector<std::unique_ptr<Client>> clients;
    for (int family = 0; family < families; ++family) {
        for (int member = 0; member < clientsPerFamily; ++member) {
            auto client = std::make_unique<Client>();
            client->family = family;
            client->engine = served.client(family, member);
            if (!client->engine) {
                state.SkipWithError("a client's cache cannot be opened");
                return;
            }
            QObject::connect(client->engine.get(), &RemoteDocumentStore::connectedChanged, [] { poke(); });
            client->database = DocumentDatabase::create(
                client->engine, Principal::user(uidOf(family, member), claimsOf(family, member)));
            clients.push_back(std::move(client));
        }
    }
    if (!waitFor(
            [&] {
                return std::all_of(
                    clients.begin(), clients.end(), [](const auto& c) { return c->engine->isConnected(); });
            },
            60'000)) {
        state.SkipWithError("the clients did not all connect");
        return;
    }
    int round = -1;
    std::vector<qint64> sentNs(families, 0);
    std::vector<qint64> ackNs(families, 0);
    std::vector<int> writers(families, 0);
    std::vector<std::pair<qint64, int>> roundArrivals; // ns from the commit call, by family
    std::vector<double> arrivals; // ms from the commit call
    std::vector<double> fromCommit; // ms, less half the writer's round trip
    std::vector<double> acks; // ms, the writer's commit answered
    int arrivedThisRound = 0;
    for (size_t i = 0; i < clients.size(); ++i) {
        Client* client = clients[i].get();
        const int member = int(i) % clientsPerFamily;
        client->listening
            = client->database->collection(QStringLiteral("accounts/F%1/sessions").arg(client->family))
                  .snapshots([&, client, member](const QuerySnapshot& snapshot) {
                      if (!snapshot.fromCache()) {
                          client->live = true;
                          poke();
                      }
                      if (round < 0 || client->lastRound == round || writers[client->family] == member)
                          return;
                      const QString id = QStringLiteral("r%1").arg(round);
                      for (const DocumentSnapshot& document : snapshot.documents()) {
                          if (document.id() == id) {
                              client->lastRound = round;
                              roundArrivals.push_back({ nowNs() - sentNs[client->family], client->family });
                              ++arrivedThisRound;
                              poke();
                              return;
                          }
                      }
                  });
    }
    if (!waitFor(
            [&] {
                return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->live; });
            },
            60'000)) {
        state.SkipWithError("the listeners were not all attached");
        return;
    }
    const int expected = families * (clientsPerFamily - 1);
    for (auto _ : state) {
        for (round = 0; round < rounds; ++round) {
            arrivedThisRound = 0;
            roundArrivals.clear();
            int answered = 0;
            bool refused = false;
            std::vector<QCoro::Task<>> writes;
            for (int family = 0; family < families; ++family) {
                writers[family] = round % clientsPerFamily;
                Client& writer = *clients[size_t(family * clientsPerFamily + writers[family])];
                sentNs[family] = nowNs();
                writes.push_back(
                    writer.database->doc(QStringLiteral("accounts/F%1/sessions/r%2").arg(family).arg(round))
                        .set({ { "round", round }, { "open", true } })
                        .then([&, family](const Outcome<void>& outcome) {
                            ackNs[family] = nowNs();
                            refused = refused || !outcome.ok();
                            ++answered;
                            poke();
                        }));
            }
            if (!waitFor([&] { return arrivedThisRound == expected && answered == families; }, 30'000)
                || refused) {
                state.SkipWithError(refused ? "a write was refused" : "a write did not reach every listener");
                return;
            }
            // The server's commit estimated halfway through the writer's round trip (the link
            // is as slow both ways).
            for (const auto& [ns, family] : roundArrivals) {
                arrivals.push_back(double(ns) / 1e6);
                fromCommit.push_back(double(ns - (ackNs[family] - sentNs[family]) / 2) / 1e6);
            }
            for (int family = 0; family < families; ++family)
                acks.push_back(double(ackNs[family] - sentNs[family]) / 1e6);
        }
    }
    state.counters["arrival_p50_ms"] = percentile(arrivals, 0.5);
    state.counters["arrival_p95_ms"] = percentile(arrivals, 0.95);
    state.counters["arrival_max_ms"] = percentile(arrivals, 1.0);
    state.counters["from_commit_p95_ms"] = percentile(fromCommit, 0.95);
    state.counters["beyond_link_p95_ms"] = percentile(arrivals, 0.95) - 2.0 * double(pathDelayMs);
    state.counters["ack_p50_ms"] = percentile(acks, 0.5);
    state.counters["arrivals"] = double(arrivals.size());
    for (auto& client : clients)
        client->listening.remove();
}

void BM_WriteReachesFamilyOverDelayedLink(benchmark::State& state)
{
    if (!machines()) {
        state.SkipWithError("not run here: needs root and network namespaces");
        return;
    }
    QProcess relay;
    relay.setProcessChannelMode(QProcess::ForwardedChannels);
    const QStringList relayArguments = QStringList { QStringLiteral("netns"), QStringLiteral("exec"),
        QString::fromLatin1(linkSpace), QCoreApplication::applicationFilePath() }
        + benching::ownArguments({ QStringLiteral("--relay"), QString::fromLatin1(linkClientSide),
            QString::fromLatin1(serverAddress), QString::number(linkPort), QString::number(linkDelayMs) });
    relay.start(QStringLiteral("ip"), relayArguments);
    ServedFamilies served;
    const QString failure = served.start(
        QString::fromLatin1(serverAddress), linkPort, QString::fromLatin1(linkClientSide), serverSpace);
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toUtf8().constData());
    } else {
        measureFanOut(state, served, linkDelayMs);
    }
    relay.terminate();
    relay.waitForFinished();
}
BENCHMARK(BM_WriteReachesFamilyOverDelayedLink)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WriteReachesFamilyOnLoopback(benchmark::State& state)
{
    ServedFamilies served;
    const QString failure
        = served.start(QStringLiteral("127.0.0.1"), freeLoopbackPort(), QStringLiteral("127.0.0.1"));
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toUtf8().constData());
        return;
    }
    measureFanOut(state, served, 0);
}
BENCHMARK(BM_WriteReachesFamilyOnLoopback)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Context switches of every thread of this process so far (voluntary ones: wake-ups).
std::pair<qint64, qint64> switches()
{
    qint64 voluntary = 0;
    qint64 all = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            const bool isVoluntary = line.startsWith("voluntary_ctxt_switches:");
            if (isVoluntary || line.startsWith("nonvoluntary_ctxt_switches:")) {
                const qint64 count = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
                all += count;
                voluntary += isVoluntary ? count : 0;
            }
        }
    }
    return { voluntary, all };
}

// Idle for the window with the listener attached: the wake-ups a second of this process.
std::pair<double, double> idleWakeUps(const std::shared_ptr<DocumentDatabase>& database, int windowMs)
{
    const ListenerRegistration listening
        = database->collection(QStringLiteral("accounts/F0/sessions")).snapshots([](const QuerySnapshot&) {});
    // Let the first snapshots come and the start's work end.
    sleepFor(2'000);
    const auto before = switches();
    const qint64 started = nowNs();
    sleepFor(windowMs);
    const auto after = switches();
    const double seconds = double(nowNs() - started) / 1e9;
    listening.remove();
    return { double(after.first - before.first) / seconds, double(after.second - before.second) / seconds };
}

void BM_IdleClientWakeUps(benchmark::State& state)
{
    const int windowMs = smoke ? 1'000 : 65'000;
    ServedFamilies served;
    const QString failure
        = served.start(QStringLiteral("127.0.0.1"), freeLoopbackPort(), QStringLiteral("127.0.0.1"));
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toUtf8().constData());
        return;
    }
    Outcome<std::shared_ptr<SqliteDocumentStore>> embedded
        = SqliteDocumentStore::open(served.folder().filePath(QStringLiteral("embedded.sqlite")));
    if (!embedded.ok()) {
        state.SkipWithError("the embedded store cannot be opened");
        return;
    }
    for (auto _ : state) {
        const std::pair<double, double> onEmbedded = idleWakeUps(
            DocumentDatabase::create(embedded.value(), Principal::user(uidOf(0, 0), claimsOf(0, 0))),
            windowMs);
        const std::shared_ptr<RemoteDocumentStore> client = served.client(0, 0);
        if (client)
            QObject::connect(client.get(), &RemoteDocumentStore::connectedChanged, [] { poke(); });
        if (!client || !waitFor([&] { return client->isConnected(); }, 30'000)) {
            state.SkipWithError("the client did not connect");
            return;
        }
        const std::pair<double, double> onServer = idleWakeUps(
            DocumentDatabase::create(client, Principal::user(uidOf(0, 0), claimsOf(0, 0))), windowMs);
        state.counters["embedded_voluntary_per_s"] = onEmbedded.first;
        state.counters["embedded_all_per_s"] = onEmbedded.second;
        state.counters["server_voluntary_per_s"] = onServer.first;
        state.counters["server_all_per_s"] = onServer.second;
        state.counters["added_voluntary_per_s"] = onServer.first - onEmbedded.first;
        state.counters["added_all_per_s"] = onServer.second - onEmbedded.second;
    }
}
BENCHMARK(BM_IdleClientWakeUps)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The link's relay, started by the case over a delayed link.
    if (argc == 6 && qstrcmp(argv[1], "--relay") == 0) {
        QCoreApplication application(argc, argv);
        DelayingRelay relay(QHostAddress(QString::fromLatin1(argv[3])), quint16(QByteArray(argv[4]).toUInt()),
            QByteArray(argv[5]).toLongLong());
        if (!relay.listen(QHostAddress(QString::fromLatin1(argv[2]))))
            return 1;
        return application.exec();
    }
    // The machines first, while this process has one thread.
    machines();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
