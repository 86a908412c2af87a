// The bonus chooser on a shown window with 100 bonuses: a tap on a tile, until its tick and the
// new totals are drawn (one row of the tiles model changes; the grid is not made again). Target:
// at most 16 ms of CPU time on a 2-core machine.
//
// The child's request dialog over a catalogue of 300 templates and 1,000 activities the child made
// in the last 30 days: from its making until its first frame with the grid is drawn. Target: at
// most 80 ms of CPU time on a 2-core machine (the child dashboard's bound).

#include "bench/ui/screen_bench_support.h"
#include "cloud/document_database.h"
#include "cloud/write_batch.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/bonus_grid.h"
#include "ui/activities/dialogs/bonus_tile.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/create_activity_child_style_dialog.h"
#include "widgets/layout/lazy_card_grid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

QList<Bonus> bonuses(int count)
{
    QList<Bonus> list;
    for (int i = 0; i < count; ++i) {
        Bonus::Fields fields;
        fields.name = QStringLiteral("Bonus %1").arg(i);
        fields.multiplierTokens = (i % 7) * 10 - 20;
        fields.multiplierGems = (i % 5) * 10;
        list.append(Bonus(QStringLiteral("b%1").arg(i), fields));
    }
    return list;
}

void tap(QWidget* tile)
{
    const QPointF at(tile->width() / 2.0, 8);
    QMouseEvent press(
        QEvent::MouseButtonPress, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &press);
    QApplication::sendEvent(tile, &release);
}

void BM_TapOnATile(benchmark::State& state)
{
    ActivityDialogsRig rig;
    rig.start();
    rig.hub().streams().listOfBonuses.add(bonuses(int(state.range(0))));
    auto* view = new ChooseBonusesView(*rig.services,
        { .approveMode = false,
            .activity = ActivityDialogsRig::activity(QStringLiteral("a1"), QStringLiteral("Read")) });
    rig.show(view, 620);
    rig.settle([view] { return view->showsChoice(); });
    render();
    const QList<BonusTile*>& tiles = view->grid()->tiles();
    int turn = 0;
    for (auto _ : state) {
        BonusTile* tile = tiles.at(turn++ % tiles.size());
        tap(tile);
        tile->repaint();
        render();
        benchmark::DoNotOptimize(view->chosen().size());
    }
    state.counters["builds"] = view->grid()->builds();
    delete view;
}

QList<ActivityTemplate> catalogue(int count)
{
    QList<ActivityTemplate> list;
    for (int i = 0; i < count; ++i) {
        ActivityInstance::Fields instance;
        instance.name = QStringLiteral("Activity %1").arg(i);
        ActivityTemplate::Fields fields;
        fields.templateInstance = ActivityInstance(instance);
        fields.reward = ActivityReward(0, i % 3, 0, i % 5);
        if (i % 4 == 1)
            fields.linkedSmartIds = { QStringLiteral("avat_") + PinFamily::kid };
        list.append(ActivityTemplate(QStringLiteral("t%1").arg(i), fields));
    }
    return list;
}

void BM_RequestDialogFirstFrame(benchmark::State& state)
{
    ActivityDialogsRig rig;
    rig.start(false);
    const int templates = int(state.range(0));
    const int activities = int(state.range(1));
    // Written in batches: one write at a time would have the hub recompute the day for each.
    for (int start = 0; start < activities; start += 400) {
        WriteBatch batch = rig.pins.hub.store.admin->batch();
        for (int i = start; i < std::min(activities, start + 400); ++i) {
            Activity::Fields fields
                = ActivityDialogsRig::activity(QString(), QStringLiteral("Made")).fields();
            fields.createdBy = PinFamily::kid;
            fields.parentActivityTemplate = QStringLiteral("t%1").arg(i % templates);
            fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(
                PinServicesRig::defaultNowMs - qint64(i % 29) * 86'400'000 - i * 1000);
            batch.set(rig.pins.hub.store.admin->doc(
                          ActivityDialogsRig::accountPath(QStringLiteral("activities/a%1").arg(i))),
                Activity(QStringLiteral("a%1").arg(i), fields).forRequest());
        }
        if (!StoreFixture::await(batch.commit()).ok())
            qFatal("the activities were not written");
    }
    rig.hub().streams().listOfActivityTemplates.add(catalogue(templates));
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    rig.show(host, 620);
    render();
    for (auto _ : state) {
        auto* dialog = new CreateActivityChildStyleDialog(*rig.editors, PinFamily::kid);
        column->addWidget(dialog);
        dialog->show();
        rig.settle([dialog] { return dialog->showsGrid(); });
        dialog->repaint();
        render();
        benchmark::DoNotOptimize(dialog->grid()->builtCount());
        state.PauseTiming();
        delete dialog;
        render();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_TapOnATile)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestDialogFirstFrame)->Args({ 300, 1000 })->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
