// The activities screen on a shown window, current tab: the first delivery of today's open
// activities (500, and 1,000 beside it) and a delivery in which one of 500 changed. Only the
// rows in view are built.

#include "bench/ui/screen_bench_support.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_service.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/activities_screen_mobile_web.h"
#include "ui/activities/activities_screen_services.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// The result depends on the arguments alone, so two lists of one count differ just in the name at
// `changed`; -1 matches no index and leaves all names alone.
QList<Activity> activities(int count, int changed = -1)
{
    static const ActivityStatusEnum statuses[] = { ActivityStatusEnum::due, ActivityStatusEnum::rejected,
        ActivityStatusEnum::approval_required, ActivityStatusEnum::in_progress };
    const QString kids[] = { PinFamily::kid, PinFamily::secondKid };
    QList<Activity> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        ActivityInstance::Fields instance;
        instance.name = i == changed ? QStringLiteral("Changed") : QStringLiteral("Activity %1").arg(i);
        Activity::Fields fields;
        fields.instance = ActivityInstance(instance);
        fields.status = statuses[i % 4];
        const QString& kid = kids[i % 2];
        fields.belongSmartIds = { Avatar::getSmartId(kid) };
        fields.avatarMap.insert(kid, DocumentValue(kid));
        fields.tags = { QStringLiteral("chore") };
        fields.reward = ActivityReward(0, 2, 0, 10);
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - i * 60'000);
        list << Activity(QStringLiteral("a%1").arg(i), fields);
    }
    return list;
}

// Holds a shown window with the activities screen in it. The constructor starts the rig, builds
// the services from it and waits for the table; after that deliver() can use table() without a
// null check.
struct Screen {
    ActivityDialogsRig rig;
    std::unique_ptr<ActivitiesScreenServices> services;
    ActivitiesScreenMobileWeb* screen = nullptr;

    Screen()
    {
        rig.start();
        services = std::make_unique<ActivitiesScreenServices>(ActivitiesScreenServices {
            .hub = rig.hub(),
            .holder = rig.pins.holder(),
            .time = rig.pins.time(),
            .activities = *rig.pins.hub.activities,
            .templates = *rig.pins.hub.templates,
            .rating = rig.services->rating,
        });
        QWidget* page = rig.pins.window->page();
        screen = new ActivitiesScreenMobileWeb(*services, {}, { .mobileStyle = false }, page);
        (new QVBoxLayout(page))->addWidget(screen);
        rig.pins.window->window()->resize(1280, 800);
        rig.pins.window->window()->show();
        // Waits for rows to have a value, which an empty list also satisfies, so the first real
        // delivery finds the table ready.
        rig.settle([this] { return table() && table()->state().rows().has_value(); });
        render();
    }
    // The screen was given the services, and members are destroyed in reverse order, services
    // before rig. Left to its parent page, the screen would outlive the services.
    ~Screen() { delete screen; }
    // Null while there are no tabs or when the current view is not an activity table.
    AdvancedTableWidget<Activity>* table() const
    {
        return screen->tabs() ? dynamic_cast<AdvancedTableWidget<Activity>*>(screen->tabs()->currentView())
                              : nullptr;
    }
    void deliver(const QList<Activity>& list)
    {
        rig.hub().streams().todaysActivities.add(list);
        // Compares lengths alone, so a list as long as the one shown passes at once.
        // BM_OneActivityChanged therefore has a wait of its own.
        while (table()->state().isLoading()
            || table()->state().rows().value_or(QList<Activity> {}).size() != list.size())
            render();
        render();
    }
};

void BM_FirstDelivery(benchmark::State& state)
{
    Screen shown;
    const QList<Activity> list = activities(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the timer stopped, so each timed delivery fills the table from nothing.
        shown.deliver({});
        state.ResumeTiming();
        shown.deliver(list);
        benchmark::DoNotOptimize(shown.table()->state().rows()->size());
    }
}

void BM_OneActivityChanged(benchmark::State& state)
{
    Screen shown;
    const int count = int(state.range(0));
    const QList<Activity> lists[2] = { activities(count), activities(count, count / 2) };
    shown.deliver(lists[0]);
    // Starts at 1 because lists[0] is already shown; the turns then alternate, so each delivery
    // brings a change.
    int turn = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Past the table's throttle of same-length updates.
        shown.rig.pins.clock().advance(1'001);
        render();
        state.ResumeTiming();
        const QList<Activity>& next = lists[turn++ % 2];
        shown.rig.hub().streams().todaysActivities.add(next);
        // The lengths are equal here, so the wait looks for the changed activity itself, at index
        // 250 of 500, and gives up after 50 renders.
        for (int i = 0; i < 50 && !shown.table()->state().rows()->contains(next.at(count / 2)); ++i)
            render();
        benchmark::DoNotOptimize(shown.table()->state().rows()->size());
    }
}

} // namespace

BENCHMARK(BM_FirstDelivery)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneActivityChanged)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt picks its platform when the QApplication is built, so this has to come before it;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
