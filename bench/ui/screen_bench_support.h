#pragma once

// What the screen benchmarks share: the event loop's pending work handled at once, and the
// sizes of a case, made small for the test run's smoke pass (ZENTAVO_BENCH_SMOKE=1).

#include <QCoreApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace zentavo::bench {

// Handles what the event loop holds now: the posted events (layouts, deferred deletions) and
// then the rest, painting included.
inline void render()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The case's size at `index`; a tenth of it, at least one, in a smoke run.
inline int benchSize(const benchmark::State& state, int index = 0)
{
    const int size = int(state.range(index));
    return qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? std::max(1, size / 10) : size;
}

} // namespace zentavo::bench
