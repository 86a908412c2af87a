/*
 * Runs the session engine, TrackingService, over a family kept in an embedded store and checks
 * when it starts, charges, locks and stops a child's session. A test describes the family, stores
 * it with putFamily(), then calls startEngine(), which builds the hub, the apps blocker and the
 * engine on one fake clock. Advancing that clock fires timers and lets the store deliver its
 * changes back to the engine. Results are read from three sides: the engine's own state, the lock
 * requests and journal of native calls, and the sessions and actions written to the store.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/cached_preferences.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "hub/local_notification_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "model/access_type.h"
#include "model/historical_multiplier.h"
#include "services/app_lifecycle_state_service.h"
#include "services/application_service.h"
#include "services/mode_rule_service.h"
#include "services/online_status_service.h"
#include "services/screen_lock_service.h"
#include "services/time_bar_service.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/scoped_localisations.h"
#include "support/host/fake_native_host.h"
#include "support/hub/hub_services_rig.h"
#include "support/model/captured_log.h"
#include "support/services/fake_connectivity.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace zentavo;
using testing::ScopedLocalisations;

namespace {

// Wednesday 4 March 2026, 12:00 UTC.
constexpr qint64 kNow = 1'772'625'600'000;
// These ids appear both in the preferences, as the selection, and in the paths of the stored
// documents; the hub finds the family because the two agree.
const QString kAccount = QStringLiteral("a1");
const QString kKid = QStringLiteral("av-kid");
const QString kKidUser = QStringLiteral("u-kid");
const QString kMode = QStringLiteral("m1");
const QString kPc = QStringLiteral("pc");
// The a1 in both paths is kAccount written out, so a change to one needs the same change to the
// others.
const QString kSessions = QStringLiteral("accounts/a1/sessions");
const QString kActions = QStringLiteral("accounts/a1/actions");

// Looks a text up on the engine's own page, so expected reasons follow the localisations in force
// instead of repeating their wording.
QString tracking(const QString& key)
{
    return LocKey(TrackingService::textPage, key).text();
}

// The account as the store holds it. webBlocking decides whether the feature list names
// web_blocking; without it the engine hands the blocker empty web rules.
DocumentMap accountDocument(bool webBlocking)
{
    return DocumentMap { { "accountManagers", DocumentList {} }, { "activityTemplatesMap", DocumentMap {} },
        { "featuresEnabled", webBlocking ? DocumentList { "web_blocking" } : DocumentList {} },
        { "googleIds", DocumentList {} }, { "groupsMap", DocumentMap {} }, { "name", "Family" },
        { "rateOptions", DocumentMap { { "gemsIntoOneMoney", 20 }, { "tokensIntoOneGem", 5 } } },
        { "releaseGroup", DocumentList {} }, { "verified", true } };
}

// What a test changes of the family before the engine starts.
struct Family {
    bool webBlocking = false;
    bool modeBlocked = false;
    // Makes the device a shared one with a timeout of 60 s: a longer idle time after a lock signs
    // the child out at the next unlock.
    bool sharedPc = false;
    // Asks for the child's PIN when the PC is unlocked after more than 60 s. A dismissed pad signs
    // the child out.
    bool autoLock = false;
    // The starting point for the mode. putFamily() then sets name, linked child, time slots and
    // the blocked flag itself, so values given here for those four are overwritten; allowances,
    // multiplier and concurrency are kept.
    Profile::Fields modeFields {};
    // The child's day (two hours free and at most by default), tokens and their rate.
    Day kidDay { 7200, 7200, 300 };
    double tokens = 0;
    // Minutes of use that one token buys. At 5 a token is worth 300 s; the run-out test divides
    // the seconds spent on tokens by rate times 60 to get the tokens charged.
    double tokenTimeRate = 5;
};

// Stands for a PC where a child and a mode were already picked, so the hub can load everything the
// engine needs without further input.
void storeSelection(CachedPreferences& prefs)
{
    prefs.setString(QStringLiteral("account_id"), kAccount);
    prefs.setString(QStringLiteral("user_id"), kKidUser);
    prefs.setString(QStringLiteral("avatar_id"), kKid);
    prefs.setString(QStringLiteral("profile_id"), kMode);
    prefs.setString(QStringLiteral("device_id"), kPc);
}

// Everything but the child and the mode: they are picked later.
void storeDeviceOnly(CachedPreferences& prefs)
{
    prefs.setString(QStringLiteral("account_id"), kAccount);
    prefs.setString(QStringLiteral("user_id"), kKidUser);
    prefs.setString(QStringLiteral("device_id"), kPc);
}

// The hub over a family on the embedded store, the apps blocker over recording native calls
// and the engine bound as the hub's session control; the lock requests are recorded.
struct EngineRig : HubServicesRig {
    explicit EngineRig(std::function<void(CachedPreferences&)> ids = storeSelection)
        : HubServicesRig(kNow, std::move(ids))
    {
        // The environment is a process-wide override, which is why the destructor takes it back.
        AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", "prod" } });
    }
    ~EngineRig()
    {
        // The engine holds a plain pointer to the blocker and so has to go first. Both are gone
        // before the environment override is lifted.
        engine.reset();
        blocker.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    Device pc(const Family& family) const
    {
        Device::Fields fields;
        fields.accountIds = QStringList { kAccount };
        fields.platform = QStringLiteral("windows");
        // Without desktop data the device counts as not shared, and the idle check at unlock does
        // not apply. The 60 is the timeout in seconds that the 61 s and 30 s rows stand on either
        // side of.
        if (family.sharedPc)
            fields.desktopData = DesktopData(std::nullopt, true, 60);
        return Device(kPc, QStringLiteral("Family PC"), std::move(fields));
    }

    // Writes the five documents the hub loads: account, child, user, mode and device. The tests
    // call it before startEngine(), whose wait for the child would otherwise have nothing to find.
    void putFamily(const Family& family = {})
    {
        put(QStringLiteral("accounts/a1"), accountDocument(family.webBlocking));
        Avatar::Fields kid;
        kid.name = QStringLiteral("Sam");
        kid.userId = kKidUser;
        // The same allowance on all seven days keeps the results independent of the weekday the
        // fake clock stands on.
        const Day day = family.kidDay;
        kid.allowances = Allowances(day, day, day, day, day, day, day);
        kid.pointsObj = ActivityReward(0, 0, 0, family.tokens);
        kid.tokenTimeRate = family.tokenTimeRate;
        kid.autoLockOnDevice = family.autoLock;
        // Stored even when auto-lock is off; autoLockOnDevice decides whether this timeout
        // matters.
        kid.autoLockTimeoutSeconds = 60;
        put(QStringLiteral("accounts/a1/avatars/") + kKid, Avatar(kKid, kid).forRequest());
        User::Fields user = User::getInstance(kKidUser, UserType::CHILD).fields();
        user.name = kKidUser;
        user.accountsMap = DocumentMap { { kAccount, QStringLiteral("member") } };
        user.pin = QStringLiteral("pin-verifier");
        put(QStringLiteral("users/") + kKidUser, User(kKidUser, user).forRequest());
        Profile::Fields mode = family.modeFields;
        mode.name = QStringLiteral("School");
        // Ties the mode to the child: the link is the child's id behind a prefix, here
        // avat_av-kid.
        mode.linkedSmartIds = { QStringLiteral("avat_") + kKid };
        // One slot that names every weekday, so the mode does not fall out of force because of the
        // day.
        mode.timeSlots
            = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, "00:00:00", "", "00:00:00") };
        mode.blocked = family.modeBlocked;
        put(QStringLiteral("accounts/a1/profiles/") + kMode, Profile(kMode, mode).forRequest());
        put(QStringLiteral("devices/") + kPc, pc(family).forRequest());
    }

    // Builds the hub, the blocker and the engine; with `waitForChild` until the hub holds
    // the child, the mode, the device and the account.
    TrackingService& startEngine(bool waitForChild = true)
    {
        // The hub comes first because the blocker takes its streams and the engine takes the hub
        // itself. The blocker comes before the engine, which is given a pointer to it.
        SelectedDependenciesService& hubService = start();
        blocker = std::make_unique<WindowsAppsBlockerService>(native, LogService::instance(), notifications,
            applications, *devices, nullptr, *holder, hubService.streams(), QStringList { "zentavo" });
        engine = std::make_unique<TrackingService>(notifications, LogService::instance(), *holder, *actions,
            *sessions, hubService, clocked.time, *modeRules, online, screenLock, lifecycle, clocked.prefs,
            timeBar, blocker.get());
        // Lets a sign-out that goes through the holder reach this engine, as it does when the
        // start gives up or an idle shared PC signs the child out.
        holder->signOutSequences().bindSessionControl(engine.get());
        // Set before a session can start, so that the first lock or unlock request is recorded
        // too.
        engine->setLockCallback([this](bool lock) { locks.append(lock); });
        // The outcome of the wait is not reported here. A test that depends on the child being
        // loaded can check childReady() itself.
        if (waitForChild)
            settle([this] { return childReady(); });
        return *engine;
    }

    // True once child, mode, device and account have all arrived. They are separate documents, so
    // a start before the last of them could fail for want of data.
    bool childReady() const
    {
        const HubStreams& s = hub->streams();
        return s.lastAvatar && s.lastProfile && s.selectedDevice.currentValue()
            && s.selectedAccount.currentValue();
    }

    // Moves the clock and lets the store deliver.
    void advance(qint64 ms)
    {
        // Time moves first, so timers that are due run and write; the pump then delivers those
        // writes back to the hub and the engine.
        clocked.clock.advance(ms);
        pump();
    }

    bool startSession() { return finish(engine->startSession()); }

    // Empty when no such document exists, which is why waiting callers test the result before they
    // look at its fields.
    std::optional<Session> storedSession(const QString& id) const
    {
        const std::optional<DocumentMap> data = store.read(kSessions, id);
        if (!data)
            return std::nullopt;
        return Session::fromDocumentSnapshot(id, *data);
    }

    // Reads the store and not the engine, so it finds an action once its write has arrived.
    // Callers that follow an asynchronous write wait with settle().
    QList<Action> storedActions(const QString& kind) const
    {
        QList<Action> found;
        for (const DocumentSnapshot& doc : store.readAll(kActions)) {
            const Action action = Action::fromDocumentSnapshot(doc.id(), doc.data());
            if (action.action() == kind)
                found.append(action);
        }
        return found;
    }

    // Counts journal entries that start with the given text, so a call is found whatever arguments
    // were recorded behind its name.
    int nativeCalls(const QString& entry) const { return int(journal.withPrefix(entry).size()); }

    // Built before the notification service, which is constructed with it.
    FakeNativeHost host;
    LocalNotificationService notifications { LogService::instance(), clocked.time, host };
    OnlineStatusService online { std::make_unique<FakeConnectivity>() };
    ScreenLockService screenLock { clocked.prefs };
    AppLifecycleStateService lifecycle { LogService::instance() };
    TimeBarService timeBar { clocked.time };
    ApplicationService applications { provider, LogService::instance() };
    // Declared before the engine that points to it, so the order of destruction stays right even
    // without the explicit resets in the destructor.
    std::unique_ptr<WindowsAppsBlockerService> blocker;
    std::unique_ptr<TrackingService> engine;
    // Lock requests in the order they came: true asks for a lock, false for an unlock. A start
    // followed by a stop reads false, true.
    QList<bool> locks;
};

} // namespace

// Needed before these types can be columns of a data-driven test. The macro specialises a Qt
// template and therefore stands outside every namespace and class.
Q_DECLARE_METATYPE(Profile::Fields)
Q_DECLARE_METATYPE(Family)

class TestTrackingService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A missing text and one that is no whole number both fall back to 20 s, so a bad setting
    // cannot leave the engine without ticks.
    void ticksAtTheConfiguredIntervalAndOnceAtTheStart_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("seconds");
        QTest::newRow("missing") << std::optional<QString>() << 20;
        QTest::newRow("not a whole number") << std::optional<QString>(QStringLiteral("abc")) << 20;
        QTest::newRow("thirty") << std::optional<QString>(QStringLiteral("30")) << 30;
    }
    void ticksAtTheConfiguredIntervalAndOnceAtTheStart()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(int, seconds);
        ScopedLocalisations texts;
        if (text)
            texts.setDefault({ { TrackingService::textPage, QStringLiteral("tick_interval"), *text } });
        QCOMPARE(TrackingService::tickSeconds(), seconds);

        EngineRig rig;
        // Web blocking is switched on because the rules carry the session id only with that
        // feature, and the id is what shows that the first tick has run.
        rig.putFamily(Family { .webBlocking = true });
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.childReady());
        QVERIFY(rig.startSession());
        // The first tick ran at once: the web rules carry the new session.
        QVERIFY(engine.lastWebRules());
        QCOMPARE(
            engine.lastWebRules()->fields().sessionId, std::optional<QString>(engine.currentSession()->id()));
        // updatedAt moves when the engine ticks, which makes it the mark for whether a tick has
        // happened.
        const qint64 started = engine.currentSession()->fields().updatedAt.seconds();

        // One second short of the interval nothing may change: with 20 s the clock stands at 19 s
        // here, and the next second brings the tick.
        rig.advance((seconds - 1) * 1000);
        QCOMPARE(engine.currentSession()->fields().updatedAt.seconds(), started);
        rig.advance(1000);
        QCOMPARE(engine.currentSession()->fields().updatedAt.seconds(), started + seconds);
        // The first tick came at age zero and charged nothing, so a single interval is all that
        // has been counted.
        QCOMPARE(engine.currentSession()->fields().secondsOffline, double(seconds));
    }

    void startRetriesEverySecondThenSignsTheChildOut_data()
    {
        QTest::addColumn<bool>("publishedInTime");
        QTest::newRow("published after 2.5 s") << true;
        QTest::newRow("never published") << false;
    }
    void startRetriesEverySecondThenSignsTheChildOut()
    {
        QFETCH(bool, publishedInTime);
        testing::CapturedLog log;
        // No child and no mode are selected yet, so the first start lacks data and the engine has
        // to fall back on its retries.
        EngineRig rig(storeDeviceOnly);
        rig.putFamily();
        // Waiting for the child would be pointless, as none is selected. The next line waits for
        // the device alone.
        TrackingService& engine = rig.startEngine(false);
        QVERIFY(rig.settle([&] { return rig.hub->streams().selectedDevice.currentValue().has_value(); }));
        QVERIFY(!rig.startSession());

        // Takes the clock past the retries at 1 s and 2 s but not to the one at 3 s. With the
        // first start, that makes three failed tries.
        rig.advance(2500);
        if (publishedInTime) {
            // Selecting the ids in the holder makes the hub load child and mode, so the try at 3 s
            // finds everything in place.
            rig.holder->avatarId().add(kKid);
            rig.holder->profileId().add(kMode);
            QVERIFY(rig.settle([&] { return rig.childReady(); }));
        }
        rig.advance(500);
        // Waits for either outcome, a session or a toast, so that the same line serves both rows.
        QVERIFY(rig.settle(
            [&] { return engine.currentSession() || !rig.journal.withPrefix("shell.toast").isEmpty(); }));
        if (publishedInTime) {
            QVERIFY(engine.currentSession());
            QCOMPARE(log.count(QStringLiteral("Could NOT start session. Retry in 1 sec")), 3);
            QVERIFY(rig.journal.withPrefix("shell.toast").isEmpty());
        } else {
            QVERIFY(!engine.currentSession());
            // One line more than in the other row, because the try at 3 s fails as well. After
            // that the engine gives up, shows the toast and signs the child out.
            QCOMPARE(log.count(QStringLiteral("Could NOT start session. Retry in 1 sec")), 4);
            QCOMPARE(rig.journal.withPrefix("shell.toast"),
                QStringList { QStringLiteral("shell.toast:") + TrackingService::retryExceeded });
            QVERIFY(rig.settle([&] { return !rig.holder->avatarId().currentValue().has_value(); }));
            // No further attempt.
            rig.advance(5000);
            QCOMPARE(log.count(QStringLiteral("Could NOT start session. Retry in 1 sec")), 4);
        }
    }

    // A blocked mode refuses the session, yet the try leaves a trace: a Start action that has
    // failedAt and no doneAt. The PC is locked and the tick timer is not started.
    void refusedStartRecordsAFailedStartAndLocks()
    {
        EngineRig rig;
        rig.putFamily(Family { .modeBlocked = true });
        TrackingService& engine = rig.startEngine();
        QVERIFY(!rig.startSession());
        QVERIFY(!engine.currentSession());
        QCOMPARE(rig.locks, QList<bool> { true });
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(true));
        QVERIFY(rig.settle([&] { return rig.storedActions(QStringLiteral("Start")).size() == 1; }));
        const Action start = rig.storedActions(QStringLiteral("Start")).first();
        QVERIFY(start.failedAt() && !start.doneAt());
        // Compared by its beginning, since the stored reason can go on with the particular cause
        // of the refusal.
        QVERIFY(start.failureReason()->startsWith(tracking(QStringLiteral("error_start_desktop_session"))));
        QCOMPARE(rig.journal.withPrefix("shell.toast").size(), 1);
        QVERIFY(!engine.isTimerRunning());
    }

    void startUnlocksAndTheStopPointsAtTheStart()
    {
        EngineRig rig;
        rig.putFamily();
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.startSession());
        QCOMPARE(rig.locks, QList<bool> { false });
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(false));
        // Kept now because the engine drops its current session at the stop, while the stored one
        // is still to be checked.
        const QString sessionId = engine.currentSession()->id();
        const QList<Action> starts = rig.storedActions(QStringLiteral("Start"));
        QCOMPARE(starts.size(), 1);
        QVERIFY(starts.first().doneAt());
        QCOMPARE(starts.first().reason(),
            std::optional<QString>(
                StringExtensions::inject(tracking(QStringLiteral("action_user_started_session")),
                    QStringLiteral("session for School"))));
        // The engine remembers the Start action's id while the session runs, so that the Stop
        // action can name it as its parent; the stop then empties it.
        QCOMPARE(engine.startActionId(), starts.first().id());
        // A second start while one runs is refused.
        QVERIFY(!rig.startSession());

        rig.advance(120'000);
        QVERIFY(finish(engine.stopSession(QStringLiteral("User stops session"))));
        // The parentheses around the list are needed: QCOMPARE is a macro and would otherwise
        // split its arguments at the comma inside the braces.
        QCOMPARE(rig.locks, (QList<bool> { false, true }));
        QVERIFY(!engine.isTimerRunning());
        QVERIFY(!engine.startActionId());
        QVERIFY(rig.settle([&] { return rig.storedActions(QStringLiteral("Stop")).size() == 1; }));
        const Action stop = rig.storedActions(QStringLiteral("Stop")).first();
        QCOMPARE(stop.parentId(), starts.first().id());
        QCOMPARE(stop.reason(), std::optional<QString>(QStringLiteral("User stops session")));
        // The finished flag reaches the store after stopSession() has returned, hence the wait.
        // The id is looked up first, as the document may not be there yet.
        QVERIFY(rig.settle(
            [&] { return rig.storedSession(sessionId) && rig.storedSession(sessionId)->fields().finished; }));
    }

    // A stop at 30 s adds the time since the last tick, 30 s, while a stop at 120 s adds none. The
    // limit between them is not pinned by these rows.
    void aStopSoonAfterTheStartChargesALastTick_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("charged");
        QTest::newRow("30 s: last tick") << 30 << 30.0;
        QTest::newRow("120 s: none") << 120 << 0.0;
    }
    void aStopSoonAfterTheStartChargesALastTick()
    {
        QFETCH(int, age);
        QFETCH(double, charged);
        ScopedLocalisations texts;
        // An interval of 600 s keeps regular ticks out of the way, so whatever is charged must
        // come from the stop itself.
        texts.setDefault(
            { { TrackingService::textPage, QStringLiteral("tick_interval"), QStringLiteral("600") } });
        EngineRig rig;
        rig.putFamily();
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.startSession());
        const QString id = engine.currentSession()->id();
        rig.advance(age * 1000);
        QVERIFY(finish(engine.stopSession(QStringLiteral("User stops session"))));
        QVERIFY(
            rig.settle([&] { return rig.storedSession(id) && rig.storedSession(id)->fields().finished; }));
        QCOMPARE(rig.storedSession(id)->fields().secondsOffline, charged);
    }

    // Locking must work without a session: the PC ends up locked and the time of the lock is
    // stored, while stopSession() returns false and writes no Stop action.
    void stopWithoutASessionStillLocks()
    {
        EngineRig rig;
        rig.putFamily();
        TrackingService& engine = rig.startEngine();
        QVERIFY(finish(engine.toggle(true, QStringLiteral("Computer locked"))));
        QVERIFY(!finish(engine.stopSession(QStringLiteral("Computer locked"))));
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(true));
        // Equal to kNow because the clock has not moved. The checks at the next unlock measure the
        // idle time from this stamp.
        QCOMPARE(rig.clocked.prefs.getLastLockTimeStamp(), std::optional<qint64>(kNow));
        rig.pump();
        QVERIFY(rig.storedActions(QStringLiteral("Stop")).isEmpty());
    }

    // Both timeouts are 60 s, so 61 s idle crosses them and 30 s does not. The shared PC signs out
    // without asking, while auto-lock first gives the child a chance to enter the PIN.
    void startAfterALockChecksTheSharedPcAndTheChildsAutoLock_data()
    {
        QTest::addColumn<bool>("sharedPc");
        QTest::addColumn<bool>("autoLock");
        QTest::addColumn<int>("idleSeconds");
        QTest::addColumn<bool>("padAccepts");
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<int>("pads");
        QTest::newRow("shared PC idle beyond its timeout") << true << false << 61 << false << true << 0;
        QTest::newRow("shared PC within its timeout") << true << false << 30 << false << false << 0;
        QTest::newRow("auto-lock, PIN entered") << false << true << 61 << true << false << 1;
        QTest::newRow("auto-lock, pad dismissed") << false << true << 61 << false << true << 1;
        QTest::newRow("auto-lock within its timeout") << false << true << 30 << false << false << 0;
    }
    void startAfterALockChecksTheSharedPcAndTheChildsAutoLock()
    {
        QFETCH(bool, sharedPc);
        QFETCH(bool, autoLock);
        QFETCH(int, idleSeconds);
        QFETCH(bool, padAccepts);
        QFETCH(bool, signedOut);
        QFETCH(int, pads);
        EngineRig rig;
        rig.putFamily(Family { .sharedPc = sharedPc, .autoLock = autoLock });
        TrackingService& engine = rig.startEngine();
        rig.shell.setPinPadAnswer(padAccepts);
        // Locking first is what stores the time stamp; the clock then moves on by the idle time
        // before the unlock.
        QVERIFY(finish(engine.toggle(true, QStringLiteral("Computer locked"))));
        rig.advance(idleSeconds * 1000);
        // toggle(false) reports true in all five rows, even where the child ends up signed out, so
        // the outcome is read from the avatar id and the session below.
        QVERIFY(finish(engine.toggle(false)));
        rig.pump();
        QCOMPARE(rig.journal.withPrefix("shell.pinPad").size(), pads);
        QCOMPARE(!rig.holder->avatarId().currentValue().has_value(), signedOut);
        // The two outcomes exclude each other: either the child is signed out or a session is
        // running.
        QCOMPARE(engine.currentSession().has_value(), !signedOut);
    }

    void onlyOnePinPadAtATime()
    {
        EngineRig rig;
        rig.putFamily(Family { .autoLock = true });
        TrackingService& engine = rig.startEngine();
        // Leaves the pad open without an answer, which creates the moment in which a second unlock
        // can arrive.
        rig.shell.holdPinPads();
        rig.shell.setPinPadAnswer(true);
        QVERIFY(finish(engine.toggle(true, QStringLiteral("Computer locked"))));
        rig.advance(120'000);
        // Empty until the first unlock has its answer. The shared pointer keeps the value alive
        // for the continuation however late it runs.
        auto first = std::make_shared<std::optional<bool>>();
        QCoro::Task<void> waiting = engine.toggle(false).then([first](bool started) { *first = started; });
        // While the pad is open a second unlock finishes at once, without another pad and without
        // settling the first.
        QVERIFY(finish(engine.toggle(false)));
        QCOMPARE(rig.journal.withPrefix("shell.pinPad").size(), 1);
        QVERIFY(!first->has_value());
        // Delivers the PIN to the pad that was held back; the first unlock then goes on and starts
        // the session.
        rig.shell.releasePinPads();
        QVERIFY(rig.settle([&] { return first->has_value(); }));
        QVERIFY(**first);
        QVERIFY(engine.currentSession());
    }

    // The 20 s tick adds to the jump: 540 + 20 = 560 s is charged in full, while 660 + 20 = 680 s
    // ends the session and opens a new one. A clock set back charges nothing and takes nothing
    // away.
    void clockJumps_data()
    {
        QTest::addColumn<qint64>("jumpSeconds");
        QTest::addColumn<double>("charged");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("back 5 min: nothing refunded") << qint64(-300) << 0.0 << false;
        QTest::newRow("forward 9 min: charged") << qint64(540) << 560.0 << false;
        QTest::newRow("forward 11 min: restarted") << qint64(660) << 0.0 << true;
        QTest::newRow("forward a day: restarted") << qint64(86'400) << 0.0 << true;
    }
    void clockJumps()
    {
        QFETCH(qint64, jumpSeconds);
        QFETCH(double, charged);
        QFETCH(bool, restarted);
        EngineRig rig;
        rig.putFamily();
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.startSession());
        const QString first = engine.currentSession()->id();
        rig.advance(20'000);
        const double before = engine.currentSession()->fields().secondsOffline;
        QCOMPARE(before, 20.0);

        // Sets the clock directly to act out a change of the system time; the following advance
        // brings the tick that notices it.
        rig.clocked.clock.setNow(rig.clocked.clock.nowMs() + jumpSeconds * 1000);
        rig.advance(20'000);
        QVERIFY(rig.settle([&] { return engine.currentSession().has_value(); }));
        if (restarted) {
            QVERIFY(engine.currentSession()->id() != first);
            QVERIFY(rig.settle([&] { return rig.storedActions(QStringLiteral("Stop")).size() == 1; }));
            // The old session is closed with a reason of its own, so the history tells a time
            // correction from a stop by the child.
            QCOMPARE(rig.storedActions(QStringLiteral("Stop")).first().reason(),
                std::optional<QString>(tracking(QStringLiteral("action_time_correction"))));
            QVERIFY(rig.settle(
                [&] { return rig.storedSession(first) && rig.storedSession(first)->fields().finished; }));
        } else {
            QCOMPARE(engine.currentSession()->id(), first);
            QCOMPARE(engine.currentSession()->fields().secondsOffline, before + charged);
            // Counted time must not shrink, which matters in the row where the clock goes back.
            QVERIFY(engine.currentSession()->fields().secondsOffline >= before);
        }
    }

    void anUnreadableRecordKeepsTheLastRulesAndLock()
    {
        testing::CapturedLog log;
        EngineRig rig;
        rig.putFamily(Family { .modeFields = Profile::Fields { .simpleRestrictApps = true } });
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.startSession());
        const QString id = engine.currentSession()->id();
        // Rules and block list are remembered from the healthy state, to be compared after the
        // damaged records have arrived.
        const std::optional<WebRules> rules = engine.lastWebRules();
        const QStringList blocked = rig.blocker->blocked();

        // A device document the program cannot read is never published...
        DocumentMap damaged = rig.pc(Family {}).forRequest();
        damaged.insert(QStringLiteral("backupBlockDelayMinutes"), 3.0);
        rig.put(QStringLiteral("devices/") + kPc, damaged);
        rig.pump();
        QVERIFY(!rig.hub->streams().selectedDevice.currentValue()->isPlaceholder());
        // ...and a placeholder mode in force is not enforced from.
        rig.hub->streams().lastProfile = Profile::fromDocumentSnapshot(kMode, DocumentMap {});
        QVERIFY(rig.hub->streams().lastProfile->isPlaceholder());
        // Two ticks at 20 s pass with the placeholder in force. The session, its lock state and
        // its rules have to come through both unchanged.
        rig.advance(40'000);
        QCOMPARE(engine.currentSession()->id(), id);
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(false));
        QCOMPARE(rig.locks, QList<bool> { false });
        QCOMPARE(engine.lastWebRules(), rules);
        QCOMPARE(rig.blocker->blocked(), blocked);
        // Logged once over both ticks, so a record that stays unreadable does not fill the log.
        QCOMPARE(log.count(QStringLiteral("Session engine keeps its last rules and lock")), 1);
        QVERIFY(rig.storedActions(QStringLiteral("Stop")).isEmpty());
    }

    // The stopping times do not all fall on the 20 s ticks: the rows stopping at 90 s and 100 s
    // show that a timer of its own, or a tick that happens to fall there, must end the session to
    // the second.
    void theSessionStopsWhenItsTimeRunsOutNotAtALaterTick_data()
    {
        QTest::addColumn<Family>("family");
        QTest::addColumn<int>("stopsAt");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("onTokens");
        QTest::addColumn<QString>("reason");
        const auto day = [](qint64 limit) { return Day(limit, 7200, 300); };
        const QString noTime = StringExtensions::inject(
            tracking(QStringLiteral("error_validation_no_time_avatar")), QStringLiteral("Sam"));
        // Three minutes, the last tick at 2:40 with 20 s left: the stop comes at 3:00, no debt.
        QTest::newRow("free time, no tokens")
            << Family { .kidDay = day(180), .tokenTimeRate = 3 } << 180 << 180.0 << 0.0 << noTime;
        // A minute free and one token of a minute: the balance ends at 0, not below.
        QTest::newRow("free time, then one token")
            << Family { .kidDay = day(60), .tokens = 1, .tokenTimeRate = 1 } << 120 << 120.0 << 60.0
            << noTime;
        Profile::Fields shortMode;
        // The mode's 100 s are shorter than the child's two hours, so the mode's limit is reached
        // first and its own text is given as the reason.
        const Day modeDay(100, 100, 60);
        shortMode.allowances = Allowances(modeDay, modeDay, modeDay, modeDay, modeDay, modeDay, modeDay);
        QTest::newRow("the mode's time first")
            << Family { .modeFields = shortMode } << 100 << 100.0 << 0.0
            << StringExtensions::inject(
                   tracking(QStringLiteral("error_out_mode_time_msg")), QStringLiteral("School"));
        Profile::Fields doubled;
        doubled.multiplier = 2;
        // A multiplier of 2 uses up 180 s of allowance in 90 s of real time, so the stop comes at
        // 90 while 180 are counted.
        QTest::newRow("each second counts twice")
            << Family { .modeFields = doubled, .kidDay = day(180) } << 90 << 180.0 << 0.0 << noTime;
    }
    void theSessionStopsWhenItsTimeRunsOutNotAtALaterTick()
    {
        QFETCH(Family, family);
        QFETCH(int, stopsAt);
        QFETCH(double, counted);
        QFETCH(double, onTokens);
        QFETCH(QString, reason);
        EngineRig rig;
        rig.putFamily(family);
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.startSession());
        const QString id = engine.currentSession()->id();

        // Second by second, the store delivering each tick's write as it would.
        for (int second = 1; second < stopsAt; ++second)
            rig.advance(1000);
        // One second before the end the session must still run unlocked, so a stop that comes
        // early fails just as a late one does.
        QVERIFY(engine.currentSession());
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(false));
        rig.advance(1000);
        QVERIFY(!engine.currentSession());
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(true));
        QCOMPARE(rig.locks.last(), true);
        QCOMPARE(engine.lockReason().currentValue(), std::optional<QString>(reason));
        // Both timers have to be off. One left running could act on a session that no longer
        // exists.
        QVERIFY(!engine.isTimerRunning() && !engine.isAllowanceTimerRunning());

        QVERIFY(
            rig.settle([&] { return rig.storedSession(id) && rig.storedSession(id)->fields().finished; }));
        const Session::Fields stored = rig.storedSession(id)->fields();
        // Online and offline seconds are added because the limit applies to their sum, whichever
        // of the two the time was booked on.
        QCOMPARE(stored.secondsOffline + stored.secondsOnline, counted);
        QCOMPARE(stored.secondsOnPoints, onTokens);
        // The child is charged what the balance held, never more.
        QCOMPARE(stored.timeInTokens, onTokens / (family.tokenTimeRate * 60));
        // In the token row 60 s at one minute per token make 60 / (1 * 60) = 1 token, exactly the
        // balance. The other rows use none.
        QVERIFY(stored.timeInTokens <= family.tokens);
        QVERIFY(rig.settle([&] { return rig.storedActions(QStringLiteral("Stop")).size() == 1; }));
        QCOMPARE(rig.storedActions(QStringLiteral("Stop")).first().reason(), std::optional<QString>(reason));

        // A start now is refused for the same reason: nothing is left to charge.
        QVERIFY(!rig.startSession());
        QVERIFY(!engine.currentSession());
    }

    void aTemporaryBlockStopsTheSessionWhenItArrives()
    {
        EngineRig rig;
        rig.putFamily();
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.startSession());
        rig.advance(5000);
        const Avatar kid = *rig.hub->streams().lastAvatar;
        // The block lasts 30 minutes from the fake clock's present time, far beyond the rest of
        // this test.
        const Timestamp until = Timestamp::fromMillisecondsSinceEpoch(rig.clocked.clock.nowMs() + 1'800'000);
        QVERIFY(finish(rig.modeRules->blockAvatarUntil(kid, until, { ModeRule::all })).ok());
        // The rule's delivery is enough: no tick of the timer is due yet.
        QVERIFY(rig.settle([&] { return !engine.currentSession(); }));
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(true));
        // One unlock from the start and one lock from the block: the engine must not ask for the
        // lock twice.
        QCOMPARE(rig.locks, (QList<bool> { false, true }));
        QVERIFY(!engine.lockReason().currentValue().value_or(QString()).isEmpty());
        // Nothing runs on for the next tick.
        QVERIFY(!engine.isTimerRunning());
        // Runs past the moment at which the next tick would have come, to show that the session is
        // not started again.
        rig.advance(20'000);
        QVERIFY(!engine.currentSession());
    }

    void anAccessPassHoldsUntilItsEndAndNoLonger()
    {
        // No free time left today: only the pass lets the child in, free of charge.
        EngineRig rig;
        rig.putFamily(Family { .kidDay = Day(0, 7200, 300) });
        TrackingService& engine = rig.startEngine();
        QVERIFY(!rig.startSession());
        const Avatar kid = *rig.hub->streams().lastAvatar;
        // Ends between the ticks at 20 s and 40 s, so a stop at exactly 30 s cannot come from a
        // regular tick.
        const Timestamp until = Timestamp::fromMillisecondsSinceEpoch(rig.clocked.clock.nowMs() + 30'000);
        QVERIFY(
            finish(rig.modeRules->accessPassAvatarUntil(kid, { ModeRule::all }, until, AccessType::FREE_PASS))
                .ok());
        rig.pump();
        // The same start that was refused a moment ago succeeds, and the pass is the one thing
        // that has changed.
        QVERIFY(rig.startSession());
        rig.advance(29'000);
        QVERIFY(engine.currentSession());
        // At its end, not at the tick 10 s later.
        rig.advance(1000);
        QVERIFY(!engine.currentSession());
        QCOMPARE(engine.locked().currentValue(), std::optional<bool>(true));
    }

    void aFreePassTakenBackCountsTimeAgainAtOnce()
    {
        EngineRig rig;
        rig.putFamily();
        TrackingService& engine = rig.startEngine();
        const Avatar kid = *rig.hub->streams().lastAvatar;
        const Timestamp until = Timestamp::fromMillisecondsSinceEpoch(rig.clocked.clock.nowMs() + 3'600'000);
        // The outcome holds the id of the new rule, which is needed below to take the pass back.
        const Outcome<QString> pass = finish(
            rig.modeRules->accessPassAvatarUntil(kid, { ModeRule::all }, until, AccessType::FREE_PASS));
        QVERIFY(pass.ok());
        rig.pump();
        QVERIFY(rig.startSession());
        rig.advance(20'000);
        // On the pass every second is free: the child's card reads "None (×0)".
        QCOMPARE(engine.currentSession()->getLastMultiplier(), 0.0);
        QCOMPARE(engine.currentSession()->fields().secondsOffline, 0.0);

        rig.advance(5000);
        QVERIFY(finish(rig.modeRules->remove(pass.value())).ok());
        // The session counts as usual from the pass's removal, not from the next tick.
        QVERIFY(rig.settle([&] { return engine.currentSession()->getLastMultiplier() == 1.0; }));
        QVERIFY(engine.currentSession());
        // From there on each tick counts; the check at the removal counted the 5 s before it.
        rig.advance(15'000);
        // Five seconds before the removal and fifteen after it make 20. The first 20 s, booked by
        // a tick while the pass held, stay free.
        QCOMPARE(engine.currentSession()->fields().secondsOffline, 20.0);
    }

    void aSessionAnEndedProgramLeftOpenEndsAsItWas()
    {
        // A program of this PC crashed two minutes into a session, its last tick 100 s ago;
        // another PC's session and this PC's running one are left alone.
        EngineRig rig;
        rig.putFamily();
        // Builds a stored session that ran for 120 s up to its last update, in line with its 120
        // counted seconds. Device and age of the update are what the cases differ in.
        const auto put = [&rig](const QString& id, const QString& device, qint64 updatedAgoMs) {
            Session::Fields fields;
            fields.avatarId = kKid;
            fields.userId = kKidUser;
            fields.deviceId = device;
            fields.profileId = kMode;
            fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(kNow - updatedAgoMs - 120'000);
            fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(kNow - updatedAgoMs);
            fields.secondsOnline = 120;
            rig.put(kSessions + QLatin1Char('/') + id, Session(id, fields).forRequest());
        };
        put(QStringLiteral("crashed"), kPc, 100'000);
        put(QStringLiteral("elsewhere"), QStringLiteral("other-pc"), 100'000);
        TrackingService& engine = rig.startEngine();
        // Waits until the hub knows both old sessions, because the start can close only what has
        // been loaded by then.
        QVERIFY(rig.settle([&] { return rig.engine->sessions().size() == 2; }));
        QVERIFY(rig.startSession());
        QVERIFY(rig.settle([&] { return rig.storedSession(QStringLiteral("crashed"))->fields().finished; }));
        const Session::Fields crashed = rig.storedSession(QStringLiteral("crashed"))->fields();
        // Closing must not charge the 100 s since the crash: counted seconds and last update stay
        // as the ended program left them.
        QCOMPARE(crashed.secondsOnline, 120.0);
        QCOMPARE(crashed.updatedAt.toMillisecondsSinceEpoch(), kNow - 100'000);
        QVERIFY(!rig.storedSession(QStringLiteral("elsewhere"))->fields().finished);
        rig.advance(120'000);
        // Two minutes later the engine's own session is still open, so the clean-up does not take
        // it for one left behind.
        QVERIFY(!rig.storedSession(engine.currentSession()->id())->fields().finished);
    }

    void sessionsThatAreOverDoNotShareTheChildsTime()
    {
        // The mode shares the time among the child's running sessions: a session left open by
        // a crash on this PC and one not written for over ten minutes elsewhere are over; one
        // written 30 s ago on another PC runs.
        EngineRig rig;
        // With concurrency allowed, sessions running at the same time split the child's time, so
        // counting a dead one would make time pass too slowly.
        rig.putFamily(Family { .modeFields = Profile::Fields { .allowConcurrency = true } });
        const auto put = [&rig](const QString& id, const QString& device, qint64 updatedAgoMs) {
            Session::Fields fields;
            fields.avatarId = kKid;
            fields.userId = kKidUser;
            fields.deviceId = device;
            fields.profileId = kMode;
            fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(kNow - updatedAgoMs - 600'000);
            fields.updatedAt = Timestamp::fromMillisecondsSinceEpoch(kNow - updatedAgoMs);
            fields.secondsOnline = 600;
            fields.historicalMultipliers
                = { HistoricalMultiplier(0, 1, QStringLiteral("regular session"), fields.updatedAt) };
            rig.put(kSessions + QLatin1Char('/') + id, Session(id, fields).forRequest());
        };
        // The crashed session is over although only 100 s old, since it belongs to this PC. The
        // next one is over by age, 700 s against a limit of ten minutes, and the third, at 30 s,
        // still counts.
        put(QStringLiteral("crashed"), kPc, 100'000);
        put(QStringLiteral("long-gone"), QStringLiteral("other-pc"), 700'000);
        put(QStringLiteral("live-elsewhere"), QStringLiteral("laptop"), 30'000);
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.settle([&] { return rig.engine->sessions().size() == 3; }));
        QVERIFY(rig.startSession());
        rig.advance(20'000);
        // Shared with the laptop alone: half of each second counts.
        QCOMPARE(engine.currentSession()->fields().secondsOffline, 10.0);
        // One second divided by two running sessions gives 0.5. Had the two dead ones been counted
        // too, it would be 0.25.
        QCOMPARE(engine.currentSession()->getLastMultiplier(), 0.5);
    }

    void theLockSaysWhyOnceItTakesHold()
    {
        testing::CapturedLog log;
        EngineRig rig;
        rig.putFamily(Family { .modeBlocked = true });
        TrackingService& engine = rig.startEngine();
        QVERIFY(!rig.startSession());
        const QString why = StringExtensions::inject(
            tracking(QStringLiteral("error_mode_disabled")), QStringLiteral("School"));
        QCOMPARE(engine.lockReason().currentValue(), std::optional<QString>(why));
        // The whole line is compared, with the reason, as it is what explains the locked screen in
        // the log.
        QCOMPARE(log.count(QStringLiteral("This PC is locked: ") + why), 1);
        // A second refusal for the same reason adds no line.
        QVERIFY(!rig.startSession());
        // Searches for the beginning of the line alone, so a second one with a different reason
        // would be counted too.
        QCOMPARE(log.count(QStringLiteral("This PC is locked")), 1);
    }

    void webRulesGoToTheHostOnChangeAndAreResent_data()
    {
        QTest::addColumn<bool>("webBlocking");
        QTest::newRow("feature off") << false;
        QTest::newRow("feature on") << true;
    }
    void webRulesGoToTheHostOnChangeAndAreResent()
    {
        QFETCH(bool, webBlocking);
        EngineRig rig;
        rig.putFamily(Family { .webBlocking = webBlocking });
        TrackingService& engine = rig.startEngine();
        QVERIFY(rig.startSession());
        const QString id = engine.currentSession()->id();
        // The first tick of the start has already handed rules to the blocker, even when the
        // feature is off and they are empty.
        QVERIFY(rig.blocker->webRules());
        const WebRules::Fields sent = rig.blocker->webRules()->fields();
        if (webBlocking) {
            QCOMPARE(sent.manageMode, WebManageMode::RESTRICT_SOME_WEBSITES);
            QCOMPARE(sent.blockedCategories, QStringList { "adult" });
            QCOMPARE(sent.sessionId, std::optional<QString>(id));
            QCOMPARE(sent.accountId, std::optional<QString>(kAccount));
            QCOMPARE(sent.modeId, std::optional<QString>(kMode));
        } else {
            QCOMPARE(rig.blocker->webRules(), WebRules(WebRules::Fields {}));
        }
        // One native call so far, in both rows. The counts below build on it.
        QCOMPARE(rig.nativeCalls("native.setWebRules"), 1);
        // A tick with the same rules hands nothing new; the blocker re-sends at 30 s.
        rig.advance(20'000);
        QCOMPARE(rig.nativeCalls("native.setWebRules"), 1);
        rig.advance(10'000);
        QCOMPARE(rig.nativeCalls("native.setWebRules"), 2);

        QVERIFY(finish(engine.stopSession(QStringLiteral("User stops session"))));
        // Without the session's ids the rules changed only where the feature is on.
        QCOMPARE(rig.nativeCalls("native.setWebRules"), webBlocking ? 3 : 2);
        // Stopping takes the session id out of the rules but leaves the rules themselves in place;
        // they go with clearWebRules().
        QVERIFY(!rig.blocker->webRules()->fields().sessionId);

        QVERIFY(finish(engine.clearWebRules()).ok());
        QVERIFY(!engine.lastWebRules() && !rig.blocker->webRules());
        QCOMPARE(rig.nativeCalls("native.clearWebRules"), 1);
        const int sentBefore = rig.nativeCalls("native.setWebRules");
        // Covers three of the blocker's 30 s periods, so a re-send that survived the clearing
        // would show up.
        rig.advance(90'000);
        QCOMPARE(rig.nativeCalls("native.setWebRules"), sentBefore);
    }

    void ticksHandTheModesProcessListsToTheBlocker_data()
    {
        QTest::addColumn<Profile::Fields>("mode");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("allowed");
        // The name of the running test program, as the engine is expected to put its own
        // executable on an allow list; otherwise the list could shut out the program that enforces
        // it.
        const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QTest::newRow("all apps: the child-restricted list")
            << Profile::Fields {} << QStringList { "regedit", "cmd" } << QStringList {};
        QTest::newRow("allow list without exceptions text keeps this program")
            << Profile::Fields { .simpleAllowApps = true } << QStringList {} << QStringList { own };
    }
    void ticksHandTheModesProcessListsToTheBlocker()
    {
        QFETCH(Profile::Fields, mode);
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, allowed);
        ScopedLocalisations texts;
        // One text with a comma and a space becomes two entries, regedit and cmd. It is set before
        // the engine starts, so the first tick already finds it.
        texts.setDefault({ { QStringLiteral("global"), QStringLiteral("windows_apps_child_restricted"),
            QStringLiteral("regedit, cmd") } });
        EngineRig rig;
        rig.putFamily(Family { .modeFields = mode });
        rig.startEngine();
        QVERIFY(rig.startSession());
        // Read straight after the start without moving the clock, so the lists must come from the
        // first tick.
        QCOMPARE(rig.blocker->blocked(), blocked);
        QCOMPARE(rig.blocker->allowed(), allowed);
    }
};

// A QCoreApplication is enough here, as shell and native calls are fakes and no window is opened.
QTEST_GUILESS_MAIN(TestTrackingService)
#include "test_tracking_service.moc"
