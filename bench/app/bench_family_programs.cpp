// Several programs of one family at once on this machine: a write made by one program until a
// live query of another program (another process, the same family folder) delivers it, and a
// sign-in made in a program that does not serve the family, less the password digest.
// ZENTAVO_BENCH_SMOKE=1 shrinks the rounds for the test run.

#include "backend/embedded_default.h"
#include "backend/local_backend.h"
#include "bench/runner/bench_registry.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/listener_registration.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/slow_digest.h"
#include "support/foundation/finish_task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace zentavo;

namespace {

// Both processes run this same executable, so the account figures creates is the one runSecond
// signs in to.
const QString email = QStringLiteral("parent@example.com");
const QString password = QStringLiteral("pw-123456");

int scaled(int full, int small)
{
    return qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? small : full;
}

// One process's reading is subtracted from another's, which works only where the processes of a
// machine share the steady clock's epoch.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Sorts its own copy and takes the element at index p * n, rounded down. For p = 0.95, 60 values
// give index 57 and 5 values give index 4, the largest. The clamp keeps p = 1 inside the array,
// and no values give 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// Each program gets a data folder of its own, while family is the folder they share. Returns null
// after printing the error when opening fails.
std::unique_ptr<EmbeddedDefault> openProgram(const QString& data, const QString& family)
{
    auto opened = EmbeddedDefault::open({ data, AppSharedPreferences::env(), false, family });
    if (!opened.ok()) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(opened.error().toString()));
        return nullptr;
    }
    return opened.takeValue();
}

// The second program: says "ready", then prints "<seq> <ns>" for each delivery of the probe,
// then signs in `signIns` times and prints "signin <ms> <digest ms>" for each.
int runSecond(const QString& data, const QString& family, int writes, int signIns)
{
    std::unique_ptr<EmbeddedDefault> program = openProgram(data, family);
    if (!program) {
        return 1;
    }
    qint64 last = 0;
    const ListenerRegistration listener
        = program->backend()
              .store()
              ->doc(QStringLiteral("probe/p"))
              .snapshots([&](const DocumentSnapshot& snapshot) {
                  // A snapshot without the field reads as -1 and is not reported; the numbers of
                  // real writes start at 1.
                  const qint64 seq = snapshot.data().value(QStringLiteral("seq"), -1).toInteger();
                  if (seq > 0) {
                      std::printf(
                          "%lld %lld\n", static_cast<long long>(seq), static_cast<long long>(nowNs()));
                      std::fflush(stdout);
                      last = seq;
                  }
              });
    // Said only once the listener is registered, since the parent starts writing after this line.
    // Output to a pipe is buffered, so without the flush the parent would keep waiting.
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    // Deliveries of writes close together may be one; the last write ends the wait.
    (void)waitUntil([&] { return last >= writes; }, 60'000);
    // Deliveries end before the sign-ins start, so handling them does not add to the sign-in
    // times. The callback also refers to the local variable last, which it must not outlive.
    listener.remove();
    FirebaseAuth& auth = *program->auth().auth();
    // The account must already be in the shared registry, which is why figures creates it before
    // starting this process.
    const QString verifier = program->backend().identities().byEmail(email)->passwordVerifier;
    for (int i = 0; i < signIns; ++i) {
        QElapsedTimer digest;
        // The digest is timed alone first, so that the parent can subtract it from the full
        // sign-in that follows.
        digest.start();
        (void)finish(SlowDigest::verify(password, verifier), 60'000);
        const double digestMs = static_cast<double>(digest.nsecsElapsed()) / 1e6;
        QElapsedTimer signIn;
        signIn.start();
        const bool ok = finish(auth.signInWithEmailAndPassword(email, password), 60'000).ok();
        // Four fields, the last being 1 for success; figures tells them by that count from the two
        // fields of a delivery.
        std::printf(
            "signin %.3f %.3f %d\n", static_cast<double>(signIn.nsecsElapsed()) / 1e6, digestMs, ok ? 1 : 0);
        std::fflush(stdout);
    }
    return 0;
}

// Plays the first program: it opens the family, creates the account, starts this executable again
// as the second program, makes the numbered writes, then works out both figures from what the
// second one printed.
void figures()
{
    QTemporaryDir folder;
    const QString family = QDir(folder.path()).filePath(QStringLiteral("family"));
    std::unique_ptr<EmbeddedDefault> first
        = openProgram(QDir(folder.path()).filePath(QStringLiteral("first")), family);
    if (!first
        || !finish(first->auth().auth()->createUserWithEmailAndPassword(email, password), 60'000).ok()) {
        std::fprintf(stderr, "the first program did not start\n");
        return;
    }
    const int writes = scaled(60, 5);
    const int signIns = scaled(10, 2);
    QProcess second;
    // "second" becomes the child's argv[1], which sends main to runSecond; the four values after
    // it are read there by position.
    second.start(QCoreApplication::applicationFilePath(),
        benching::ownArguments(
            { QStringLiteral("second"), QDir(folder.path()).filePath(QStringLiteral("second")), family,
                QString::number(writes), QString::number(signIns) }));
    QElapsedTimer waited;
    waited.start();
    // Waits in slices of a second, for at most 60 seconds, until a whole line has arrived.
    while (!second.canReadLine() && waited.elapsed() < 60'000) {
        second.waitForReadyRead(1000);
    }
    second.readLine(); // "ready"
    QThread::msleep(300);
    QHash<qint64, qint64> sentAt;
    for (int i = 1; i <= writes; ++i) {
        // The time is taken before the write, so the figure covers making the write as well as
        // delivering it.
        sentAt.insert(i, nowNs());
        (void)finish(
            first->backend().store()->doc(QStringLiteral("probe/p")).set({ { QStringLiteral("seq"), i } }));
        QThread::msleep(120); // apart, so each write is measured on its own
    }
    // The output is read only after the wait. That does not distort the figures, because the child
    // put its own times into the lines.
    second.waitForFinished(120'000);
    std::vector<double> delivery;
    std::vector<double> signIn;
    std::vector<double> digest;
    int failed = 0;
    while (second.canReadLine()) {
        const QList<QByteArray> parts = second.readLine().trimmed().split(' ');
        // A write merged into a later delivery has no line, so there can be fewer samples than
        // writes. Sent at 5,000,000 ns and delivered at 12,000,000 ns counts as 7 ms.
        if (parts.size() == 2 && sentAt.contains(parts[0].toLongLong())) {
            delivery.push_back(
                static_cast<double>(parts[1].toLongLong() - sentAt.value(parts[0].toLongLong())) / 1e6);
        } else if (parts.size() == 4 && parts[0] == "signin") {
            // "signin 130.0 100.0 1" adds 30 ms to the sign-ins and 100 ms to the digests. A
            // refused sign-in is timed too, and counted in failed.
            signIn.push_back(parts[1].toDouble() - parts[2].toDouble());
            digest.push_back(parts[2].toDouble());
            failed += parts[3] == "1" ? 0 : 1;
        }
    }
    std::printf(
        "a write delivered to another program's live query: p95 %.1f ms over %zu writes (target <= 20)\n",
        percentile(delivery, 0.95), delivery.size());
    std::printf(
        "a sign-in in a program that does not serve, less the digest (%.0f ms): p95 %.1f ms over %zu, "
        "%d refused (target <= 100)\n",
        percentile(digest, 0.5), percentile(signIn, 0.95), signIn.size(), failed);
}

// A lookup of the shared identities after another program changed them (one stat and a read).
void BM_IdentitiesSeenAfterAChange(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString family = QDir(folder.path()).filePath(QStringLiteral("family"));
    std::unique_ptr<EmbeddedDefault> first
        = openProgram(QDir(folder.path()).filePath(QStringLiteral("a")), family);
    std::unique_ptr<EmbeddedDefault> second
        = openProgram(QDir(folder.path()).filePath(QStringLiteral("b")), family);
    for (int i = 0; i < 50; ++i) {
        (void)finish(
            first->backend().identities().create(QStringLiteral("p%1@example.com").arg(i), {}, "password"));
    }
    int round = 0;
    for (auto _ : state) {
        // The first program's change is made with the clock paused, leaving only the second
        // program's lookup in the measurement. The rising round number makes each update differ
        // from the one before.
        state.PauseTiming();
        Identity changed = *first->backend().identities().byEmail(QStringLiteral("p0@example.com"));
        changed.providers = { QStringLiteral("password"), QString::number(++round) };
        (void)first->backend().identities().update(changed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(second->backend().identities().byEmail(QStringLiteral("p0@example.com")));
    }
}
BENCHMARK(BM_IdentitiesSeenAfterAChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Set before the branch below, so the child passes here too; it inherits the environment and
    // so makes the same choice.
    SlowDigest::setIterations(qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? 1000 : 0);
    // The child needs all four values after "second", hence more than five arguments. It returns
    // here and runs neither figures nor the registered benchmarks.
    if (argc > 5 && qstrcmp(argv[1], "second") == 0) {
        return runSecond(
            QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]), atoi(argv[5]));
    }
    figures();
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
