#include "app/platform_rows.h"

#include "app/service_registry.h"
#include "cloud/firebase_auth_provider.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/firebase_storage_provider.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/http_client.h"
#include "cloud/localisation_service_new.h"
#include "cloud/public_ip_lookup.h"
#include "cloud/server_endpoint.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/file_chooser.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "host/native_host.h"
#include "hub/desktop_native_methods.h"
#include "hub/desktop_service.h"
#include "hub/device_id_service.h"
#include "hub/global_data_holder.h"
#include "hub/local_notification_service.h"
#include "services/app_lifecycle_state_service.h"
#include "services/app_link_service.h"
#include "services/awesome_notifications_service.h"
#include "services/device_id_source.h"
#include "services/online_status_service.h"
#include "services/screen_lock_service.h"
#include "services/time_bar_service.h"
#include "services/translate_service.h"
#include "services/uuid_service.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/platform/qt_file_chooser.h"
#include "widgets/platform/qt_url_opener.h"
#include "widgets/tour/guide_data_holder.h"

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

} // namespace

void registerPlatformRows(ServiceRegistry& r, const GlobalsProvider::Inputs& in)
{
    r.addInstance(AppSharedPreferences::instance());
    r.addInstance(AppLinkService::instance());
    r.addView<AwesomeNotificationsService>([&log = in.log](const Scope& s) -> AwesomeNotificationsService& {
        return AwesomeNotificationsService::instance(s.get<AppSharedPreferences>(), log);
    });
    r.addInstance(in.localisation);
    r.addInstance<FirestoreProvider>(in.cloud.firestore);
    r.addInstance(OnlineStatusService::instance());
    r.addInstance<FirebaseAuthProvider>(in.cloud.auth);
    r.addInstance<FirebaseStorageProvider>(in.cloud.storage);
    // The clients the embedded cloud opened and the native host, for the rows below.
    r.addInstance(in.cloud.http);
    r.addInstance(in.cloud.functions);
    r.addInstance(in.cloud.publicIp);
    r.addInstance(in.host);
    // The family's server, when the program is its client (found, not got: none otherwise).
    if (in.cloud.server)
        r.addInstance(*in.cloud.server);
    if (in.desktopHost) {
        r.add<DesktopService>(
            [](const Scope& s) { return std::make_unique<DesktopService>(s.get<NativeHost>()); });
        r.addView<DesktopNativeMethods>([](const Scope& s) -> DesktopNativeMethods& {
            return s.get<DesktopService>().desktopNativeBridge();
        });
    }
    r.addInstance(in.log);
    r.add<TimeService>(
        [](const Scope& s) { return std::make_unique<TimeService>(s.get<AppSharedPreferences>()); });
    r.add<LocalNotificationService>(
        [](const Scope& s) {
            return std::make_unique<LocalNotificationService>(
                s.get<LogService>(), s.get<TimeService>(), s.get<NativeHost>());
        },
        [](LocalNotificationService& service) { service.dispose(); });
    r.add<AppLifecycleStateService>(
        [](const Scope& s) { return std::make_unique<AppLifecycleStateService>(s.get<LogService>()); });
    r.add<ScreenLockService>(
        [](const Scope& s) { return std::make_unique<ScreenLockService>(s.get<AppSharedPreferences>()); },
        [](ScreenLockService& service) { service.dispose(); });
    r.add<TimeBarService>(
        [](const Scope& s) { return std::make_unique<TimeBarService>(s.get<TimeService>()); });
    r.addInstance(UUIDService::instance());
    r.add<DeviceIdService>(
        [](const Scope& s) { return std::make_unique<DeviceIdService>(s.get<NativeHost>()); });
    r.addView<DeviceIdSource>([](const Scope& s) -> DeviceIdSource& { return s.get<DeviceIdService>(); });
    r.add<GlobalDataHolder>([](const Scope& s) {
        return std::make_unique<GlobalDataHolder>(s.get<TimeService>(), s.get<AppSharedPreferences>());
    });
    r.add<TranslateService>([](const Scope& s) {
        return std::make_unique<TranslateService>(TranslateService::fromEnvironment(s.get<HttpClient>()));
    });
    r.add<GuideDataHolder>([](const Scope&) { return std::make_unique<GuideDataHolder>(); });
    r.addInstance(NavigationService::instance());
    // The system's file dialogs and browser, for imports, exports and links.
    r.add<FileChooser>([](const Scope&) { return std::make_unique<QtFileChooser>(); });
    // Also the links shown on screens open through it (made at start-up, see AppStartup).
    r.add<UrlOpener>(
        [](const Scope&) {
            auto opener = std::make_unique<QtUrlOpener>();
            UrlOpener::setShared(opener.get());
            return opener;
        },
        [](UrlOpener& opener) {
            if (UrlOpener::shared() == &opener)
                UrlOpener::setShared(nullptr);
        });
}

} // namespace zentavo
