/*
 * Checks how DesktopMainScreen picks its content and what keeps running without it. The first
 * avatar on the selection stream decides which dashboard is made, and later ones don't change it.
 * Tests push avatars into that stream, then read the screen's content and the number of one-time
 * listeners left on it. The last two tests look at locking and app supervision instead: they move
 * the rig's clock by hand and count the calls that reach the fake host.
 */
#include "foundation/app_shared_preferences.h"
#include "hub/desktop_native_bridge.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "model/allowances.h"
#include "model/day.h"
#include "model/profile.h"
#include "model/time_slot.h"
#include "support/foundation/finish_task.h"
#include "support/ui/main_screen_rig.h"
#include "ui/main/desktop_main_screen.h"
#include "widgets/waiting/waiting_screen.h"

#include <QPointer>
#include <QTest>

using namespace zentavo;

// The desktop main screen over the engine and the fake host, in the PIN family.
class TestDesktopMainScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<MainScreenRig> rig_;

    // Serves as input and as evidence: its listener count shows whether a screen is still waiting
    // for an avatar.
    ValueStreamController<Avatar>& selectedAvatar() { return rig_->pins.hub.hub->streams().selectedAvatar; }

    // Doesn't settle after showing, so callers see the screen just as it is in its first frame.
    std::unique_ptr<DesktopMainScreen> makeScreen()
    {
        auto screen = std::make_unique<DesktopMainScreen>(*rig_->services, rig_->pins.window->page());
        screen->show();
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<MainScreenRig>();
    }

    void cleanup()
    {
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    void showsTheAvatarsViewInTheFirstFrame_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("parent") << true << "DashboardScreenNew";
        QTest::newRow("child") << false << "MobileChildStyleDashboard";
    }
    void showsTheAvatarsViewInTheFirstFrame()
    {
        QFETCH(bool, parent);
        QFETCH(QString, shown);
        const Avatar avatar = parent ? PinFamily::parentAvatar() : PinFamily::kidAvatar();
        // Published before the screen exists, so the dashboard must be there at once.
        selectedAvatar().add(avatar);
        const auto screen = makeScreen();
        QVERIFY(screen->content());
        QCOMPARE(screen->content()->objectName(), shown);
        QCOMPARE(screen->content()->property("avatarId").toString(), avatar.id());
        QVERIFY(!screen->findChild<WaitingScreen*>());
        // With an avatar at hand, no one-time listener may stay behind to react to the next
        // selection.
        QCOMPARE(selectedAvatar().oneTimeListenerCount(), 0);
    }

    void waitsForTheFirstAvatarAndKeepsIt()
    {
        const auto screen = makeScreen();
        QVERIFY(qobject_cast<WaitingScreen*>(screen->content()));
        // A cleared selection is no avatar: the screen keeps waiting.
        selectedAvatar().add(std::nullopt);
        QVERIFY(qobject_cast<WaitingScreen*>(screen->content()));
        selectedAvatar().add(PinFamily::kidAvatar());
        QCOMPARE(screen->content()->objectName(), QStringLiteral("MobileChildStyleDashboard"));
        // The first real avatar uses up the listener, which is why the parent published next
        // changes nothing.
        QCOMPARE(selectedAvatar().oneTimeListenerCount(), 0);
        selectedAvatar().add(PinFamily::parentAvatar());
        QCOMPARE(screen->content()->objectName(), QStringLiteral("MobileChildStyleDashboard"));
        QCOMPARE(screen->heldAvatar()->id(), PinFamily::kid);
        // One entry proves that no dashboard was made for the parent, not even one thrown away
        // again.
        QCOMPARE(rig_->madePages, QStringList { "MobileChildStyleDashboard " + PinFamily::kid });
    }

    void closingBeforeAnAvatarLeavesNoListener()
    {
        auto screen = makeScreen();
        // A waiting screen holds one listener, which its destruction has to remove.
        QCOMPARE(selectedAvatar().oneTimeListenerCount(), 1);
        screen.reset();
        QCOMPARE(selectedAvatar().oneTimeListenerCount(), 0);
        // If the listener had outlived the screen, this value would still reach it. No page made
        // means nobody reacted.
        selectedAvatar().add(PinFamily::parentAvatar());
        QVERIFY(rig_->madePages.isEmpty());
    }

    void theEngineLocksThroughTheHostAfterTheScreenIsGone()
    {
        // Stores the standard family first, because the child and the mode written below replace
        // two of its documents.
        rig_->pins.putFamily();
        // The child may use the mode all day, every day.
        Avatar::Fields kid;
        kid.userType = UserType::CHILD;
        kid.name = QStringLiteral("Sam");
        kid.userId = PinFamily::kidUser;
        const Day day(7200, 7200, 300);
        kid.allowances = Allowances(day, day, day, day, day, day, day);
        rig_->pins.hub.put(
            QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/avatars/") + PinFamily::kid,
            Avatar(PinFamily::kid, kid).forRequest());
        Profile::Fields mode;
        mode.name = QStringLiteral("School");
        // Ties the mode to the child, using the avatar's id with its prefix.
        mode.linkedSmartIds = { QStringLiteral("avat_") + PinFamily::kid };
        mode.timeSlots
            = { TimeSlot({ "mon", "tue", "wed", "thu", "fri", "sat", "sun" }, "00:00:00", "", "00:00:00") };
        rig_->pins.hub.put(
            QStringLiteral("accounts/") + PinFamily::account + QStringLiteral("/profiles/") + PinFamily::mode,
            Profile(PinFamily::mode, mode).forRequest());
        rig_->pins.selectChildOnPc();
        // Waits for avatar, mode, device and account, so that the session doesn't start on a
        // family that is only partly loaded.
        QVERIFY(rig_->pins.hub.settle([this] {
            const HubStreams& s = rig_->pins.hub.hub->streams();
            return s.lastAvatar && s.lastProfile && s.selectedDevice.currentValue()
                && s.selectedAccount.currentValue();
        }));
        // Makes the screen and destroys it right away. The lock calls below must work without it.
        makeScreen().reset();
        rig_->host.clearCalls();

        QVERIFY(finish(rig_->engine->startSession()));
        // The bridge holds a lock change back for this time, so the host sees nothing until the
        // clock has moved.
        rig_->advance(DesktopNativeBridge::lockDebounceMs);
        QCOMPARE(rig_->hostCalls(QStringLiteral("forceUnlock")), 1);
        QCOMPARE(rig_->hostCalls(QStringLiteral("forceLock")), 0);

        QVERIFY(finish(rig_->engine->toggle(true, QStringLiteral("User stops session"))));
        rig_->advance(DesktopNativeBridge::lockDebounceMs);
        // Stopping the session is what locks. The calls were not cleared in between, so this one
        // lock comes from the toggle alone.
        QCOMPARE(rig_->hostCalls(QStringLiteral("forceLock")), 1);
    }

    void twoScreensSuperviseOnce()
    {
        selectedAvatar().add(PinFamily::kidAvatar());
        // With a list in force every pass asks the host for the running programs.
        rig_->blocker->restrictedApps({}, { QStringLiteral("game") });
        const auto first = makeScreen();
        const auto second = makeScreen();
        // Lets the calls made at start-up pass before counting begins.
        rig_->advance(100);
        rig_->host.clearCalls();
        rig_->advance(WindowsAppsBlockerService::superviseIntervalMs);
        // Two screens each running their own supervision would make two calls here.
        QCOMPARE(rig_->hostCalls(QStringLiteral("getRunningApps")), 1);
        rig_->advance(WindowsAppsBlockerService::superviseIntervalMs);
        // The count goes on from the previous check, so 2 means one more call in the second
        // interval.
        QCOMPARE(rig_->hostCalls(QStringLiteral("getRunningApps")), 2);
    }
};

QTEST_MAIN(TestDesktopMainScreen)
#include "test_desktop_main_screen.moc"
