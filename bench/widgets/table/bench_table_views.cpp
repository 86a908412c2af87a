// Building a shown table's widgets once its pass has published: the wide layout with a header
// before each day's rows (its total summed from the day's shown rows), and the narrow layout's
// cards under pinned day headers, each over 1,000 rows in 100 days and 100,000 rows in 10,000
// days. A screenful is built either way, so the larger list should cost about the same: what
// grows with the rows is finding the days (one question per row) and the list's bookkeeping.
// The engine's own figures are in bench_table_pipeline.

#include "foundation/app_shared_preferences.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/wait_until.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zentavo;

namespace {

constexpr int rowsPerDay = 10;

// The number of rows a case is measured at; ZENTAVO_BENCH_SMOKE=1 (the ctest smoke run)
// shrinks every size to a hundredth.
int benchRows(int full)
{
    return qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? full / 100 : full;
}

struct Row {
    QString name;
    int day = 0;
    int minutes = 0;
    QString kind;
};

QList<Row> makeRows(int count)
{
    static const QStringList kinds { "school", "game", "chat", "video", "music" };
    QList<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(Row {
            QStringLiteral("Activity %1").arg(i), i / rowsPerDay, 5 + (i * 13) % 115, kinds.at(i % 5) });
    return rows;
}

TableGroupHeaders<Row> dayHeaders()
{
    TableGroupHeaders<Row> headers;
    headers.startsGroup
        = [](const QList<Row>& rows, int i) { return i == 0 || rows.at(i - 1).day != rows.at(i).day; };
    headers.totals = [](const QList<Row>& rows, int start, int count) {
        int minutes = 0;
        for (int i = start; i < start + count; ++i)
            minutes += rows.at(i).minutes;
        return QVariant(minutes);
    };
    headers.header
        = [](const QList<Row>& rows, const TableGroup& group, const QList<TableFilter>&, QWidget* parent) {
              return new QLabel(
                  QStringLiteral("Day %1 · %2 min").arg(rows.at(group.start).day).arg(group.totals.toInt()),
                  parent);
          };
    return headers;
}

// A started table of either layout over `count` rows whose pass has published.
struct Fixture {
    Fixture(int count, bool narrow)
    {
        prefs.initialize(dir.path());
        time = std::make_unique<TimeService>(prefs);
        AdvancedTableParams<Row> params;
        params.columns = {
            CellWidget<Row> { .columnName = QStringLiteral("Name"),
                .getValue = [](const Row& r) { return CellValue(r.name); },
                .width = 2.0 },
            CellWidget<Row> { .columnName = QStringLiteral("Kind"),
                .filterType = FilterTypeEnum::ENUM,
                .getValue = [](const Row& r) { return CellValue(r.kind); } },
            CellWidget<Row> { .columnName = QStringLiteral("Minutes"),
                .getValue = [](const Row& r) { return CellValue(qint64 { r.minutes }); } },
        };
        params.mobileStyle = narrow;
        params.dataStream = [this](const QList<TableFilter>&) -> std::optional<Stream<QList<Row>>> {
            return source.stream();
        };
        AdvancedTableViewParams<Row> view;
        view.desktopRowBuilder = [](const Row& r, QWidget* parent) {
            return QList<QWidget*> { new QLabel(r.name, parent), new QLabel(r.kind, parent),
                new QLabel(QString::number(r.minutes), parent) };
        };
        view.groupHeaders = dayHeaders();
        view.mobile.groupHeaders = dayHeaders();
        view.mobile.cardBuilder = [](const Row& r, QWidget* parent) {
            auto* card = new QFrame(parent);
            auto* lines = new QVBoxLayout(card);
            lines->addWidget(new QLabel(r.name, card));
            lines->addWidget(new QLabel(r.kind + QStringLiteral(" · %1 min").arg(r.minutes), card));
            return card;
        };
        window.resize(1000, 800);
        auto* column = new QVBoxLayout(&window);
        table = new AdvancedTableWidget<Row>(std::move(params), std::move(view), *time);
        column->addWidget(table);
        window.show();
        source.add(makeRows(count));
        (void)waitUntil([&] { return !table->state().isLoading() && table->state().rows(); }, 30'000);
        settle();
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    AppSharedPreferences prefs;
    FakeClock clock { 1'772'800'000'000 };
    std::unique_ptr<TimeService> time;
    StreamController<QList<Row>> source;
    QWidget window;
    AdvancedTableWidget<Row>* table = nullptr;
};

void buildShownTable(benchmark::State& state, bool narrow)
{
    Fixture fixture(static_cast<int>(state.range(0)), narrow);
    for (auto _ : state) {
        // The groups, their headers' totals and a screenful of rows or cards, then what Qt
        // does with them in the same turn (layout requests, the old widgets' deletion).
        fixture.table->refreshRows();
        Fixture::settle();
    }
    state.counters["groups"] = static_cast<double>(state.range(0) / rowsPerDay);
}

void BM_WideWithDayHeaders(benchmark::State& state)
{
    buildShownTable(state, false);
}

void BM_NarrowCards(benchmark::State& state)
{
    buildShownTable(state, true);
}

} // namespace

BENCHMARK(BM_WideWithDayHeaders)
    ->Arg(benchRows(1'000))
    ->Arg(benchRows(100'000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NarrowCards)->Arg(benchRows(1'000))->Arg(benchRows(100'000))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
