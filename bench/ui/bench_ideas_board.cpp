// The ideas-and-issues board's first delivery: 1,000 reports from the store to the shown
// board, with the family's votes.

#include "bench/ui/screen_bench_support.h"
#include "cloud/document_database.h"
#include "cloud/write_batch.h"
#include "model/report_vote.h"
#include "support/cloud/store_fixture.h"
#include "support/ui/shared_boards_rig.h"
#include "ui/ideas_and_issues/ideas_and_issues_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Fills the store through the admin database, in batches, and then times how long a new board
// takes to show what is there. Reports and votes are written once, before the loop, and the clock
// runs from the building of a board until it holds rows and the number of votes left. Deleting
// each board is kept out of the time, so every iteration starts from an empty column in the same
// window.
void BM_IdeasBoardFirstDelivery(benchmark::State& state)
{
    SharedBoardsRig rig;
    const int count = int(state.range(0));
    const std::shared_ptr<DocumentDatabase>& admin = rig.screens.pins.hub.store.admin;
    const Timestamp now = Timestamp::fromMillisecondsSinceEpoch(rig.screens.clock().nowMs());
    // A batch holds at most 500 writes.
    WriteBatch batch = admin->batch();
    int pending = 0;
    // Called once after each set, so pending counts the writes in the batch. With 1,000 reports it
    // commits after reports 400 and 800, and the last call writes the remaining 200 reports with
    // the 3 votes.
    const auto flush = [&admin, &batch, &pending](bool last) {
        if (++pending < 400 && !last)
            return;
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the documents could not be written");
        batch = admin->batch();
        pending = 0;
    };
    const IssueStatus stages[]
        = { IssueStatus::OPEN_FOR_VOTING, IssueStatus::SCHEDULED, IssueStatus::UNDER_REVIEW };
    for (int i = 0; i < count; ++i) {
        ReportIssue::Fields f;
        f.title = QStringLiteral("Report %1").arg(i);
        f.description
            = QStringLiteral("What report %1 is about, in a few words and **some** markdown").arg(i);
        // Category and status both come from i % 3, so they change together: reports 0, 3, 6 and
        // so on are all open for voting.
        f.category = IssueType(i % 3);
        f.status = stages[i % 3];
        f.accountId = PinFamily::account;
        f.votes = i % 17;
        f.tags = { QStringLiteral("tag%1").arg(i % 5) };
        batch.set(admin->doc(QStringLiteral("report_issue/r%1").arg(i, 4, 10, QLatin1Char('0'))),
            ReportIssue(f).forRequest(now));
        flush(false);
    }
    // The votes go to r0000, r0003 and r0006. Steps of three keep to reports that are open for
    // voting, and the padding must match the ids written above.
    for (int i = 0; i < 3; ++i) {
        const QString issue = QStringLiteral("r%1").arg(i * 3, 4, 10, QLatin1Char('0'));
        const ReportVote vote(ReportVote::Fields { .id = ReportVote::idFor(issue, PinFamily::account),
            .issueId = issue,
            .accountId = PinFamily::account });
        batch.set(admin->doc(QStringLiteral("report_votes/") + vote.id()), vote.forRequest(now));
        flush(false);
    }
    flush(true);
    QWidget* page = rig.screens.pins.window->page();
    auto* column = new QVBoxLayout(page);
    rig.screens.pins.window->window()->resize(1280, 800);
    rig.screens.pins.window->window()->show();
    for (auto _ : state) {
        auto* board = new IdeasAndIssuesScreenMobileWeb(*rig.board);
        column->addWidget(board);
        // Rows and votes arrive separately, so both are waited for; stopping at the rows alone
        // would leave the votes out of the time.
        rig.screens.settle([board] {
            return board->table() && board->table()->state().rows().has_value()
                && !board->table()->state().rows()->isEmpty() && board->votesLeft().has_value();
        });
        render();
        state.PauseTiming();
        delete board;
        render();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_IdeasBoardFirstDelivery)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so the variable has to
    // be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
