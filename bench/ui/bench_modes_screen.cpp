// The modes screen on a shown window: from the first delivery of 20 modes, each with slots and
// a limit on every day, in a family of 6 children, to its painted frame.

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/modes_rig.h"
#include "ui/modes/modes_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Times one delivery to a screen that is already standing. In each iteration, with the clock
// paused, an empty list of modes is sent and a new screen is built and rendered; then the clock
// runs from the sending of the full list until its rows are there and painted. The children are
// delivered once, before the loop, and their ids are the ones the modes link to.
QList<Avatar> children()
{
    QList<Avatar> avatars;
    for (int i = 0; i < 6; ++i) {
        Avatar::Fields fields;
        fields.name = QStringLiteral("Child %1").arg(i);
        avatars.append(Avatar(QStringLiteral("a%1").arg(i), fields));
    }
    return avatars;
}

QList<Profile> modes(int count)
{
    const QStringList week { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };
    QList<Profile> list;
    for (int i = 0; i < count; ++i) {
        Profile::Fields fields;
        fields.name = QStringLiteral("Mode %1").arg(i);
        // Each mode is linked to two neighbouring children, wrapping at six: mode 5 has a5 and a0.
        fields.linkedSmartIds
            = { QStringLiteral("avat_a%1").arg(i % 6), QStringLiteral("avat_a%1").arg((i + 1) % 6) };
        fields.multiplier = i % 3 == 0 ? 0.5 : 1.0;
        // Six days are alike and the last has a larger first value, 10800 instead of 7200, so the
        // week isn't uniform.
        fields.allowances = Allowances(Day(7200, 86400, 900), Day(7200, 86400, 900), Day(7200, 86400, 900),
            Day(7200, 86400, 900), Day(7200, 86400, 900), Day(7200, 86400, 900), Day(10800, 86400, 900));
        // The later time comes before the slot's name and the earlier one after it.
        fields.timeSlots = { TimeSlot(week, QStringLiteral("12:00:00"), QStringLiteral("morning"),
                                 QStringLiteral("07:00:00")),
            TimeSlot(
                week, QStringLiteral("21:00:00"), QStringLiteral("afternoon"), QStringLiteral("14:00:00")) };
        fields.simpleRestrictApps = i % 4 == 1;
        list.append(Profile(QStringLiteral("b%1").arg(i), fields));
    }
    return list;
}

void BM_FirstDelivery(benchmark::State& state)
{
    ModesRig rig;
    HubStreams& streams = rig.screen.hub().streams();
    streams.listOfAvatars.add(children());
    const QList<Profile> list = modes(int(state.range(0)));
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    host->setFixedHeight(800);
    rig.screen.show(host, 1280);
    for (auto _ : state) {
        state.PauseTiming();
        // The screen shown before its modes come.
        streams.listOfProfiles.add(QList<Profile> {});
        auto* screen = new ModesScreenMobileWeb(*rig.services);
        column->addWidget(screen);
        render();
        // Waits for the empty list to arrive, so that rows() holds a value. The loop in the timed
        // part reads its size without checking.
        while (!screen->table()->state().rows())
            render();
        render();
        state.ResumeTiming();
        streams.listOfProfiles.add(list);
        // The old, empty rows are still there right after the sending, so the size tells when the
        // new list has come in.
        while (screen->table()->state().rows()->size() != list.size())
            render();
        render();
        host->repaint();
        benchmark::DoNotOptimize(screen->table()->rowWidget(0));
        state.PauseTiming();
        // The screen goes before the next iteration sends its empty list, so that list reaches
        // only the new screen.
        delete screen;
        render();
        state.ResumeTiming();
    }
}

} // namespace

// The argument is the number of modes.
BENCHMARK(BM_FirstDelivery)->Arg(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
