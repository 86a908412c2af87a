#include "app/desktop_app_store.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/stream_controller.h"
#include "host/native_names.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/session_control.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/gate.h"
#include "support/host/fake_native_host.h"
#include "support/model/captured_log.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace zentavo;

namespace {

constexpr qint64 kNow = 1'741'000'000'000;

// The engine's session switch, noting each call as it starts and as it ends; a gate can hold
// a stop until the test opens it (a stop waiting for the session's last tick).
class SlowSession final : public SessionControl {
public:
    // A stop leaves two entries, "stop:" with its reason and later "stopped"; a start leaves one.
    // Tests compare the whole list, so the order counts as well.
    QStringList calls;
    // Not owned. When null, a stop runs through at once; when set, the gate must live until the
    // stop has passed it.
    Gate* stopGate = nullptr;
    bool running = true;

    QCoro::Task<void> toggleSession(bool start, std::optional<QString> reason = std::nullopt) override
    {
        if (start) {
            calls << QStringLiteral("start");
            running = true;
            co_return;
        }
        // Noted before the wait, so that a test can tell a stop that has begun from one that has
        // finished.
        calls << QStringLiteral("stop:") + reason.value_or(QStringLiteral("<none>"));
        if (stopGate)
            co_await stopGate->passage();
        // Cleared only after the gate has opened: a start that slipped in during the wait would be
        // undone here.
        running = false;
        calls << QStringLiteral("stopped");
    }
    QCoro::Task<Outcome<void>> clearWebRules() override { co_return Outcome<void>::success(); }
};

Avatar avatarOf(UserType type)
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = QStringLiteral("Sam");
    return Avatar(QStringLiteral("av-1"), fields);
}

// The store over the real desktop service on a fake host, the holder on temporary
// preferences, a fake clock, and recording stand-ins of the rest.
struct StoreRig {
    // The store is built in the body, when all members it refers to exist. The callbacks capture
    // this, so the rig must stay where it was made.
    StoreRig()
    {
        store = std::make_unique<DesktopAppStore>(DesktopAppStore::Dependencies {
            .authUsers = users.stream(),
            .handleUser = [this](AuthUser user) -> QCoro::Task<void> {
                handled << user.uid;
                holder.publishAuthUid(user.uid);
                co_return;
            },
            .notifyParents = [this](std::optional<QString> deviceId, QString message) -> QCoro::Task<void> {
                notified << deviceId.value_or(QStringLiteral("<none>")) + QStringLiteral(": ") + message;
                co_return;
            },
            .holder = holder,
            .networkStatus = network,
            .desktop = desktop,
            .session = session,
            .stopHubTimers = [this] { timers << QStringLiteral("stop"); },
            .startHubTimers = [this] { timers << QStringLiteral("start"); },
            .selectedDevice = [this] { return device; },
            .selectedAvatar = [this] { return avatar; },
            .log = LogService::instance(),
        });
    }

    // With false, the PC has an id but no Device record, the state between registering and the
    // delivery of the record.
    void registerPc(bool recordDelivered)
    {
        holder.publishDeviceId(QStringLiteral("pc-1"));
        if (recordDelivered)
            device = Device(QStringLiteral("pc-1"), QStringLiteral("Family PC"), Device::Fields {});
    }
    void settle()
    {
        // One turn of the loop may queue work for the next, as a resumed coroutine or a posted
        // event does, so several passes are made. The fake clock does not move here.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    // Sends a host event and lets its delivery (a later turn of the event loop) happen.
    void event(const QString& name)
    {
        host.sendEvent(name);
        settle();
    }
    qsizetype quits() const { return host.count(NativeNames::quit); }

    // Declared first, so the platform override is in force while every other member is built and
    // is lifted after all of them are gone.
    SecurePlatform::ScopedOverride desktopHost { SecurePlatform::Kind::Linux };
    ClockedPreferences clocked { kNow };
    // Takes its time source and preferences from the member above, so these two must keep their
    // order.
    GlobalDataHolder holder { clocked.time, clocked.prefs };
    FakeNativeHost host;
    DesktopService desktop { host };
    ValueStreamController<NetworkStatusEnum> network { NetworkStatusEnum::active };
    StreamController<std::optional<AuthUser>> users;
    SlowSession session;
    QStringList handled;
    QStringList notified;
    QStringList timers;
    // This and the avatar are read through callbacks at the moment the store asks, so a test may
    // set them after the store has been built.
    std::optional<Device> device;
    std::optional<Avatar> avatar;
    // Declared last and therefore destroyed first, while the holder, the desktop service and the
    // streams it was given still exist.
    std::unique_ptr<DesktopAppStore> store;
};

} // namespace

class TestDesktopAppStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCloseAsksForThePinOnlyWhileAChildCouldBeQuitting_data()
    {
        QTest::addColumn<bool>("deviceId");
        QTest::addColumn<bool>("record");
        QTest::addColumn<int>("avatar"); // -1 none, else the UserType
        QTest::addColumn<bool>("pin");
        QTest::addColumn<QString>("event"); // the close button, or the tray's quit entry
        QTest::newRow("PC not registered")
            << false << false << int(UserType::CHILD) << false << QStringLiteral("closeWindowClick");
        QTest::newRow("parent selected")
            << true << true << int(UserType::ACCOUNT_MANAGER) << false << QStringLiteral("closeWindowClick");
        QTest::newRow("child on a registered PC")
            << true << true << int(UserType::CHILD) << true << QStringLiteral("closeWindowClick");
        QTest::newRow("registered, record not delivered yet")
            << true << false << int(UserType::CHILD) << true << QStringLiteral("closeWindowClick");
        QTest::newRow("registered, nobody selected")
            << true << false << -1 << true << QStringLiteral("closeWindowClick");
        QTest::newRow("quit entry, child on a registered PC")
            << true << true << int(UserType::CHILD) << true << QStringLiteral("quitMenuClick");
        QTest::newRow("quit entry, parent selected")
            << true << true << int(UserType::ACCOUNT_MANAGER) << false << QStringLiteral("quitMenuClick");
    }
    void aCloseAsksForThePinOnlyWhileAChildCouldBeQuitting()
    {
        QFETCH(bool, deviceId);
        QFETCH(bool, record);
        QFETCH(int, avatar);
        QFETCH(bool, pin);
        QFETCH(QString, event);
        testing::CapturedLog log;
        StoreRig rig;
        if (deviceId)
            rig.registerPc(record);
        if (avatar >= 0)
            rig.avatar = avatarOf(static_cast<UserType>(avatar));
        // The spy starts after the PC and the avatar are set, so it counts only what the event
        // brings about.
        QSignalSpy dialogs(rig.store.get(), &DesktopAppStore::showQuitPinDialogChanged);

        rig.event(event);
        // The full delay passes in both outcomes: where no PIN is needed it lets the quit happen,
        // and where one is needed it shows that no quit was waiting.
        rig.clocked.clock.advance(DesktopAppStore::quitDelayMs);
        rig.settle();

        // The column pin decides all six checks. For a child on a registered PC there is one
        // dialog, one "PIN required" log line, no quit and no call to the session; for a parent
        // the counts turn round.
        QCOMPARE(rig.store->showQuitPinDialog(), pin);
        QCOMPARE(dialogs.size(), pin ? 1 : 0);
        QCOMPARE(log.count(DesktopAppStore::pinRequiredText), pin ? 1 : 0);
        QCOMPARE(log.count(DesktopAppStore::noPinRequiredText), pin ? 0 : 1);
        QCOMPARE(rig.quits(), pin ? 0 : 1);
        // Two entries for a single stop, its beginning and its end.
        QCOMPARE(rig.session.calls.size(), pin ? 0 : 2);
    }

    void aSecondCloseWhileThePinDialogIsOpenOnlyLogs()
    {
        testing::CapturedLog log;
        StoreRig rig;
        rig.registerPc(true);
        rig.avatar = avatarOf(UserType::CHILD);
        QSignalSpy dialogs(rig.store.get(), &DesktopAppStore::showQuitPinDialogChanged);
        rig.event(QStringLiteral("closeWindowClick"));
        rig.event(QStringLiteral("quitMenuClick"));
        // The flag is already up at the second event, so it does not change and signals nothing,
        // while the log line is written for both events.
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(log.count(DesktopAppStore::pinRequiredText), 2);
    }

    void aWrongPinClearsTheFlagAndKeepsRunning()
    {
        StoreRig rig;
        rig.registerPc(true);
        rig.avatar = avatarOf(UserType::CHILD);
        rig.event(QStringLiteral("closeWindowClick"));
        rig.store->pinDialogClosed(false);
        // Ten seconds go by to show that a refused PIN leaves no delayed quit behind.
        rig.clocked.clock.advance(10'000);
        rig.settle();
        QVERIFY(!rig.store->showQuitPinDialog());
        QVERIFY(rig.session.calls.isEmpty());
        QCOMPARE(rig.quits(), 0);
        // The next close opens the dialog again.
        rig.event(QStringLiteral("closeWindowClick"));
        QVERIFY(rig.store->showQuitPinDialog());
    }

    void theRightPinQuitsTellingParentsOnlyWhenOnline_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void theRightPinQuitsTellingParentsOnlyWhenOnline()
    {
        QFETCH(bool, online);
        StoreRig rig;
        // The status is set before the close, since whether parents are told depends on the
        // network when the PIN is accepted.
        rig.network.add(online ? NetworkStatusEnum::active : NetworkStatusEnum::inactive);
        rig.registerPc(true);
        rig.avatar = avatarOf(UserType::CHILD);
        rig.event(QStringLiteral("closeWindowClick"));
        rig.store->pinDialogClosed(true);
        rig.settle();
        QVERIFY(!rig.store->showQuitPinDialog());
        QCOMPARE(rig.notified.size(), online ? 1 : 0);
        // Only the device id at the front is compared; the wording of the message is left open.
        if (online)
            QVERIFY(rig.notified.first().startsWith(QStringLiteral("pc-1: ")));
        QCOMPARE(rig.session.calls,
            QStringList(
                { QStringLiteral("stop:") + DesktopAppStore::closedReason, QStringLiteral("stopped") }));
        // The delay is checked from both sides: one millisecond short there is no quit yet, and
        // the last millisecond brings exactly one.
        rig.clocked.clock.advance(DesktopAppStore::quitDelayMs - 1);
        rig.settle();
        QCOMPARE(rig.quits(), 0);
        rig.clocked.clock.advance(1);
        rig.settle();
        QCOMPARE(rig.quits(), 1);
    }

    void hostEventsStopAndStartTheSessionAndTimers_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("sessionCalls");
        QTest::addColumn<QStringList>("timerCalls");
        QTest::addColumn<int>("quits");
        QTest::newRow("lock") << "screenIsLocked"
                              << QStringList { "stop:" + DesktopAppStore::lockedReason, "stopped" }
                              << QStringList { "stop" } << 0;
        QTest::newRow("unlock") << "screenIsUnlocked" << QStringList { "start" } << QStringList { "start" }
                                << 0;
        // Of the events in this table it is the only one that also quits the program; the plain
        // screen lock stops the same things and stays running.
        QTest::newRow("multi-user lock")
            << "multiUsersScreenLocked"
            << QStringList { "stop:" + DesktopAppStore::multiUserReason, "stopped" } << QStringList { "stop" }
            << 1;
        // The session is stopped but the timer list stays empty, unlike with either lock.
        QTest::newRow("power off") << "willPowerOff"
                                   << QStringList { "stop:" + DesktopAppStore::powerOffReason, "stopped" }
                                   << QStringList {} << 0;
        QTest::newRow("quit shortcut is the shell's")
            << "quitShortcut" << QStringList {} << QStringList {} << 0;
        QTest::newRow("unknown event") << "somethingElse" << QStringList {} << QStringList {} << 0;
    }
    void hostEventsStopAndStartTheSessionAndTimers()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, sessionCalls);
        QFETCH(QStringList, timerCalls);
        QFETCH(int, quits);
        StoreRig rig;
        rig.event(event);
        QCOMPARE(rig.session.calls, sessionCalls);
        QCOMPARE(rig.timers, timerCalls);
        // Even the event that quits must not do so early, so every row expects zero until the last
        // millisecond.
        rig.clocked.clock.advance(DesktopAppStore::quitDelayMs - 1);
        rig.settle();
        QCOMPARE(rig.quits(), 0);
        rig.clocked.clock.advance(1);
        rig.settle();
        QCOMPARE(rig.quits(), qsizetype(quits));
    }

    void anUnlockWaitsForTheLockBeforeIt()
    {
        StoreRig rig;
        Gate lastTick;
        // Holds the stop half way, so the unlock arrives while the lock is still being handled.
        rig.session.stopGate = &lastTick;
        rig.event(QStringLiteral("screenIsLocked"));
        rig.event(QStringLiteral("screenIsUnlocked"));
        // The stop still waits for its last tick: the unlock has not started anything.
        QCOMPARE(rig.session.calls, QStringList { QStringLiteral("stop:") + DesktopAppStore::lockedReason });
        QCOMPARE(rig.timers, QStringList { QStringLiteral("stop") });
        lastTick.open();
        rig.settle();
        QCOMPARE(rig.session.calls,
            QStringList({ QStringLiteral("stop:") + DesktopAppStore::lockedReason, QStringLiteral("stopped"),
                QStringLiteral("start") }));
        QCOMPARE(rig.timers, QStringList({ QStringLiteral("stop"), QStringLiteral("start") }));
        // Had the start overtaken the stop, the end of the stop would have left this false with
        // the screen unlocked.
        QVERIFY(rig.session.running);
    }

    void eachSignedInUserIsHandedOverOnce()
    {
        // Four deliveries come in: u-1, u-1 again, nobody, then u-2. Only two are handed over, as
        // the repeat and the sign-out add nothing. Settling after each keeps them from being
        // handled as one batch.
        StoreRig rig;
        AuthUser user;
        user.uid = QStringLiteral("u-1");
        rig.users.add(user);
        rig.settle();
        rig.users.add(user);
        rig.settle();
        rig.users.add(std::nullopt);
        rig.settle();
        AuthUser other;
        other.uid = QStringLiteral("u-2");
        rig.users.add(other);
        rig.settle();
        QCOMPARE(rig.handled, QStringList({ QStringLiteral("u-1"), QStringLiteral("u-2") }));
    }

    void theNetworkStatusIsMirrored()
    {
        StoreRig rig;
        QVERIFY(rig.store->isOnline());
        QSignalSpy changes(rig.store.get(), &DesktopAppStore::networkStatusChanged);
        // No settle follows, so the store must have taken the status over by the time add returns.
        // The second, equal status must not signal again.
        rig.network.add(NetworkStatusEnum::inactive);
        rig.network.add(NetworkStatusEnum::inactive);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(rig.store->networkStatus(), NetworkStatusEnum::inactive);
    }

    void theStoreKeepsTheWindowsInFront()
    {
        StoreRig rig;
        // Calls made while the rig was being built are dropped, so what is counted afterwards
        // comes from the interval.
        rig.host.clearCalls();
        rig.clocked.clock.advance(DesktopService::bringToFrontIntervalMs);
        rig.settle();
        QVERIFY(rig.host.count(NativeNames::moveWindowsToFront) >= 1);
    }
};

// The guiless main creates only a QCoreApplication, which is enough for signals, events and
// coroutines; a widget could not be created under it.
QTEST_GUILESS_MAIN(TestDesktopAppStore)
#include "test_desktop_app_store.moc"
