// The staff's automation pages, each from nothing to its painted frame on a shown window: the
// testing page with the first delivery of 1,000 web test records from the store and its footer's
// counts; and the test runner's suite report page over 200 tests of 20 steps each (its lines built
// while near the view).
// ZENTAVO_BENCH_SMOKE=1 (the ctest smoke run) takes a tenth of each size.

#include "bench/ui/screen_bench_support.h"
#include "cloud/document_database.h"
#include "cloud/write_batch.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/testing_rig.h"
#include "ui/automation/test_suite_report_page_custom.h"
#include "ui/testing/automation_edit_table.h"
#include "ui/testing/testing_view.h"
#include "widgets/layout/pinned_sections_view.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::benchSize;
using bench::render;

// Writes the records to the store before any page exists, so the page's own reading of them is
// what gets timed.
void putTests(TestingRig& rig, int count)
{
    const std::shared_ptr<DocumentDatabase>& admin = rig.screens.pins.hub.store.admin;
    // The statuses go round by i % 5, so each is on a fifth of the records. "OK" and "ok" are
    // stored as two different strings.
    const char* statuses[] = { "PENDING", "OK", "FAILED", "UPDATE_REQUITED", "ok" };
    const DocumentList steps { DocumentMap {
        { "id", "tap" }, { "values", DocumentMap { { "testableId", "a" } } } } };
    WriteBatch batch = admin->batch();
    for (int i = 0; i < count; ++i) {
        // The number is padded to four digits (t0007, t0123), so the ids sort as text in number
        // order up to 9,999 records.
        batch.set(admin->doc(QStringLiteral("web_automation/t%1").arg(i, 4, 10, QLatin1Char('0'))),
            TestingRig::testFields(QStringLiteral("Suite %1").arg(i % 25), QStringLiteral("Test %1").arg(i),
                QString::fromLatin1(statuses[i % 5]), i % 3 == 0, 1'767'000'000'000 + i * 60'000, 1 + i % 4,
                steps));
        // A batch holds at most 500 writes.
        if ((i + 1) % 400 == 0 || i + 1 == count) {
            // Commits after each 400th record and after the last one: 1,000 records go as 400, 400
            // and 200, and 100 records as one batch. When the last record is also a 400th, the
            // single condition still commits once. With a count of zero nothing is written.
            if (!StoreFixture::await(batch.commit()).ok())
                qFatal("the test records could not be written");
            // A committed batch takes no more writes, so the next records need a new one. After
            // the last commit the new batch is dropped empty.
            batch = admin->batch();
        }
    }
}

void BM_TestingPageFirstDelivery(benchmark::State& state)
{
    const int count = benchSize(state);
    TestingRig rig;
    rig.screens.pinEnglish();
    putTests(rig, count);
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    host->setFixedHeight(800);
    rig.show(host, 1280);
    int built = 0;
    for (auto _ : state) {
        auto* view = new TestingView(*rig.testing);
        column->addWidget(view);
        // True once the first table exists, its rows are worked out and number the full count, and
        // the footer label is there. Checking the count keeps a partial delivery from ending the
        // wait, and a table not made yet counts as having no rows.
        const auto shown = [view, count] {
            AutomationEditTable* table = view->table(0);
            const auto& rows = table ? table->table()->state().rows() : std::nullopt;
            return rows && rows->size() == count
                && view->findChild<QLabel*>(QStringLiteral("tid_automation_footer")) != nullptr;
        };
        while (!shown())
            render();
        render();
        view->repaint();
        // Read while the view still lives, as the counter is set only after the loop.
        built = view->table(0)->table()->body().builtRowCount();
        state.PauseTiming();
        delete view;
        render();
        state.ResumeTiming();
    }
    state.counters["tests"] = count;
    // The rows in and near the view.
    state.counters["built"] = built;
}

// Builds the report in memory with fixed names and times, so each run measures the same content.
TestSuiteReport suiteOf(int tests, int steps)
{
    TestSuiteReport report;
    for (int t = 0; t < tests; ++t) {
        TestReport test;
        test.name = QStringLiteral("Test %1").arg(t);
        test.suiteName = QStringLiteral("Suite %1").arg(t % 10);
        test.version = 1 + t % 3;
        for (int s = 0; s < steps; ++s) {
            // Tests start 100,000 apart and steps 1,000 apart, so up to 100 steps fit without
            // running into the next test.
            const qint64 start = t * 100'000 + s * 1'000;
            test.startStep(QStringLiteral("ensure_exists"),
                DocumentMap {
                    { "testableId", QStringLiteral("tid_%1").arg(s) }, { "timeout", DocumentValue() } },
                start);
            // Only the last step of each seventh test fails, which is 29 of 200 tests. In test 7
            // with 20 steps, step 19 starts at 719,000, ends at 719,420 and carries the error
            // text; the steps before it end with none.
            test.endStep(t % 7 == 0 && s == steps - 1 ? std::optional<QString>(QStringLiteral("not found"))
                                                      : std::nullopt,
                start + 420);
        }
        report.results.append(TestSuiteResult::fromReport(test, QStringLiteral("17")));
    }
    return report;
}

void BM_SuiteReportFirstShown(benchmark::State& state)
{
    // Only the number of tests goes through benchSize. The steps are taken as given, so the smoke
    // run has 20 tests that still have 20 steps each.
    const TestSuiteReport report = suiteOf(benchSize(state, 0), int(state.range(1)));
    TestingRig rig;
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    host->setFixedHeight(800);
    rig.show(host, 1280);
    const QDateTime createdAt = rig.screens.pins.time().dateTimeNow();
    int lines = 0;
    int built = 0;
    for (auto _ : state) {
        // The callback adds to a counter that is not set back between rounds, so summary_lines is
        // a total over all rounds of a run, not a figure for one page.
        auto* page = new TestSuiteReportPageCustom(report, createdAt, [&lines](const QString&) { ++lines; });
        column->addWidget(page);
        render();
        page->repaint();
        // Counts the list's items that really exist as widgets, which shows whether lines far from
        // the view were left unbuilt.
        built = page->list()->builtItemCount();
        state.PauseTiming();
        delete page;
        render();
        state.ResumeTiming();
    }
    state.counters["tests"] = double(report.results.size());
    state.counters["summary_lines"] = lines;
    // The header and the lines in and near the view.
    state.counters["built"] = built;
}

} // namespace

BENCHMARK(BM_TestingPageFirstDelivery)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuiteReportFirstShown)->Args({ 200, 20 })->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the QApplication is constructed, so the variable has to
    // be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
