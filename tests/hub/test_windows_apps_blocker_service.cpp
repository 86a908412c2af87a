#include "cloud/firestore_provider_impl.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "host/native_names.h"
#include "hub/desktop_native_bridge.h"
#include "hub/desktop_service.h"
#include "hub/hub_streams.h"
#include "hub/local_notification_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "services/application_service.h"
#include "services/device_service.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/scoped_localisations.h"
#include "support/host/fake_native_host.h"
#include "support/services/fake_selected_ids.h"
#include "support/services/fixed_device_id.h"
#include "support/services/recording_ids_writer.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>

using namespace zentavo;
using testing::ScopedLocalisations;

namespace {

constexpr qint64 startMs = 1'700'000'000'000;

struct Fixture {
    Fixture() { AppSharedPreferences::setEnvForTesting(DocumentMap { { "buildType", "prod" } }); }
    ~Fixture() { AppSharedPreferences::setEnvForTesting(std::nullopt); }

    // Lets the host's answers, each on a later turn of the event loop, arrive.
    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    QList<FakeNativeHost::RecordedCall> callsOf(const QString& method) const
    {
        QList<FakeNativeHost::RecordedCall> found;
        for (const FakeNativeHost::RecordedCall& call : host.calls()) {
            if (call.method == method)
                found.append(call);
        }
        return found;
    }

    QStringList notificationBodies() const
    {
        QStringList bodies;
        for (const FakeNativeHost::RecordedCall& call : callsOf(NativeNames::showNotification))
            bodies.append(call.argument.toMap().find(NativeNames::bodyKey)->toText());
        return bodies;
    }

    // A device known to the hub, as on a linked PC.
    void selectDevice()
    {
        ids.deviceId().add(QStringLiteral("pc-1"));
        hub.selectedDevice.add(Device(QStringLiteral("pc-1"), QStringLiteral("PC")));
    }

    ClockedPreferences clocked { startMs };
    FakeNativeHost host;
    DesktopNativeBridge bridge { host };
    LocalNotificationService notifications { LogService::instance(), clocked.time, host };
    StoreFixture store;
    FirestoreProviderImpl provider { store.admin };
    ApplicationService applications { provider, LogService::instance() };
    FakeSelectedIds ids;
    RecordingIdsWriter writer;
    FixedDeviceId hostId { QStringLiteral("pc-1") };
    DeviceService devices { DeviceService::Dependencies { .database = store.admin,
        .ids = ids,
        .writer = writer,
        .log = LogService::instance(),
        .time = clocked.time,
        .preferences = clocked.prefs,
        .deviceIds = hostId } };
    DesktopService desktop { host };
    HubStreams hub;
    WindowsAppsBlockerService blocker { bridge, LogService::instance(), notifications, applications, devices,
        &desktop, ids, hub, { "zentavo" } };
};

} // namespace

class TestWindowsAppsBlockerService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passEndsWhatTheListsForbid_data()
    {
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("bodies");

        QTest::newRow("block list") << QStringList { "Game.EXE" } << QStringList {}
                                    << QStringList { "game.exe", "notepad.exe" }
                                    << QStringList { "notepad.exe" } << QStringList { "game is blocked" };
        QTest::newRow("allow list") << QStringList {} << QStringList { "explorer" }
                                    << QStringList { "Explorer.exe", "chrome.exe", "zentavo" }
                                    << QStringList { "Explorer.exe", "zentavo" }
                                    << QStringList { "chrome is blocked" };
        QTest::newRow("two ended") << QStringList { "a", "b" } << QStringList {}
                                   << QStringList { "a.exe", "b", "c" } << QStringList { "c" }
                                   << QStringList { "a, b are blocked" };
        QTest::newRow("nothing offending")
            << QStringList { "game" } << QStringList {} << QStringList { "notes" } << QStringList { "notes" }
            << QStringList {};
        QTest::newRow("allow list from a missing text keeps this program")
            << QStringList {} << QStringList { "" } << QStringList { "zentavo" } << QStringList { "zentavo" }
            << QStringList {};
    }

    void passEndsWhatTheListsForbid()
    {
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, allowed);
        QFETCH(QStringList, running);
        QFETCH(QStringList, left);
        QFETCH(QStringList, bodies);

        Fixture f;
        f.host.setRunningApps(running);
        f.blocker.restrictedApps(allowed, blocked);
        f.blocker.superviseApps();
        f.settle();
        QCOMPARE(f.host.runningApps(), left);
        QCOMPARE(f.notificationBodies(), bodies);
        QCOMPARE(f.callsOf(NativeNames::terminateApps).size(), bodies.size());
    }

    void emptyListsAskTheHostOnSyncPassesOnly()
    {
        Fixture f;
        f.selectDevice();
        f.host.setRunningApps({ "game.exe" });
        f.blocker.startAppsBlocker();
        f.settle();
        f.clocked.clock.advance(3000);
        QTRY_VERIFY(f.store.read(QStringLiteral("devices/pc-1/applications"), QStringLiteral("game_exe")));

        // Nothing is ended and the host is asked again only on the 22nd pass after the sync.
        f.host.clearCalls();
        f.clocked.clock.advance(21 * 3000);
        f.settle();
        QVERIFY(f.callsOf(NativeNames::getRunningApps).isEmpty());
        f.clocked.clock.advance(3000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::getRunningApps).size(), 1);
        QVERIFY(f.callsOf(NativeNames::terminateApps).isEmpty());
        QCOMPARE(f.host.runningApps(), QStringList { "game.exe" });
    }

    // With no list in force the supervision sleeps between sync passes; a list that comes is
    // kept in force from the next pass on, the count going on as if every pass had run.
    void aListComingWhileIdleIsKeptFromTheNextPass()
    {
        Fixture f;
        f.selectDevice();
        f.host.setRunningApps({ "game.exe" });
        f.blocker.startAppsBlocker();
        f.settle();
        f.clocked.clock.advance(3000);
        QTRY_VERIFY(f.store.read(QStringLiteral("devices/pc-1/applications"), QStringLiteral("game_exe")));
        f.clocked.clock.advance(5 * 3000);
        f.settle();
        f.host.clearCalls();

        f.blocker.restrictedApps({}, { "game" });
        f.clocked.clock.advance(3000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::getRunningApps).size(), 1);
        QCOMPARE(f.callsOf(NativeNames::terminateApps).size(), 1);
        // The sync pass was the second; six passes followed it.
        QCOMPARE(f.blocker.passCounter(), 7);
    }

    void syncUploadsRunningAppsTheDeviceDoesNotKnow()
    {
        Fixture f;
        f.selectDevice();
        const Outcome<void> seeded = StoreFixture::await(f.applications.uploadDesktopApplicationsNew(
            { DesktopApplication(QStringLiteral("known_exe"),
                WindowsInstalledApp(QStringLiteral("Known"), QStringLiteral("known.exe")), std::nullopt) },
            QStringLiteral("pc-1")));
        QVERIFY(seeded.ok());
        f.host.setRunningApps({ "My App (x86).exe", "known.exe" });
        f.host.setAnswer(NativeNames::getProcessDisplayName, NativeReply::value(QStringLiteral("My App")));

        f.blocker.startAppsBlocker();
        f.settle();
        // The first sync may run before the known list arrives; it is then tried on the next pass.
        f.clocked.clock.advance(3000);
        QTRY_VERIFY(
            f.store.read(QStringLiteral("devices/pc-1/applications"), QStringLiteral("My_App__x86__exe")));
        const DocumentMap uploaded
            = *f.store.read(QStringLiteral("devices/pc-1/applications"), QStringLiteral("My_App__x86__exe"));
        QCOMPARE(uploaded.value(QStringLiteral("windowsInstalled")),
            DocumentValue(
                DocumentMap { { "DisplayName", "My App" }, { "ProcessName", "My App (x86).exe" } }));
        QCOMPARE(f.callsOf(NativeNames::getProcessDisplayName).size(), 1);
        QCOMPARE(f.store.readAll(QStringLiteral("devices/pc-1/applications")).size(), 2);
    }

    // A host that lists its applications (the Linux host: desktop entries and the child's own
    // programs) gives the apps to pick from; what merely runs (a shell, the display server) is
    // not offered. A host without such a list leaves the running programs (above).
    void syncUploadsTheHostsApplicationsNotWhatRuns()
    {
        Fixture f;
        f.selectDevice();
        f.host.setRunningApps({ "bash", "Xvfb", "firefox" });
        f.host.setAnswer(
            NativeNames::getInstalledApps, NativeReply::value(QStringLiteral(R"(["firefox","tux-racer"])")));

        f.blocker.startAppsBlocker();
        f.settle();
        f.clocked.clock.advance(3000);
        QTRY_VERIFY(f.store.read(QStringLiteral("devices/pc-1/applications"), QStringLiteral("tux_racer")));
        QStringList uploaded;
        for (const DocumentSnapshot& app : f.store.readAll(QStringLiteral("devices/pc-1/applications")))
            uploaded.append(app.id());
        uploaded.sort();
        QCOMPARE(uploaded, (QStringList { "firefox", "tux_racer" }));
    }

    // The running programs are listed only when something reads them: a list in force, or a
    // sync on a host that has no list of its applications. Listing them walks every process of
    // the machine, on an idle child's PC once a minute.
    void runningProgramsAreListedOnlyWhenRead_data()
    {
        QTest::addColumn<bool>("listInForce");
        QTest::addColumn<bool>("hostListsItsApplications");
        QTest::addColumn<bool>("runningListed");
        QTest::newRow("no list, the host's applications") << false << true << false;
        QTest::newRow("no list, no host list") << false << false << true;
        QTest::newRow("a list in force") << true << true << true;
    }

    void runningProgramsAreListedOnlyWhenRead()
    {
        QFETCH(bool, listInForce);
        QFETCH(bool, hostListsItsApplications);
        QFETCH(bool, runningListed);
        Fixture f;
        f.selectDevice();
        f.host.setRunningApps({ "bash", "firefox" });
        if (hostListsItsApplications)
            f.host.setAnswer(
                NativeNames::getInstalledApps, NativeReply::value(QStringLiteral(R"(["firefox"])")));
        if (listInForce)
            f.blocker.restrictedApps({}, { "game" });

        f.blocker.startAppsBlocker();
        f.settle();
        // The first sync may run before the known list arrives; it is then tried on the next pass.
        f.clocked.clock.advance(3000);
        QTRY_VERIFY(f.store.read(QStringLiteral("devices/pc-1/applications"), QStringLiteral("firefox")));
        QCOMPARE(!f.callsOf(NativeNames::getRunningApps).isEmpty(), runningListed);
    }

    void syncWithoutADeviceRetriesOnTheNextPass()
    {
        Fixture f;
        f.host.setRunningApps({ "new.exe" });
        f.blocker.superviseApps();
        f.settle();
        QCOMPARE(f.blocker.passCounter(), 0);
        f.blocker.superviseApps();
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::getRunningApps).size(), 2);
        QVERIFY(f.callsOf(NativeNames::getProcessDisplayName).isEmpty());
    }

    // Without a device the sync tries again every 20 s but says so once, each line being kept
    // in the preferences with a disk sync; a device that comes and goes again is said again.
    void aSyncWithoutADeviceIsLoggedOnceUntilADeviceComes()
    {
        QStringList lines;
        LogService::instance().setSink([&lines](const QString& line) { lines.append(line); });
        const auto restore = qScopeGuard([] { LogService::instance().setSink(nullptr); });
        const auto skips
            = [&lines] { return lines.filter(QStringLiteral("syncOrvaneState skipped")).size(); };
        Fixture f;
        f.host.setAnswer(NativeNames::isOrvaneInstalled, NativeReply::value(true));
        QCOMPARE(skips(), 1);
        f.clocked.clock.advance(3 * WindowsAppsBlockerService::orvaneRetryMs);
        f.settle();
        QCOMPARE(skips(), 1);

        // Still tried every 20 s: the device is found at the next retry.
        f.selectDevice();
        f.clocked.clock.advance(WindowsAppsBlockerService::orvaneRetryMs);
        QTRY_COMPARE(f.callsOf(NativeNames::isOrvaneInstalled).size(), 1);
        QCOMPARE(skips(), 1);

        f.hub.selectedDevice.add(std::nullopt);
        f.clocked.clock.advance(WindowsAppsBlockerService::orvaneSyncMs);
        f.settle();
        QCOMPARE(skips(), 2);
        f.clocked.clock.advance(2 * WindowsAppsBlockerService::orvaneRetryMs);
        f.settle();
        QCOMPARE(skips(), 2);
    }

    void superviseEveryThreeSecondsFromTheStart()
    {
        Fixture f;
        f.blocker.restrictedApps({}, { "game" });
        f.blocker.startAppsBlocker();
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::getRunningApps).size(), 1);
        f.clocked.clock.advance(9000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::getRunningApps).size(), 4);
        // A restart runs one pass at once and keeps one timer.
        f.blocker.startAppsBlocker();
        f.clocked.clock.advance(3000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::getRunningApps).size(), 6);
    }

    void noNotificationWithoutTermination_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<NativeReply>("reply");
        QTest::addColumn<int>("terminations");

        QTest::newRow("host answers no") << NativeNames::terminateApps << NativeReply::value(false) << 1;
        QTest::newRow("termination fails")
            << NativeNames::terminateApps << NativeReply::hostError("E1", "denied") << 1;
        QTest::newRow("running apps not a list")
            << NativeNames::getRunningApps << NativeReply::value(QStringLiteral("{\"a\":1}")) << 0;
        QTest::newRow("running apps not JSON")
            << NativeNames::getRunningApps << NativeReply::value(QStringLiteral("game.exe")) << 0;
        QTest::newRow("running apps fail")
            << NativeNames::getRunningApps << NativeReply::hostError("E2", "no list") << 0;
    }

    void noNotificationWithoutTermination()
    {
        QFETCH(QString, method);
        QFETCH(NativeReply, reply);
        QFETCH(int, terminations);

        Fixture f;
        f.host.setRunningApps({ "game.exe" });
        f.host.setAnswer(method, reply);
        f.blocker.restrictedApps({}, { "game" });
        f.blocker.superviseApps();
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::terminateApps).size(), terminations);
        QVERIFY(f.notificationBodies().isEmpty());
    }

    void restrictedAppsReplaceOldNamesByTheMapping_data()
    {
        QTest::addColumn<std::optional<QString>>("mapping");
        QTest::addColumn<QStringList>("blocked");

        QTest::newRow("mapped name") << std::optional<QString>(QStringLiteral("{\"A\": \"B, C\"}"))
                                     << QStringList { "B", "C", "D" };
        QTest::newRow("missing text") << std::optional<QString>() << QStringList { "A", "D" };
        QTest::newRow("not an object")
            << std::optional<QString>(QStringLiteral("[\"A\"]")) << QStringList { "A", "D" };
        QTest::newRow("not JSON") << std::optional<QString>(QStringLiteral("A=B"))
                                  << QStringList { "A", "D" };
    }
    void restrictedAppsReplaceOldNamesByTheMapping()
    {
        QFETCH(std::optional<QString>, mapping);
        QFETCH(QStringList, blocked);
        ScopedLocalisations texts;
        if (mapping)
            texts.setDefault(
                { { QStringLiteral("global"), QStringLiteral("windows_migration_apps_mapping"), *mapping } });
        Fixture f;
        f.blocker.restrictedApps({}, { "A", "D" });
        QCOMPARE(f.blocker.blocked(), blocked);
        QVERIFY(f.blocker.allowed().isEmpty());
        f.blocker.restrictedApps({ "A" }, {});
        QCOMPARE(f.blocker.allowed(), blocked.mid(0, blocked.size() - 1));
        QVERIFY(f.blocker.blocked().isEmpty());
    }

    void aNullMappingIsReadAgainWhileAnyOtherIsKept()
    {
        ScopedLocalisations texts;
        const auto setMapping = [&texts](const QString& text) {
            texts.setDefault(
                { { QStringLiteral("global"), QStringLiteral("windows_migration_apps_mapping"), text } });
        };
        Fixture f;
        setMapping(QStringLiteral("null"));
        f.blocker.restrictedApps({}, { "A" });
        QCOMPARE(f.blocker.blocked(), QStringList { "A" });
        setMapping(QStringLiteral("{\"A\": \"B\"}"));
        f.blocker.restrictedApps({}, { "A" });
        QCOMPARE(f.blocker.blocked(), QStringList { "B" });
        // Kept once read: a later change of the text is not seen.
        setMapping(QStringLiteral("{}"));
        f.blocker.restrictedApps({}, { "A" });
        QCOMPARE(f.blocker.blocked(), QStringList { "B" });
    }

    void webRulesAreResentEveryThirtySecondsUntilCleared()
    {
        Fixture f;
        const WebRules rules(WebRules::Fields {
            .manageMode = WebManageMode::RESTRICT_SOME_WEBSITES, .blockedDomains = { "games.example" } });
        f.blocker.setWebRules(rules);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::setWebRules).size(), 1);
        QCOMPARE(f.callsOf(NativeNames::setWebRules).first().argument, DocumentValue(rules.toChannelArgs()));
        f.clocked.clock.advance(29'000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::setWebRules).size(), 1);
        f.clocked.clock.advance(31'000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::setWebRules).size(), 3);
        // New rules restart the period.
        f.blocker.setWebRules(WebRules(WebRules::Fields {}));
        f.clocked.clock.advance(29'000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::setWebRules).size(), 4);

        QVERIFY(StoreFixture::await(f.blocker.clearWebRules()).ok());
        QCOMPARE(f.callsOf(NativeNames::clearWebRules).size(), 1);
        QVERIFY(!f.blocker.webRules());
        f.clocked.clock.advance(120'000);
        f.settle();
        QCOMPARE(f.callsOf(NativeNames::setWebRules).size(), 4);
    }

    void companionFlagIsWrittenOnChangeOnly()
    {
        Fixture f;
        const QString devices = QStringLiteral("devices");
        const DocumentMap deviceDocument = Device(QStringLiteral("pc-1"), QStringLiteral("PC")).forRequest();
        QVERIFY(
            StoreFixture::await(f.store.admin->doc(QStringLiteral("devices/pc-1")).set(deviceDocument)).ok());
        const auto flag = [&]() -> std::optional<DocumentValue> {
            const std::optional<DocumentMap> device = f.store.read(devices, QStringLiteral("pc-1"));
            const DocumentValue data
                = device ? device->value(QStringLiteral("desktopData")) : DocumentValue();
            const DocumentMap desktop = data.isMap() ? data.toMap() : DocumentMap {};
            if (!desktop.contains(QStringLiteral("orvaneInstalled")))
                return std::nullopt;
            return desktop.value(QStringLiteral("orvaneInstalled"));
        };
        f.host.setAnswer(NativeNames::isOrvaneInstalled, NativeReply::value(true));

        // No device at construction: tried again 20 s later.
        f.clocked.clock.advance(5000);
        f.selectDevice();
        f.clocked.clock.advance(15'000);
        QTRY_COMPARE(flag(), std::optional<DocumentValue>(DocumentValue(true)));

        // The same answer is not written again.
        QVERIFY(
            StoreFixture::await(f.store.admin->doc(QStringLiteral("devices/pc-1")).set(deviceDocument)).ok());
        f.clocked.clock.advance(WindowsAppsBlockerService::orvaneSyncMs);
        f.settle();
        QCOMPARE(flag(), std::optional<DocumentValue>());

        f.host.setAnswer(NativeNames::isOrvaneInstalled, NativeReply::value(false));
        f.clocked.clock.advance(WindowsAppsBlockerService::orvaneSyncMs);
        QTRY_COMPARE(flag(), std::optional<DocumentValue>(DocumentValue(false)));
    }
};

QTEST_GUILESS_MAIN(TestWindowsAppsBlockerService)
#include "test_windows_apps_blocker_service.moc"
