// The app categories screen and the app picker on a shown window: the screen's first frame with
// 100 categories over 20 modes and three devices; the picker's first frame with 5,000 apps from
// three PCs, and the republication and repaint after one toggle. ZENTAVO_BENCH_SMOKE=1 (the
// ctest smoke run) takes a tenth of each size.

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/app_categories_rig.h"
#include "ui/app_categories/app_categories_screen_mobile_web.h"
#include "widgets/app_lists/select_apps_dialog.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::benchSize;
using bench::render;

// The benchmark's size, a tenth of it in the smoke run.

AppIdentifier app(int i)
{
    // The strings repeat the pattern that reportApps stores, so app(1) and app(2) name the same
    // programs as its second and third desktop app.
    return AppIdentifier(QStringLiteral("app%1.exe").arg(i), QStringLiteral("App %1").arg(i), std::nullopt);
}

// Publishes the family straight into the hub's streams, with no store behind it. The ids tie the
// three lists together: a mode refers to categories as "c0", "c1" and so on, the same ids the
// categories get further down, so the two patterns must change together.
void fillFamily(HubStreams& streams, int categories)
{
    QList<Device> devices;
    const char* platforms[] = { "win32", "android", "ios" };
    for (int i = 0; i < 3; ++i) {
        Device::Fields fields;
        fields.platform = QString::fromLatin1(platforms[i]);
        devices.append(Device(QStringLiteral("d%1").arg(i), QStringLiteral("Device %1").arg(i), fields));
    }
    QList<Profile> modes;
    for (int i = 0; i < 20; ++i) {
        Profile::Fields fields;
        fields.name = QStringLiteral("Mode %1").arg(i);
        // Even modes restrict and odd modes allow, so no mode does both, although each is given
        // both category lists below.
        fields.restrictApps = i % 2 == 0;
        fields.allowApps = i % 2 == 1;
        // A mode starts at its own number and takes each seventh category. With 100 categories
        // mode 0 gets c0, c7 up to c98, which is 15, and mode 19 gets c19 up to c96, which is 12.
        // With 10 categories mode 0 gets c0 and c7, and modes 10 to 19 get none.
        for (int c = i; c < categories; c += 7) {
            fields.blockedCategories.append(QStringLiteral("c%1").arg(c));
            fields.allowedCategories.append(QStringLiteral("c%1").arg(c));
        }
        modes.append(Profile(QStringLiteral("m%1").arg(i), fields));
    }
    QList<AppCategory> list;
    for (int i = 0; i < categories; ++i) {
        AppCategory::Fields fields;
        fields.name = QStringLiteral("Category %1").arg(i);
        // The same five apps go into each category for all three platforms, so a category carries
        // 15 identifiers however many categories there are.
        for (int a = 0; a < 5; ++a) {
            fields.windowsApps.append(app(a));
            fields.androidApps.append(app(a));
            fields.iosApps.append(app(a));
        }
        list.append(AppCategory(QStringLiteral("c%1").arg(i), fields));
    }
    // The benchmark makes its screens after this, so they depend on the streams still holding
    // these values when they are opened.
    streams.listOfDevices.add(devices);
    streams.listOfProfiles.add(modes);
    streams.listOfAppCategories.add(list);
}

// Times a screen from its construction; the family and the host are made once, before the loop.
void BM_ScreenFirstFrame(benchmark::State& state)
{
    AppCategoriesRig rig;
    fillFamily(rig.screen.hub().streams(), benchSize(state));
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    host->setFixedHeight(800);
    rig.screen.show(host, 1280);
    for (auto _ : state) {
        auto* screen = new AppCategoriesScreenMobileWeb(*rig.services);
        column->addWidget(screen);
        render();
        // rows() stays unset until the table has worked out its rows. The wait has no limit on
        // turns, so a table that never gets rows keeps the benchmark running.
        while (!screen->table()->state().rows())
            render();
        render();
        benchmark::DoNotOptimize(screen->table()->rowWidget(0));
        // Closing the screen is not part of the measurement. The render with the timer stopped
        // handles what the deletion leaves in the event queue, which the next round would
        // otherwise pay for.
        state.PauseTiming();
        delete screen;
        render();
        state.ResumeTiming();
    }
}

// Three PCs that reported the apps between them, each app on one or two of them.
void reportApps(AppCategoriesRig& rig, int count)
{
    // Only two devices are put here; the first of the three PCs, PinFamily::pc, is taken as the
    // rig provides it.
    rig.putDevice(AppCategoriesRig::secondPc, QStringLiteral("Second PC"), QStringLiteral("win32"));
    rig.putDevice(QStringLiteral("pc3"), QStringLiteral("Third PC"), QStringLiteral("win32"));
    const QString pcs[] = { PinFamily::pc, AppCategoriesRig::secondPc, QStringLiteral("pc3") };
    QList<AppCategoriesRig::DesktopApp> apps[3];
    // Deals the apps out in turn: app 4 goes to the second PC, and 5,000 apps make lists of 1,667,
    // 1,667 and 1,666.
    for (int i = 0; i < count; ++i)
        apps[i % 3].append({ QStringLiteral("App %1").arg(i), QStringLiteral("app%1.exe").arg(i) });
    for (int d = 0; d < 3; ++d)
        rig.putDesktopApps(pcs[d], apps[d]);
}

// The family of both picker benchmarks and the shown box the pickers go in, made once: writing
// the reported apps is the slow part.
struct PickerFamily {
    AppCategoriesRig rig;
    // Not owned here: the layout belongs to the host widget it is made on.
    QVBoxLayout* column = nullptr;
};
// Empty until the first picker benchmark asks for it, then shared by both.
std::unique_ptr<PickerFamily> pickerFamily;

// The count matters on the first call only. A later call with another size gets the family already
// made, so both picker benchmarks have to be registered with the same size.
PickerFamily& pickerRig(int count)
{
    if (!pickerFamily) {
        pickerFamily = std::make_unique<PickerFamily>();
        reportApps(pickerFamily->rig, count);
        auto* host = new QWidget;
        pickerFamily->column = new QVBoxLayout(host);
        host->setFixedHeight(800);
        pickerFamily->rig.screen.show(host, 620);
    }
    return *pickerFamily;
}

// Returns once the picker has published its apps and its table has rows. The picker sits in the
// shared column, so a caller that wants it gone deletes it.
SelectAppsDialog* openPicker(AppCategoriesRig& rig, QVBoxLayout* column)
{
    auto* picker = new SelectAppsDialog(rig.services->lists,
        SelectAppsDialog::Params {
            .title = QStringLiteral("Windows apps"),
            .devices = rig.screen.hub().streams().listOfDevices.currentValue().value_or(QList<Device> {}),
            .selectedApps = { app(1), app(2) },
        });
    column->addWidget(picker);
    // Both conditions are needed: the picker's own list may be out before the table has turned it
    // into rows.
    while (!picker->isPublished() || !picker->table()->state().rows())
        render();
    render();
    return picker;
}

void BM_PickerFirstFrame(benchmark::State& state)
{
    PickerFamily& family = pickerRig(benchSize(state));
    for (auto _ : state) {
        SelectAppsDialog* picker = openPicker(family.rig, family.column);
        benchmark::DoNotOptimize(picker->shownApps().size());
        state.PauseTiming();
        delete picker;
        render();
        state.ResumeTiming();
    }
}

void BM_PickerToggle(benchmark::State& state)
{
    PickerFamily& family = pickerRig(benchSize(state));
    SelectAppsDialog* picker = openPicker(family.rig, family.column);
    // A copy, since each toggle republishes the list and a reference into the old one could be
    // left dangling. The index needs at least six shown apps; the smoke size of 500 is well above
    // that.
    const AppIdentifier toggled = picker->shownApps().at(5);
    bool on = false;
    for (auto _ : state) {
        // Alternating the state makes each round a real change after the first: true, false, true
        // and so on for the same app.
        on = !on;
        picker->toggleApp(on, toggled);
        // The table has taken the republished list (shared with the picker's) and sorted it.
        for (int turns = 0; turns < 1000
             && (picker->table()->state().data().constData() != picker->shownApps().constData()
                 || !picker->table()->state().rows());
             ++turns)
            render();
        render();
        picker->repaint();
    }
}

} // namespace

BENCHMARK(BM_ScreenFirstFrame)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerFirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerToggle)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The family holds widgets, which must be gone before the QApplication is. Left to static
    // destruction, they would go after main has returned and the application has been destroyed.
    pickerFamily.reset();
    return 0;
}
