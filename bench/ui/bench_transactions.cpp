// The ledger's views on a shown window: the transactions screen's history tab from its first
// delivery of 1,000 entries (a super-admin's limit) to its painted frame, and the child's history
// from its first delivery of 500 entries over 7 days (cards and day headers); besides, a delivery
// in which one shown entry changed, and the CSV of 1,000 rows.

#include "bench/ui/screen_bench_support.h"
#include "hub/global_data_holder.h"
#include "support/ui/economy_rig.h"
#include "ui/economy/mobile_child_style_transactions.h"
#include "ui/economy/transactions_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

constexpr qint64 benchDayMs = 86'400'000;
// Within the default window of the last seven days.
constexpr qint64 benchSpanMs = 7 * benchDayMs - 60'000;

// `count` entries of the two children over the last `spanMs`, all kinds, a third of them
// pending and one in twenty refused; entry `changed` has another description.
QList<LedgerTransaction> entries(qint64 nowMs, int count, qint64 spanMs, int changed = -1)
{
    static const char* actions[] = { "tokens-to-gems", "gems-to-money", "money-remove", "tokens-add",
        "gems-add", "change-balance", "reward", "session-for-tokens" };
    QList<LedgerTransaction> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        LedgerTransaction::Fields f;
        const QString avatar = i % 2 == 0 ? PinFamily::kid : PinFamily::secondKid;
        f.accountId = PinFamily::account;
        f.action = QString::fromLatin1(actions[i % 8]);
        f.avatarId = avatar;
        f.avatarMap.insert(avatar, DocumentValue(QString()));
        f.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - spanMs + spanMs * i / count);
        f.description
            = i == changed ? QStringLiteral("Changed %1").arg(i) : QStringLiteral("Entry %1").arg(i);
        f.given = ActivityReward(0, i % 5, (i % 7) * 0.5, 10 + i % 30);
        if (i % 3 != 0) {
            f.success = i % 20 != 1;
            f.result
                = f.success == std::optional<bool>(false) ? QStringLiteral("Not enough tokens") : QString();
            f.resultPoints
                = *f.success ? ActivityReward(0, i % 5, (i % 7) * 0.5, 10 + i % 30) : ActivityReward();
        }
        f.concreteTypes = { ConcreteType::TOKENS, ConcreteType::GEMS };
        list.append(LedgerTransaction(QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0')), f));
    }
    return list;
}

// The one family every benchmark reads: 1,000 entries of the two children over seven days (each
// child's 500 for its history), written once, with the parent selected as a super-admin.
struct BenchFamily {
    EconomyRig rig;
    QList<LedgerTransaction> first;
    QVBoxLayout* column = nullptr;

    BenchFamily()
    {
        rig.start();
        rig.pins.holder().isSuperAdmin().add(true);
        first = entries(rig.clock().nowMs(), 1000, benchSpanMs);
        rig.putAsBackend(first);
        column = new QVBoxLayout(rig.pins.window->page());
        rig.pins.window->window()->resize(1280, 800);
        rig.pins.window->window()->show();
    }
};

BenchFamily* benchFamily = nullptr;

template <class View> bool listed(View* view)
{
    return view->table() && view->table()->state().rows().has_value()
        && !view->table()->state().rows()->isEmpty();
}

void BM_HistoryTabFirstFrame(benchmark::State& state)
{
    EconomyRig& rig = benchFamily->rig;
    for (auto _ : state) {
        auto* screen = new TransactionsScreenMobileWeb(*rig.ledger);
        benchFamily->column->addWidget(screen);
        rig.settle([screen] { return listed(screen); });
        render();
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

// The child's history, 620 wide as its sheet: the child's 500 entries of the window.
void BM_ChildHistoryFirstFrame(benchmark::State& state)
{
    EconomyRig& rig = benchFamily->rig;
    for (auto _ : state) {
        auto* panel = new MobileChildStyleTransactions(*rig.ledger, PinFamily::kid);
        panel->setFixedWidth(620);
        benchFamily->column->addWidget(panel);
        rig.settle([panel] { return listed(panel); });
        render();
        state.PauseTiming();
        delete panel;
        render();
        state.ResumeTiming();
    }
}

// One shown entry changes in the store: the table takes the new list and builds again only the
// row of that entry.
void BM_HistoryTabOneEntryChanged(benchmark::State& state)
{
    EconomyRig& rig = benchFamily->rig;
    auto* screen = new TransactionsScreenMobileWeb(*rig.ledger);
    benchFamily->column->addWidget(screen);
    rig.settle([screen] { return listed(screen) && screen->table()->state().rows()->size() == 1000; });
    render();
    // The newest entry, shown at the top.
    const QList<LedgerTransaction>& first = benchFamily->first;
    const int index = int(first.size()) - 1;
    const LedgerTransaction variants[2]
        = { first.at(index), entries(rig.clock().nowMs(), int(first.size()), benchSpanMs, index).at(index) };
    const auto shows = [screen](const LedgerTransaction& wanted) {
        const QList<LedgerTransaction>& rows = *screen->table()->state().rows();
        return !rows.isEmpty() && rows.first().fields().description == wanted.fields().description;
    };
    int turn = 1;
    for (auto _ : state) {
        const LedgerTransaction& next = variants[turn++ % 2];
        rig.putAsBackend({ next });
        // Same-length deliveries wait for the table's throttle: the clock moves past it.
        rig.advanceUntil([&] { return shows(next); }, 100, 100);
        render();
        benchmark::DoNotOptimize(screen->table()->rowWidget(0));
    }
    rig.putAsBackend({ variants[0] });
    delete screen;
    render();
}

void BM_HistoryCsv(benchmark::State& state)
{
    EconomyRig& rig = benchFamily->rig;
    auto* screen = new TransactionsScreenMobileWeb(*rig.ledger);
    benchFamily->column->addWidget(screen);
    rig.settle([screen] { return listed(screen) && screen->table()->state().rows()->size() == 1000; });
    render();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen->table()->state().csvBytes());
    delete screen;
    render();
}

} // namespace

BENCHMARK(BM_HistoryTabFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChildHistoryFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryTabOneEntryChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryCsv)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        BenchFamily family;
        benchFamily = &family;
        benchmark::RunSpecifiedBenchmarks();
        benchFamily = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
