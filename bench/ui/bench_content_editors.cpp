// The staff console's content editors on a shown window, each from its opening to the painted
// frame of its first delivery (the store's query included): the quiz bank's public tab with
// 1,000 questions, the localisation table with 5,000 texts of one language, and the releases'
// notes tab with 500 notes. ZENTAVO_BENCH_SMOKE=1 (the ctest smoke run) takes a tenth of each.
// One file for the three, so that CI links and starts one benchmark for them.

#include "bench/ui/screen_bench_support.h"
#include "foundation/localisation_new.h"
#include "services/quiz_service.h"
#include "services/release_note_service.h"
#include "support/ui/staff_console_rig.h"
#include "ui/localisation/localisation_view.h"
#include "ui/quizzes/quizzes_view.h"
#include "ui/releases/releases_view.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>

using namespace zentavo;

namespace {

using bench::benchSize;
using bench::render;

// A host of the screen, 1280 × 800, in the rig's window.
QVBoxLayout* host(StaffConsoleRig& rig)
{
    // The layout belongs to the box it is installed on, so the returned column is valid only as
    // long as that box lives.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    box->setFixedHeight(800);
    rig.show(box, 1280);
    return column;
}

// Opens the screen, runs the loop until `delivered`, paints it; the screen then goes, untimed.
template <class Screen>
void firstDelivery(benchmark::State& state, QVBoxLayout* column, const std::function<Screen*()>& make,
    const std::function<bool(Screen*)>& delivered)
{
    // The caller has filled the store and shown the window by now, so the time covers the screen's
    // constructor, its query and its painting, but not the set-up.
    for (auto _ : state) {
        Screen* screen = make();
        // `make` returns a widget without a parent; adding it to the column of the shown host
        // gives it one and brings it into the window.
        column->addWidget(screen);
        // There is no limit on the turns, so `delivered` must come true in the end: the store has
        // to hold exactly as many documents as the predicate counts.
        while (!delivered(screen))
            render();
        render();
        // repaint() paints at once, where update() would leave the painting to a later event, so
        // the frame falls inside the timed part.
        screen->repaint();
        // Taking the screen down is paused out of the time. The render after the delete lets the
        // window settle without it, so that the next turn does not pay for this one.
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

void BM_QuizBankFirstDelivery(benchmark::State& state)
{
    // The same count fills the store and ends the wait; the two must not be read from different
    // places, or a smoke run would wait for rows that were never put.
    const int count = benchSize(state);
    StaffConsoleRig rig;
    QList<std::pair<QString, DocumentMap>> questions;
    const QuizQuestionType kinds[] = { QuizQuestionType::INFORMATION, QuizQuestionType::SELECT_ONE,
        QuizQuestionType::SELECT_MULTIPLE, QuizQuestionType::INPUT_TEXT };
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("q%1").arg(i, 5, 10, QLatin1Char('0'));
        // The kinds take turns, so 1,000 questions hold 250 of each. Question 6 has the id q00006,
        // is a SELECT_MULTIPLE and carries the clock's time less 6,000 ms.
        questions.append({ QuizService::collectionName + QLatin1Char('/') + id,
            StaffConsoleRig::questionDocument(id,
                QStringLiteral("Which animal sleeps by day, number %1?").arg(i), { QStringLiteral("PUBLIC") },
                kinds[i % 4], { QStringLiteral("Owl"), QStringLiteral("Cat") }, { QStringLiteral("Owl") },
                rig.screens.clock().nowMs() - i * 1000) });
    }
    rig.putAll(questions);
    QVBoxLayout* column = host(rig);
    // Screen is named outright because it cannot be deduced from lambdas passed as std::function.
    // The lambdas may hold the rig by reference, as firstDelivery returns before the rig goes.
    firstDelivery<QuizzesView>(
        state, column, [&rig] { return new QuizzesView(*rig.quizzes); },
        [count](QuizzesView* view) {
            // The order of the checks matters: the table may not exist yet, and its rows have no
            // value before a delivery. Comparing with the full count keeps an empty or partial
            // list from ending the wait.
            return view->table() && view->table()->state().rows()
                && view->table()->state().rows()->size() == count;
        });
}

void BM_LocalisationTableFirstDelivery(benchmark::State& state)
{
    const int count = benchSize(state);
    StaffConsoleRig rig;
    QList<std::pair<QString, DocumentMap>> entries;
    for (int i = 0; i < count; ++i) {
        // Forty texts share a page, so 5,000 texts make 125 pages: text_85 is on page_2. Every
        // fifth text has the optional description, the others none.
        const LocalisationNew entry(QStringLiteral("page_%1").arg(i / 40), QStringLiteral("text_%1").arg(i),
            QStringLiteral("The text number %1, as the program shows it on its page.").arg(i), LangEnum::EN,
            i % 5 == 0 ? std::optional<QString>(QStringLiteral("Where it shows")) : std::nullopt);
        // The collection in the path is the English one and has to agree with the LangEnum::EN of
        // the entries.
        entries.append({ QStringLiteral("localisations_en/") + entry.id(), entry.toJson() });
    }
    rig.putAll(entries);
    QVBoxLayout* column = host(rig);
    firstDelivery<LocalisationView>(
        state, column, [&rig] { return new LocalisationView(*rig.texts); },
        [count](LocalisationView* view) {
            return view->table() && view->table()->state().rows()
                && view->table()->state().rows()->size() == count;
        });
}

void BM_ReleasesFirstDelivery(benchmark::State& state)
{
    const int count = benchSize(state);
    StaffConsoleRig rig;
    QList<std::pair<QString, DocumentMap>> notes;
    for (int i = 0; i < count; ++i) {
        // Platforms run from 1 to 5. The version is made of i / 50 and i % 50, so no two notes
        // share one: note 123 is version 2.23.0, build 123, for platform 4.
        const ReleaseNote note(ReleaseNote::Fields { .platformId = 1 + i % 5,
            .version = QStringLiteral("%1.%2.0").arg(i / 50).arg(i % 50),
            .build = i,
            .preamble = QStringLiteral("What build %1 brings").arg(i),
            .items = { QStringLiteral("Faster start"), QStringLiteral("Fewer crashes") } });
        notes.append(
            { ReleaseNoteService::collectionName + QStringLiteral("/n%1").arg(i), note.forRequest() });
    }
    rig.putAll(notes);
    QVBoxLayout* column = host(rig);
    firstDelivery<ReleasesView>(
        state, column, [&rig] { return new ReleasesView(*rig.releases); },
        [count](ReleasesView* view) {
            // Here the rows are counted in the notes tab's own table.
            return view->notesTable() && view->notesTable()->state().rows()
                && view->notesTable()->state().rows()->size() == count;
        });
}

} // namespace

BENCHMARK(BM_QuizBankFirstDelivery)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalisationTableFirstDelivery)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleasesFirstDelivery)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is constructed, so the variable must be
    // set before that; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
