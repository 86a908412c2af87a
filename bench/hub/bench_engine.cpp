/*
 * Measures the hub's recurring work at three sizes: matching program names alone, a whole
 * supervision pass, and one tick of a running session. The two larger cases wire services together
 * on a test rig with a fake host and a clock started at a fixed noon. Their calls are coroutines,
 * so each is started with a continuation that raises a flag, and runUntil waits for that flag.
 * Both set the environment override before building any service and reset it after the inner scope
 * has destroyed them.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "hub/apps_blocker_rules.h"
#include "hub/desktop_native_bridge.h"
#include "hub/local_notification_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "model/calendar.h"
#include "services/app_lifecycle_state_service.h"
#include "services/application_service.h"
#include "services/device_service.h"
#include "services/online_status_service.h"
#include "services/screen_lock_service.h"
#include "services/time_bar_service.h"
#include "support/foundation/wait_until.h"
#include "support/host/fake_native_host.h"
#include "support/hub/hub_services_rig.h"
#include "support/services/fake_connectivity.h"
#include "support/services/fake_selected_ids.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zentavo;

namespace {

// Wednesday 4 March 2026, 12:00 UTC.
const QDateTime noon(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());

// 500 running programs of which every 50th is on the block list of 1,000 names.
QStringList runningPrograms()
{
    QStringList running;
    for (int i = 0; i < 500; ++i)
        running.append(QStringLiteral("Program %1 (x86).exe").arg(i));
    return running;
}

// Ten of the 1,000 names correspond to running programs: i = 100 gives "program 50 (x86)", and i =
// 900 gives "program 450 (x86)". They differ from the running "Program 50 (x86).exe" in case and
// in the missing suffix, so a plain text comparison would find none. The other 990 are "tool"
// names that no running program bears.
QStringList ruleNames()
{
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names.append(i % 100 == 0 ? QStringLiteral("program %1 (x86)").arg(i / 2)
                                  : QStringLiteral("tool%1.EXE").arg(i));
    return names;
}

// The flag is captured by reference and read again on each check, so it must be a variable that
// the awaited continuation writes to and that outlives this call.
void runUntil(const bool& done)
{
    (void)waitUntil([&done] { return done; }, -1);
}

// The matching alone: which of 500 running programs 1,000 names forbid. Target 1 ms.
void BM_Matching(benchmark::State& state)
{
    const QStringList running = runningPrograms();
    // Built once outside the loop, so the cost of preparing 1,000 names is not part of the
    // matching figure.
    const AppsBlockerRules rules(ruleNames(), {}, { QStringLiteral("zentavo") });
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.offending(running));
}

// One supervision pass over the fake host: the listing, the matching and the termination
// request with the notification. Target 3 ms (0.1 % of a core every 3 s).
void BM_SupervisionPass(benchmark::State& state)
{
    AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", "prod" } });
    {
        HubServicesRig rig(noon.toMSecsSinceEpoch());
        FakeNativeHost host;
        DesktopNativeBridge bridge(host);
        LocalNotificationService notifications(LogService::instance(), rig.clocked.time, host);
        ApplicationService applications(rig.provider, LogService::instance());
        FakeSelectedIds ids;
        HubStreams streams;
        // Declared after everything it is given, so it is destroyed first and its references stay
        // valid for its whole life.
        WindowsAppsBlockerService blocker(bridge, LogService::instance(), notifications, applications,
            *rig.devices, nullptr, ids, streams, { QStringLiteral("zentavo") });
        blocker.restrictedApps({}, ruleNames());
        const QStringList running = runningPrograms();
        // Past the first pass, which also syncs the installed programs.
        bool done = false;
        QCoro::Task<void> first = blocker.superviseApps().then([&done] { done = true; });
        runUntil(done);
        for (auto _ : state) {
            state.PauseTiming();
            // Puts the full list back before each pass, with the timing paused, so that
            // terminations asked for in the previous pass cannot leave this one with fewer
            // offenders.
            host.setRunningApps(running);
            done = false;
            state.ResumeTiming();
            QCoro::Task<void> pass = blocker.superviseApps().then([&done] { done = true; });
            runUntil(done);
            // The termination request answers on a later turn.
            QCoreApplication::processEvents();
        }
    }
    AppSharedPreferences::setEnvForTesting(std::nullopt);
}

// The hub's records for one family: 10 children, 50 rules, 200 sessions of today.
struct Family {
    QList<Avatar> avatars;
    QList<ModeRule> rules;
    QList<Session> sessions;
    Profile mode;
    Device pc;
    Account account;
};

// Builds records that refer to one another by id: child i is "kid" plus i with user "u" plus i,
// and rules, sessions and the mode use the same numbering. A change to one pattern must be carried
// into the others, or the tick would find fewer records that concern its child.
Family family()
{
    QList<Avatar> avatars;
    for (int i = 0; i < 10; ++i) {
        Avatar::Fields f;
        f.name = QStringLiteral("Child %1").arg(i);
        f.userId = QStringLiteral("u%1").arg(i);
        const Day day(86400, 86400, 300);
        f.allowances = Allowances(day, day, day, day, day, day, day);
        avatars.append(Avatar(QStringLiteral("kid%1").arg(i), f));
    }
    QList<ModeRule> rules;
    for (int i = 0; i < 50; ++i) {
        ModeRule::Fields f;
        f.id = QStringLiteral("r%1").arg(i);
        f.name = QStringLiteral("Rule %1").arg(i);
        f.ruleType = ModeRuleType::ALLOWED;
        f.priority = i % 4;
        // Modes repeat every 5 rules and children every 10, so a child's rules share one mode. For
        // kid1 they are rules 1, 11, 21, 31 and 41, all for m1, which is the mode returned below.
        f.modes = { QStringLiteral("m%1").arg(i % 5) };
        f.avatars = { QStringLiteral("kid%1").arg(i % 10) };
        f.devices = { QStringLiteral("ALL") };
        f.calendars = { Calendar::instanceDaily(Timestamp::fromDateTime(noon.addDays(-3))) };
        f.userBaseTime = 86400;
        f.maxAllowedTime = 86400;
        f.multiplier = 1;
        f.minutesPerToken = 5;
        rules.append(ModeRule(f));
    }
    QList<Session> sessions;
    for (int i = 0; i < 200; ++i) {
        Session::Fields f;
        f.avatarId = QStringLiteral("kid%1").arg(i % 10);
        f.userId = QStringLiteral("u%1").arg(i % 10);
        f.deviceId = QStringLiteral("dev%1").arg(i % 7);
        f.profileId = QStringLiteral("m%1").arg(i % 5);
        f.secondsOnline = 60;
        // Only multiples of 10 stay unfinished, and those 20 sessions all belong to kid0. The 20
        // sessions of kid1, the child used in the tick, are all finished.
        f.finished = i % 10 != 0;
        // Start times run from 10:00:00 for i = 0 to 11:39:30 for i = 199, so every session lies
        // on the same UTC day and before the rig's noon.
        f.createdAt = Timestamp::fromDateTime(noon.addSecs(-7200 + i * 30));
        f.updatedAt = f.createdAt;
        sessions.append(Session(QStringLiteral("s%1").arg(i), f));
    }
    Profile::Fields mode;
    mode.name = QStringLiteral("School");
    mode.linkedSmartIds = { QStringLiteral("avat_kid1") };
    mode.timeSlots
        = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, "00:00:00", "", "00:00:00") };
    mode.simpleRestrictApps = true;
    Account::Fields account;
    account.name = QStringLiteral("Family");
    account.featuresEnabled = { QStringLiteral("web_blocking") };
    return Family { avatars, rules, sessions, Profile(QStringLiteral("m1"), mode),
        Device(QStringLiteral("pc"), QStringLiteral("PC")), Account(QStringLiteral("a1"), account) };
}

// One tick of a running session with the hub's records in place. The session write is
// refused at once (no account id is selected), so the figure leaves the store write out.
// Target 5 ms.
void BM_Tick(benchmark::State& state)
{
    AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", "prod" } });
    {
        HubServicesRig rig(noon.toMSecsSinceEpoch());
        SelectedDependenciesService& hub = rig.start();
        // Gives work queued by the rig's start a few turns of the event loop before the records
        // below go in.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        FakeNativeHost host;
        LocalNotificationService notifications(LogService::instance(), rig.clocked.time, host);
        OnlineStatusService online(std::make_unique<FakeConnectivity>());
        ScreenLockService screenLock(rig.clocked.prefs);
        AppLifecycleStateService lifecycle(LogService::instance());
        TimeBarService timeBar(rig.clocked.time);
        ApplicationService applications(rig.provider, LogService::instance());
        WindowsAppsBlockerService blocker(rig.native, LogService::instance(), notifications, applications,
            *rig.devices, nullptr, *rig.holder, hub.streams(), { QStringLiteral("zentavo") });
        // Comes last because it takes references to the services above and a pointer to the
        // blocker, all of which must outlive it.
        TrackingService engine(notifications, LogService::instance(), *rig.holder, *rig.actions,
            *rig.sessions, hub, rig.clocked.time, *rig.modeRules, online, screenLock, lifecycle,
            rig.clocked.prefs, timeBar, &blocker);

        const Family f = family();
        HubStreams& s = hub.streams();
        s.selectedAccount.add(f.account);
        s.listOfAvatars.add(f.avatars);
        // Avatar 1 is kid1 and the mode is m1, the pair that five of the 50 rules name, so the
        // tick has matching rules to weigh. The records are placed before startSession so that the
        // session begins with them.
        s.lastAvatar = f.avatars.at(1);
        s.lastProfile = f.mode;
        s.selectedDevice.add(f.pc);
        s.listOfModeRules.add(f.rules);
        s.listOfTodaysAccountSessions.add(f.sessions);
        bool started = false;
        QCoro::Task<void> start = engine.startSession().then([&started](bool) { started = true; });
        runUntil(started);
        // After SkipWithError the loop below runs no iterations. Going on instead of returning
        // lets the environment override be reset at the end.
        if (!engine.currentSession())
            state.SkipWithError("the session did not start");
        for (auto _ : state) {
            bool done = false;
            QCoro::Task<void> tick = engine.tick().then([&done] { done = true; });
            runUntil(done);
        }
        // A session that ended during the loop would leave later ticks with little to do, so such
        // a run is reported as an error and not as a fast result.
        if (!engine.currentSession())
            state.SkipWithError("the session stopped");
    }
    AppSharedPreferences::setEnvForTesting(std::nullopt);
}

} // namespace

// Figures are in microseconds while the targets above are in milliseconds: 3 ms for a supervision
// pass reads as 3,000 here.
BENCHMARK(BM_Matching)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SupervisionPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The application object must exist before the benchmarks, which pump the event loop through
    // processEvents and runUntil.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the program with status 1 before anything is measured, so a
    // mistyped option does not pass unnoticed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
