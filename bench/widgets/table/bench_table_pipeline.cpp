// The table engine over generated rows of eight columns: one full stepped pass (search over
// every column, an ENUM and a DATE filter, a two-key sort, then grouping by day), the same pass
// right after new rows arrive, a header-tap sort of every shown row, and a deferred
// same-length event.

#include "foundation/app_shared_preferences.h"
#include "foundation/custom_date_range.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "widgets/table/advanced_table_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace zentavo;

namespace {

enum class Kind { app, web, game, school, chat };

const qint64 startMs = 1'772'800'000'000; // early March 2026
const qint64 dayMs = 86'400'000;

// The number of rows a case is measured at; ZENTAVO_BENCH_SMOKE=1 (the ctest smoke run)
// shrinks every size to a hundredth.
int benchRows(int full)
{
    return qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? full / 100 : full;
}

struct Row {
    QString name;
    Kind kind;
    qint64 atMs;
    qint64 spentMs;
    QStringList tags;
    qint64 tokens;
    bool approved;
    QList<qint64> datesMs;

    bool operator==(const Row&) const = default;
};

QList<Row> makeRows(int count)
{
    static const QStringList words { "Maths", "Minecraft", "Reading", "YouTube", "Piano", "Chess", "Scratch",
        "Football", "Duolingo", "Lego" };
    QList<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append(Row { words.at(i % 10) + QStringLiteral(" %1").arg(i), static_cast<Kind>(i % 5),
            startMs - (i % 90) * dayMs - (i % 1440) * 60'000, (i % 240) * 60'000,
            QStringList { words.at(i % 7), words.at((i + 3) % 10) }, (i * 37) % 1000, i % 3 == 0,
            QList<qint64> { startMs - (i % 30) * dayMs, startMs - (i % 11) * dayMs } });
    }
    return rows;
}

CellValue kindValue(Kind kind)
{
    static const QStringList names { "app", "web", "game", "school", "chat" };
    const int index = static_cast<int>(kind);
    return CellValue(EnumCellValue { QStringLiteral("Kind"), names.at(index), index, names.at(index) });
}

QList<CellWidget<Row>> columns()
{
    return {
        CellWidget<Row> { .columnName = QStringLiteral("Name"),
            .getValue = [](const Row& r) { return CellValue(r.name); },
            .defaultSortValue = Pair<int, SortTypeEnum>(1, SortTypeEnum::ASC) },
        CellWidget<Row> { .columnName = QStringLiteral("Kind"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const Row& r) { return kindValue(r.kind); } },
        CellWidget<Row> { .columnName = QStringLiteral("At"),
            .filterType = FilterTypeEnum::DATE,
            .getValue = [](const Row& r) { return CellValue(Timestamp::fromMillisecondsSinceEpoch(r.atMs)); },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC) },
        CellWidget<Row> { .columnName = QStringLiteral("Spent"),
            .filterType = FilterTypeEnum::DURATION,
            .getValue = [](const Row& r) { return CellValue(std::chrono::milliseconds(r.spentMs)); } },
        CellWidget<Row> { .columnName = QStringLiteral("Tags"),
            .getValue =
                [](const Row& r) {
                    CellValue::List list;
                    for (const QString& tag : r.tags)
                        list.push_back(CellValue(tag));
                    return CellValue(std::move(list));
                } },
        CellWidget<Row> { .columnName = QStringLiteral("Tokens"),
            .getValue = [](const Row& r) { return CellValue(r.tokens); },
            .sortable = true },
        CellWidget<Row> { .columnName = QStringLiteral("Approved"),
            .getValue = [](const Row& r) { return CellValue(r.approved); } },
        CellWidget<Row> { .columnName = QStringLiteral("Dates"),
            .getValue =
                [](const Row& r) {
                    CellValue::List list;
                    for (qint64 ms : r.datesMs)
                        list.push_back(CellValue(Timestamp::fromMillisecondsSinceEpoch(ms)));
                    return CellValue(std::move(list));
                } },
    };
}

// A started table over `count` delivered rows with an ENUM and a DATE filter.
struct Fixture {
    explicit Fixture(int count)
    {
        prefs.initialize(dir.path());
        time = std::make_unique<TimeService>(prefs);
        AdvancedTableParams<Row> params;
        params.columns = columns();
        params.dataStream = [this](const QList<TableFilter>&) -> std::optional<Stream<QList<Row>>> {
            return source.stream();
        };
        table = std::make_unique<AdvancedTableState<Row>>(std::move(params), *time);
        QObject::connect(table.get(), &AdvancedTableCore::changed, [this] { ++renders; });
        table->start();
        rows = makeRows(count);
        source.add(rows);
        drain();
        auto range = CustomDateRange::fromSelectionType(
            DateSelectionType::last_30_days, Timestamp::fromMillisecondsSinceEpoch(startMs));
        table->setColumnFilters(QStringLiteral("At"),
            QList<TableFilter> { TableFilter(QStringLiteral("At"),
                FilterValue(std::shared_ptr<const CustomDateRange>(std::move(range)))) });
        drain();
        table->setColumnFilters(QStringLiteral("Kind"),
            QList<TableFilter> { TableFilter(QStringLiteral("Kind"), FilterValue(kindValue(Kind::app))),
                TableFilter(QStringLiteral("Kind"), FilterValue(kindValue(Kind::game))) });
        drain();
    }

    // Runs the posted steps one event-loop turn at a time until the pass publishes; returns
    // the longest turn in ms. Events posted during a turn wait for the next one.
    double drain()
    {
        const int before = renders;
        double longest = 0;
        steps = 0;
        QElapsedTimer turn;
        while (renders == before && steps < 1'000'000) {
            turn.start();
            QCoreApplication::sendPostedEvents();
            longest = std::max(longest, static_cast<double>(turn.nsecsElapsed()) / 1e6);
            ++steps;
        }
        return longest;
    }

    QTemporaryDir dir;
    FakeClock clock { startMs };
    AppSharedPreferences prefs;
    std::unique_ptr<TimeService> time;
    StreamController<QList<Row>> source;
    std::unique_ptr<AdvancedTableState<Row>> table;
    QList<Row> rows;
    int renders = 0;
    int steps = 0;
};

// The newest changed() after a pass: its rows are published.
void runPass(Fixture& f, const QString& search, benchmark::State& state, double& longestStep)
{
    const int before = f.renders;
    f.table->onFilter(search);
    longestStep = std::max(longestStep, f.drain());
    if (f.renders == before)
        state.SkipWithError("the pass did not publish");
}

// Each pass is a fresh one: before it (not timed), a delivery changing every row, so the
// search makes every row's text anew as after the table's first delivery.
void BM_FullPass(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    QList<Row> changed = f.rows;
    for (Row& row : changed)
        row.tokens += 1;
    bool odd = false;
    double longestStep = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.clock.advance(f.table->throttleMs());
        f.source.add(odd ? f.rows : changed);
        odd = !odd;
        f.drain();
        state.ResumeTiming();
        runPass(f, QStringLiteral("min"), state, longestStep);
        steps = f.steps;
        // Grouping by day as the narrow list does.
        int groups = 0;
        qint64 lastDay = -1;
        for (const Row& row : *f.table->rows()) {
            const qint64 day = row.atMs / dayMs;
            groups += day != lastDay ? 1 : 0;
            lastDay = day;
        }
        benchmark::DoNotOptimize(groups);
    }
    state.counters["shown"] = static_cast<double>(f.table->rows()->size());
    state.counters["steps"] = steps;
    state.counters["longest_step_ms"] = longestStep;
}

// A pass right after new rows arrive (one fewer or one more each time, so the throttle lets
// every delivery through): the search reads the cells of the rows the delivery changed.
void BM_FirstPassAfterDelivery(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    // The typed search, past its pause, so every later delivery's pass searches too.
    f.table->onTextSearch(QStringLiteral("min"));
    f.clock.advance(AdvancedTableCore::searchDebounceMs);
    f.drain();
    QList<Row> shorter = f.rows;
    shorter.removeLast();
    bool full = false;
    for (auto _ : state) {
        f.source.add(full ? f.rows : shorter);
        full = !full;
        f.drain();
    }
    state.counters["shown"] = static_cast<double>(f.table->rows()->size());
}

// The same work without the event-loop steps (each row's text made as the search makes it):
// what the stepping adds is the difference.
void BM_FullPassUnstepped(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    const QList<CellWidget<Row>> cols = columns();
    const QList<FilterValue> kinds { FilterValue(kindValue(Kind::app)), FilterValue(kindValue(Kind::game)) };
    const QList<FilterValue> dates { f.table->filters().first().last() };
    QString text;
    for (auto _ : state) {
        QList<Row> kept;
        for (const Row& row : f.rows) {
            text.truncate(0);
            for (const CellWidget<Row>& c : cols) {
                c.getValue(row).appendLowerText(text);
                text += QChar(0);
            }
            const bool found = QString(text.constData(), text.size()).contains(QStringLiteral("min"));
            if (found && TableValueCompare::filterCompareValues(cols.at(1).getValue(row), kinds)
                && TableValueCompare::filterCompareValues(cols.at(2).getValue(row), dates))
                kept.append(row);
        }
        std::vector<std::pair<CellValue, CellValue>> keys;
        keys.reserve(static_cast<size_t>(kept.size()));
        for (const Row& row : kept)
            keys.emplace_back(cols.at(2).getValue(row), cols.at(0).getValue(row));
        std::vector<size_t> order(keys.size());
        std::iota(order.begin(), order.end(), size_t { 0 });
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const int c = -TableValueCompare::sortCompareValues(keys[a].first, keys[b].first);
            return c != 0 ? c < 0 : TableValueCompare::sortCompareValues(keys[a].second, keys[b].second) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_HeaderTapSort(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    // Every delivered row shown, in delivered order: filters and default sorts taken off.
    f.table->setColumnFilters(QStringLiteral("At"), std::nullopt);
    f.drain();
    f.table->setColumnFilters(QStringLiteral("Kind"), std::nullopt);
    f.drain();
    f.table->desktopOnTapSort(QStringLiteral("Name"));
    f.table->desktopOnTapSort(QStringLiteral("Name"));
    f.drain();
    f.table->desktopOnTapSort(QStringLiteral("At"));
    f.drain();
    for (auto _ : state) {
        // unsorted -> ASC: the shown rows re-sorted in place of a pass.
        f.table->desktopOnTapSort(QStringLiteral("Tokens"));
        state.PauseTiming();
        f.table->desktopOnTapSort(QStringLiteral("Tokens"));
        f.table->desktopOnTapSort(QStringLiteral("Tokens"));
        f.drain();
        state.ResumeTiming();
    }
    state.counters["shown"] = static_cast<double>(f.table->rows()->size());
}

void BM_DeferredSameLengthEvent(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    QList<Row> changed = f.rows;
    changed[0].tokens += 1;
    const quint64 generation = f.table->filterGeneration();
    for (auto _ : state) {
        // The clock stands still: each event lands within the throttle and waits.
        f.source.add(changed);
    }
    state.counters["passes_run"] = static_cast<double>(f.table->filterGeneration() - generation);
}

} // namespace

BENCHMARK(BM_FullPass)->Arg(benchRows(10'000))->Arg(benchRows(100'000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPassAfterDelivery)->Arg(benchRows(100'000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPassUnstepped)
    ->Arg(benchRows(10'000))
    ->Arg(benchRows(100'000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderTapSort)->Arg(benchRows(100'000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeferredSameLengthEvent)->Arg(benchRows(100'000))->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
