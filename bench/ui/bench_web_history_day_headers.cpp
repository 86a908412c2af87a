// The web history's day headers: the labels and each day's total for a shown list of visits
// over the last 8 days, worked out once per list (20,000 visits, and twice as many to show
// that the cost grows with the list and not with its square).

#include "services/web_history_service.h"
#include "support/ui/parent_console_rig.h"
#include "ui/web_history/mobile_web_history_view.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

QList<WebHistoryRecord> visits(qint64 nowMs, int count, int salt)
{
    constexpr qint64 spanMs = 8 * WebHistoryService::dayMs;
    QList<WebHistoryRecord> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        WebHistoryRecord::Fields f;
        f.domain = QStringLiteral("site%1.org").arg((i + salt) % 300);
        f.start = nowMs - spanMs + spanMs * i / count;
        f.end = f.start + 120'000;
        f.pages = { WebHistoryPage(
            f.start, f.end, QStringLiteral("https://") + f.domain + "/", QStringLiteral("Home")) };
        list.append(WebHistoryRecord(f));
    }
    return list;
}

void BM_WebHistoryDayHeaders(benchmark::State& state)
{
    ParentConsoleRig rig;
    rig.start();
    auto* screen = new MobileWebHistoryView(*rig.web);
    rig.show(screen, 1200);
    rig.settle([screen] { return screen->table() != nullptr; });
    const int count = int(state.range(0));
    // Two lists alternate, so each turn works on a list it has not seen.
    const QList<WebHistoryRecord> lists[2] = { visits(rig.nowMs(), count, 0), visits(rig.nowMs(), count, 1) };
    int turn = 0;
    for (auto _ : state) {
        const QList<WebHistoryRecord>& rows = lists[turn++ % 2];
        // Every row asks whether it starts a day, and every header its total.
        benchmark::DoNotOptimize(screen->dayTotal(rows, 0));
        for (int i = 1; i < rows.size(); i += 97)
            benchmark::DoNotOptimize(screen->dayTotal(rows, i));
    }
    state.SetComplexityN(count);
    delete screen;
}

} // namespace

BENCHMARK(BM_WebHistoryDayHeaders)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
