// The sessions views on a shown window, in a family of 6 children, 3 devices and 20 modes: the
// sessions screen's first frame with 500 sessions of today, the device sheet's first frame with
// 1,000 sessions, and a delivery in which one live session changed (only its card is filled
// again).

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/profile.h"
#include "support/ui/sessions_rig.h"
#include "ui/sessions/sessions_screen_mobile_web.h"
#include "widgets/sessions/session_day_list_view.h"
#include "widgets/sessions/session_day_model.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Makes lists of sessions and measures two ways to the screen. The sessions screen gets them
// through the store, so its times include the path from a write to the table's rows; the device
// sheet's list view gets them straight from a model held in the benchmark. For both there is a
// benchmark that builds the view anew and one that keeps it and changes a single session by ten
// seconds online. Modes have to be in the hub before the sessions that name them are written.
QList<Session> sessions(const SessionsRig& rig, int count, qint64 spanMs, int changed = -1)
{
    // As 3 divides 6, each child stays with one device: the first and the fourth child share the
    // first one.
    static const QString kids[] = { PinFamily::kid, PinFamily::secondKid, QStringLiteral("k3"),
        QStringLiteral("k4"), QStringLiteral("k5"), QStringLiteral("k6") };
    static const QString devices[] = { PinFamily::pc, SessionsRig::studyPc, QStringLiteral("pc3") };
    QList<Session> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The times are spread evenly, oldest first: 1,000 sessions over seven days lie 604.8
        // seconds apart. Multiplying before dividing keeps the rounding below a millisecond, and
        // an empty count never reaches the division.
        list.append(rig.session(QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0')),
            rig.nowMs() - spanMs + spanMs * i / count, i % 50 == 0 ? 5 : 3600, [&](Session::Fields& f) {
                f.avatarId = kids[i % 6];
                f.deviceId = devices[i % 3];
                f.profileId = QStringLiteral("mode%1").arg(i % 20);
                // Every 50th session is still running and gets 5 instead of 3600: 10 of 500
                // sessions, 20 of 1,000.
                f.finished = i % 50 != 0;
                if (i == changed)
                    f.secondsOnline += 10;
            }));
    }
    return list;
}

// Writes the modes to the account and returns only when the hub has them. The 24 is four more than
// are written here, so the wait counts on modes the family already has.
void addModes(SessionsRig& rig)
{
    for (int i = 0; i < 20; ++i) {
        Profile::Fields mode;
        mode.name = QStringLiteral("Mode %1").arg(i);
        rig.putInAccount(QStringLiteral("profiles/mode%1").arg(i),
            Profile(QStringLiteral("mode%1").arg(i), mode).forRequest());
    }
    rig.settle([&rig] { return rig.hub().streams().listOfProfiles.currentValue()->size() >= 24; });
}

void BM_SessionsScreenFirstFrame(benchmark::State& state)
{
    SessionsRig rig;
    rig.start();
    addModes(rig);
    const qint64 sinceMidnight = rig.nowMs() - rig.todayStartMs();
    // One second less than the time since midnight puts the oldest session one second after
    // midnight, so that the whole list belongs to today.
    rig.putAll(sessions(rig, int(state.range(0)), sinceMidnight - 1000));
    QWidget* page = rig.pins.window->page();
    auto* column = new QVBoxLayout(page);
    rig.pins.window->window()->resize(1280, 800);
    rig.pins.window->window()->show();
    for (auto _ : state) {
        auto* screen = new SessionsScreenMobileWeb(*rig.services);
        column->addWidget(screen);
        rig.settle([screen] {
            return screen->table() && screen->table()->state().rows().has_value()
                && !screen->table()->state().rows()->isEmpty();
        });
        render();
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

// One live session of the day changes in the store: the screen's table takes the new list
// and builds again only the row of that session (the others are kept).
void BM_SessionsScreenOneLiveChanged(benchmark::State& state)
{
    SessionsRig rig;
    rig.start();
    addModes(rig);
    const qint64 sinceMidnight = rig.nowMs() - rig.todayStartMs();
    const int count = int(state.range(0));
    const QList<Session> first = sessions(rig, count, sinceMidnight - 1000);
    rig.putAll(first);
    QWidget* page = rig.pins.window->page();
    auto* column = new QVBoxLayout(page);
    rig.pins.window->window()->resize(1280, 800);
    rig.pins.window->window()->show();
    auto* screen = new SessionsScreenMobileWeb(*rig.services);
    column->addWidget(screen);
    // More than two rows are waited for because the second one is picked below.
    rig.settle([screen] {
        return screen->table() && screen->table()->state().rows().has_value()
            && screen->table()->state().rows()->size() > 2;
    });
    render();
    // A session shown near the top of the screen.
    const QString shownId = screen->table()->state().rows()->at(1).id();
    // The table's order may differ from the list's, so the session is found again by its id.
    int index = 0;
    while (first.at(index).id() != shownId)
        ++index;
    // The second variant is taken from a list built again with this index changed, so it has the
    // same id and ten more seconds online.
    const Session variants[2]
        = { first.at(index), sessions(rig, count, sinceMidnight - 1000, index).at(index) };
    // Compares only the seconds online of the row with the same id; a session without a row counts
    // as not shown.
    const auto shows = [screen](const Session& wanted) {
        for (const Session& row : *screen->table()->state().rows()) {
            if (row.id() == wanted.id())
                return row.fields().secondsOnline == wanted.fields().secondsOnline;
        }
        return false;
    };
    // The store already holds variants[0], so the first write has to be the other one; otherwise
    // the wait would be over before anything had arrived.
    int turn = 1;
    for (auto _ : state) {
        const Session& next = variants[turn++ % 2];
        rig.putAll({ next });
        rig.settle([&] { return shows(next); });
        render();
        benchmark::DoNotOptimize(screen->table()->rowWidget(0));
    }
    // The screen goes before the family it listens to.
    delete screen;
    render();
}

// Model and view are built and destroyed inside the timed loop, so both are part of the result.
// The view is declared after the model it refers to and is therefore destroyed first.
void BM_DeviceSheetFirstFrame(benchmark::State& state)
{
    SessionsRig rig;
    rig.start();
    addModes(rig);
    const QList<Session> list = sessions(rig, int(state.range(0)), 7 * 86'400'000LL);
    rig.pins.window->window()->resize(600, 800);
    rig.pins.window->window()->show();
    for (auto _ : state) {
        SessionDayModel model;
        SessionDayListView view(model, rig.pins.time(), {}, rig.pins.window->page());
        view.resize(600, 780);
        view.show();
        model.setSessions(list, rig.pins.time().dateTimeNow());
        render();
        benchmark::DoNotOptimize(view.card(0));
    }
}

void BM_DeviceSheetOneLiveChanged(benchmark::State& state)
{
    SessionsRig rig;
    rig.start();
    const int count = int(state.range(0));
    // With 1,000 sessions the changed one is number 950, the latest that is still running. This
    // holds for counts that are multiples of 50; for others the index would fall on a finished
    // session.
    const QList<Session> lists[2]
        = { sessions(rig, count, 7 * 86'400'000LL), sessions(rig, count, 7 * 86'400'000LL, count - 50) };
    SessionDayModel model;
    SessionDayListView view(model, rig.pins.time(), {}, rig.pins.window->page());
    view.resize(600, 780);
    rig.pins.window->window()->show();
    view.show();
    // The first list is set before the loop, so the loop measures only changes. It starts with
    // lists[1] for the same reason.
    model.setSessions(lists[0], rig.pins.time().dateTimeNow());
    render();
    int turn = 1;
    for (auto _ : state) {
        model.setSessions(lists[turn++ % 2], rig.pins.time().dateTimeNow());
        render();
        benchmark::DoNotOptimize(view.card(0));
    }
}

} // namespace

// The argument is the number of sessions.
BENCHMARK(BM_SessionsScreenFirstFrame)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionsScreenOneLiveChanged)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceSheetFirstFrame)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceSheetOneLiveChanged)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
