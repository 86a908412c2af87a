// The daily summaries' first delivery: 500 summaries of the last week (the parents' limit),
// from the store to the shown table.

#include "bench/ui/screen_bench_support.h"
#include "support/ui/parent_console_rig.h"
#include "ui/daily_summaries/daily_summaries_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

void BM_DailySummariesFirstDelivery(benchmark::State& state)
{
    ParentConsoleRig rig;
    rig.start();
    // The count is the registered argument as it stands, and the wait in the loop needs exactly
    // that many rows.
    const int count = int(state.range(0));
    QList<std::pair<QString, DocumentMap>> documents;
    for (int i = 0; i < count; ++i) {
        DailySummary::Fields f;
        // Seventy children take turns, one to a summary: number 75 belongs to k5, "Kid 5".
        f.avatarMap = DocumentMap { { QStringLiteral("k%1").arg(i % 70),
            DocumentValue(QStringLiteral("Kid %1").arg(i % 70)) } };
        // The dates go from today's start back to six days before it; number 13 lies six days
        // back.
        f.date = Timestamp::fromMillisecondsSinceEpoch(rig.todayStartMs() - (i % 7) * 86'400'000LL);
        f.start = ActivityReward(0, i % 5, 1.5, 30 + i);
        f.earned = ActivityReward(0, 0, 0, i % 4);
        f.spent = ActivityReward(0, 1, 0, 2);
        // The seconds grow with the index but stay within a day: the last of 500 has 29,940 spent
        // and 14,970 on points.
        f.spentSeconds = 60 * i;
        f.secondsOnPoints = 30 * i;
        f.countOfSessions = i % 9;
        f.activities = DailySummaryActivities(0, 2, 3, 1);
        documents.append({ QStringLiteral("d%1").arg(i, 4, 10, QLatin1Char('0')),
            DailySummary(QString(), f).forRequest({}) });
    }
    rig.putMany(QStringLiteral("dailysummary"), documents);
    QWidget* page = rig.pins.window->page();
    // The layout is installed on the page once, before the loop; a widget takes no second layout
    // while it has one.
    auto* column = new QVBoxLayout(page);
    rig.pins.window->window()->resize(1280, 800);
    rig.pins.window->window()->show();
    for (auto _ : state) {
        auto* screen = new DailySummariesScreenMobileWeb(*rig.days);
        column->addWidget(screen);
        // rows() has no value until the first delivery, so it is tested before its size is read.
        rig.settle([screen, count] {
            return screen->table() && screen->table()->state().rows().has_value()
                && screen->table()->state().rows()->size() == count;
        });
        render();
        // The old screen's removal is left out of the time, and the clock runs again before the
        // next screen is constructed.
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_DailySummariesFirstDelivery)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
