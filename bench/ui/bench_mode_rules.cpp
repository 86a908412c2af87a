// The mode rules screen on a shown window: the first frame with 200 rules of two calendars each
// (6 children, 3 devices, 20 modes), and a delivery in which one rule's switch changed.

#include "bench/ui/screen_bench_support.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/mode_rules_rig.h"
#include "ui/mode_rules/mode_rules_view.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Feeds made-up rules through the hub's streams to the mode rules view and waits until the view's
// table state shows them. One benchmark builds a new view in each iteration over rules already
// delivered; the other keeps one view and delivers two lists in turn that differ in a single
// enabled flag. The family's children, devices and modes are added before the rules, whose ids
// point to them.
Calendar calendar(int rule, int index)
{
    const QString id = QStringLiteral("c%1-%2").arg(rule).arg(index);
    // Index 0 is a weekly calendar from 28800 to 32400 seconds (8 to 9 o'clock), index 1 a monthly
    // one an hour later. Both start a day before the rig's default time.
    return Calendar(Calendar::Fields {
        .id = id,
        .title = QStringLiteral("Slot %1").arg(index),
        .startDate = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 86'400'000),
        .timeSlots = { CalendarTimeSlot(id + QStringLiteral("-s"), 3600 * (8 + index), 3600 * (9 + index)) },
        .recurrenceType = index == 0 ? RecurrenceType::WEEKLY : RecurrenceType::MONTHLY,
        .recurrenceList = index == 0 ? QStringList { "Mon", "Wed" } : QStringList { "1", "15" },
    });
}

// The family's lists as the hub holds them: 6 children, 3 devices, 20 modes.
void fillFamily(HubStreams& streams)
{
    QList<Avatar> avatars;
    for (int i = 0; i < 6; ++i) {
        Avatar::Fields fields;
        fields.name = QStringLiteral("Child %1").arg(i);
        avatars.append(Avatar(QStringLiteral("a%1").arg(i), fields));
    }
    QList<Device> devices;
    for (int i = 0; i < 3; ++i)
        devices.append(Device(QStringLiteral("d%1").arg(i), QStringLiteral("Device %1").arg(i)));
    QList<Profile> modes;
    for (int i = 0; i < 20; ++i) {
        Profile::Fields fields;
        fields.name = QStringLiteral("Mode %1").arg(i);
        modes.append(Profile(QStringLiteral("m%1").arg(i), fields));
    }
    streams.listOfAvatars.add(avatars);
    streams.listOfDevices.add(devices);
    streams.listOfProfiles.add(modes);
}

// With the default of -1 no index matches and every rule is enabled. Otherwise only the rule at
// that index is switched off, so two lists of the same count differ in nothing else set here.
QList<ModeRule> rules(int count, int switched = -1)
{
    QList<ModeRule> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Starting from the fields of the shared instance leaves those not set below at its
        // values.
        ModeRule::Fields fields = ModeRule::instance().fields();
        fields.id = QStringLiteral("r%1").arg(i);
        fields.name = QStringLiteral("Rule %1").arg(i);
        fields.ruleType = i % 2 ? ModeRuleType::RESTRICTED : ModeRuleType::ALLOWED;
        // The two modes are never the same, as they lie 7 apart in a ring of 20: rule 15 has m15
        // and m2.
        fields.modes = { QStringLiteral("m%1").arg(i % 20), QStringLiteral("m%1").arg((i + 7) % 20) };
        fields.avatars = { QStringLiteral("a%1").arg(i % 6) };
        // Every third rule applies to all devices; the others name d1 or d2, so rule 4 gets d1 and
        // no rule names d0.
        fields.devices
            = i % 3 ? QStringList { QStringLiteral("d%1").arg(i % 3) } : QStringList { ModeRule::all };
        fields.calendars = { calendar(i, 0), calendar(i, 1) };
        fields.enabled = i != switched;
        list.append(ModeRule(fields));
    }
    return list;
}

void BM_FirstFrame(benchmark::State& state)
{
    ModeRulesRig rig;
    HubStreams& streams = rig.screen.hub().streams();
    fillFamily(streams);
    const QList<ModeRule> list = rules(int(state.range(0)));
    streams.listOfModeRules.add(list);
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    host->setFixedHeight(800);
    rig.screen.show(host, 1280);
    for (auto _ : state) {
        auto* view = new ModeRulesView(*rig.services);
        column->addWidget(view);
        render();
        // The rows are an optional that stays empty until the table has its first list, so the
        // events are run until it is set. The render after the loop takes in the work that the
        // rows' arrival leaves behind.
        while (!view->table()->state().rows())
            render();
        render();
        benchmark::DoNotOptimize(view->table()->rowWidget(0));
        state.PauseTiming();
        delete view;
        render();
        state.ResumeTiming();
    }
}

void BM_OneSwitchChanged(benchmark::State& state)
{
    ModeRulesRig rig;
    HubStreams& streams = rig.screen.hub().streams();
    fillFamily(streams);
    const int count = int(state.range(0));
    const QList<ModeRule> first = rules(count);
    streams.listOfModeRules.add(first);
    auto* view = new ModeRulesView(*rig.services);
    rig.screen.show(view, 1280);
    while (!view->table()->state().rows())
        render();
    render();
    // The switch of a rule on the screen changes: its row is built again, the others are not.
    const std::optional<QString> shownId = view->table()->state().rows()->at(2).id();
    int changed = 0;
    // The table may order its rows otherwise than the delivered list, so the rule in the third row
    // is found again by its id. From here on, changed is an index into the list and 2 is the row
    // on the screen.
    while (first.at(changed).id() != shownId)
        ++changed;
    const QList<ModeRule> lists[2] = { first, rules(count, changed) };
    // The view already shows lists[0], so counting starts at 1 to deliver the changed list first;
    // otherwise the first iteration would measure a delivery without a change.
    int turn = 1;
    for (auto _ : state) {
        // Worked out before turn is increased below. Turn 1 expects the rule off and delivers
        // lists[1], turn 2 expects it on and delivers lists[0].
        const bool enabled = turn % 2 == 0;
        streams.listOfModeRules.add(lists[turn++ % 2]);
        while (view->table()->state().data().at(changed).enabled() != enabled)
            render();
        render();
        // An iteration only counts if the changed row has a widget. The call doesn't leave the
        // body by itself; the loop ends after it and the run is reported as an error.
        if (view->table()->rowWidget(2) == nullptr)
            state.SkipWithError("the changed rule's row is not shown");
        benchmark::DoNotOptimize(view->table()->rowWidget(0));
    }
}

} // namespace

BENCHMARK(BM_FirstFrame)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneSwitchChanged)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
