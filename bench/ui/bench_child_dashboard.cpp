// The child's dashboard on a shown window: the first delivery of today's activities (100 and
// 200), a delivery in which one activity changed (the cards of the others are kept), and one
// round of the due badges' 10 s ticks over 100 shown cards.

#include "bench/ui/screen_bench_support.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/child_dashboard_rig.h"
#include "ui/child_dashboard/mobile_child_style_dashboard.h"
#include "widgets/layout/highlight_grid_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Builds the same list on each call, apart from the one index given in changed. The default of -1
// matches no index, so nothing is altered.
QList<Activity> activities(const ChildDashboardRig& rig, int count, int changed = -1)
{
    static const ActivityStatusEnum statuses[]
        = { ActivityStatusEnum::due, ActivityStatusEnum::rejected, ActivityStatusEnum::approval_required,
              ActivityStatusEnum::approved, ActivityStatusEnum::in_progress };
    QList<Activity> list;
    list.reserve(count);
    // Statuses repeat every 5 activities, so a fifth are due, and the times run from 36,000 to
    // 71,100 in steps of 900, repeating every 40.
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("a%1").arg(i);
        Activity a = rig.activity(
            id, QStringLiteral("Activity %1").arg(i), statuses[i % 5], 36'000 + (i % 40) * 900);
        // The copy keeps its id and differs only in its name, so the dashboard can tell that it is
        // the same activity with new content.
        if (i == changed)
            a = a.copyWith(
                { .id = a.id(), .instance = a.instance().copyWith({ .name = QStringLiteral("Changed") }) });
        list << a;
    }
    return list;
}

// A shown dashboard whose account and child have arrived, with nothing delivered today.
MobileChildStyleDashboard* readyDashboard(ChildDashboardRig& rig)
{
    // The wait below ends only when the dashboard has what it needs to leave its waiting state, so
    // later timings do not include the family's arrival.
    rig.startFamily();
    MobileChildStyleDashboard* dashboard = rig.open();
    rig.settle([dashboard] { return !dashboard->isWaiting(); });
    render();
    return dashboard;
}

void BM_FirstDelivery(benchmark::State& state)
{
    ChildDashboardRig rig;
    MobileChildStyleDashboard* dashboard = readyDashboard(rig);
    HubStreams& streams = rig.pins.hub.hub->streams();
    const QList<Activity> list = activities(rig, int(state.range(0)));
    for (auto _ : state) {
        // Clears the cards of the round before with the timer stopped, so each timed delivery goes
        // from an empty grid to the full one.
        state.PauseTiming();
        streams.todaysActivities.add(QList<Activity> {});
        render();
        state.ResumeTiming();
        streams.todaysActivities.add(list);
        render();
        benchmark::DoNotOptimize(dashboard->grid()->count());
    }
}

void BM_OneActivityChanged(benchmark::State& state)
{
    ChildDashboardRig rig;
    MobileChildStyleDashboard* dashboard = readyDashboard(rig);
    HubStreams& streams = rig.pins.hub.hub->streams();
    const int count = int(state.range(0));
    // Both lists are made before the loop, so the timing leaves out building them. They differ in
    // one activity, the middle one: a50 of 100.
    const QList<Activity> lists[2] = { activities(rig, count), activities(rig, count, count / 2) };
    streams.todaysActivities.add(lists[0]);
    render();
    // Starts at 1 because lists[0] is already shown. The first timed delivery is thus lists[1],
    // the next lists[0], and no round delivers what is on show.
    int turn = 1;
    for (auto _ : state) {
        streams.todaysActivities.add(lists[turn++ % 2]);
        render();
        benchmark::DoNotOptimize(dashboard->grid()->count());
    }
}

void BM_BadgeTickRound(benchmark::State& state)
{
    ChildDashboardRig rig;
    MobileChildStyleDashboard* dashboard = readyDashboard(rig);
    rig.pins.hub.hub->streams().todaysActivities.add(activities(rig, int(state.range(0))));
    render();
    for (auto _ : state) {
        // Moves the rig's clock by one 10 s period, so no real time is spent waiting. There is no
        // render in the loop: the figure covers what the clock runs itself, not later painting.
        rig.pins.clock().advance(10'000);
        benchmark::DoNotOptimize(dashboard->grid()->count());
    }
}

} // namespace

// Two Arg calls register two separate cases, one with 100 activities and one with 200.
BENCHMARK(BM_FirstDelivery)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneActivityChanged)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadgeTickRound)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
