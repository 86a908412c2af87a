/*
 * Measures the log service at two points: taking in lines, and flushing a small buffer while the
 * store already holds many entries. Both run on a fake clock and a preference store in a temporary
 * folder, and give the service a sink that drops its text, so console output costs nothing. The
 * flush is a coroutine, which is why main sets up a Qt application before the benchmarks run.
 */
#include "foundation/async_preferences.h"
#include "foundation/log_service.h"
#include "foundation/preference_store.h"
#include "support/foundation/fake_clock.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

// 10,000 lines into a discarding sink; the target is at most 50 ms for the lot.
void BM_LogTenThousandLines(benchmark::State& state)
{
    FakeClock clock;
    QTemporaryDir dir;
    // Declared after the folder, so the store is destroyed before QTemporaryDir deletes the
    // directory beneath it.
    PreferenceStore store(dir.path());
    AsyncPreferences prefs(store);
    for (auto _ : state) {
        // A new service for each iteration, so its construction and destruction are timed along
        // with the 10,000 lines.
        LogService log([&prefs] { return &prefs; });
        log.setSink([](const QString&) {});
        const DocumentMap extra { { "methodName", "update" }, { "className", "DeviceService" } };
        for (int i = 0; i < 10'000; ++i)
            log.info(QStringLiteral("Device heartbeat written"), extra);
        benchmark::DoNotOptimize(log.bufferedCount());
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}

// A flush of 100 entries beside 10,000 kept ones; the target is at most 100 ms.
void BM_FlushBesideTenThousandKept(benchmark::State& state)
{
    FakeClock clock;
    QTemporaryDir dir;
    PreferenceStore store(dir.path());
    AsyncPreferences prefs(store);
    QStringList keys;
    const QString entry = QStringLiteral(
        R"({"date":"2025-03-01T10:15:02.123","message":"kept","logLevel":"info","extraInfo":null})");
    for (int i = 0; i < 10'000; ++i) {
        // Keys are consecutive milliseconds that end just before the clock's present: i = 0 gives
        // now - 10,000 and i = 9,999 gives now - 1, so no two are equal.
        const QString key = QString::number(clock.nowMs() - 10'000 + i);
        store.set(key, entry);
        keys.append(key);
    }
    // The index has to list the same keys as the entries stored above.
    store.set(LogService::logKeysKey, DocumentValue(DocumentList(keys.begin(), keys.end())));
    LogService log([&prefs] { return &prefs; });
    log.setSink([](const QString&) {});
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i)
            log.info(QStringLiteral("entry"));
        // Moves the clock on a second per round, outside the timing, so successive flushes happen
        // at different times.
        clock.setNow(clock.nowMs() + 1000);
        state.ResumeTiming();
        // waitFor runs an event loop until the coroutine ends, so the whole flush is timed and not
        // just its start.
        benchmark::DoNotOptimize(QCoro::waitFor(log.flushLogBuffer()));
    }
}

} // namespace

BENCHMARK(BM_LogTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FlushBesideTenThousandKept)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
