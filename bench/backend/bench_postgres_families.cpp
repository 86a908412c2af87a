#include "cloud/document_store.h"
#include "cloud/principal.h"
#include "cloud/query_spec.h"
#include "cloud_postgres/postgres_connection.h"
#include "cloud_postgres/postgres_document_store.h"
#include "support/cloud/postgres_test_cluster.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace zentavo;

// The family server's PostgreSQL engine under many families: a cluster of the benchmark's own
// on the loopback interface (PostgresTestCluster: initdb in a temporary folder, fsync off), one
// database, families of five devices. Each device writes a heartbeat (its own document in the
// family's "devices") every 30 s and a session tick (its session in "sessions") every 20 s,
// at that real rate: 0.42 writes a second a family, 8,333 a second for 20,000 families. The
// time is compressed only in the window's length (20 s of that load, not hours). Every device
// listens to its family's devices and sessions, so each change is delivered to the family's
// five devices. Delivery is within this one server process: the engine's own listeners hear
// its own commits (the database's change stream is not used here). Measured: from the write's
// queueCommit to its arrival in each listener of its family, and whether any listener saw a
// document's writes out of order or missed one; one device's read of its family's modes
// (runQuery, which first commits the writes queued before it, as every read does) every 50 ms,
// and the same read at once again, with nothing queued;
// the CPU time of this process and of the cluster's processes per family and second.
namespace postgres_families_bench {

const bool smoke = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE");
constexpr int devicesPerFamily = 5;
constexpr int modesPerFamily = 3;
constexpr double heartbeatSeconds = 30.0;
constexpr double tickSeconds = 20.0;
const int windowMs = smoke ? 400 : 20'000;

qint64 nowNs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(double(samples.size()) * share))];
}

// CPU seconds (user and system) of a process from /proc, 0 when it is gone.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// The CPU time of the cluster: its postmaster and every process it started.
double clusterCpuSeconds(qint64 postmaster)
{
    double total = processCpuSeconds(postmaster);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && parentOf(pid) == postmaster)
            total += processCpuSeconds(pid);
    }
    return total;
}

double selfCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString familyOf(int family)
{
    return QStringLiteral("f%1").arg(family);
}

QString devicesOf(int family)
{
    return QStringLiteral("accounts/f%1/devices").arg(family);
}

QString sessionsOf(int family)
{
    return QStringLiteral("accounts/f%1/sessions").arg(family);
}

WriteOperation setOf(const QString& collection, const QString& id, DocumentMap data)
{
    WriteOperation write;
    write.kind = WriteOperation::Kind::Set;
    write.collectionPath = collection;
    write.id = id;
    write.data = std::move(data);
    return write;
}

// Each family's document, its modes, its five devices and a session for each, 500 writes a
// commit.
bool seed(PostgresDocumentStore& store, int families)
{
    QList<WriteOperation> writes;
    const auto flush = [&]() {
        const bool ok = writes.isEmpty() || store.commit(Principal::admin(), writes).ok();
        writes.clear();
        return ok;
    };
    for (int family = 0; family < families; ++family) {
        writes.append(setOf(QStringLiteral("accounts"), familyOf(family), { { "name", familyOf(family) } }));
        for (int mode = 0; mode < modesPerFamily; ++mode) {
            writes.append(
                setOf(QStringLiteral("accounts/f%1/profiles").arg(family), QStringLiteral("m%1").arg(mode),
                    { { "name", QStringLiteral("Mode %1").arg(mode) }, { "minutes", 60 + mode } }));
        }
        for (int device = 0; device < devicesPerFamily; ++device) {
            const QString id = QStringLiteral("d%1").arg(device);
            writes.append(setOf(devicesOf(family), id, { { "seq", 0 }, { "sentNs", 0 } }));
            writes.append(setOf(sessionsOf(family), id, { { "seq", 0 }, { "sentNs", 0 } }));
        }
        if (writes.size() >= 480 && !flush())
            return false;
    }
    return flush();
}

// What the listeners saw.
struct Seen {
    std::vector<double> deliveryMs;
    qint64 gaps = 0; // a version missed or seen out of order
    qint64 errors = 0;
};

// One listener of a family's collection: the last seq of each document it saw.
struct Watch {
    QHash<QString, qint64> last;
};

void measure(benchmark::State& state, int families)
{
    PostgresTestCluster* cluster = PostgresTestCluster::instance();
    if (cluster == nullptr) {
        state.SkipWithError(("not run here: " + PostgresTestCluster::skipReason().toStdString()).c_str());
        return;
    }
    const QString database = QStringLiteral("zentavo_bench_families");
    if (!cluster->createDatabase(database) || !cluster->clear(database)) {
        state.SkipWithError("the benchmark's database cannot be made");
        return;
    }
    Outcome<std::shared_ptr<PostgresDocumentStore>> opened
        = PostgresDocumentStore::open(cluster->connectionString(database));
    if (!opened.ok()) {
        state.SkipWithError(opened.error().toString().toUtf8().constData());
        return;
    }
    std::shared_ptr<PostgresDocumentStore> store = opened.takeValue();
    if (!seed(*store, families)) {
        state.SkipWithError("the families cannot be written");
        return;
    }
    qint64 postmaster = 0;
    {
        PostgresConnection probe;
        if (probe.open(cluster->connectionString(database))) {
            const PostgresConnection::Result pid = probe.exec("SELECT pg_backend_pid()::bigint");
            if (pid.ok() && pid.rows() == 1)
                postmaster = parentOf(pid.integer(0, 0));
        }
    }

    Seen seen;
    std::vector<std::unique_ptr<Watch>> watches;
    std::vector<quint64> listeners;
    const quint64 handle = store->newHandleId();
    qint64 firstSnapshots = 0;
    for (int family = 0; family < families; ++family) {
        for (const QString& collection : { devicesOf(family), sessionsOf(family) }) {
            for (int device = 0; device < devicesPerFamily; ++device) {
                auto watch = std::make_unique<Watch>();
                Watch* at = watch.get();
                ListenerCallbacks callbacks;
                callbacks.onQuery = [at, &seen, &firstSnapshots](const QuerySnapshot& snapshot) {
                    const qint64 now = nowNs();
                    if (at->last.isEmpty())
                        ++firstSnapshots;
                    for (const DocumentSnapshot& document : snapshot.documents()) {
                        const qint64 seq = document.data().value("seq").toInteger();
                        const auto known = at->last.constFind(document.id());
                        const qint64 before = known == at->last.constEnd() ? -1 : *known;
                        if (seq == before)
                            continue;
                        if (before >= 0) {
                            if (seq != before + 1)
                                ++seen.gaps;
                            seen.deliveryMs.push_back(
                                double(now - document.data().value("sentNs").toInteger()) / 1e6);
                        }
                        at->last.insert(document.id(), seq);
                    }
                };
                callbacks.onError = [&seen](const Error&) { ++seen.errors; };
                listeners.push_back(store->listenQuery(
                    handle, Principal::admin(), QuerySpec(collection), std::move(callbacks)));
                watches.push_back(std::move(watch));
            }
        }
    }
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
            if (firstSnapshots >= qint64(watches.size()))
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(600'000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (firstSnapshots < qint64(watches.size())) {
        state.SkipWithError("the listeners did not all get their first result");
        return;
    }

    // The load: two round-robin cursors over the devices, at the rate of every device's
    // period, due writes reckoned from the time passed (a late turn writes what fell due).
    const qint64 devices = qint64(families) * devicesPerFamily;
    const double heartbeatsPerSecond = double(devices) / heartbeatSeconds;
    const double ticksPerSecond = double(devices) / tickSeconds;
    std::vector<qint64> heartbeatSeq(size_t(devices), 0);
    std::vector<qint64> tickSeq(size_t(devices), 0);
    qint64 heartbeatsSent = 0;
    qint64 ticksSent = 0;
    qint64 committed = 0;
    qint64 refused = 0;
    std::vector<double> readMs;
    std::vector<double> ownReadMs;
    const auto write = [&](bool heartbeat, qint64 index) {
        const qint64 device = index % devices;
        std::vector<qint64>& seqs = heartbeat ? heartbeatSeq : tickSeq;
        const qint64 seq = ++seqs[size_t(device)];
        const int family = int(device / devicesPerFamily);
        const QString collection = heartbeat ? devicesOf(family) : sessionsOf(family);
        QCoro::Task<Outcome<void>> task = store->queueCommit(Principal::admin(),
            { setOf(collection, QStringLiteral("d%1").arg(device % devicesPerFamily),
                { { "seq", seq }, { "sentNs", nowNs() } }) },
            {}, {});
        (void)task.then(
            [&committed, &refused](const Outcome<void>& outcome) { ++(outcome.ok() ? committed : refused); });
    };
    const double cpuSelfBefore = selfCpuSeconds();
    const double cpuClusterBefore = clusterCpuSeconds(postmaster);
    const qint64 started = nowNs();
    for (auto _ : state) {
        QEventLoop loop;
        QTimer pace;
        QObject::connect(&pace, &QTimer::timeout, &loop, [&]() {
            const double seconds = std::min(double(nowNs() - started) / 1e9, double(windowMs) / 1000.0);
            while (double(heartbeatsSent) < seconds * heartbeatsPerSecond)
                write(true, heartbeatsSent++);
            while (double(ticksSent) < seconds * ticksPerSecond)
                write(false, ticksSent++);
            if (seconds * 1000.0 >= windowMs)
                loop.quit();
        });
        QTimer reader;
        int nextReader = 0;
        QObject::connect(&reader, &QTimer::timeout, &loop, [&]() {
            const int family = (nextReader++ * 7919) % families;
            const qint64 before = nowNs();
            const Outcome<QuerySnapshot> modes = store->runQuery(
                Principal::admin(), QuerySpec(QStringLiteral("accounts/f%1/profiles").arg(family)));
            readMs.push_back(double(nowNs() - before) / 1e6);
            if (!modes.ok() || modes.value().size() != modesPerFamily)
                ++seen.errors;
            // The same read again at once, with nothing queued to commit first: the read's own
            // cost.
            const qint64 again = nowNs();
            const Outcome<QuerySnapshot> reread = store->runQuery(
                Principal::admin(), QuerySpec(QStringLiteral("accounts/f%1/profiles").arg(family)));
            ownReadMs.push_back(double(nowNs() - again) / 1e6);
            if (!reread.ok() || reread.value().size() != modesPerFamily)
                ++seen.errors;
        });
        pace.start(5);
        reader.start(50);
        loop.exec();
        // What is under way arrives.
        QTimer drain;
        QObject::connect(&drain, &QTimer::timeout, &loop, [&]() {
            if (committed + refused >= heartbeatsSent + ticksSent)
                loop.quit();
        });
        drain.start(10);
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::processEvents();
    }
    const double seconds = double(nowNs() - started) / 1e9;
    const double cpuSelf = selfCpuSeconds() - cpuSelfBefore;
    const double cpuCluster = clusterCpuSeconds(postmaster) - cpuClusterBefore;
    for (const quint64 listener : listeners)
        store->removeListener(listener);

    const qint64 sent = heartbeatsSent + ticksSent;
    const qint64 expectedDeliveries = committed * devicesPerFamily;
    if (refused > 0 || seen.errors > 0)
        state.SkipWithError("a write or a read was refused");
    state.counters["families"] = families;
    state.counters["writes_offered_per_s"] = double(sent) / (double(windowMs) / 1000.0);
    state.counters["writes_committed_per_s"] = double(committed) / seconds;
    state.counters["delivery_p50_ms"] = percentile(seen.deliveryMs, 0.5);
    state.counters["delivery_p95_ms"] = percentile(seen.deliveryMs, 0.95);
    state.counters["delivery_max_ms"] = percentile(seen.deliveryMs, 1.0);
    state.counters["deliveries_missing"] = double(expectedDeliveries - qint64(seen.deliveryMs.size()));
    state.counters["gaps_or_reorders"] = double(seen.gaps);
    state.counters["read_modes_p95_ms"] = percentile(readMs, 0.95);
    state.counters["read_modes_nothing_queued_p95_ms"] = percentile(ownReadMs, 0.95);
    state.counters["cpu_us_per_family_s"] = (cpuSelf + cpuCluster) * 1e6 / (seconds * double(families));
    state.counters["cpu_us_per_write"] = committed > 0 ? (cpuSelf + cpuCluster) * 1e6 / double(committed) : 0;
    state.counters["server_cpu_us_per_family_s"] = cpuSelf * 1e6 / (seconds * double(families));
    state.counters["database_cpu_us_per_family_s"] = cpuCluster * 1e6 / (seconds * double(families));
}

void BM_FamiliesOnOneDatabase(benchmark::State& state)
{
    measure(state, smoke ? 20 : int(state.range(0)));
}

} // namespace postgres_families_bench

BENCHMARK(postgres_families_bench::BM_FamiliesOnOneDatabase)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
