// The users page and a member's modes tab on a shown window: from the first delivery of their
// lists (100 members with balances and 20 modes; 40 modes) to the painted frame.

#include "bench/ui/screen_bench_support.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/email_service.h"
#include "services/uuid_service.h"
#include "support/ui/modes_rig.h"
#include "ui/avatars/avatars_screen_mobile_web.h"
#include "ui/avatars/avatars_services.h"
#include "ui/user_settings/mobile_avatar_modes_settings_tab.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/mode/mode_order_proxy.h"
#include "widgets/table/advanced_table_widget.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace zentavo;

namespace {

using bench::render;

// Measures how long the users page and a member's modes tab take from the delivery of a full list
// to a painted frame. The builders make members, balances and modes with predictable ids, and a
// host of fixed size shows the screen under test. Each turn publishes an empty list and builds a
// new screen with the timer paused, then publishes the full list, handles events until the screen
// holds it and repaints. The screen is deleted with the timer paused too, so its teardown isn't
// counted.
QList<Avatar> members(int count)
{
    QList<Avatar> avatars;
    for (int i = 0; i < count; ++i) {
        Avatar::Fields fields;
        fields.name = QStringLiteral("Member %1").arg(i, 3, 10, QLatin1Char('0'));
        fields.userType = i % 10 == 0 ? UserType::ACCOUNT_MANAGER : UserType::CHILD;
        avatars.append(Avatar(QStringLiteral("a%1").arg(i), fields));
    }
    return avatars;
}

// The keys a0, a1 and so on are the ids that members() gives, so with the same count each member
// has a balance. Member 8, for example, gets 0, 1, 2.0 and 24.
QHash<QString, ActivityReward> balances(int count)
{
    QHash<QString, ActivityReward> map;
    for (int i = 0; i < count; ++i)
        map.insert(QStringLiteral("a%1").arg(i), ActivityReward(0, i % 7, i * 0.25, i * 3));
    return map;
}

// Each mode links two members, the second three places further on and wrapped round: with 6
// members, mode 4 links avat_a4 and avat_a1. `members` is a divisor and must be above zero; with 3
// of them both links would name the same member.
QList<Profile> modes(int count, int members)
{
    const QStringList week { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };
    QList<Profile> list;
    for (int i = 0; i < count; ++i) {
        Profile::Fields fields;
        fields.name = QStringLiteral("Mode %1").arg(i);
        fields.linkedSmartIds = { QStringLiteral("avat_a%1").arg(i % members),
            QStringLiteral("avat_a%1").arg((i + 3) % members) };
        fields.timeSlots = { TimeSlot(week, QStringLiteral("12:00:00"), QStringLiteral("morning"),
                                 QStringLiteral("07:00:00")),
            TimeSlot(
                week, QStringLiteral("21:00:00"), QStringLiteral("afternoon"), QStringLiteral("14:00:00")) };
        list.append(Profile(QStringLiteral("b%1").arg(i), fields));
    }
    return list;
}

// Callers add their screen through the returned widget's layout, so the layout has to be set here.
// The fixed height and width give each turn the same area to lay out and paint.
QWidget* host(ModesRig& rig)
{
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    widget->setFixedHeight(800);
    rig.screen.show(widget, 1280);
    return widget;
}

void BM_UsersPageFirstDelivery(benchmark::State& state)
{
    ModesRig rig;
    FeatureScreenRig& screen = rig.screen;
    HubStreams& streams = screen.hub().streams();
    const QList<Avatar> list = members(int(state.range(0)));
    // Modes and balances are published once, ahead of the loop, so that a timed turn delivers the
    // member list alone.
    streams.listOfProfiles.add(modes(20, int(state.range(0))));
    streams.avatarsBalances.add(balances(int(state.range(0))));
    const AvatarsServices services {
        .hub = screen.hub(),
        .holder = screen.pins.holder(),
        .time = screen.pins.time(),
        .users = *screen.pins.hub.users,
        .avatars = *screen.pins.hub.avatars,
        .profiles = *screen.pins.hub.profiles,
        .uuids = UUIDService::instance(),
        .store = screen.pins.hub.provider,
        .log = LogService::instance(),
    };
    QWidget* shown = host(rig);
    for (auto _ : state) {
        state.PauseTiming();
        // Replaces the previous turn's members, so the new page starts from an empty list and the
        // timed part covers the step from 0 to 100 rows.
        streams.listOfAvatars.add(QList<Avatar> {});
        auto* page = new AvatarsScreenMobileWeb(services);
        shown->layout()->addWidget(page);
        render();
        // Waits until the table has a row list at all, even an empty one; the timed loop below
        // dereferences rows() without checking it.
        while (!page->table()->state().rows())
            render();
        render();
        state.ResumeTiming();
        streams.listOfAvatars.add(list);
        // One pass of the event loop need not bring the list as far as the table, so passes repeat
        // until the row counts match. This waiting belongs to the measured time.
        while (page->table()->state().rows()->size() != list.size())
            render();
        render();
        // repaint() paints before it returns, whereas update() would only queue the paint, so the
        // frame falls inside the measured span.
        shown->repaint();
        benchmark::DoNotOptimize(page->table()->rowWidget(0));
        state.PauseTiming();
        delete page;
        render();
        // The timer must be running when the turn ends, because the next turn begins by pausing
        // it.
        state.ResumeTiming();
    }
}

void BM_ModesTabFirstDelivery(benchmark::State& state)
{
    ModesRig rig;
    FeatureScreenRig& screen = rig.screen;
    HubStreams& streams = screen.hub().streams();
    EmailService emails(
        screen.pins.hub.http, QUrl(QStringLiteral("https://dns.test")), LogService::instance());
    const UserSettingsServices services {
        .hub = screen.hub(),
        .holder = screen.pins.holder(),
        .time = screen.pins.time(),
        .users = *screen.pins.hub.users,
        .avatars = *screen.pins.hub.avatars,
        .profiles = *screen.pins.hub.profiles,
        .actions = *screen.pins.hub.actions,
        .store = screen.pins.hub.provider,
        .preferences = screen.pins.preferences(),
        .log = LogService::instance(),
        .auth = *screen.pins.authService,
        .emails = emails,
    };
    const QList<Profile> list = modes(int(state.range(0)), 6);
    QWidget* shown = host(rig);
    for (auto _ : state) {
        state.PauseTiming();
        streams.listOfProfiles.add(QList<Profile> {});
        auto* tab = new MobileAvatarModesSettingsTab(services, PinFamily::kid);
        shown->layout()->addWidget(tab);
        render();
        state.ResumeTiming();
        streams.listOfProfiles.add(list);
        // The tab is taken as filled once its order model has a row for each mode, 40 with the
        // registered argument.
        while (tab->order().rowCount() != list.size())
            render();
        render();
        shown->repaint();
        state.PauseTiming();
        delete tab;
        render();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_UsersPageFirstDelivery)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModesTabFirstDelivery)->Arg(40)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the application object is built, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
