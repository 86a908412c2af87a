#include "foundation/timestamp.h"
#include "services/avatar_location_service.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zentavo;

// The history map's split of a child's stays into device tracks: three devices walking the
// same route with some jitter, each reporting a stay a minute. The argument is the number of
// stays per device (200 is the map's usual day, 1440 a whole day of one stay a minute); each
// size has its double beside it (200 and 400, 720 and 1440), since the split must stay linear:
// twice the stays at most 2.2 times the time.
namespace {

QList<AvatarBreadcrumb> route(int perDevice)
{
    constexpr qint64 start = 1'700'000'000'000;
    QList<AvatarBreadcrumb> stays;
    for (int device = 0; device < 3; ++device) {
        for (int i = 0; i < perDevice; ++i) {
            const double step = 0.0004 * i + 0.00003 * std::sin(i * 7.0 + device);
            const qint64 at = start + qint64(i) * 60'000 + device * 7'000;
            stays.append(AvatarBreadcrumb(QStringLiteral("b%1-%2").arg(device).arg(i),
                AvatarBreadcrumb::Fields { .avatarId = QStringLiteral("av"),
                    .deviceId = QStringLiteral("device-%1").arg(device),
                    .lat = 50.45 + step,
                    .lon = 30.52 + step / 2,
                    .accuracy = 5.0 + (i % 7),
                    .startAt = Timestamp::fromMillisecondsSinceEpoch(at),
                    .lastRecordedAt = Timestamp::fromMillisecondsSinceEpoch(at + 40'000) }));
        }
    }
    return stays;
}

void splitByDevice(benchmark::State& state)
{
    const QList<AvatarBreadcrumb> stays = route(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(AvatarLocationService::splitBreadcrumbsByDevice(stays));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(splitByDevice)
    ->Arg(200)
    ->Arg(400)
    ->Arg(720)
    ->Arg(1440)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
