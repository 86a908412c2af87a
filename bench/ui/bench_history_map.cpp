// The location history popup: a usual day (three devices walking the same route, 200 stays
// each, as the track split's benchmark) delivered to the shown popup, until its faces and
// lines are placed.

#include "support/ui/maps_rig.h"
#include "ui/maps/avatar_history_map_view.h"
#include "widgets/maps/desktop_google_map_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zentavo;

namespace {

QList<AvatarBreadcrumb> usualDay(qint64 endMs)
{
    const qint64 start = endMs - 200 * 60'000;
    QList<AvatarBreadcrumb> stays;
    for (int device = 0; device < 3; ++device) {
        for (int i = 0; i < 200; ++i) {
            const double step = 0.0004 * i + 0.00003 * std::sin(i * 7.0 + device);
            const qint64 at = start + qint64(i) * 60'000 + device * 7'000;
            stays.append(AvatarBreadcrumb(QStringLiteral("b%1-%2").arg(device).arg(i),
                AvatarBreadcrumb::Fields { .avatarId = PinFamily::kid,
                    .deviceId = QStringLiteral("device-%1").arg(device),
                    .lat = 50.45 + step,
                    .lon = 30.52 + step / 2,
                    .accuracy = 5.0 + (i % 7),
                    .startAt = Timestamp::fromMillisecondsSinceEpoch(at),
                    .lastRecordedAt
                    = Timestamp::fromMillisecondsSinceEpoch(at + 40'000 + (i % 5) * 60'000) }));
        }
    }
    // Newest end first, as the query answers.
    std::sort(stays.begin(), stays.end(),
        [](const AvatarBreadcrumb& a, const AvatarBreadcrumb& b) { return a.compareByTimeTo(b) < 0; });
    return stays;
}

void BM_HistoryDelivery(benchmark::State& state)
{
    MapsRig rig;
    rig.start();
    auto* view = new AvatarHistoryMapView(*rig.maps, PinFamily::kid, false);
    rig.show(view, 760);
    rig.settle([view] { return view->groups().has_value(); });
    const QList<AvatarBreadcrumb> day = usualDay(rig.now());
    for (auto _ : state) {
        view->onBreadcrumbs(day);
        // The faces are placed by the time the answer is handled; the frame shows them.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->markers().size());
    }
    state.counters["markers"] = double(view->markers().size());
    state.counters["lines"] = double(view->lines().size());
}

} // namespace

BENCHMARK(BM_HistoryDelivery)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
