// The event log's first delivery: 1,000 actions of today (the staff's limit), a third of them
// user or mode changes with their diffs, from the store to the shown table.

#include "bench/ui/screen_bench_support.h"
#include "hub/global_data_holder.h"
#include "support/ui/parent_console_rig.h"
#include "ui/events/events_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Two keys stand on both sides and two only in diffNow, so the diff has changed values as well as
// new ones. For i = 5 the name goes from "Sam" to "Sam 5" and the limit from 3600 to 3605; for i =
// 0 the limit is the same on both sides.
DocumentMap changes(int i)
{
    DocumentMap now { { QStringLiteral("name"), DocumentValue(QStringLiteral("Sam %1").arg(i)) },
        { QStringLiteral("mon_limitSeconds"), DocumentValue(qint64(3600 + i)) },
        { QStringLiteral("timeSlots_2_days"), DocumentValue(QStringLiteral("1,2,3")) },
        { QStringLiteral("bgColor"), DocumentValue(QStringLiteral("4")) } };
    DocumentMap was { { QStringLiteral("name"), DocumentValue(QStringLiteral("Sam")) },
        { QStringLiteral("mon_limitSeconds"), DocumentValue(qint64(3600)) } };
    return DocumentMap { { QStringLiteral("diffNow"), DocumentValue(now) },
        { QStringLiteral("diffWas"), DocumentValue(was) } };
}

void BM_EventLogFirstDelivery(benchmark::State& state)
{
    ParentConsoleRig rig;
    rig.start();
    const int count = int(state.range(0));
    // The actions are spread over the part of today that has passed on the rig's clock, so none
    // lies in the future or on yesterday's date.
    const qint64 sinceMidnight = rig.nowMs() - rig.todayStartMs();
    QList<std::pair<QString, DocumentMap>> documents;
    static const char* names[] = { "User changed", "Mode changed", "Change mode request" };
    for (int i = 0; i < count; ++i) {
        Action::Fields f;
        f.id = QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0'));
        f.userId = i % 7 == 0 ? QStringLiteral("SYSTEM_USER") : PinFamily::parentUser;
        f.targetUserId = PinFamily::kidUser;
        // The names take turns by i % 3, and the payload below follows the same remainder: the
        // first two names carry a diff, the third none. Of 1,000 actions 667 have one.
        f.action = QString::fromLatin1(names[i % 3]);
        // Multiplying before dividing keeps the spacing even. At noon, action 500 of 1,000 lies
        // 43,199,000 * 500 / 1000 = 21,599,500 ms after midnight; the last stays more than a
        // second before now.
        f.createdAt
            = Timestamp::fromMillisecondsSinceEpoch(rig.todayStartMs() + (sinceMidnight - 1000) * i / count);
        f.deviceId = PinFamily::pc;
        f.targetDeviceId = SessionsRig::studyPc;
        f.reason = QStringLiteral("Because");
        if (i % 3 != 2)
            f.payload = DocumentValue(changes(i));
        // Even-numbered actions are done at the moment they were created; the others keep doneAt
        // unset.
        if (i % 2 == 0)
            f.doneAt = f.createdAt;
        documents.append({ *f.id, Action(f).forRequest() });
    }
    rig.putMany(QStringLiteral("actions"), documents);
    // The wait below needs all 1,000 rows, which is the staff's limit, so the flag is published
    // before any screen is built.
    rig.pins.holder().publishIsSuperAdmin(true);
    QWidget* page = rig.pins.window->page();
    auto* column = new QVBoxLayout(page);
    rig.pins.window->window()->resize(1280, 800);
    rig.pins.window->window()->show();
    for (auto _ : state) {
        auto* screen = new EventsScreenMobileWeb(*rig.events);
        column->addWidget(screen);
        // The wait asks for equality, so the rows shown must be the ones put here and no others.
        rig.settle([screen, count] {
            return screen->table() && screen->table()->state().rows().has_value()
                && screen->table()->state().rows()->size() == count;
        });
        render();
        // Deleting the screen and rendering the emptied page stay outside the time.
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_EventLogFirstDelivery)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
