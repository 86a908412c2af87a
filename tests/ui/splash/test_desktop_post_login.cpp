#include "cloud/fault_injector.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/loc_key.h"
#include "host/native_names.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/device_usage_type.h"
#include "support/model/captured_log.h"
#include "support/ui/screen_rig.h"
#include "ui/splash/desktop_post_login.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigator.h"

#include <QTest>

using namespace zentavo;

namespace {

struct DeviceCase {
    std::optional<bool> enableTimeTracking;
    bool childDevice = false;
    DeviceUsageType usage = DeviceUsageType::ONLY_PARENT;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<bool>)

// The post-login check on one family's store, signed in as the parent, on a "prod" build (so
// the lock reaches the host).
class TestDesktopPostLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenRig> rig_;
    QStringList routes_;

    void putPc(const QString& id, DeviceCase fields = {})
    {
        Device pc = PinFamily::pcRecord();
        Device::Fields all = pc.fields();
        all.enableTimeTracking = fields.enableTimeTracking;
        all.childDevice = fields.childDevice;
        all.deviceUsageType = fields.usage;
        rig_->pins.hub.put(QStringLiteral("devices/") + id, Device(id, pc.name(), all).forRequest());
    }

    void start()
    {
        rig_->pins.signIn();
        rig_->startDesktop(DesktopRouter::postLoginRoute);
        QObject::connect(rig_->navigator, &Navigator::routeChanged, rig_->navigator,
            [this] { routes_.append(rig_->topRoute()); });
    }

    bool leftTo(const QString& route)
    {
        const bool left = rig_->advanceUntil([&] { return !routes_.isEmpty(); });
        return left && routes_.first() == route;
    }

    void selectOnPc(bool user, bool avatar, bool mode)
    {
        GlobalDataHolder& holder = rig_->pins.holder();
        if (user)
            holder.userId().add(PinFamily::kidUser);
        if (avatar)
            holder.avatarId().add(PinFamily::kid);
        if (mode)
            holder.profileId().add(PinFamily::mode);
    }

private Q_SLOTS:
    void init()
    {
        AppSharedPreferences::setEnvForTesting(
            DocumentMap { { QStringLiteral("buildType"), QStringLiteral("prod") } });
        rig_ = std::make_unique<ScreenRig>();
        rig_->pins.putFamily(false);
        routes_.clear();
    }

    void cleanup()
    {
        rig_.reset();
        AppSharedPreferences::setEnvForTesting(std::nullopt);
    }

    void anAccountToOnboardGoesToTheWizard()
    {
        rig_->pins.putAccount(true);
        start();
        QVERIFY(leftTo(DesktopRouter::onboardingRoute));
        QCOMPARE(rig_->navigator->depth(), 1);
    }

    void thePcIsFoundByItsMachineIdFirst()
    {
        const QString machineId = rig_->localDevice().fields().legacyId.value_or(QString());
        if (machineId.isEmpty())
            QSKIP("This machine has no machine id");
        putPc(machineId);
        putPc(ScreenRig::hostDeviceId);
        start();
        QVERIFY(leftTo(DesktopRouter::selectUserRoute));
        QCOMPARE(rig_->pins.holder().deviceId().currentValue(), machineId);
        QCOMPARE(rig_->host.count(NativeNames::storeDeviceId), qsizetype(1));
        for (const auto& call : rig_->host.calls()) {
            if (call.method == NativeNames::storeDeviceId)
                QCOMPARE(call.argument.toMap().value(NativeNames::deviceIdKey).toText(), machineId);
        }
    }

    void thePcIsFoundByTheHostsId()
    {
        putPc(ScreenRig::hostDeviceId);
        start();
        QVERIFY(leftTo(DesktopRouter::selectUserRoute));
        QCOMPARE(rig_->pins.holder().deviceId().currentValue(), ScreenRig::hostDeviceId);
        QCOMPARE(rig_->host.count(NativeNames::storeDeviceId), qsizetype(0));
    }

    void anUnknownPcGoesToItsRegistration()
    {
        testing::CapturedLog log;
        start();
        QVERIFY(leftTo(DesktopRouter::setupDeviceRoute));
        const std::optional<RouteSettings> top = rig_->navigator->currentRouteSettings();
        QVERIFY(top && top->arguments.metaType() == QMetaType::fromType<Device>());
        QCOMPARE(static_cast<const Device*>(top->arguments.constData())->id(), ScreenRig::hostDeviceId);
        QCOMPARE(log.count(DesktopPostLogin::deviceNotFoundLine), qsizetype(1));
        QCOMPARE(rig_->navigator->depth(), 1);
    }

    void thenTheScreenIsLockedOrTheDashboardOpens_data()
    {
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<QString>("route");
        QTest::newRow("nobody chosen") << false << false << false << DesktopRouter::selectUserRoute;
        QTest::newRow("no mode") << true << true << false << DesktopRouter::selectUserRoute;
        QTest::newRow("no child") << true << false << true << DesktopRouter::selectUserRoute;
        QTest::newRow("all three") << true << true << true << DesktopRouter::mainRoute;
    }

    void thenTheScreenIsLockedOrTheDashboardOpens()
    {
        QFETCH(bool, user);
        QFETCH(bool, avatar);
        QFETCH(bool, mode);
        QFETCH(QString, route);
        putPc(ScreenRig::hostDeviceId);
        selectOnPc(user, avatar, mode);
        start();
        QVERIFY(leftTo(route));
        rig_->advanceUntil([] { return false; }, 100, 10);
        QCOMPARE(
            rig_->host.count(NativeNames::forceLock), qsizetype(route == DesktopRouter::mainRoute ? 0 : 1));
        QCOMPARE(rig_->pins.holder().deviceId().currentValue(), ScreenRig::hostDeviceId);
    }

    // The parent's console has no limits: a parent kept from the last run (the program closed
    // without a PIN while the parent was in use) is not taken at the next start where children
    // sit; the PC asks who uses it, and the parent proves it there. A PC only parents use
    // opens the console as before, and a child kept is taken back to the child's dashboard.
    void aParentKeptFromTheLastRunIsNotTakenWhereChildrenSit_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("parent");
        QTest::addColumn<QString>("route");
        QTest::newRow("a parent, only children")
            << int(DeviceUsageType::ONLY_CHILD) << true << DesktopRouter::selectUserRoute;
        QTest::newRow("a parent, shared")
            << int(DeviceUsageType::MIXED) << true << DesktopRouter::selectUserRoute;
        QTest::newRow("a parent, only parents")
            << int(DeviceUsageType::ONLY_PARENT) << true << DesktopRouter::mainRoute;
        QTest::newRow("a child, only children")
            << int(DeviceUsageType::ONLY_CHILD) << false << DesktopRouter::mainRoute;
    }

    void aParentKeptFromTheLastRunIsNotTakenWhereChildrenSit()
    {
        QFETCH(int, usage);
        QFETCH(bool, parent);
        QFETCH(QString, route);
        putPc(ScreenRig::hostDeviceId, DeviceCase { .usage = static_cast<DeviceUsageType>(usage) });
        GlobalDataHolder& holder = rig_->pins.holder();
        holder.userId().add(parent ? PinFamily::parentUser : PinFamily::kidUser);
        holder.avatarId().add(parent ? PinFamily::parent : PinFamily::kid);
        holder.profileId().add(PinFamily::mode);
        start();
        QVERIFY(leftTo(route));
        rig_->advanceUntil([] { return false; }, 100, 10);
        const bool asked = route == DesktopRouter::selectUserRoute;
        QCOMPARE(rig_->host.count(NativeNames::forceLock) > 0, asked);
        // Nobody is left selected behind the choice of user.
        QCOMPARE(!holder.avatarId().currentValue().has_value(), asked);
        QCOMPARE(!holder.profileId().currentValue().has_value(), asked);
    }

    void monitoringFollowsTrackingElseTheChildFlag_data()
    {
        QTest::addColumn<std::optional<bool>>("tracking");
        QTest::addColumn<bool>("child");
        QTest::addColumn<bool>("started");
        QTest::newRow("tracking on") << std::optional<bool>(true) << false << true;
        QTest::newRow("tracking off, child PC") << std::optional<bool>(false) << true << false;
        QTest::newRow("unset, child PC") << std::optional<bool>() << true << true;
        QTest::newRow("unset, not a child PC") << std::optional<bool>() << false << false;
    }

    void monitoringFollowsTrackingElseTheChildFlag()
    {
        QFETCH(std::optional<bool>, tracking);
        QFETCH(bool, child);
        QFETCH(bool, started);
        putPc(ScreenRig::hostDeviceId, DeviceCase { tracking, child });
        start();
        QVERIFY(leftTo(DesktopRouter::selectUserRoute));
        rig_->advanceUntil([] { return false; }, 100, 5);
        // The hub applies the same flag when the PC becomes the selected device.
        QCOMPARE(rig_->host.count(NativeNames::createMonitoringBackgroundProcess) > 0, started);
        QCOMPARE(rig_->host.count(NativeNames::stopMonitoringBackgroundProcess) > 0, !started);
    }

    void withoutTheDeviceListTheCheckWaits()
    {
        putPc(ScreenRig::hostDeviceId);
        rig_->pins.hub.store.store->faults().failNext(
            FaultInjector::Operation::Listen, QStringLiteral("devices"), "unavailable");
        start();
        rig_->advanceUntil([] { return false; }, 100, 50);
        QVERIFY(routes_.isEmpty());
        auto* screen = qobject_cast<DesktopPostLogin*>(rig_->topPage());
        QVERIFY(screen);
        QCOMPARE(screen->status(),
            LocKey(QStringLiteral("page_post_login"), QStringLiteral("title_checking_device")).text());
    }

    void anAnswerAfterTheScreenLeftDoesNothing()
    {
        putPc(ScreenRig::hostDeviceId);
        rig_->pins.hub.store.store->faults().setDeliveryDelay(2'000);
        start();
        testing::WidgetTestWindow::settle();
        rig_->navigator->pushReplacementNamed(DesktopRouter::authRoute);
        rig_->advanceUntil([] { return false; }, 100, 60);
        QCOMPARE(rig_->topRoute(), DesktopRouter::authRoute);
        QCOMPARE(rig_->host.count(NativeNames::forceLock), qsizetype(0));
        QVERIFY(!rig_->pins.holder().deviceId().currentValue());
    }
};

QTEST_MAIN(TestDesktopPostLogin)
#include "test_desktop_post_login.moc"
