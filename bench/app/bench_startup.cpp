// Start of the desktop program's root in process, offscreen, on a store holding a family of
// six children and 10,000 sessions, with the local backend running: the time until the first
// route shows, the peak resident memory after an idle spell, and how many registered services
// exist before anyone signs in; then what each service costs in heap when made.
#include "app/app_startup.h"
#include "app/desktop_app.h"
#include "app/globals_provider.h"
#include "app/service_registry.h"
#include "backend/embedded_default.h"
#include "backend/local_backend.h"
#include "cloud/document_database.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/http_client.h"
#include "cloud/localisation_service_new.h"
#include "cloud/write_batch.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "model/avatar.h"
#include "model/session.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/wait_until.h"
#include "support/host/fake_native_host.h"
#include "widgets/navigation/navigator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>

using namespace zentavo;

namespace {

// Id of the single account document; seedFamily puts its avatars and sessions in subcollections
// under accounts/bench-family.
const QString kAccount = QStringLiteral("bench-family");

// A refused write ends the process through qFatal, so no figure is ever measured on a half-filled
// store.
void check(const Outcome<void>& written)
{
    if (!written.ok())
        qFatal("%s", qPrintable(written.error().toString()));
}

// Opens a backend of its own on the folder, writes through its store and lets both go on return.
// The benchmarks call it before their timed loop and then open the same folder themselves, so
// seeding stays out of the measured time.
void seedFamily(const QString& folder)
{
    auto opened = EmbeddedDefault::open({ folder, AppSharedPreferences::env(), false });
    if (!opened.ok())
        qFatal("%s", qPrintable(opened.error().toString()));
    std::unique_ptr<EmbeddedDefault> cloud = opened.takeValue();
    std::shared_ptr<DocumentDatabase> admin = cloud->backend().store();
    const QString accountPath = QStringLiteral("accounts/") + kAccount;
    check(StoreFixture::await(
        admin->doc(accountPath).set(DocumentMap { { QStringLiteral("name"), QStringLiteral("Bench") } })));
    QStringList children;
    WriteBatch family = admin->batch();
    for (int i = 0; i < 6; ++i) {
        Avatar::Fields fields;
        fields.userType = UserType::CHILD;
        fields.name = QStringLiteral("Child %1").arg(i);
        fields.userId = QStringLiteral("u-child-%1").arg(i);
        const QString id = QStringLiteral("av-child-%1").arg(i);
        children << id;
        family.set(
            admin->doc(accountPath + QStringLiteral("/avatars/") + id), Avatar(id, fields).forRequest());
    }
    check(StoreFixture::await(family.commit()));
    // Fixed rather than read from the clock, so every run seeds the same sessions. Session i
    // begins i hours after it: session 24 begins exactly one day later.
    const qint64 start = 1'735'689'600'000;
    // Twenty commits of 500 writes. The inner loop has no bound of its own at 10,000, so the total
    // must stay a multiple of the batch size.
    for (int batchStart = 0; batchStart < 10'000; batchStart += 500) {
        WriteBatch batch = admin->batch();
        for (int i = batchStart; i < batchStart + 500; ++i) {
            Session::Fields fields;
            // The same remainder picks the avatar here and the user below, so the two belong to
            // one child: session 500 gives 500 % 6 = 2, hence av-child-2 and u-child-2. As 10,000
            // = 6 * 1,666 + 4, children 0 to 3 get 1,667 sessions and the other two 1,666.
            fields.avatarId = children[i % children.size()];
            fields.userId = QStringLiteral("u-child-%1").arg(i % children.size());
            fields.deviceId = QStringLiteral("pc-bench");
            fields.profileId = QStringLiteral("mode-free");
            fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(start + qint64(i) * 3'600'000);
            // 1,200,000 ms after the creation time, to agree with the 1200 in secondsOnline;
            // change the two together.
            fields.updatedAt
                = Timestamp::fromMillisecondsSinceEpoch(start + qint64(i) * 3'600'000 + 1'200'000);
            fields.secondsOnline = 1200;
            fields.finished = true;
            const QString id = QStringLiteral("s-%1").arg(i);
            batch.set(admin->doc(accountPath + QStringLiteral("/sessions/") + id),
                Session(id, fields).forRequest());
        }
        check(StoreFixture::await(batch.commit()));
    }
}

// The kernel's high-water mark for the whole life of the process, in kB, so it includes what
// seeding used before the start was timed. Returns -1 when the file cannot be opened or has no
// such line.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For "VmHWM:   204800 kB", mid(6) drops the label, trimming leaves "204800 kB" and the
        // first word is 204800, which the caller reports as 200 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void runEvents(qint64 ms)
{
    runEventsFor(static_cast<int>(ms));
}

// Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so the sum
// is needed to see a service's big buffers. The caller uses the difference between two readings.
qint64 heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<qint64>(heap.uordblks + heap.hblkhd);
}

// The services the desktop root had made when its first route showed, for the second case.
QStringList& madeBeforeSignIn()
{
    // Empty until the first case has run. When a filter selects the second case alone, no row gets
    // a star and its sum before sign-in is 0.
    static QStringList names;
    return names;
}

void BM_DesktopStartToFirstRoute(benchmark::State& state)
{
    // Being set is enough, whatever the value: it cuts the idle spell from 10,000 ms to 300 ms and
    // leaves the store at full size.
    const bool smoke = qEnvironmentVariableIsSet("ZENTAVO_BENCH_SMOKE");
    QTemporaryDir folder;
    seedFamily(folder.path());
    double firstRouteMs = 0;
    double services = 0;
    double registered = 0;
    for (auto _ : state) {
        FakeNativeHost host;
        AppStartup startup(AppStartup::Options {
            .dataFolder = folder.path(), .familyFolder = {}, .host = &host, .serveLoopback = false });
        // Started after AppStartup is constructed, so first_route_ms leaves the construction out,
        // while the benchmark's own time includes it.
        QElapsedTimer clock;
        clock.start();
        auto started = startup.run();
        // Polled while the program is still starting, so each link from the root to the current
        // page may be null and is tested before use. A page that exists but is not yet visible
        // does not count.
        auto shown = [&startup] {
            auto* app = startup.root() ? qobject_cast<DesktopApp*>(startup.root()->child()) : nullptr;
            return app && app->navigator() && app->navigator()->currentPage()
                && app->navigator()->currentPage()->isVisible();
        };
        (void)waitUntil(shown, 30'000);
        firstRouteMs = double(clock.nsecsElapsed()) / 1e6;
        services = startup.root() ? startup.root()->services().createdCount() : 0;
        registered = startup.root() ? startup.root()->services().registeredCount() : 0;
        // The idle spell is for the memory peak and must not enter the benchmark's time.
        state.PauseTiming();
        runEvents(smoke ? 300 : 10'000);
        // Copied after the idle spell, so it can hold services made during it, which the count
        // taken above does not include.
        if (startup.root())
            madeBeforeSignIn() = startup.root()->services().creationOrder();
        state.ResumeTiming();
    }
    state.counters["first_route_ms"] = firstRouteMs;
    state.counters["vmhwm_mb"] = double(peakResidentKb()) / 1024.0;
    state.counters["services_before_sign_in"] = services;
    state.counters["services_registered"] = registered;
}

// The program's services over the same store, in a root that makes nothing (as the tests' root
// does): each service is made alone, in the registry's order (so its collaborators exist
// already), and the heap it took is printed, marked when the desktop root had made it before
// its first route showed (the first case). glibc's thread cache hides the allocations it
// serves: GLIBC_TUNABLES=glibc.malloc.tcache_count=0 makes the small figures exact.
void BM_EachServiceMadeAlone(benchmark::State& state)
{
    QTemporaryDir folder;
    seedFamily(folder.path());
    for (auto _ : state) {
        AppSharedPreferences::instance().initialize(folder.path());
        auto opened = EmbeddedDefault::open({ folder.path(), AppSharedPreferences::env(), false });
        if (!opened.ok()) {
            state.SkipWithError(qPrintable(opened.error().toString()));
            return;
        }
        std::unique_ptr<EmbeddedDefault> cloud = opened.takeValue();
        HttpClient& http = cloud->http();
        // The client belongs to cloud, so the shared pointer gets a deleter that does nothing; the
        // default one would delete it a second time.
        LocalisationServiceNew localisation(cloud->database(), AppSharedPreferences::instance(),
            std::shared_ptr<HttpClient>(&http, [](HttpClient*) {}),
            LocalisationServiceNew::Settings { AppSharedPreferences::env(), folder.filePath("cache"), "1" });
        FakeNativeHost host;
        // Takes references to localisation, http and host, so those are declared earlier and
        // destroyed after it.
        GlobalsProvider root(GlobalsProvider::Inputs {
            .localisation = localisation,
            .log = LogService::instance(),
            .cloud = GlobalsProvider::Cloud { .database = cloud->database(),
                .firestore = cloud->firestore(),
                .auth = cloud->auth(),
                .storage = cloud->storage(),
                .http = http,
                .functions = cloud->functions(),
                .publicIp = cloud->publicIp() },
            .host = host,
            .desktopHost = true,
            .cacheFolder = folder.filePath("cache"),
        });
        ServiceRegistry& services = root.services();
        // make() takes a row number, so the names must stay in registry order for each figure to
        // be printed beside its own service.
        const QStringList names = services.registeredNames();
        std::printf("Heap each service takes when made (bytes; * made before sign-in):\n");
        qint64 total = 0;
        qint64 beforeSignIn = 0;
        for (int row = 0; row < names.size(); ++row) {
            const qint64 before = heapInUse();
            services.make(row);
            // Delivers events posted while the service was being made, so the memory they take is
            // charged to this row and not to the next.
            QCoreApplication::sendPostedEvents();
            // Signed, because a service may free more than it keeps, which gives a negative row.
            const qint64 taken = heapInUse() - before;
            const bool early = madeBeforeSignIn().contains(names.at(row));
            // A starred service of 4096 bytes and an unstarred one of 1024 give a total of 5120
            // and 4096 before sign-in, reported as 5 and 4 kB.
            total += taken;
            beforeSignIn += early ? taken : 0;
            std::printf("  %9lld %s %s\n", static_cast<long long>(taken), early ? "*" : " ",
                qPrintable(names.at(row)));
        }
        std::printf("  %9lld in all, %lld of it made before sign-in\n", static_cast<long long>(total),
            static_cast<long long>(beforeSignIn));
        std::fflush(stdout);
        state.counters["services_heap_kb"] = static_cast<double>(total) / 1024.0;
        state.counters["services_before_sign_in_heap_kb"] = static_cast<double>(beforeSignIn) / 1024.0;
    }
}

// Benchmarks run in the order registered, and this one must come first to fill the list that the
// next one reads. The fixed single iteration also keeps the library from calling the function
// again, and seeding again, to find an iteration count.
BENCHMARK(BM_DesktopStartToFirstRoute)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EachServiceMadeAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any widget is made. It also takes Qt's own options, such as -platform, out
    // of argv before the benchmark library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
