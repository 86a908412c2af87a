/*
 * Times date and time formatting on one fixed moment, 17:05 on 5 March 2025 in Berlin. Each
 * benchmark builds the value before its loop, so only the formatting call is measured.
 */
#include "foundation/current_time_zone.h"
#include "foundation/tz_date_time_extensions.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

// Warm formats (formatter cached); the target is at most 5 µs a call.
void BM_ToFriendlyDate(benchmark::State& state)
{
    CurrentTimeZone::setZone(QTimeZone("Europe/Berlin"));
    const QDateTime t(QDate(2025, 3, 5), QTime(17, 5), QTimeZone("Europe/Berlin"));
    // One call outside the loop takes the cost of first use, which 20,000 iterations would
    // otherwise average in.
    benchmark::DoNotOptimize(TZDateTimeExtensions::toFriendlyDate(t));
    for (auto _ : state)
        benchmark::DoNotOptimize(TZDateTimeExtensions::toFriendlyDate(t));
}

void BM_ToFriendlyTime(benchmark::State& state)
{
    const QDateTime t(QDate(2025, 3, 5), QTime(17, 5), QTimeZone("Europe/Berlin"));
    benchmark::DoNotOptimize(TZDateTimeExtensions::toFriendlyTime(t));
    for (auto _ : state)
        benchmark::DoNotOptimize(TZDateTimeExtensions::toFriendlyTime(t));
}

} // namespace

BENCHMARK(BM_ToFriendlyDate)->Iterations(20'000);
BENCHMARK(BM_ToFriendlyTime)->Iterations(20'000);

BENCHMARK_MAIN();
