// The goals section on a shown window, opened on its requests tab: from the first delivery of
// 1,000 unlock requests in every status to the screen's painted frame. ZENTAVO_BENCH_SMOKE=1
// (the ctest smoke run) takes a tenth of the size. And a child's modes tab with 20 linked modes
// of four slots a day: its minute's re-render, until painted.

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/goals_rig.h"
#include "support/ui/modes_rig.h"
#include "ui/goals/goals_screen_mobile_web.h"
#include "ui/modes/avatar_mode_card.h"
#include "ui/modes/avatar_profiles_tab.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::benchSize;
using bench::render;

// Children go by i % 3 and statuses by i % 4, so twelve requests in a row cover every pair of the
// two. Request 17 is from gone-child, an id that is neither of the two family children, costs 22,
// asks for g17 and is approved_not_received.
QList<UnlockedGoal> requests(int count)
{
    static const UnlockedGoalStatus statuses[]
        = { UnlockedGoalStatus::waiting_approval, UnlockedGoalStatus::approved_not_received,
              UnlockedGoalStatus::rejected, UnlockedGoalStatus::received };
    const QString children[] = { PinFamily::kid, PinFamily::secondKid, QStringLiteral("gone-child") };
    QList<UnlockedGoal> list;
    for (int i = 0; i < count; ++i) {
        UnlockedGoal::Fields fields;
        fields.name = QStringLiteral("Goal %1").arg(i);
        fields.avatarId = children[i % 3];
        fields.cost = 5 + i % 40;
        fields.goalId = QStringLiteral("g%1").arg(i % 25);
        fields.status = statuses[i % 4];
        list.append(UnlockedGoal(QStringLiteral("u%1").arg(i), fields));
    }
    return list;
}

void BM_GoalsRequestsFirstDelivery(benchmark::State& state)
{
    // The list is made once, before the loop, so building it is not timed and each turn delivers
    // the same rows.
    const QList<UnlockedGoal> rows = requests(benchSize(state));
    GoalsRig rig;
    HubStreams& streams = rig.screen.hub().streams();
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    host->setFixedHeight(800);
    rig.screen.show(host, 1280);
    for (auto _ : state) {
        state.PauseTiming();
        // The stream keeps its last value, so without this empty list a new screen would find the
        // rows of the turn before, and the timed wait would end at once.
        streams.listOfUnlockedGoals.add(QList<UnlockedGoal> {});
        auto* screen = new GoalsScreenMobileWeb(*rig.services,
            GoalsScreenArguments { .initialInnerTabIndex = GoalsScreenArguments::unlockedGoalsTab });
        column->addWidget(screen);
        render();
        // The table must exist and have taken the empty list before the clock starts; the timed
        // wait below then reads its rows without testing them.
        while (!screen->unlockedGoalsTable() || !screen->unlockedGoalsTable()->state().rows())
            render();
        // Time runs from the delivery, not from the screen's construction, which was paused out
        // above.
        state.ResumeTiming();
        streams.listOfUnlockedGoals.add(rows);
        while (screen->unlockedGoalsTable()->state().rows()->size() != rows.size())
            render();
        render();
        // The painting is forced here so that it ends before the clock is paused.
        screen->repaint();
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

void BM_ChildModesTabMinuteRender(benchmark::State& state)
{
    ModesRig rig;
    const QStringList week { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };
    QList<TimeSlot> daySlots;
    // Each pair is start and end, but TimeSlot takes the end before the start. Every slot covers
    // all seven days, so a mode has four slots whatever day the rig's clock shows.
    for (const auto& [start, end] : { std::pair { "06:00", "08:00" }, std::pair { "09:00", "11:30" },
             std::pair { "13:00", "15:00" }, std::pair { "18:00", "20:30" } })
        daySlots.append(
            TimeSlot(week, QString::fromLatin1(end), QStringLiteral("s"), QString::fromLatin1(start)));
    QList<Profile> modes;
    for (int i = 0; i < 20; ++i) {
        Profile::Fields fields;
        fields.name = QStringLiteral("Mode %1").arg(i);
        // This links the mode to the child whose tab is opened below, under the child's id with
        // the prefix "avat_". The wait for the cards counts on all 20 modes being linked.
        fields.linkedSmartIds = QStringList { QStringLiteral("avat_") + PinFamily::kid };
        fields.timeSlots = daySlots;
        fields.multiplier = 1;
        modes.append(Profile(QStringLiteral("bm%1").arg(i), fields));
    }
    rig.screen.hub().streams().listOfProfiles.add(modes);
    auto* tab = new AvatarProfilesTab(*rig.services, PinFamily::kid);
    rig.screen.show(tab, 1200);
    // The cards and their first painting are done before the loop, which leaves just the re-render
    // to be timed.
    while (tab->cards().size() != modes.size())
        render();
    render();
    tab->repaint();
    for (auto _ : state) {
        // Sixty seconds take the clock into the next minute on every turn. The hundred turns add
        // up to an hour and forty minutes.
        rig.screen.clock().advance(60'000);
        render();
        tab->repaint();
    }
    // The number of cards is reported beside the times, which are comparable only between runs
    // with the same number.
    state.counters["cards"] = double(tab->cards().size());
}

} // namespace

// The argument goes through benchSize(), so a smoke run delivers 100 requests.
BENCHMARK(BM_GoalsRequestsFirstDelivery)->Arg(1000)->Unit(benchmark::kMillisecond);
// One re-render a minute: a hundred of them stay within the tab's day.
BENCHMARK(BM_ChildModesTabMinuteRender)->Iterations(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
