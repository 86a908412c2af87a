// The staff console's tables and lists, each opened on a shown window over the data already
// stored: from the screen's making to its painted frame with the first delivery shown. The
// families (5,000, with 15,000 people read once), find user (10,000 people), the usage reports
// (1,000, with their sums), the picture gallery (1,000 pictures, only the tiles in view made)
// and the storage browser (a folder of 2,000 objects). The families also count when the people
// (people_ms) and the families (families_ms) had been read. ZENTAVO_BENCH_SMOKE=1 (the ctest
// smoke run) takes a tenth of each size.

#include "cloud/firebase_storage.h"
#include "cloud/storage_upload_task.h"
#include "model/account_report.h"
#include "model/image_gallery_picture.h"
#include "support/foundation/finish_task.h"
#include "support/ui/console_rig.h"
#include "ui/account_tools/account_report_view.h"
#include "ui/account_tools/account_tools_view.h"
#include "ui/account_tools/fire_files_edit_table.h"
#include "ui/account_tools/image_gallery_model.h"
#include "ui/account_tools/image_gallery_view.h"
#include "ui/super_admin/accounts_view.h"
#include "widgets/layout/lazy_card_grid.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

// The variable must be the number 1. Unset or not a number reads as 0 and gives the full size. The
// division is whole: 5,000 becomes 500, and a size under 10 would become 0.
int consoleBenchSize(const benchmark::State& state)
{
    const int size = int(state.range(0));
    return qEnvironmentVariableIntValue("ZENTAVO_BENCH_SMOKE") == 1 ? size / 10 : size;
}

// Delivers the queued events, then handles what is pending, including work the first call caused.
// It does not wait for new events, so work set on the rig's clock needs consoleWaitFor to move
// that clock.
void consoleRender()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The rig's clock moves in short steps until the condition holds: the tables' passes are
// spread over the clock's turns.
template <class Condition> void consoleWaitFor(ConsoleRig& rig, Condition condition)
{
    // The condition is tested before the first step, so one that already holds costs no clock
    // time. Each step is 5 ms of the rig's clock, not real time, and the loop has no limit: a
    // condition that never holds never lets it end.
    while (!condition()) {
        rig.clock().advance(5);
        consoleRender();
    }
}

// The end of a timed delivery: the shown page painted once more; then, outside the timing,
// what the case reports of it, and the page closed.
void consoleFinish(
    benchmark::State& state, ConsoleRig& rig, QWidget* page, const std::function<void()>& report = {})
{
    // This render and the repaint are still timed, so the result includes the painted frame and
    // not just the arrival of the data.
    consoleRender();
    page->repaint();
    state.PauseTiming();
    // The report runs before the page is closed because it reads counts from it. An empty
    // function, the default, is skipped.
    if (report)
        report();
    // The navigator is taken from its parent first and then destroyed by its owning pointer. The
    // page goes with it, so callers must not touch their view after consoleFinish.
    rig.navigator->setParent(nullptr);
    rig.navigator.reset();
    consoleRender();
    state.ResumeTiming();
}

// The document of family i, made from its number alone, so runs store the same data. The tags,
// country, language and sandbox mark vary with different divisors (7, 2 and 11), which mixes them:
// family 0 is "school" and sandboxed, family 7 is "school" only.
DocumentMap consoleAccount(int i)
{
    // Creation times lie one minute apart, so no two families share one. The LL suffix makes that
    // product 64 bits wide; as a plain int it would overflow from family 35,792 on.
    return DocumentMap { { QStringLiteral("accountManagers"), DocumentValue(DocumentList {}) },
        { QStringLiteral("featuresEnabled"), DocumentValue(DocumentList {}) },
        { QStringLiteral("googleIds"), DocumentValue(DocumentList {}) },
        { QStringLiteral("activityTemplatesMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("groupsMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("rateOptions"),
            DocumentValue(DocumentMap { { QStringLiteral("tokensIntoOneGem"), DocumentValue(10) },
                { QStringLiteral("gemsIntoOneMoney"), DocumentValue(3) } }) },
        { QStringLiteral("releaseGroup"), DocumentValue(DocumentList {}) },
        { QStringLiteral("verified"), DocumentValue(true) },
        { QStringLiteral("name"), DocumentValue(QStringLiteral("Family %1").arg(i)) },
        { QStringLiteral("surname"), DocumentValue(QStringLiteral("Family")) },
        { QStringLiteral("tags"),
            DocumentValue(DocumentList { DocumentValue(i % 7 == 0 ? "school" : "home") }) },
        { QStringLiteral("createdAt"),
            DocumentValue(Timestamp::fromMillisecondsSinceEpoch(1'760'000'000'000 + i * 60'000LL)) },
        { QStringLiteral("country"), DocumentValue(i % 2 ? "Finland" : "Spain") },
        { QStringLiteral("lang"), DocumentValue(i % 2 ? "fi" : "es") },
        { QStringLiteral("sandBox"), DocumentValue(i % 11 == 0) } };
}

// The person's families go in as a map from each account id to itself, which is how a user
// document is tied to the accounts put beside it.
DocumentMap consolePerson(int i, const QStringList& accounts)
{
    DocumentMap families;
    for (const QString& account : accounts)
        families.insert(account, DocumentValue(account));
    return DocumentMap { { QStringLiteral("name"), DocumentValue(QStringLiteral("Person %1").arg(i)) },
        { QStringLiteral("email"), DocumentValue(QStringLiteral("person%1@example.com").arg(i)) },
        { QStringLiteral("accountsMap"), DocumentValue(families) },
        { QStringLiteral("avatarsMap"), DocumentValue(DocumentMap {}) },
        { QStringLiteral("metadata"),
            DocumentValue(DocumentMap { { QStringLiteral("age"), DocumentValue(2010 + i % 12) } }) } };
}

// Deals the people out over the families in turn. With 5,000 families and 15,000 people, a0 gets
// u0, u5000 and u10000, so each family has three. There must be at least one family when there are
// people, since the number is a divisor.
void putFamilies(ConsoleRig& rig, int families, int people)
{
    QList<std::pair<QString, DocumentMap>> accounts;
    for (int i = 0; i < families; ++i)
        accounts.append({ QStringLiteral("a%1").arg(i), consoleAccount(i) });
    rig.putMany(QStringLiteral("accounts"), accounts);
    QList<std::pair<QString, DocumentMap>> users;
    for (int i = 0; i < people; ++i)
        users.append(
            { QStringLiteral("u%1").arg(i), consolePerson(i, { QStringLiteral("a%1").arg(i % families) }) });
    rig.putMany(QStringLiteral("users"), users);
}

// One round has three waits on the same view: the people, the families' data, then the finished
// rows. The first two only mark times on the way; the benchmark's own figure runs through to the
// painted page.
void BM_FamiliesFirstDelivery(benchmark::State& state)
{
    const int families = consoleBenchSize(state);
    ConsoleRig rig;
    putFamilies(rig, families, 3 * families);
    for (auto _ : state) {
        // Real elapsed time, unlike the rig's clock that consoleWaitFor moves. It starts anew each
        // round and the counters are overwritten, so they show the last round.
        QElapsedTimer clock;
        clock.start();
        auto* view = new AccountsView(*rig.console);
        rig.show(view);
        // users() is unset until the people have been read, so an empty result would also end this
        // wait.
        consoleWaitFor(rig, [view] { return view->users().has_value(); });
        state.counters["people_ms"] = double(clock.elapsed());
        // The table may not exist yet, hence the null test. families_ms counts from the start of
        // the round and so includes people_ms.
        consoleWaitFor(rig, [view, families] {
            AdvancedTableWidget<Account>* table = view->table();
            return table && table->state().data().size() == families;
        });
        state.counters["families_ms"] = double(clock.elapsed());
        // Having the data is not enough: the table still has to work out its rows and leave its
        // loading state before the page shows them.
        consoleWaitFor(rig, [view, families] {
            AdvancedTableWidget<Account>* table = view->table();
            return table && table->state().rows() && !table->state().isLoading()
                && table->state().data().size() == families;
        });
        consoleFinish(state, rig, view,
            [&] { state.counters["rows"] = double(view->table()->state().rows()->size()); });
    }
}

void BM_FindUserFirstDelivery(benchmark::State& state)
{
    const int people = consoleBenchSize(state);
    ConsoleRig rig;
    // Ten people to a family: 10,000 people share 1,000 families. The lower bound of 1 keeps
    // putFamilies from dividing by zero when there are fewer than 10 people.
    putFamilies(rig, std::max(1, people / 10), people);
    for (auto _ : state) {
        // The route's query chooses the tab that opens, so the users' table is reached without a
        // click.
        auto* view = new AccountToolsView(*rig.tools, QStringLiteral("#/account_tools?system_config_tab=4"));
        rig.show(view);
        // Waits for the full number of rows, not just for some, so a first part of the people does
        // not end the timing early.
        consoleWaitFor(rig, [view, people] {
            AdvancedTableWidget<User>* table = view->usersTable();
            return table && table->state().rows() && !table->state().isLoading()
                && table->state().rows()->size() == people;
        });
        consoleFinish(state, rig, view);
    }
}

void BM_ReportsFirstDelivery(benchmark::State& state)
{
    const int count = consoleBenchSize(state);
    ConsoleRig rig;
    // Yesterday's reports, as the table opens on them.
    const qint64 yesterday = rig.clock().nowMs() - 86'400'000;
    QList<std::pair<QString, DocumentMap>> reports;
    // The figures repeat with different periods, so the sums have varied values to add up and are
    // the same in each run.
    for (int i = 0; i < count; ++i) {
        AccountReport::Fields f;
        f.accountName = QStringLiteral("Family %1").arg(i);
        f.accountId = QStringLiteral("a%1").arg(i);
        f.numberOfTransactions = i % 40;
        f.usedDevices = 1 + i % 3;
        f.activeAvatars = 1 + i % 4;
        f.activitiesCreated = i % 12;
        f.activitiesCompleted = i % 9;
        f.totalSessions = i % 30;
        f.tokenEarned = i % 200;
        f.gemsEarned = i % 50;
        // Taking off the remainder of a day's milliseconds rounds down to midnight UTC, and adding
        // i gives each report its own time. 1,000 reports thus fall within the first second of
        // yesterday.
        f.createdAt = Timestamp::fromMillisecondsSinceEpoch(yesterday - (yesterday % 86'400'000) + i);
        // The report is made with an empty id, as the document's id is the "r0", "r1" given beside
        // it.
        reports.append({ QStringLiteral("r%1").arg(i), AccountReport(QString(), f).forRequest() });
    }
    rig.putMany(QStringLiteral("account_reports"), reports);
    for (auto _ : state) {
        auto* view = new AccountReportView(*rig.tools);
        rig.show(view);
        // This view's table is read without a null test, so it has to exist as soon as the view is
        // made, unlike the families' table.
        consoleWaitFor(rig, [view, count] {
            AdvancedTableWidget<AccountReport>* table = view->table();
            return table->state().rows() && !table->state().isLoading()
                && table->state().rows()->size() == count;
        });
        consoleFinish(state, rig, view);
    }
}

void BM_GalleryFirstDelivery(benchmark::State& state)
{
    const int count = consoleBenchSize(state);
    ConsoleRig rig;
    QList<std::pair<QString, DocumentMap>> pictures;
    for (int i = 0; i < count; ++i) {
        // All pictures share one stem, and the second repeats every 50, so 1,000 pictures have 20
        // for each "run" stem. Each third picture, starting with the first, has no time of last
        // use, which covers the unset case too.
        const ImageGalleryPicture picture(ImageGalleryPicture::Fields {
            .url = QStringLiteral("http://pics.test/%1.png").arg(i),
            .stems = { QStringLiteral("dog"), QStringLiteral("run%1").arg(i % 50) },
            .lastUsedAt = i % 3 ? std::optional(Timestamp::fromMillisecondsSinceEpoch(1'760'000'000'000 + i))
                                : std::nullopt });
        pictures.append({ QStringLiteral("p%1").arg(i), picture.forRequest() });
    }
    rig.putMany(QStringLiteral("image_gallery"), pictures);
    for (auto _ : state) {
        auto* view = new ImageGalleryView(*rig.tools);
        rig.show(view);
        // The model must hold all the pictures but the grid needs only one built tile: tiles are
        // made for the view, so waiting for as many tiles as pictures might never end.
        consoleWaitFor(rig,
            [view, count] { return view->model().rowCount() == count && view->grid()->builtCount() > 0; });
        consoleFinish(
            state, rig, view, [&] { state.counters["tiles"] = double(view->grid()->builtCount()); });
    }
}

// Times the opening of a folder, not of the browser: the table is made and its top level loaded
// with the timer stopped.
void BM_StorageFolderFirstDelivery(benchmark::State& state)
{
    const int count = consoleBenchSize(state);
    ConsoleRig rig;
    for (int i = 0; i < count; ++i)
        rig.seed(QStringLiteral("big/object-%1.png").arg(i, 5, 10, QLatin1Char('0')));
    for (auto _ : state) {
        state.PauseTiming();
        auto* table = new FireFilesEditTable(*rig.tools);
        rig.show(table);
        // All objects were put under one folder, so the top level is ready when it shows a single
        // entry. The loading test keeps a list still on its way from being taken as the result.
        consoleWaitFor(rig, [table] { return !table->isLoading() && table->entries().size() == 1; });
        // A copy, because the click replaces the entries and a reference into the old list could
        // not be relied on.
        const FireFile folder = table->entries().first();
        state.ResumeTiming();
        table->onClick(folder);
        // Expects one entry more than the objects in the folder: 2,001 for 2,000. A change in what
        // the table lists beside the objects has to be matched here, or the wait does not end.
        consoleWaitFor(
            rig, [table, count] { return !table->isLoading() && table->entries().size() == count + 1; });
        // Reports how many rows were really built, which can be far fewer than the entries.
        consoleFinish(
            state, rig, table, [&] { state.counters["rows"] = double(table->list()->builtCount()); });
    }
}

} // namespace

BENCHMARK(BM_FamiliesFirstDelivery)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUserFirstDelivery)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsFirstDelivery)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFirstDelivery)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorageFolderFirstDelivery)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Lets the widgets be shown and painted without a display. It must come before the
    // QApplication, which reads it when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
