/*
 * Builds the program's service registry and root window over an embedded cloud, then checks when
 * services are made and what reaches the window. The registry makes a service at its first lookup,
 * along with the collaborators it needs, so a test looks one up and then reads the creation order.
 * The preferences and the toast sink are reached through process-wide access points, so each test
 * holds a single rig, which gives up its parts in a fixed order.
 */
#include "app/globals_provider.h"
#include "backend/embedded_default.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/state_error.h"
#include "foundation/toast_sink.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/local_notification_service.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "services/action_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/online_status_service.h"
#include "services/session_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "support/foundation/fake_clock.h"
#include "support/host/fake_native_host.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/dismissible_toast.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zentavo;

namespace {

// The root over the embedded cloud in a temporary folder (no loopback server), a fake host
// and a fake clock, as the desktop program or the web build.
struct RootRig {
    // The one flag sets both the platform kind and the provider's desktopHost input, so the two
    // cannot disagree. The override is a member, so it is in force before the constructor's body
    // opens anything.
    explicit RootRig(bool desktopHost)
        : platform(desktopHost ? SecurePlatform::Kind::Linux : SecurePlatform::Kind::Web)
    {
        AppSharedPreferences::instance().initialize(dir.path());
        auto opened = EmbeddedDefault::open({ dir.path(), AppSharedPreferences::env(), false });
        // A failed QVERIFY would only leave the constructor, and the test would go on with a
        // half-built rig. Ending the process with the error's text avoids that.
        if (!opened.ok())
            qFatal("%s", qPrintable(opened.error().toString()));
        cloud = opened.takeValue();
        HttpClient& http = cloud->http();
        // The cloud owns the HTTP client. The shared pointer has a deleter that does nothing, so
        // letting go of the last copy does not delete the client a second time; in return the
        // cloud must outlive the localisation service.
        localisation = std::make_unique<LocalisationServiceNew>(cloud->database(),
            AppSharedPreferences::instance(), std::shared_ptr<HttpClient>(&http, [](HttpClient*) {}),
            LocalisationServiceNew::Settings { AppSharedPreferences::env(), dir.filePath("cache"), "1" });
        // The inputs refer to objects the rig owns, so the root must be the first to go. The named
        // fields have to stay in the order in which Inputs declares them, as C++ requires.
        root = std::make_unique<GlobalsProvider>(GlobalsProvider::Inputs {
            .localisation = *localisation,
            .log = LogService::instance(),
            .cloud = GlobalsProvider::Cloud { .database = cloud->database(),
                .firestore = cloud->firestore(),
                .auth = cloud->auth(),
                .storage = cloud->storage(),
                .http = http,
                .functions = cloud->functions(),
                .publicIp = cloud->publicIp() },
            .host = host,
            .desktopHost = desktopHost,
        });
    }
    ~RootRig()
    {
        // Users go before what they use: the root, then the localisation service with its borrowed
        // client, then the cloud. The host, the folder, the platform override and the clock follow
        // as members, in reverse order of declaration.
        root.reset();
        localisation.reset();
        cloud.reset();
    }
    ServiceRegistry& services() { return root->services(); }

    FakeClock clock { 1'741'000'000'000 };
    SecurePlatform::ScopedOverride platform;
    QTemporaryDir dir;
    FakeNativeHost host;
    std::unique_ptr<EmbeddedDefault> cloud;
    std::unique_ptr<LocalisationServiceNew> localisation;
    std::unique_ptr<GlobalsProvider> root;
};

} // namespace

class TestGlobalsProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingIsMadeBeforeItIsLookedUp()
    {
        RootRig rig(true);
        QCOMPARE(rig.services().createdCount(), 0);
        // Shows that the zero above comes from services waiting to be made and not from an empty
        // registry.
        QVERIFY(rig.services().registeredCount() > 60);
    }

    void theSessionEngineBringsItsCollaboratorsFirstEachOnce()
    {
        RootRig rig(true);
        ServiceRegistry& services = rig.services();
        TrackingService& engine = services.get<TrackingService>();
        const int engineAt = services.creationIndex<TrackingService>();
        for (int at :
            { services.creationIndex<LocalNotificationService>(), services.creationIndex<GlobalDataHolder>(),
                services.creationIndex<ActionService>(), services.creationIndex<SessionService>(),
                services.creationIndex<SelectedDependenciesService>(),
                services.creationIndex<WindowsAppsBlockerService>() }) {
            // A collaborator that was not made must fail here, or a negative index would pass the
            // next check as being earlier than the engine.
            QVERIFY(at >= 0);
            QVERIFY(at < engineAt);
        }
        QVERIFY(
            services.creationIndex<SessionService>() < services.creationIndex<SelectedDependenciesService>());
        const QStringList order = services.creationOrder();
        // A set drops repeated names, so equal sizes mean that nothing was made twice: an order of
        // A, B, A would give 3 against 2.
        QCOMPARE(order.size(), int(QSet<QString>(order.begin(), order.end()).size()));
        QCOMPARE(&services.get<TrackingService>(), &engine);
        // Rows nobody needed are still not made.
        QVERIFY(services.createdCount() < services.registeredCount());
    }

    void processWideServicesAreTheirInstances()
    {
        RootRig rig(true);
        // Addresses are compared because an equal copy would not do: code that goes through
        // instance() and code that goes through the registry must share one state.
        QCOMPARE(&rig.services().get<UUIDService>(), &UUIDService::instance());
        QCOMPARE(&rig.services().get<OnlineStatusService>(), &OnlineStatusService::instance());
        QCOMPARE(&rig.services().get<AppSharedPreferences>(), &AppSharedPreferences::instance());
    }

    void theDesktopOnlyRowsFollowTheHost_data()
    {
        QTest::addColumn<bool>("desktopHost");
        QTest::newRow("desktop program") << true;
        QTest::newRow("web build") << false;
    }
    void theDesktopOnlyRowsFollowTheHost()
    {
        QFETCH(bool, desktopHost);
        RootRig rig(desktopHost);
        ServiceRegistry& services = rig.services();
        QCOMPARE(services.isRegistered<DesktopService>(), desktopHost);
        QCOMPARE(services.isRegistered<WindowsAppsBlockerService>(), desktopHost);
        if (!desktopHost) {
            QVERIFY_THROWS_EXCEPTION(StateError, services.get<DesktopService>());
            QVERIFY_THROWS_EXCEPTION(StateError, services.get<WindowsAppsBlockerService>());
        }
        // The engine must come up on both hosts. On the web build it does so without the blocker,
        // which is not registered there; on the desktop its lookup is what makes the blocker.
        services.get<TrackingService>();
        QCOMPARE(services.isCreated<WindowsAppsBlockerService>(), desktopHost);
    }

    void theRatingServiceWritesThroughTheUserStore()
    {
        RootRig rig(true);
        ServiceRegistry& services = rig.services();
        // The lookup is made for its effect alone: it makes the rating service and, before it, the
        // user service.
        services.get<MobileAppRatingService>();
        QVERIFY(services.isCreated<UserService>());
        QVERIFY(services.creationIndex<UserService>() < services.creationIndex<MobileAppRatingService>());
    }

    // What a service or screen says through the toast sink reaches the window.
    void toastsOfTheSinkShowInTheWindow()
    {
        RootRig rig(true);
        QWidget& window = rig.root->window();
        window.resize(800, 600);
        window.show();
        ToastSink::show(QStringLiteral("rejected"));
        auto* toast = window.findChild<DismissibleToast*>();
        QVERIFY(toast);
        QCOMPARE(toast->text(), QStringLiteral("rejected"));
        // Taking down the root must also withdraw the sink, or a later toast would go to a window
        // that no longer exists. The destructor's own reset then finds an empty pointer and does
        // nothing.
        rig.root.reset();
        QVERIFY(!ToastSink::instance());
    }

    void aToastIsShownAboveAnOpenDialog()
    {
        RootRig rig(true);
        QWidget& window = rig.root->window();
        window.resize(800, 600);
        window.show();
        auto* dialog = new QLabel(QStringLiteral("dialog"));
        BlurredPopup* popup = WidgetExtension::openPopup(&window, dialog);
        QVERIFY(popup);
        QWidget* toast
            = ToastPresenter::showTopStyledToast(ToastPresenter::Options { .text = QStringLiteral("saved") });
        QVERIFY(toast);
        const QObjectList children = window.children();
        // Qt keeps child widgets in stacking order, the topmost last, so a higher index means
        // drawn above. The toast must be a direct child of the window, as any other widget gives
        // -1.
        QVERIFY(children.indexOf(toast) > children.indexOf(popup));
        popup->finish();
    }
};

QTEST_MAIN(TestGlobalsProvider)
#include "test_globals_provider.moc"
