/*
 * Registers the makers of the services that stand on the hub and the store; a maker runs at the
 * first lookup of its type and pulls what it needs through its Scope. A Scope sees only the rows
 * above, so the order of the add calls matters. The rows of registerStoreRows, such as
 * UserService, SessionService and ActivityService, must already be in the registry, as must the
 * hub, the providers and the log. A wrong order passes registration and shows when a row is made:
 * get throws StateError, while find quietly gives nullptr.
 */
#include "app/service_rows.h"

#include "app/service_registry.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider.h"
#include "cloud/firebase_storage_provider.h"
#include "cloud/firestore_provider.h"
#include "cloud/function_client.h"
#include "cloud/http_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/file_chooser.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "foundation/session_essentials.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "hub/desktop_native_methods.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/local_notification_service.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "services/account_report_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/analytics_selection.h"
#include "services/app_lifecycle_state_service.h"
#include "services/application_service.h"
#include "services/auth_service.h"
#include "services/avatar_breadcrumb_service.h"
#include "services/daily_summary_service.h"
#include "services/device_service.h"
#include "services/disk_file_cache.h"
#include "services/firebase_file_service.h"
#include "services/google_geocoding_service.h"
#include "services/group_service.h"
#include "services/health_service.h"
#include "services/image_gallery_service.h"
#include "services/learning_cards_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/mode_rule_service.h"
#include "services/notification_service.h"
#include "services/online_status_service.h"
#include "services/pairing_code_service.h"
#include "services/quit_shortcut_service.h"
#include "services/quiz_service.h"
#include "services/release_note_service.h"
#include "services/screen_lock_service.h"
#include "services/session_service.h"
#include "services/stemmer_service.h"
#include "services/time_bar_service.h"
#include "services/unlock_pin_code_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "services/wrong_attempt_lockout.h"
#include "widgets/images/android_app_icon.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/snack_bar_service.h"

#include <QDir>

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

// The preferences entry of the one lock-out the unlock PIN and the quit code share.
const QString quitGuardKey = QStringLiteral("quit_guard");

// Among these rows only FirebaseAnalyticsService needs another of the group, AnalyticsSelection,
// which therefore stands above it. AuthService is needed further down by PairingCodeService.
void addSelectionFedServiceRows(ServiceRegistry& r)
{
    // The rating counters on the signed-in person's document; no store listing is set for this
    // program, so outside production builds opening the review does nothing.
    r.add<MobileAppRatingService>([](const Scope& s) {
        return std::make_unique<MobileAppRatingService>(
            s.get<SelectedDependenciesService>().streams().selectedUser, s.get<UserService>(),
            s.get<TimeService>(),
            MobileAppRatingService::Facilities { .storeListingUrl = {}, .urlOpener = &s.get<UrlOpener>() });
    });
    r.add<AvatarBreadcrumbService>([](const Scope& s) {
        return std::make_unique<AvatarBreadcrumbService>(
            s.get<FirestoreProvider>().firestore(), s.get<AppSharedPreferences>(), s.get<TimeService>());
    });
    // What the analytics service knows of the selection, fed from the hub's records.
    r.add<AnalyticsSelection>([](const Scope& s) {
        // Looking up the hub here makes it before this row is finished, so the registry destroys
        // the selection first and the hub after it.
        HubStreams& streams = s.get<SelectedDependenciesService>().streams();
        return std::make_unique<AnalyticsSelection>(s.get<GlobalDataHolder>(),
            AnalyticsSelection::Records { .user = streams.selectedUser,
                .account = streams.selectedAccount,
                .avatar = streams.selectedAvatar });
    });
    r.add<FirebaseAnalyticsService>([](const Scope& s) {
        // The registry owns the selection, so the shared pointer below has a deleter that does
        // nothing; an ordinary one would delete the object a second time. The pointer stays valid
        // for the service's whole life because the selection was made first and is destroyed
        // later.
        AnalyticsSelection& selection = s.get<AnalyticsSelection>();
        auto service = std::make_unique<FirebaseAnalyticsService>(
            std::shared_ptr<const AnalyticsContext>(&selection, [](const AnalyticsContext*) {}));
        // Done before the service is returned, so no lookup can receive it before this call has
        // been made.
        selection.watchSandbox(*service);
        return service;
    });
    r.add<NotificationService>([](const Scope& s) {
        return std::make_unique<NotificationService>(
            s.get<GlobalDataHolder>(), s.get<FirestoreProvider>(), s.get<TimeService>(), s.get<LogService>());
    });
    r.add<AuthService>([](const Scope& s) {
        // One holder fills two roles below, ids and writer, so what the service writes through one
        // is in the same object it reads through the other.
        GlobalDataHolder& holder = s.get<GlobalDataHolder>();
        // The designated initialisers must keep the order in which Dependencies declares its
        // members. A braced list is also evaluated from left to right, so services not yet made
        // are made in the order written here, unlike the arguments of a plain make_unique call,
        // whose order the language leaves open.
        return std::make_unique<AuthService>(AuthService::Dependencies {
            .database = s.get<FirestoreProvider>().firestore(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .ids = holder,
            .writer = holder,
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .uuids = s.get<UUIDService>(),
            .urls = s.get<UrlOpener>(),
            .functions = s.get<FunctionClient>(),
            .users = s.get<UserService>(),
            .accounts = s.get<AccountService>(),
        });
    });
    r.add<GroupService>([](const Scope& s) {
        return std::make_unique<GroupService>(s.get<FirestoreProvider>(), s.get<GlobalDataHolder>());
    });
    r.add<DailySummaryService>([](const Scope& s) {
        return std::make_unique<DailySummaryService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
}

// ApplicationService must be registered before the session engine, whose apps blocker looks it up,
// and WrongAttemptLockout before the two code services that share it.
void addCatalogueAndPinRows(ServiceRegistry& r)
{
    // The icon lookup is a static hook that holds a bare pointer to this service. The pointer
    // stays good when the unique_ptr is handed to the registry, since the object itself does not
    // move. The disposal empties the hook, and as the registry runs all disposals before it
    // destroys any object, the hook is cleared while the service still lives.
    r.add<ApplicationService>(
        [](const Scope& s) {
            auto service
                = std::make_unique<ApplicationService>(s.get<FirestoreProvider>(), s.get<LogService>());
            // App icons ask the catalogue through it.
            AndroidAppIcon::setInfoLookup([applications = service.get()](QString packageName) {
                return applications->androidAppInfoFuture(std::move(packageName));
            });
            return service;
        },
        [](ApplicationService&) { AndroidAppIcon::setInfoLookup({}); });
    r.add<ReleaseNoteService>([](const Scope& s) {
        return std::make_unique<ReleaseNoteService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    r.add<AccountReportService>([](const Scope& s) {
        return std::make_unique<AccountReportService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    // The unlock PIN and the quit code count wrong entries together.
    r.add<WrongAttemptLockout>([](const Scope& s) {
        return std::make_unique<WrongAttemptLockout>(s.get<TimeService>(),
            s.get<AppSharedPreferences>().asyncPrefs(), s.get<LogService>(), quitGuardKey);
    });
    // This row and the next get the same lock-out object, because a row is made once and then
    // kept. Building a lock-out inside either maker would give each code its own object and split
    // the count.
    r.add<UnlockPinCodeService>(
        [](const Scope& s) { return std::make_unique<UnlockPinCodeService>(s.get<WrongAttemptLockout>()); });
    r.add<QuitShortcutService>([](const Scope& s) {
        return std::make_unique<QuitShortcutService>(
            s.get<TimeService>(), s.get<WrongAttemptLockout>(), s.get<LogService>());
    });
    r.add<ImageUploadUtils>([](const Scope& s) {
        return std::make_unique<ImageUploadUtils>(
            s.get<FirebaseStorageProvider>().storage(), s.get<FileChooser>());
    });
    // The staff's storage browser works on the default bucket; its content types are the kit's.
    r.add<FirebaseFileService>([](const Scope& s) {
        // The content type function is called on the class, so this row needs no ImageUploadUtils
        // object and does not cause that row to be made.
        return std::make_unique<FirebaseFileService>(s.get<FirebaseStorageProvider>().storage(),
            s.get<FileChooser>(), [](const QString& name) { return ImageUploadUtils::contentTypeFor(name); });
    });
}

// The session engine: the apps blocker (desktop host only) and tracking.
void addSessionEngineRows(ServiceRegistry& r, const GlobalsProvider::Inputs& in)
{
    // Decided at registration, not at lookup: on any other host the blocker has no row at all.
    // Code that may run there has to ask with find, since get would throw.
    if (in.desktopHost) {
        // The caller's names come first in their own order, then the essential names not yet among
        // them. With a, b given and b, c essential the list is a, b, c. The comparison is
        // case-sensitive, so two spellings that differ in case both stay.
        QStringList protectedNames(in.protectedNames.begin(), in.protectedNames.end());
        for (const QString& name : SessionEssentials::names()) {
            if (!protectedNames.contains(name))
                protectedNames.append(name);
        }
        // The list is captured by value because the maker runs after this function has returned
        // and its local list is gone.
        r.add<WindowsAppsBlockerService>([protectedNames](const Scope& s) {
            SelectedDependenciesService& hub = s.get<SelectedDependenciesService>();
            return std::make_unique<WindowsAppsBlockerService>(s.get<DesktopNativeMethods>(),
                s.get<LogService>(), s.get<LocalNotificationService>(), s.get<ApplicationService>(),
                s.get<DeviceService>(), &s.get<DesktopService>(), s.get<GlobalDataHolder>(), hub.streams(),
                protectedNames);
        });
    }
    // Must stay below the blocker's row. find gives nullptr both for a type without a row and for
    // one registered further down, so swapping the two would leave tracking without a blocker on
    // the desktop host and raise no error. When the row is there, making tracking also makes the
    // blocker, which is then disposed of after tracking.
    r.add<TrackingService>([](const Scope& s) {
        // These arguments may be evaluated in any order, so the order of making among services
        // first needed here can differ between compilers. Only that they all come before tracking
        // is certain.
        return std::make_unique<TrackingService>(s.get<LocalNotificationService>(), s.get<LogService>(),
            s.get<GlobalDataHolder>(), s.get<ActionService>(), s.get<SessionService>(),
            s.get<SelectedDependenciesService>(), s.get<TimeService>(), s.get<ModeRuleService>(),
            s.get<OnlineStatusService>(), s.get<ScreenLockService>(), s.get<AppLifecycleStateService>(),
            s.get<AppSharedPreferences>(), s.get<TimeBarService>(), s.find<WindowsAppsBlockerService>());
    });
}

void addQuizPlaceAndPictureRows(ServiceRegistry& r, const GlobalsProvider::Inputs& in)
{
    r.add<QuizService>([](const Scope& s) {
        return std::make_unique<QuizService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    // Draws on both sets of rows: AuthService from the first group here and DeviceService from the
    // store rows.
    r.add<PairingCodeService>([](const Scope& s) {
        return std::make_unique<PairingCodeService>(
            s.get<AuthService>(), s.get<DeviceService>(), s.get<FunctionClient>());
    });
    r.add<GoogleGeocodingService>([](const Scope& s) {
        return std::make_unique<GoogleGeocodingService>(
            s.get<FirestoreProvider>().firestore(), s.get<HttpClient>(), s.get<LogService>());
    });
    // The stemmer is a process-wide instance, fetched now rather than at first lookup. The
    // registry keeps a pointer with an empty deleter and so never destroys it.
    r.addInstance(StemmerService::instance());
    r.add<ImageGalleryService>([](const Scope& s) {
        return std::make_unique<ImageGalleryService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    // Copied out of the inputs, and then into both makers below, since they run later and must not
    // depend on the inputs still existing.
    const QString cacheFolder = in.cacheFolder;
    // A folder of /c gives /c/learning_cards. The row is registered even when the folder is empty;
    // the next maker then does not look it up.
    r.add<DiskFileCache>([cacheFolder](const Scope& s) {
        return std::make_unique<DiskFileCache>(
            s.get<HttpClient>(), QDir(cacheFolder).filePath(QStringLiteral("learning_cards")));
    });
    // An empty cache folder means no disk cache: the service gets nullptr, and the conditional
    // skips the lookup, so this maker does not make a DiskFileCache.
    r.add<LearningCardsService>([cacheFolder](const Scope& s) {
        return std::make_unique<LearningCardsService>(s.get<AccountService>(), s.get<AppSharedPreferences>(),
            cacheFolder.isEmpty() ? nullptr : &s.get<DiskFileCache>());
    });
    r.add<HealthService>([](const Scope& s) {
        return std::make_unique<HealthService>(s.get<ActivityService>(), s.get<TimeService>());
    });
    r.add<SnackBarService>([](const Scope&) { return std::make_unique<SnackBarService>(); });
}

} // namespace

// The first two calls must come before the ones that use their rows: the blocker needs
// ApplicationService, and PairingCodeService needs AuthService. A type that registerStoreRows or
// an earlier call has already added throws StateError right here.
void registerServiceRows(ServiceRegistry& r, const GlobalsProvider::Inputs& in)
{
    addSelectionFedServiceRows(r);
    addCatalogueAndPinRows(r);
    addSessionEngineRows(r, in);
    addQuizPlaceAndPictureRows(r, in);
}

} // namespace zentavo
