// The staff's survey table's first delivery: 200 surveys with 10,000 answers, from the store to
// the shown table with the results of the rows in view.

#include "bench/ui/screen_bench_support.h"
#include "cloud/document_database.h"
#include "cloud/write_batch.h"
#include "model/survey.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/shared_boards_rig.h"
#include "ui/surveys/surveys_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Writes surveys and their answers through the admin database and then times a staff member's
// survey screen from its building until its table has a row for each survey. All writing is done
// before the loop, and the same documents serve every iteration. Each screen is deleted with the
// clock paused, so only one is in the window at a time.
void BM_SurveysTableFirstDelivery(benchmark::State& state)
{
    SharedBoardsRig rig;
    rig.screens.pinEnglish();
    rig.asStaff();
    const int count = int(state.range(0));
    const int answers = int(state.range(1));
    const std::shared_ptr<DocumentDatabase>& admin = rig.screens.pins.hub.store.admin;
    const qint64 nowMs = rig.screens.clock().nowMs();
    // A batch holds at most 500 writes.
    WriteBatch batch = admin->batch();
    int pending = 0;
    // Surveys and answers share one counter, so a batch can hold both: the first commit has 200
    // surveys and 200 answers. The 10,200 writes make 25 full batches, and the last call commits
    // the remaining 200.
    const auto flush = [&admin, &batch, &pending](bool last) {
        if (++pending < 400 && !last)
            return;
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the documents could not be written");
        batch = admin->batch();
        pending = 0;
    };
    for (int i = 0; i < count; ++i) {
        // The surveys are one second apart, with s000 the newest, so no two have the same creation
        // time.
        const Survey survey(Survey::Fields { .id = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')),
            .mapKey = QStringLiteral("surveys::feature_priority"),
            .enabled = i % 2 == 0,
            .createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - i * 1000) });
        batch.set(admin->doc(QStringLiteral("surveys/") + survey.id()), survey.forRequest({}));
        flush(false);
    }
    // Answer 457 goes to survey s057 from avatar a2, with account acc-7 and option 1. Each survey
    // gets 50 answers, and no pair of survey and avatar comes twice, so no document overwrites
    // another. The division needs at least one survey.
    for (int i = 0; i < answers; ++i) {
        const QString survey = QStringLiteral("s%1").arg(i % count, 3, 10, QLatin1Char('0'));
        const QString avatar = QStringLiteral("a%1").arg(i / count);
        batch.set(admin->doc(QStringLiteral("survey_votes/") + survey + QLatin1Char('_') + avatar),
            DocumentMap { { QStringLiteral("surveyId"), survey }, { QStringLiteral("avatarId"), avatar },
                { QStringLiteral("accountId"), QStringLiteral("acc-%1").arg(i % 50) },
                { QStringLiteral("optionIndex"), qint64(i % 3) } });
        flush(false);
    }
    flush(true);
    QWidget* page = rig.screens.pins.window->page();
    auto* column = new QVBoxLayout(page);
    rig.screens.pins.window->window()->resize(1280, 800);
    rig.screens.pins.window->window()->show();
    for (auto _ : state) {
        auto* screen = new SurveysScreenMobileWeb(*rig.surveys);
        column->addWidget(screen);
        // Waits for the full number of rows, so that a partly filled table doesn't end the timing.
        rig.screens.settle([screen, count] {
            return screen->table() && screen->table()->state().rows().has_value()
                && screen->table()->state().rows()->size() == count;
        });
        render();
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

} // namespace

// The first argument is the number of surveys, the second the number of answers over all of them.
BENCHMARK(BM_SurveysTableFirstDelivery)->Args({ 200, 10000 })->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
