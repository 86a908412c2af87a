// The devices section on a shown window, in a family of 6 children and 50 devices: the screen's
// first frame, and a delivery in which one device's last session changed.

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar.h"
#include "model/device_session_info.h"
#include "support/ui/devices_rig.h"
#include "ui/devices/devices_screen_mobile_web.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Four more children beside the rig's two.
void addChildren(DevicesRig& rig)
{
    // The ids k3 to k6 are the ones benchDevice() names as users, so these children must be there
    // for the devices to refer to.
    for (int i = 3; i <= 6; ++i) {
        Avatar::Fields child;
        child.userType = UserType::CHILD;
        child.name = QStringLiteral("Child %1").arg(i);
        child.userId = QStringLiteral("u-k%1").arg(i);
        rig.putInAccount(
            QStringLiteral("avatars/k%1").arg(i), Avatar(QStringLiteral("k%1").arg(i), child).forRequest());
    }
    // Seven is the six children and one avatar beside them. currentValue() is dereferenced
    // unchecked, so the stream must have a value by now; both benchmarks start the rig first.
    rig.settle([&rig] { return rig.hub().streams().listOfAvatars.currentValue()->size() >= 7; });
}

// Everything but the session's time follows from the index, so a second call with the same index
// gives the same device with a newer session. Device 3 is d03, on MacIntel, last used by k4.
Device benchDevice(int i, qint64 sessionAtMs)
{
    static const QString platforms[] = { QStringLiteral("Win32"), QStringLiteral("android"),
        QStringLiteral("ios"), QStringLiteral("MacIntel") };
    static const QString users[] = { PinFamily::kid, PinFamily::secondKid, QStringLiteral("k3"),
        QStringLiteral("k4"), QStringLiteral("k5"), QStringLiteral("k6") };
    const QString id = QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0'));
    // The rig's device supplies the fields that are not set below.
    Device::Fields fields = DevicesRig::device(id, id, platforms[i % 4]).fields();
    fields.lastSignedAvatarId = users[i % 6];
    fields.lastSignedAccountId = PinFamily::account;
    // The first flag is false for every fifth device, beginning with d00, and true for the rest.
    fields.lastSessionInfo = std::make_shared<const DeviceSessionInfo>(
        i % 5 != 0, false, Timestamp::fromMillisecondsSinceEpoch(sessionAtMs));
    return Device(id, QStringLiteral("Device %1").arg(i), fields);
}

void putDevices(DevicesRig& rig, int count, int changed = -1, qint64 shift = 0)
{
    for (int i = 0; i < count; ++i) {
        // Sessions lie a minute apart, counted back from the rig's clock: d03 gets now less
        // 180,000 ms.
        const qint64 at = rig.pins.clock().nowMs() - 60'000LL * i + (i == changed ? shift : 0);
        const Device device = benchDevice(i, at);
        rig.pins.hub.put(QStringLiteral("devices/") + device.id(), device.forRequest());
    }
}

void BM_DevicesScreenFirstFrame(benchmark::State& state)
{
    DevicesRig rig;
    rig.start();
    addChildren(rig);
    const int count = int(state.range(0));
    putDevices(rig, count);
    // Strictly more than the count, because the list holds at least one device besides those put
    // here. Waiting before the loop keeps the store's delivery out of the first frame's time.
    rig.settle([&rig, count] { return rig.hub().streams().listOfDevices.currentValue()->size() > count; });
    QWidget* page = rig.pins.window->page();
    auto* column = new QVBoxLayout(page);
    rig.pins.window->window()->resize(1280, 800);
    rig.pins.window->window()->show();
    for (auto _ : state) {
        auto* screen = new DevicesScreenMobileWeb(*rig.services);
        column->addWidget(screen);
        // Any row ends this wait, as the hub's stream already has the devices when the screen is
        // built.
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

// One device's last session moves on: the table takes the new list (lists of the same length
// are held back for five seconds, so the clock moves past that outside the timing).
void BM_DevicesScreenOneSessionChanged(benchmark::State& state)
{
    DevicesRig rig;
    rig.start();
    addChildren(rig);
    const int count = int(state.range(0));
    putDevices(rig, count);
    rig.settle([&rig, count] { return rig.hub().streams().listOfDevices.currentValue()->size() > count; });
    QWidget* page = rig.pins.window->page();
    auto* column = new QVBoxLayout(page);
    rig.pins.window->window()->resize(1280, 800);
    rig.pins.window->window()->show();
    // One screen serves all the turns, since a change to a shown table is measured and not its
    // opening.
    auto* screen = new DevicesScreenMobileWeb(*rig.services);
    column->addWidget(screen);
    // The full list must be in the table before the loop starts, or the first turn would also time
    // the rest of that delivery. The loop then reads rows() without testing it.
    rig.settle([screen, count] {
        return screen->table() && screen->table()->state().rows().has_value()
            && screen->table()->state().rows()->size() > count;
    });
    render();
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.pins.clock().advance(DevicesScreenMobileWeb::updateThrottleMs + 1);
        // The shift is 1,000 ms on odd turns and 0 on even ones. With a throttle of 5,000 ms the
        // session's time moves on by 4,001 ms or 6,001 ms from one turn to the next, so it differs
        // from the last value each time.
        const qint64 shift = (++turn % 2) * 1000;
        const QString id = QStringLiteral("d03");
        // Index 3 and the 180,000 ms repeat what putDevices() gave d03; the id above must stay
        // that of the same index, as the wait looks for it.
        const Device next = benchDevice(3, rig.pins.clock().nowMs() - 180'000 + shift);
        state.ResumeTiming();
        rig.pins.hub.put(QStringLiteral("devices/") + id, next.forRequest());
        // The row is found by its id and not by its place in the table. The wait ends when its
        // session time is the one just put; a missing row or a row without a session keeps it
        // going.
        rig.settle([&] {
            for (const Device& row : *screen->table()->state().rows()) {
                if (row.id() == id)
                    return row.fields().lastSessionInfo
                        && row.fields().lastSessionInfo->updatedAt()
                        == next.fields().lastSessionInfo->updatedAt();
            }
            return false;
        });
        render();
    }
    // The screen was given the rig's services, so it is deleted while the rig is still alive.
    delete screen;
    render();
}

} // namespace

BENCHMARK(BM_DevicesScreenFirstFrame)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevicesScreenOneSessionChanged)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // This must come before the QApplication, which reads it on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
