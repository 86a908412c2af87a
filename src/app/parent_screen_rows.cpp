#include "app/parent_screen_rows.h"

#include "app/online_status_banner_source.h"
#include "app/service_registry.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider.h"
#include "cloud/firestore_provider.h"
#include "cloud/http_client.h"
#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/file_chooser.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "hub/desktop_native_methods.h"
#include "hub/desktop_service.h"
#include "hub/device_id_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/app_category_service.h"
#include "services/application_service.h"
#include "services/auth_service.h"
#include "services/avatar_location_service.h"
#include "services/avatar_service.h"
#include "services/calendar_service.h"
#include "services/device_service.h"
#include "services/email_service.h"
#include "services/google_geocoding_service.h"
#include "services/google_map_tile_service.h"
#include "services/heartbeat_metrics_service.h"
#include "services/learning_cards_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/mode_rule_service.h"
#include "services/notification_service.h"
#include "services/online_status_service.h"
#include "services/profile_service.h"
#include "services/quit_shortcut_service.h"
#include "services/session_service.h"
#include "services/transaction_service.h"
#include "services/unlock_pin_code_service.h"
#include "services/unlocked_goal_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/app_categories/app_categories_services.h"
#include "ui/avatars/avatars_services.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_details/child_details_services.h"
#include "ui/devices/devices_services.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/transactions_services.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "ui/maps/maps_services.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "ui/modes/modes_services.h"
#include "ui/notification_settings/notification_settings_services.h"
#include "ui/parent_home/parent_home_services.h"
#include "ui/sessions/sessions_services.h"
#include "ui/splash/splash_services.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/maps/drawn_map_tile_source.h"
#include "widgets/maps/google_map_tile_source.h"
#include "widgets/pin/pin_services.h"

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

void addPinSplashAndHomeRows(ServiceRegistry& r)
{
    // What the PIN pad, its dialogs and the waiting screen use, shared with every screen that
    // opens them.
    r.add<PinServices>(
        [](const Scope& s) {
            auto services = std::make_unique<PinServices>(PinServices {
                .holder = s.get<GlobalDataHolder>(),
                .hub = s.get<SelectedDependenciesService>(),
                .time = s.get<TimeService>(),
                .preferences = s.get<AppSharedPreferences>(),
                .log = s.get<LogService>(),
                .notifications = s.get<NotificationService>(),
                .users = s.get<UserService>(),
                .auth = s.get<AuthService>(),
                .unlockPins = s.get<UnlockPinCodeService>(),
                .quitCodes = s.get<QuitShortcutService>(),
            });
            PinServices::setShared(services.get());
            return services;
        },
        [](PinServices& services) {
            if (PinServices::shared() == &services)
                PinServices::setShared(nullptr);
        });
    // The screens of the splash, the post-login check and the registration of a new PC.
    r.add<SplashServices>([](const Scope& s) {
        return std::make_unique<SplashServices>(SplashServices {
            .localisation = s.get<LocalisationServiceNew>(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .authService = s.get<AuthService>(),
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .log = s.get<LogService>(),
            .devices = &s.get<DeviceService>(),
            .deviceIds = &s.get<DeviceIdService>(),
            .native = s.find<DesktopNativeMethods>(),
        });
    });
    r.add<ParentHomeServices>([](const Scope& s) {
        return std::make_unique<ParentHomeServices>(ParentHomeServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .users = s.get<UserService>(),
            .activities = s.get<ActivityService>(),
            .log = s.get<LogService>(),
        });
    });
    r.add<LearningCardsServices>([](const Scope& s) {
        return std::make_unique<LearningCardsServices>(LearningCardsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .cards = s.get<LearningCardsService>(),
            .log = s.get<LogService>(),
        });
    });
}

void addCategoriesRulesAndUsersRows(ServiceRegistry& r)
{
    r.add<AppCategoriesServices>([](const Scope& s) {
        return std::make_unique<AppCategoriesServices>(AppCategoriesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .appCategories = s.get<AppCategoryService>(),
            .learningCards = s.get<LearningCardsService>(),
            .lists = AppListsServices {
                .hub = s.get<SelectedDependenciesService>(),
                .applications = s.get<ApplicationService>(),
                .log = s.get<LogService>(),
                .time = s.get<TimeService>(),
            },
        });
    });
    r.add<ModeRulesServices>([](const Scope& s) {
        return std::make_unique<ModeRulesServices>(ModeRulesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .time = s.get<TimeService>(),
            .modeRules = s.get<ModeRuleService>(),
            .actions = s.get<ActionService>(),
            .learningCards = s.get<LearningCardsService>(),
            .uuids = s.get<UUIDService>(),
            .log = s.get<LogService>(),
        });
    });
    // Whether an address can receive mail, asked of the resolver the settings name.
    r.add<EmailService>([](const Scope& s) {
        const DocumentValue* resolver = AppSharedPreferences::env().find(QStringLiteral("emailResolverUrl"));
        return std::make_unique<EmailService>(s.get<HttpClient>(),
            QUrl(resolver && resolver->isText() ? resolver->toText() : EmailService::defaultResolver),
            s.get<LogService>());
    });
    r.add<AvatarsServices>([](const Scope& s) {
        return std::make_unique<AvatarsServices>(AvatarsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .users = s.get<UserService>(),
            .avatars = s.get<AvatarService>(),
            .profiles = s.get<ProfileService>(),
            .uuids = s.get<UUIDService>(),
            .store = s.get<FirestoreProvider>(),
            .log = s.get<LogService>(),
            .uploads = &s.get<ImageUploadUtils>(),
        });
    });
    r.add<UserSettingsServices>([](const Scope& s) {
        return std::make_unique<UserSettingsServices>(UserSettingsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .users = s.get<UserService>(),
            .avatars = s.get<AvatarService>(),
            .profiles = s.get<ProfileService>(),
            .actions = s.get<ActionService>(),
            .store = s.get<FirestoreProvider>(),
            .preferences = s.get<AppSharedPreferences>(),
            .log = s.get<LogService>(),
            .auth = s.get<AuthService>(),
            .emails = s.get<EmailService>(),
            .uploads = &s.get<ImageUploadUtils>(),
        });
    });
    r.add<NotificationSettingsServices>([](const Scope& s) {
        return std::make_unique<NotificationSettingsServices>(NotificationSettingsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .users = s.get<UserService>(),
            .avatars = s.get<AvatarService>(),
            .time = s.get<TimeService>(),
            .log = s.get<LogService>(),
        });
    });
}

void addModesGoalsAndActivitiesRows(ServiceRegistry& r)
{
    r.add<ModesServices>([](const Scope& s) {
        return std::make_unique<ModesServices>(ModesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .profiles = s.get<ProfileService>(),
            .modeRules = s.get<ModeRuleService>(),
            .actions = s.get<ActionService>(),
            .uuids = s.get<UUIDService>(),
            .log = s.get<LogService>(),
            .appCategories = s.get<AppCategoryService>(),
            .lists = AppListsServices {
                .hub = s.get<SelectedDependenciesService>(),
                .applications = s.get<ApplicationService>(),
                .log = s.get<LogService>(),
                .time = s.get<TimeService>(),
            },
            .http = s.get<HttpClient>(),
            .preferences = s.get<AppSharedPreferences>(),
            .urls = s.get<UrlOpener>(),
        });
    });
    r.add<ChildGoalsServices>([](const Scope& s) {
        return std::make_unique<ChildGoalsServices>(ChildGoalsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .unlockedGoals = s.get<UnlockedGoalService>(),
            .time = s.get<TimeService>(),
        });
    });
    r.add<EconomyServices>([](const Scope& s) {
        return std::make_unique<EconomyServices>(EconomyServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .transactions = s.get<TransactionService>(),
            .time = s.get<TimeService>(),
        });
    });
    r.add<TransactionsServices>([](const Scope& s) {
        return std::make_unique<TransactionsServices>(TransactionsServices {
            .economy = s.get<EconomyServices>(),
            .time = s.get<TimeService>(),
            .files = &s.get<FileChooser>(),
        });
    });
    r.add<OnlineStatusBannerSource>([](const Scope& s) {
        return std::make_unique<OnlineStatusBannerSource>(s.get<OnlineStatusService>());
    });
    r.add<ActivitiesScreenServices>([](const Scope& s) {
        return std::make_unique<ActivitiesScreenServices>(ActivitiesScreenServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .activities = s.get<ActivityService>(),
            .templates = s.get<ActivityTemplateService>(),
            .rating = &s.get<MobileAppRatingService>(),
        });
    });
}

void addChildDetailsDevicesAndMapsRows(ServiceRegistry& r)
{
    r.add<ChildDetailsServices>([](const Scope& s) {
        return std::make_unique<ChildDetailsServices>(ChildDetailsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .modeRules = s.get<ModeRuleService>(),
            .calendars = s.get<CalendarService>(),
            .actions = s.get<ActionService>(),
            .activities = s.get<ActivityService>(),
            .sessions = s.get<SessionService>(),
            .log = s.get<LogService>(),
            .rating = &s.get<MobileAppRatingService>(),
            .tracking = s.find<TrackingService>(),
            .desktop = s.find<DesktopService>(),
            .online = &s.get<OnlineStatusBannerSource>(),
        });
    });
    r.add<SessionsServices>([](const Scope& s) {
        return std::make_unique<SessionsServices>(SessionsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .sessions = s.get<SessionService>(),
            .actions = s.get<ActionService>(),
            .uuids = s.get<UUIDService>(),
            .log = s.get<LogService>(),
            .files = &s.get<FileChooser>(),
        });
    });
    // The devices section, a device's popup with its panels and tabs, and linking a new PC.
    r.add<DevicesServices>([](const Scope& s) {
        return std::make_unique<DevicesServices>(DevicesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .devices = s.get<DeviceService>(),
            .modeRules = s.get<ModeRuleService>(),
            .actions = s.get<ActionService>(),
            .notifications = s.get<NotificationService>(),
            .heartbeats = s.get<HeartbeatMetricsService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .log = s.get<LogService>(),
            .auth = &s.get<AuthService>(),
        });
    });
    // The children's maps: the single-child and family maps and the location history. The
    // "mapTileSource" setting chooses their tiles: the tile service ("google", the default) or
    // a map drawn here ("drawn", for machines without the service).
    r.add<MapsServices>([](const Scope& s) {
        GoogleMapTileService* tiles = &s.get<GoogleMapTileService>();
        HttpClient* http = &s.get<HttpClient>();
        const DocumentValue* setting = AppSharedPreferences::env().find(QStringLiteral("mapTileSource"));
        const bool drawn = setting && setting->isText() && setting->toText() == QStringLiteral("drawn");
        return std::make_unique<MapsServices>(MapsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .time = s.get<TimeService>(),
            .locations = s.get<AvatarLocationService>(),
            .heartbeats = s.get<HeartbeatMetricsService>(),
            .geocoding = s.get<GoogleGeocodingService>(),
            .uuids = s.get<UUIDService>(),
            .tileSource = [tiles, http, drawn]() -> std::unique_ptr<MapTileSource> {
                if (drawn)
                    return std::make_unique<DrawnMapTileSource>();
                return std::make_unique<GoogleMapTileSource>(*tiles, *http);
            },
        });
    });
}

} // namespace

void registerParentScreenRows(ServiceRegistry& r)
{
    addPinSplashAndHomeRows(r);
    addCategoriesRulesAndUsersRows(r);
    addModesGoalsAndActivitiesRows(r);
    addChildDetailsDevicesAndMapsRows(r);
}

} // namespace zentavo
