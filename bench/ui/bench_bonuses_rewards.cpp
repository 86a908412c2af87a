// The bonuses and rewards screens on a shown window: from the first delivery of 200 bonuses
// (rewards) to the screen's painted frame. ZENTAVO_BENCH_SMOKE=1 (the ctest smoke run) takes a
// tenth of each size.

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/bonuses_and_rewards_rig.h"
#include "support/widgets/fake_network_image_source.h"
#include "ui/bonuses_and_rewards/bonuses_screen_mobile_web.h"
#include "ui/bonuses_and_rewards/rewards_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <type_traits>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::benchSize;
using bench::render;

// Each bonus gets its own picture address, so firstDelivery has to register one answer for each of
// them.
QList<Bonus> bonuses(int count)
{
    QList<Bonus> list;
    for (int i = 0; i < count; ++i) {
        Bonus::Fields fields;
        fields.name = QStringLiteral("Bonus %1").arg(i);
        fields.description = QStringLiteral("For doing thing %1 before the end of the day").arg(i);
        // Runs from -10 to 39, so a list of 50 or more has negative, zero and positive token
        // values.
        fields.multiplierTokens = i % 50 - 10;
        fields.multiplierGems = i % 30;
        fields.img = QStringLiteral("https://pictures.invalid/%1.png").arg(i);
        list.append(Bonus(QStringLiteral("b%1").arg(i), fields));
    }
    return list;
}

// Rewards carry no picture here; the numbers just repeat, every 7 and every 40 rows.
QList<Reward> rewards(int count)
{
    QList<Reward> list;
    for (int i = 0; i < count; ++i)
        list.append(Reward(QStringLiteral("r%1").arg(i), i % 7, QStringLiteral("Reward %1").arg(i), i % 40));
    return list;
}

// A shown host; each round a screen is put in with an empty list, then the list is delivered.
template <class Screen, class Row>
void firstDelivery(
    benchmark::State& state, ValueStreamController<QList<Row>> HubStreams::*list, QList<Row> rows)
{
    // One body serves both screens: the pointer to member chooses the stream, and Row ties the
    // delivered list to that stream's type.
    BonusesAndRewardsRig rig;
    // The pictures come from the fake source, answered at once.
    FakeNetworkImageSource pictures;
    // Answers are registered before any delivery, so a picture is ready when its row asks for it.
    // For rewards the body compiles to nothing.
    for (const Row& row : rows) {
        if constexpr (std::is_same_v<Row, Bonus>)
            pictures.answer(row.fields().img.value_or(QString()), QColor(Qt::cyan), QSize(56, 56));
    }
    HubStreams& streams = rig.screen.hub().streams();
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    host->setFixedHeight(800);
    rig.screen.show(host, 1280);
    for (auto _ : state) {
        // The stream still holds the full list from the round before. Without the empty delivery
        // the new screen could start with all its rows, and the timed part would have nothing left
        // to wait for.
        state.PauseTiming();
        (streams.*list).add(QList<Row> {});
        auto* screen = new Screen(*rig.services);
        column->addWidget(screen);
        render();
        // Waits for the empty list's rows to be set, not for rows to exist. The timed wait below
        // reads rows()->size() without a test and relies on this.
        while (!screen->table()->state().rows())
            render();
        state.ResumeTiming();
        (streams.*list).add(rows);
        // Compares sizes, as rows() is already set by the empty list and says nothing about
        // whether the new one has arrived.
        while (screen->table()->state().rows()->size() != rows.size())
            render();
        render();
        screen->repaint();
        // Deleting the screen before the next empty delivery means that delivery has no old table
        // to update.
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

void BM_BonusesFirstDelivery(benchmark::State& state)
{
    firstDelivery<BonusesScreenMobileWeb, Bonus>(
        state, &HubStreams::listOfBonuses, bonuses(benchSize(state)));
}

void BM_RewardsFirstDelivery(benchmark::State& state)
{
    firstDelivery<RewardsScreenMobileWeb, Reward>(
        state, &HubStreams::listOfRewards, rewards(benchSize(state)));
}

} // namespace

BENCHMARK(BM_BonusesFirstDelivery)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewardsFirstDelivery)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
