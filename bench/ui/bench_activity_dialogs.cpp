// The bonus chooser on a shown window with 100 bonuses: a tap on a tile, until its tick and the
// new totals are drawn (one row of the tiles model changes; the grid is not made again). Target:
// at most 16 ms of CPU time on a 2-core machine.

#include "hub/selected_dependencies_service.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/bonus_grid.h"
#include "ui/activities/dialogs/bonus_tile.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

void render()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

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

} // namespace

BENCHMARK(BM_TapOnATile)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
