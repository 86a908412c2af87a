/*
 * Measures the document store through its public database interface, prints each figure next to
 * its target, and then runs the registered Google Benchmark cases. Write figures come from paired
 * rounds of the store and plain SQLite, reduced to medians; query and delivery figures are timed
 * directly. The same executable plays two roles: started with "listener" as its first argument it
 * only listens on an existing file and prints delivery times, which the measuring process reads
 * through a pipe and subtracts from its own send times. The delivery parts depend on order,
 * because the second-process run listens on the file that the in-process run seeded.
 */
#include "bench/runner/bench_registry.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/sqlite_document_store.h"
#include "cloud/value_codec.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/wait_until.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace zentavo;

// The figures of the document store: write rates against plain SQLite on the same file
// settings, heartbeat-like queries over many documents, and listener delivery latency in
// this process and in a second one. ZENTAVO_BENCH_SMOKE=1 shrinks every size for the
// ctest smoke run.
namespace {

bool smoke()
{
    return qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1;
}

// Picks the full size for a real run and the small one for a smoke run. Sizes that must keep a
// shape pass it on both sides, such as 490 * 4 and 490, which stay whole batches.
int scaled(int full, int small)
{
    return smoke() ? small : full;
}

// The steady clock never steps back, so differences cannot turn negative when the wall time is
// adjusted. The listener process prints these values and the parent subtracts its own from them,
// which works because on Linux processes on one machine read the same monotonic clock.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ends the process with status 2 when the file cannot be opened, so callers use the result without
// checking it. This also holds in the listener process.
std::shared_ptr<SqliteDocumentStore> openStore(const QString& path)
{
    Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(path);
    if (!opened.ok()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(opened.error().toString()));
        std::exit(2);
    }
    return opened.takeValue();
}

// Builds a document with four fields of each of five kinds, chosen by f % 5, all derived from i so
// that documents differ but repeat from run to run. For i = 7 the first five are 700, 4.5, "text
// value 2 of 7", true (7 + 3 is even) and a timestamp of 1700000007 seconds with 4 as its second
// argument.
DocumentMap twentyFields(int i)
{
    DocumentMap data;
    for (int f = 0; f < 20; ++f) {
        const QString key = QStringLiteral("field%1").arg(f);
        switch (f % 5) {
        case 0:
            data.insert(key, qint64(i) * 100 + f);
            break;
        case 1:
            data.insert(key, 0.5 * i + f);
            break;
        case 2:
            data.insert(key, QStringLiteral("text value %1 of %2").arg(f).arg(i));
            break;
        case 3:
            data.insert(key, (i + f) % 2 == 0);
            break;
        default:
            data.insert(key, Timestamp(1'700'000'000 + i, f));
            break;
        }
    }
    return data;
}

// Nearest-rank percentile. The values are taken by copy because they are sorted here, and the
// caller's order stays as it was. An empty list gives 0, so a printed 0 can mean that nothing was
// measured.
double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cast rounds to the nearest index: 200 values at 0.95 give 189.05 +
    // 0.5, so index 189. With an even count the median is the upper of the two middle values: 20
    // values give 9.5 + 0.5, so index 10.
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values.at(std::min(index, values.size() - 1));
}

// A rate, and this thread's processor time per document over the same stretch: the
// processor time leaves out the waits for the syncs, which swing with the machine's other
// writers far more than the work does.
struct Rate {
    double perSecond = 0;
    double cpuMicros = 0;
};

// Starts on construction and can be read with stop. Both calls must come from the same thread,
// since the processor time is that of the calling thread; work done on other threads shows up in
// the wall time only.
class RateClock {
public:
    RateClock()
        : cpuStartNs_(threadCpuNs())
    {
        wall_.start();
    }

    // The document count must be above zero, as both figures divide by it. For 300 documents in
    // 0.6 s of wall time and 30 ms of processor time the result is 500 per second and 100
    // microseconds a document.
    Rate stop(int documents) const
    {
        const double wallNs = static_cast<double>(wall_.nsecsElapsed());
        const double cpuNs = static_cast<double>(threadCpuNs() - cpuStartNs_);
        return Rate { documents / (wallNs / 1e9), cpuNs / 1e3 / documents };
    }

private:
    static qint64 threadCpuNs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    QElapsedTimer wall_;
    qint64 cpuStartNs_;
};

// Gives up after timeoutMs without telling the caller, which goes on either way. The fan-out loop
// finds out afterwards by looking for the write in lastAt.
void settleUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    (void)waitUntil(done, timeoutMs);
}

// Plain SQLite: one table of id and payload, the store's journal mode and synchronous level
// (WAL, FULL: each commit syncs the log), the payloads encoded before the clock starts.
Rate plainInsertRate(const QString& path, int documents, int perCommit)
{
    // A connection of its own on a separate file, so nothing of the store's caching or locking
    // touches the baseline.
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS plain(id TEXT PRIMARY KEY, data BLOB NOT NULL)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO plain(id, data) VALUES(?1, ?2)", -1, &insert, nullptr);
    std::vector<QByteArray> payloads;
    for (int i = 0; i < documents; ++i) {
        // The payloads are the store's own encoding of the same documents, so both sides write the
        // same field data and only the plain side is spared the encoding time.
        payloads.push_back(ValueCodec::encodeDocument(twentyFields(i)));
    }
    const RateClock clock;
    for (int i = 0; i < documents; ++i) {
        // A transaction opens at each multiple of perCommit. With perCommit 1 this test and the
        // one for COMMIT are true for every row, which gives one commit per document.
        if (i % perCommit == 0) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        }
        const QByteArray id = QByteArray::number(i);
        sqlite3_bind_text(insert, 1, id.constData(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, payloads[size_t(i)].constData(),
            static_cast<int>(payloads[size_t(i)].size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // The statement has to be reset before it can be bound and stepped again; the old bindings
        // are simply overwritten in the next pass.
        sqlite3_reset(insert);
        // The second condition commits a last group that is not full. A smoke run with 20
        // documents and perCommit 50 begins at 0 and commits at 19 through it; without it those
        // rows would be rolled back on close.
        if (i % perCommit == perCommit - 1 || i == documents - 1) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    // Read before the connection closes, because closing the last connection to a WAL database
    // also checkpoints the log, and that work belongs to no insert.
    const Rate rate = clock.stop(documents);
    // Finalize comes first: sqlite3_close refuses to close a connection that still has prepared
    // statements.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return rate;
}

// The documents a caller hands over, made before the clock starts (as plain SQLite's
// payloads are).
std::vector<DocumentMap> documentsToWrite(int documents)
{
    std::vector<DocumentMap> made;
    made.reserve(static_cast<size_t>(documents));
    for (int i = 0; i < documents; ++i) {
        made.push_back(twentyFields(i));
    }
    return made;
}

// Each write awaited before the next: one commit (and one sync) each.
Rate singleSetRate(
    const std::shared_ptr<DocumentDatabase>& database, const QString& collection, int documents)
{
    const CollectionReference target = database->collection(collection);
    const std::vector<DocumentMap> data = documentsToWrite(documents);
    const RateClock clock;
    for (int i = 0; i < documents; ++i) {
        const Outcome<void> written
            = StoreFixture::await(target.doc(QString::number(i)).set(data[static_cast<size_t>(i)]));
        if (!written.ok()) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(written.error().toString()));
        }
    }
    return clock.stop(documents);
}

// Independent single sets started together and then awaited: the store commits what was
// queued in one turn together.
Rate queuedSetRate(
    const std::shared_ptr<DocumentDatabase>& database, const QString& collection, int documents, int together)
{
    const CollectionReference target = database->collection(collection);
    const std::vector<DocumentMap> data = documentsToWrite(documents);
    const RateClock clock;
    for (int start = 0; start < documents; start += together) {
        // QCoro tasks start running when they are called, not when they are awaited, so filling
        // this vector is what puts the whole group under way before the first wait.
        std::vector<QCoro::Task<Outcome<void>>> writes;
        for (int i = start; i < std::min(documents, start + together); ++i) {
            writes.push_back(target.doc(QString::number(i)).set(data[static_cast<size_t>(i)]));
        }
        for (QCoro::Task<Outcome<void>>& write : writes) {
            // A task can only be moved, so it is handed over here and the vector element is spent
            // afterwards. All of a group are awaited before the next group starts, so no more than
            // together writes are pending at once.
            const Outcome<void> written = StoreFixture::await(std::move(write));
            if (!written.ok()) {
                std::fprintf(stderr, "write failed: %s\n", qPrintable(written.error().toString()));
            }
        }
    }
    return clock.stop(documents);
}

// Writes the documents in batches of up to 490, one commit each, and awaits each before building
// the next. 1,960 documents make four full batches; the inner limit cuts the last one short for
// other counts. Filling the batch is inside the timed stretch, while making the documents is not.
Rate batchRate(const std::shared_ptr<DocumentDatabase>& database, const QString& collection, int documents)
{
    const CollectionReference target = database->collection(collection);
    const std::vector<DocumentMap> data = documentsToWrite(documents);
    const RateClock clock;
    for (int start = 0; start < documents; start += 490) {
        WriteBatch batch = database->batch();
        for (int i = start; i < std::min(documents, start + 490); ++i) {
            batch.set(target.doc(QString::number(i)), data[static_cast<size_t>(i)]);
        }
        const Outcome<void> written = StoreFixture::await(batch.commit());
        if (!written.ok()) {
            std::fprintf(stderr, "batch failed: %s\n", qPrintable(written.error().toString()));
        }
    }
    return clock.stop(documents);
}

// The median of rounds, each running ours and plain SQLite one after the other on fresh
// collections and files, so the machine's load falls on both alike.
struct SideBySide {
    double ours = 0;
    double plain = 0;
    // The median of the per-round ratios of ours over plain, not the ratio of the two medians
    // above. Rounds of 100/100, 200/400 and 300/300 give medians of 200 and 300 but a ratio of 1.
    double ratio = 0;
    double oursCpu = 0; // microseconds a document
    double plainCpu = 0;
    // Turned round compared with ratio so that in both a larger number is better for ours.
    double cpuRatio = 0; // plain's processor time over ours
};

// Calls ours and then plain in each round and takes the median of each column on its own. The
// round number is passed on so that the callers can name a new collection or file each time;
// reusing one would turn inserts into overwrites.
SideBySide sideBySide(
    int rounds, const std::function<Rate(int round)>& ours, const std::function<Rate(int round)>& plain)
{
    std::vector<double> oursRates;
    std::vector<double> plainRates;
    std::vector<double> ratios;
    std::vector<double> oursCpu;
    std::vector<double> plainCpu;
    std::vector<double> cpuRatios;
    for (int round = 0; round < rounds; ++round) {
        const Rate a = ours(round);
        const Rate b = plain(round);
        oursRates.push_back(a.perSecond);
        plainRates.push_back(b.perSecond);
        ratios.push_back(a.perSecond / b.perSecond);
        oursCpu.push_back(a.cpuMicros);
        plainCpu.push_back(b.cpuMicros);
        cpuRatios.push_back(b.cpuMicros / a.cpuMicros);
    }
    return SideBySide { percentile(oursRates, 0.5), percentile(plainRates, 0.5), percentile(ratios, 0.5),
        percentile(oursCpu, 0.5), percentile(plainCpu, 0.5), percentile(cpuRatios, 0.5) };
}

void writeFigures(const QString& folder)
{
    const int rounds = scaled(5, 1);
    const int singles = scaled(300, 20);
    const int batched = scaled(490 * 4, 490);
    auto store = openStore(folder + "/writes.sqlite");
    auto database = DocumentDatabase::create(store, Principal::admin());
    const auto name = [](const char* what, int round) { return QStringLiteral("%1%2").arg(what).arg(round); };
    const QString plainFile = folder + "/plain-%1.sqlite";

    const SideBySide single = sideBySide(
        rounds, [&](int round) { return singleSetRate(database, name("single", round), singles); },
        [&](int round) { return plainInsertRate(plainFile.arg(name("single", round)), singles, 1); });

    // 100 listeners spread over other0 to other9, ten on each. The timed writes go to the
    // "listened" collections, so no result of these listeners changes and the figure shows only
    // what their presence costs.
    std::vector<ListenerRegistration> listeners;
    for (int i = 0; i < 100; ++i) {
        listeners.push_back(database->collection(QStringLiteral("other%1").arg(i % 10))
                                .where("n", QueryOperator::Equal, i)
                                .snapshots([](const QuerySnapshot&) {}));
    }
    // Lets events already queued by opening the listeners run before the clock starts, so they are
    // not charged to the first round.
    QCoreApplication::processEvents();
    std::vector<double> listened;
    for (int round = 0; round < rounds; ++round) {
        listened.push_back(singleSetRate(database, name("listened", round), singles).perSecond);
    }
    const double withListeners = percentile(listened, 0.5);
    // Removed before the batch and queued figures, which are meant to be measured without
    // listeners.
    for (const ListenerRegistration& listener : listeners) {
        listener.remove();
    }

    const SideBySide batch = sideBySide(
        rounds, [&](int round) { return batchRate(database, name("batched", round), batched); },
        [&](int round) { return plainInsertRate(plainFile.arg(name("batched", round)), batched, 490); });
    const SideBySide queued = sideBySide(
        rounds, [&](int round) { return queuedSetRate(database, name("queued", round), singles, 50); },
        [&](int round) { return plainInsertRate(plainFile.arg(name("fifty", round)), singles, 50); });

    std::printf("All on the same file settings (WAL, synchronous FULL: every commit syncs the log), "
                "median of %d rounds, ours and plain SQLite side by side in each round:\n",
        rounds);
    // The ratio is a rate, ours over plain, so its inverse is the cost of one write: a ratio of
    // 0.5 prints as 2.00x.
    std::printf("single sets (20 fields, one commit each): %.0f/s; plain SQLite, one per commit: %.0f/s; "
                "a single write costs %.2fx plain's (target <= 3x)\n",
        single.ours, single.plain, 1.0 / single.ratio);
    std::printf("single sets with 100 listeners on other collections: %.0f/s, %.2fx slower than without "
                "(target <= 1.5x)\n",
        withListeners, single.ours / withListeners);
    std::printf(
        "490-write batches: %.0f documents/s; plain SQLite, 490 per commit: %.0f/s; ratio ours/plain "
        "%.2f (target >= 0.8); processor time a document %.2f us, plain SQLite's %.2f us, ratio %.2f\n",
        batch.ours, batch.plain, batch.ratio, batch.oursCpu, batch.plainCpu, batch.cpuRatio);
    std::printf("50 independent sets started together (one commit for the 50): %.0f documents/s; plain "
                "SQLite, 50 per commit: %.0f/s; ratio %.2f\n",
        queued.ours, queued.plain, queued.ratio);
}

// Seeds one collection of heartbeats, then times two filtered queries and a read of the whole
// collection. The first run of each query is kept apart from the 20 repeats, because it carries
// the index building and would distort the median.
void queryFigures(const QString& folder)
{
    const int documents = scaled(100000, 2000);
    const int devices = 50;
    auto store = openStore(folder + "/heartbeats.sqlite");
    auto database = DocumentDatabase::create(store, Principal::admin());
    const CollectionReference beats = database->collection("heartbeats");
    for (int start = 0; start < documents; start += 490) {
        WriteBatch batch = database->batch();
        for (int i = start; i < std::min(documents, start + 490); ++i) {
            // Devices take turns, so each of the 50 owns every fiftieth document: 2,000 of
            // 100,000, spread evenly over the whole time range.
            const int device = i % devices;
            // The number is padded to seven digits, as in hb0000042, so that ids sort as text in
            // the same order as the beats' times.
            batch.set(beats.doc(QStringLiteral("hb%1").arg(i, 7, 10, QLatin1Char('0'))),
                { { "deviceId", QStringLiteral("device-%1").arg(device) },
                    { "avatarId", QStringLiteral("avatar-%1").arg(device) }, { "accountId", "account-1" },
                    { "lastHeartBeatAt", Timestamp(1'700'000'000 + i * 60, 0) }, { "appVersion", "1.10.0" },
                    { "ip", "192.0.2.1" }, { "deviceTimezone", "Europe/Berlin" } });
        }
        if (!StoreFixture::await(batch.commit()).ok()) {
            std::fprintf(stderr, "seeding failed\n");
        }
    }
    // About 1,440 results: the last 72% of one device's beats.
    const Timestamp since(1'700'000'000 + static_cast<qint64>(documents * 0.28) * 60, 0);
    const Query byDevice = beats.where("deviceId", QueryOperator::Equal, "device-7")
                               .where("lastHeartBeatAt", QueryOperator::GreaterOrEqual, since)
                               .orderBy("lastHeartBeatAt", true);
    const Query latest
        = beats.where("avatarId", QueryOperator::Equal, "avatar-9").orderBy("lastHeartBeatAt", true).limit(1);
    // The first run of each builds the index of the fields it uses (once per file).
    QElapsedTimer firstRun;
    firstRun.start();
    qsizetype results = StoreFixture::await(byDevice.get()).value().size();
    const double firstDeviceMs = firstRun.nsecsElapsed() / 1e6;
    firstRun.restart();
    (void)StoreFixture::await(latest.get());
    const double firstLatestMs = firstRun.nsecsElapsed() / 1e6;
    std::vector<double> deviceMs;
    std::vector<double> latestMs;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        results = StoreFixture::await(byDevice.get()).value().size();
        deviceMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const qsizetype one = StoreFixture::await(latest.get()).value().size();
        latestMs.push_back(timer.nsecsElapsed() / 1e6);
        Q_UNUSED(one);
    }
    QElapsedTimer timer;
    timer.start();
    const qsizetype all = StoreFixture::await(beats.get()).value().size();
    const double allMs = timer.nsecsElapsed() / 1e6;
    std::printf("deviceId == X, lastHeartBeatAt >= T, descending (%lld results of %d): median %.2f ms "
                "(target <= 50); first run, building the deviceId index: %.0f ms\n",
        static_cast<long long>(results), documents, percentile(deviceMs, 0.5), firstDeviceMs);
    std::printf("avatarId == Y, descending, limit 1: median %.3f ms (target <= 5); first run, building the "
                "lastHeartBeatAt index: %.0f ms\n",
        percentile(latestMs, 0.5), firstLatestMs);
    std::printf("reading all %lld documents: %.0f ms (target <= 1500)\n", static_cast<long long>(all), allMs);
}

// The fan-out fixture: 20 collections of 1,000 documents, one listener on each whole
// collection and 80 filtered queries; a write to "c0/hot" changes 50 listeners' results
// (the whole of c0 and the 49 queries on c0 that hold it).
void seedFanOut(const std::shared_ptr<DocumentDatabase>& database, int perCollection)
{
    for (int c = 0; c < 20; ++c) {
        const CollectionReference collection = database->collection(QStringLiteral("c%1").arg(c));
        for (int start = 0; start < perCollection; start += 490) {
            WriteBatch batch = database->batch();
            for (int i = start; i < std::min(perCollection, start + 490); ++i) {
                // Even numbers have flag true, so every document in group 0 has it too. In c0 the
                // filtered queries therefore match 100 of 1,000 seeded documents, plus "hot".
                batch.set(collection.doc(QStringLiteral("d%1").arg(i, 5, 10, QLatin1Char('0'))),
                    { { "flag", i % 2 == 0 }, { "group", i % 10 }, { "n", i },
                        { "name", QStringLiteral("doc %1").arg(i) } });
            }
            if (!StoreFixture::await(batch.commit()).ok()) {
                std::fprintf(stderr, "seeding failed\n");
            }
        }
    }
    // The fields are chosen so that "hot" meets all 49 filtered queries on c0: flag is true, group
    // is 0, and -1000 is outside the excluded values. Later updates touch seq alone, so it stays
    // in those results.
    if (!StoreFixture::await(
            database->doc("c0/hot").set({ { "flag", true }, { "group", 0 }, { "n", -1000 }, { "seq", 0 } }))
             .ok()) {
        std::fprintf(stderr, "seeding failed\n");
    }
}

// Gives the seq of the "hot" document, or -1 for a snapshot without it, as with the listeners on
// c1 to c19. The search is linear and runs inside the listener callback, so it is part of the
// measured latency.
qint64 hotSeq(const QuerySnapshot& snapshot)
{
    for (const DocumentSnapshot& document : snapshot.documents()) {
        if (document.id() == QLatin1String("hot")) {
            return document.data().value("seq").toInteger();
        }
    }
    return -1;
}

// Opens 20 + 49 + 31 = 100 listeners and reports the hot seq of each snapshot to delivered.
// Whatever that callback captures by reference has to outlive the listeners.
std::vector<ListenerRegistration> listenFanOut(
    const std::shared_ptr<DocumentDatabase>& database, const std::function<void(qint64 seq)>& delivered)
{
    std::vector<ListenerRegistration> listeners;
    // The callback is captured by copy, because the parameter refers to a temporary made from the
    // caller's lambda, which is gone once this function returns.
    auto onQuery = [delivered](const QuerySnapshot& snapshot) { delivered(hotSeq(snapshot)); };
    for (int c = 0; c < 20; ++c) {
        listeners.push_back(database->collection(QStringLiteral("c%1").arg(c)).snapshots(onQuery));
    }
    // The excluded values run from -1 to -49 and no document has one of them, so the 49 queries
    // all differ but return the same documents.
    for (int q = 0; q < 49; ++q) {
        listeners.push_back(database->collection("c0")
                                .where("flag", QueryOperator::Equal, true)
                                .where("group", QueryOperator::Equal, 0)
                                .where("n", QueryOperator::NotIn, DocumentList { -1 - q })
                                .snapshots(onQuery));
    }
    // 1 + q % 19 runs over c1 to c19 and starts again at c1 from q = 19. It never gives c0, which
    // keeps these 31 out of the 50 that a hot write changes.
    for (int q = 0; q < 31; ++q) {
        listeners.push_back(database->collection(QStringLiteral("c%1").arg(1 + q % 19))
                                .where("group", QueryOperator::Equal, q % 10)
                                .snapshots(onQuery));
    }
    return listeners;
}

void inProcessDelivery(const QString& folder)
{
    auto store = openStore(folder + "/delivery.sqlite");
    auto database = DocumentDatabase::create(store, Principal::admin());
    const DocumentReference probe = database->doc("probe/p");
    qint64 deliveredAt = 0;
    qint64 seen = -1;
    const ListenerRegistration registration = probe.snapshots([&](const DocumentSnapshot& snapshot) {
        seen = snapshot.data().value("seq", -1).toInteger();
        deliveredAt = nowNs();
    });
    // seen starts at -1 as well, so deliveredAt is what proves that the first snapshot has come.
    // Without this wait it could be mixed up with the first timed write.
    settleUntil([&]() { return seen == -1 && deliveredAt != 0; });
    std::vector<double> ms;
    for (int i = 1; i <= scaled(200, 10); ++i) {
        const qint64 start = nowNs();
        // Started but not awaited: the wait is for the snapshot, so the time runs from the call to
        // the listener's callback, whenever the write itself reports back.
        auto written = probe.set({ { "seq", i } });
        settleUntil([&]() { return seen == i; });
        ms.push_back((deliveredAt - start) / 1e6);
    }
    registration.remove();
    std::printf("delivery in process, one listener: p95 %.3f ms (target <= 5)\n", percentile(ms, 0.95));

    const int perCollection = scaled(1000, 50);
    seedFanOut(database, perCollection);
    QHash<qint64, int> counts;
    QHash<qint64, qint64> lastAt;
    int total = 0;
    QElapsedTimer listening;
    listening.start();
    const auto listeners = listenFanOut(database, [&](qint64 seq) {
        ++total;
        // Exactly 50, so the time kept is that of the fiftieth delivery. The first snapshots fall
        // under the keys 0 (listeners on c0) and -1 (all others), which do not clash with the
        // timed writes, numbered from 1.
        if (++counts[seq] == 50) {
            lastAt.insert(seq, nowNs());
        }
    });
    // One first snapshot per listener has to arrive before the writes start; otherwise opening the
    // listeners would be timed as delivery.
    settleUntil([&]() { return total >= 100; });
    const double listenMs = listening.nsecsElapsed() / 1e6;
    std::vector<double> fanOutMs;
    int missed = 0;
    for (int i = 1; i <= scaled(50, 5); ++i) {
        const qint64 start = nowNs();
        auto written = database->doc("c0/hot").update(DocumentMap { { "seq", i } });
        settleUntil([&]() { return counts.value(i) >= 50; });
        if (lastAt.contains(i)) {
            fanOutMs.push_back((lastAt.value(i) - start) / 1e6);
        } else {
            // A write that does not reach 50 deliveries within the timeout has no latency to
            // record, so it is counted and printed instead of entering the percentile.
            ++missed;
        }
    }
    for (const ListenerRegistration& listener : listeners) {
        listener.remove();
    }
    std::printf("fan-out: 100 listeners opened and first snapshots delivered in %.0f ms\n", listenMs);
    std::printf("fan-out in process, 100 listeners, one write changing 50: last delivery p95 %.2f ms over "
                "%zu writes, %d short of 50 deliveries (target <= 20)\n",
        percentile(fanOutMs, 0.95), fanOutMs.size(), missed);
}

// The second program: listens and prints, per write, "<seq> <nanoseconds at delivery>"
// for sequence numbers above base (earlier values are the state it found).
int runListener(const QString& path, const QString& mode, qint64 base, int expected)
{
    auto store = openStore(path);
    auto database = DocumentDatabase::create(store, Principal::admin());
    std::vector<ListenerRegistration> listeners;
    QHash<qint64, int> counts;
    int printed = 0;
    auto report = [&](qint64 seq) {
        std::printf("%lld %lld\n", static_cast<long long>(seq), static_cast<long long>(nowNs()));
        // Standard output is a pipe here and would be buffered in blocks. Flushing each line keeps
        // it readable for the parent even if the parent has to kill this process.
        std::fflush(stdout);
        // Ends the event loop after the expected number of lines. If some never come, the process
        // keeps listening until the parent kills it.
        if (++printed >= expected) {
            QCoreApplication::quit();
        }
    };
    if (mode == QLatin1String("one")) {
        listeners.push_back(database->doc("probe/p").snapshots([&](const DocumentSnapshot& snapshot) {
            const qint64 seq = snapshot.data().value("seq", -1).toInteger();
            if (seq > base) {
                report(seq);
            }
        }));
    } else {
        listeners = listenFanOut(database, [&](qint64 seq) {
            // The order of the two tests matters: only values above base are counted, and the line
            // is printed once, at the fiftieth delivery.
            if (seq > base && ++counts[seq] == 50) {
                report(seq);
            }
        });
    }
    // Tells the parent that the listeners are registered. It has to be the first line of output,
    // since the parent throws away the first line it reads.
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Starts the second program, writes base + 1 … base + writes a little apart, and gives the
// delivery latency of each write in milliseconds.
std::vector<double> secondProcessLatencies(const QString& path, const QString& mode, qint64 base, int writes,
    const std::function<void(qint64)>& write)
{
    QProcess child;
    // Runs this same program again; main takes the listener branch when it finds "listener" as the
    // first argument with four more behind it.
    child.start(QCoreApplication::applicationFilePath(),
        benching::ownArguments({ "listener", path, mode, QString::number(base), QString::number(writes) }));
    QElapsedTimer waited;
    waited.start();
    // Waits in steps of a second, for at most a minute, until a whole line is there.
    while (!child.canReadLine() && waited.elapsed() < 60000) {
        child.waitForReadyRead(1000);
    }
    child.readLine(); // "ready"
    QThread::msleep(300);
    QHash<qint64, qint64> sentAt;
    for (int i = 1; i <= writes; ++i) {
        // Noted before the write begins, so the latency includes the commit as well as the notice
        // reaching the other process.
        sentAt.insert(base + i, nowNs());
        write(base + i);
        QThread::msleep(120); // apart, so each write is measured on its own
    }
    child.waitForFinished(30000);
    // The state is asked instead of the result of the wait, because waitForFinished also returns
    // false for a process that had already ended. Lines flushed before a kill can still be read
    // below.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    std::vector<double> ms;
    while (child.canReadLine()) {
        const QList<QByteArray> parts = child.readLine().trimmed().split(' ');
        // Takes only lines of two parts whose number was sent from here. "100003 5012000000" for a
        // write sent at 5000000000 gives 12 ms. Writes that were never reported are left out, so
        // the list can be shorter than writes, which is why callers print its size.
        if (parts.size() == 2 && sentAt.contains(parts[0].toLongLong())) {
            ms.push_back((parts[1].toLongLong() - sentAt.value(parts[0].toLongLong())) / 1e6);
        }
    }
    return ms;
}

// Must run after inProcessDelivery, which filled c0 to c19 and c0/hot in this file. The bases of
// 100000 and 200000 lie above every number written there, at most 200 to the probe and 50 to hot,
// so the listener can tell old state from new writes.
void secondProcessDelivery(const QString& folder)
{
    const QString path = folder + "/delivery.sqlite";
    auto store = openStore(path);
    auto database = DocumentDatabase::create(store, Principal::admin());
    const std::vector<double> one
        = secondProcessLatencies(path, "one", 100000, scaled(60, 5), [&](qint64 seq) {
              (void)StoreFixture::await(database->doc("probe/p").set({ { "seq", seq } }));
          });
    std::printf("delivery in a second process, one listener: p95 %.1f ms over %zu writes (target <= 100)\n",
        percentile(one, 0.95), one.size());
    const std::vector<double> fan
        = secondProcessLatencies(path, "fanout", 200000, scaled(30, 3), [&](qint64 seq) {
              (void)StoreFixture::await(database->doc("c0/hot").update(DocumentMap { { "seq", seq } }));
          });
    std::printf(
        "fan-out in a second process, one write changing 50 of 100 listeners: last delivery p95 %.1f ms over "
        "%zu writes (target <= 250)\n",
        percentile(fan, 0.95), fan.size());
}

void BM_SingleSet(benchmark::State& state)
{
    QTemporaryDir folder;
    auto store = openStore(folder.filePath("bm.sqlite"));
    auto database = DocumentDatabase::create(store, Principal::admin());
    const CollectionReference target = database->collection("bm");
    int i = 0;
    for (auto _ : state) {
        // The ids repeat after 1,000 writes, so a long run mostly overwrites and the collection
        // stops growing. Building the twenty fields is part of the timed loop here, unlike in
        // singleSetRate.
        benchmark::DoNotOptimize(
            StoreFixture::await(target.doc(QString::number(i % 1000)).set(twentyFields(i))).ok());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleSet);

// A full round trip through the codec without any storage. The two cases after it time each half
// alone; the size is handed to DoNotOptimize so that the work cannot be dropped.
void BM_EncodeDecode(benchmark::State& state)
{
    const DocumentMap data = twentyFields(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ValueCodec::decodeDocument(ValueCodec::encodeDocument(data)).size());
    }
}
BENCHMARK(BM_EncodeDecode);

void BM_Encode(benchmark::State& state)
{
    const DocumentMap data = twentyFields(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ValueCodec::encodeDocument(data).size());
    }
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state)
{
    // Encoded once outside the loop, so only decoding is timed.
    const QByteArray stored = ValueCodec::encodeDocument(twentyFields(7));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ValueCodec::decodeDocument(stored).size());
    }
}
BENCHMARK(BM_Decode);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Checked before any figure runs, so the child neither measures nor starts children of its
    // own. Five arguments after the program name are needed, hence more than 5; the application
    // object already exists because the listener uses its event loop.
    if (argc > 5 && qstrcmp(argv[1], "listener") == 0) {
        return runListener(
            QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoll(argv[4]), atoi(argv[5]));
    }
    // ZENTAVO_BENCH_FIGURES picks some of "writes", "queries" and "delivery" (all by default), or
    // "batches" (the batch figure alone).
    const QStringList figures
        = qEnvironmentVariable("ZENTAVO_BENCH_FIGURES", QStringLiteral("writes,queries,delivery"))
              .split(QLatin1Char(','));
    // Holds the database files of all figures and is deleted with its contents when main returns.
    QTemporaryDir folder;
    if (figures.contains(QStringLiteral("writes"))) {
        writeFigures(folder.path());
    }
    if (figures.contains(QStringLiteral("batches"))) {
        // The batch figure alone, for profiling.
        auto store = openStore(folder.path() + "/batches.sqlite");
        auto database = DocumentDatabase::create(store, Principal::admin());
        const int batched = scaled(490 * 4, 490);
        const SideBySide batch = sideBySide(
            scaled(9, 1),
            [&](int round) { return batchRate(database, QStringLiteral("b%1").arg(round), batched); },
            [&](int round) {
                return plainInsertRate(
                    folder.path() + QStringLiteral("/plain-b%1.sqlite").arg(round), batched, 490);
            });
        std::printf("490-write batches: %.0f documents/s; plain SQLite %.0f/s; median ratio %.2f; processor "
                    "time a document %.2f us, plain SQLite's %.2f us, ratio %.2f\n",
            batch.ours, batch.plain, batch.ratio, batch.oursCpu, batch.plainCpu, batch.cpuRatio);
    }
    if (figures.contains(QStringLiteral("queries"))) {
        queryFigures(folder.path());
    }
    if (figures.contains(QStringLiteral("delivery"))) {
        inProcessDelivery(folder.path());
        secondProcessDelivery(folder.path());
    }
    // Pushes the figures out before the benchmark library starts printing, so the two outputs keep
    // their order.
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
