#include "app/globals_provider.h"

#include "ui/account_settings/account_settings_services.h"
#include "ui/account_tools/account_tools_services.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/create_activity_child_style_dialog.h"
#include "ui/activities/dialogs/mobile_preview_activity.h"
#include "ui/app_categories/app_categories_services.h"
#include "ui/app_rating/app_rating_services.h"
#include "ui/auth/auth_services.h"
#include "ui/automation/automation_services.h"
#include "ui/avatars/avatars_services.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"
#include "ui/child_dashboard/child_dashboard_pages.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_details/child_details_services.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "ui/daily_summaries/daily_summaries_services.h"
#include "ui/dev_tools/demo_widgets_services.h"
#include "ui/devices/devices_services.h"
#include "ui/devices/mobile_device_detail_screen.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/mobile_child_style_exchange.h"
#include "ui/economy/mobile_child_style_transactions.h"
#include "ui/economy/mobile_new_top_bar_balance.h"
#include "ui/economy/transactions_services.h"
#include "ui/email_link/email_link_services.h"
#include "ui/events/events_services.h"
#include "ui/goals/goals_services.h"
#include "ui/ideas_and_issues/ideas_and_issues_services.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "ui/localisation/localisation_services.h"
#include "ui/maps/avatar_history_map_view.h"
#include "ui/maps/maps_services.h"
#include "ui/mode_rules/access_pass_user_dialog.h"
#include "ui/mode_rules/block_user_dialog.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "ui/modes/mobile_mode_view.h"
#include "ui/modes/modes_services.h"
#include "ui/notification_settings/notification_settings_services.h"
#include "ui/onboarding/onboarding_services.h"
#include "ui/parent_home/parent_home_services.h"
#include "ui/parent_menu/parent_menu_services.h"
#include "ui/quizzes/quizzes_services.h"
#include "ui/releases/releases_services.h"
#include "ui/report_issue/report_issue_services.h"
#include "ui/schedules/schedules_services.h"
#include "ui/select_user/select_user_services.h"
#include "ui/sessions/session_detail_dialog.h"
#include "ui/sessions/sessions_services.h"
#include "ui/settings_redirect/settings_redirect_services.h"
#include "ui/setup_device/setup_device_services.h"
#include "ui/splash/splash_services.h"
#include "ui/super_admin/super_admin_services.h"
#include "ui/surveys/surveys_services.h"
#include "ui/switch_user/mobile_switch_user_view.h"
#include "ui/switch_user/switch_user_services.h"
#include "ui/testing/testing_services.h"
#include "ui/user_settings/mobile_avatar_settings_view.h"
#include "ui/user_settings/user_settings_services.h"
#include "ui/web_get_started/web_get_started_services.h"
#include "ui/web_history/web_history_services.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/dialogs/image_picker_dialog.h"
#include "widgets/mode/switch_profile_services.h"
#include "widgets/mode/switch_profile_view.h"
#include "widgets/pin/pin_services.h"

#include <QDir>
#include <QLocale>

#include "app/online_status_banner_source.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/firestore_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/http_client.h"
#include "cloud/localisation_service_new.h"
#include "cloud/public_ip_lookup.h"
#include "cloud/storage_log_uploader.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "host/native_host.h"
#include "host/process_terminator.h"
#include "hub/desktop_native_methods.h"
#include "hub/desktop_service.h"
#include "hub/device_id_service.h"
#include "hub/global_data_holder.h"
#include "hub/local_notification_service.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "hub/windows_apps_blocker_service.h"
#include "services/account_report_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/analytics_selection.h"
#include "services/app_category_service.h"
#include "services/app_heartbeat_stream_manager.h"
#include "services/app_lifecycle_state_service.h"
#include "services/app_link_service.h"
#include "services/application_service.h"
#include "services/auth_service.h"
#include "services/avatar_breadcrumb_service.h"
#include "services/avatar_location_service.h"
#include "services/avatar_service.h"
#include "services/awesome_notifications_service.h"
#include "services/bonus_service.h"
#include "services/calendar_service.h"
#include "services/daily_summary_service.h"
#include "services/device_service.h"
#include "services/disk_file_cache.h"
#include "services/email_service.h"
#include "services/firebase_file_service.h"
#include "services/firebase_web_history_storage.h"
#include "services/goal_service.h"
#include "services/google_geocoding_service.h"
#include "services/google_map_tile_service.h"
#include "services/group_service.h"
#include "services/health_service.h"
#include "services/heartbeat_desktop_service.h"
#include "services/heartbeat_metrics_service.h"
#include "services/image_gallery_service.h"
#include "services/learning_cards_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/mode_rule_service.h"
#include "services/notification_service.h"
#include "services/online_status_service.h"
#include "services/pairing_code_service.h"
#include "services/profile_service.h"
#include "services/quit_shortcut_service.h"
#include "services/quiz_service.h"
#include "services/release_note_service.h"
#include "services/release_notification_service.h"
#include "services/report_issue_service.h"
#include "services/reward_service.h"
#include "services/screen_lock_service.h"
#include "services/session_service.h"
#include "services/stemmer_service.h"
#include "services/survey_service.h"
#include "services/time_bar_service.h"
#include "services/transaction_service.h"
#include "services/translate_service.h"
#include "services/unlock_pin_code_service.h"
#include "services/unlocked_goal_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "services/web_history_service.h"
#include "services/wrong_attempt_lockout.h"
#include "widgets/images/android_app_icon.h"
#include "widgets/images/http_network_image_source.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/maps/drawn_map_tile_source.h"
#include "widgets/maps/google_map_tile_source.h"
#include "widgets/media/qt_text_to_speech_factory.h"
#include "widgets/media/qt_video_player_factory.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/navigation/screen_pages.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/snack_bar_service.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/platform/qt_file_chooser.h"
#include "widgets/platform/qt_url_opener.h"
#include "widgets/platform/save_json_bytes.h"
#include "widgets/tour/guide_data_holder.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <functional>

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

// The preferences entry of the one lock-out the unlock PIN and the quit code share.
const QString quitGuardKey = QStringLiteral("quit_guard");

// The picture picker the editors open over a picture: the gallery, the translation of a
// search, the clock and the uploads, over the selection holder. Each call makes a new dialog,
// which its caller shows and owns.
std::function<ImagePickerDialog*(const std::optional<QString>&, const QString&)> picturePicker(const Scope& s)
{
    const ImagePickerDialog::Services picture {
        .gallery = s.get<ImageGalleryService>(),
        .translate = s.get<TranslateService>(),
        .time = s.get<TimeService>(),
        .uploads = s.get<ImageUploadUtils>(),
    };
    GlobalDataHolder* holder = &s.get<GlobalDataHolder>();
    return [picture, holder](const std::optional<QString>& current, const QString& search) {
        return new ImagePickerDialog(picture, current, search, holder);
    };
}

} // namespace

void GlobalsProvider::registerServices(ServiceRegistry& r, const Inputs& in)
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
    r.add<DeviceService>([](const Scope& s) {
        GlobalDataHolder& holder = s.get<GlobalDataHolder>();
        return std::make_unique<DeviceService>(DeviceService::Dependencies {
            .database = s.get<FirestoreProvider>().firestore(),
            .ids = holder,
            .writer = holder,
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .deviceIds = s.get<DeviceIdSource>(),
        });
    });
    r.add<AccountService>([](const Scope& s) {
        return std::make_unique<AccountService>(s.get<FirestoreProvider>().firestore(), s.get<LogService>());
    });
    r.add<UserService>([](const Scope& s) {
        return std::make_unique<UserService>(
            s.get<FirestoreProvider>().firestore(), s.get<LogService>(), s.get<FunctionClient>());
    });
    r.add<AvatarService>([](const Scope& s) {
        return std::make_unique<AvatarService>(
            s.get<FirestoreProvider>().firestore(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<ProfileService>([](const Scope& s) {
        return std::make_unique<ProfileService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>(), s.get<TimeService>());
    });
    r.add<SessionService>([](const Scope& s) {
        return std::make_unique<SessionService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>(), s.get<TimeService>());
    });
    r.add<WebHistoryService>([](const Scope& s) {
        auto storage
            = std::make_shared<FirebaseWebHistoryStorage>(s.get<FirebaseStorageProvider>().storage());
        return std::make_unique<WebHistoryService>(
            std::move(storage), s.get<GlobalDataHolder>(), s.get<LogService>(), s.get<TimeService>());
    });
    r.add<ReleaseNotificationService>([](const Scope& s) {
        return std::make_unique<ReleaseNotificationService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    r.add<HeartbeatMetricsService>([](const Scope& s) {
        return std::make_unique<HeartbeatMetricsService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    r.add<AvatarLocationService>([](const Scope& s) {
        return std::make_unique<AvatarLocationService>(
            s.get<FirestoreProvider>().firestore(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<GoogleMapTileService>([](const Scope& s) {
        return std::make_unique<GoogleMapTileService>(GoogleMapTileService::Dependencies {
            .http = s.get<HttpClient>(),
            .preferences = s.get<AppSharedPreferences>(),
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
        });
    });
    r.add<ReportIssueService>([](const Scope& s) {
        return std::make_unique<ReportIssueService>(
            s.get<FirestoreProvider>(), s.get<LogService>(), s.get<TimeService>());
    });
    r.add<SurveyService>([](const Scope& s) {
        return std::make_unique<SurveyService>(
            s.get<FirestoreProvider>(), s.get<LogService>(), s.get<TimeService>());
    });
    r.add<CalendarService>([](const Scope&) { return std::make_unique<CalendarService>(); });
    r.add<ModeRuleService>([](const Scope& s) {
        return std::make_unique<ModeRuleService>(s.get<TimeService>(), s.get<CalendarService>(),
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<ActionService>([](const Scope& s) {
        return std::make_unique<ActionService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>(), s.get<TimeService>());
    });
    r.add<HeartbeatDesktopService>([](const Scope& s) {
        return std::make_unique<HeartbeatDesktopService>(
            s.get<FunctionClient>(), s.get<OnlineStatusService>(), s.get<AppSharedPreferences>());
    });
    r.add<ActivityService>([](const Scope& s) {
        return std::make_unique<ActivityService>(s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(),
            s.get<LogService>(), s.get<TimeService>(), s.get<CalendarService>(), s.get<ActionService>(),
            s.get<ModeRuleService>());
    });
    r.add<AppCategoryService>([](const Scope& s) {
        FileChooser& chooser = s.get<FileChooser>();
        return std::make_unique<AppCategoryService>(s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(),
            s.get<LogService>(), chooser, [&chooser](QByteArray bytes, QString fileName) {
                return saveJsonBytes(chooser, bytes, fileName);
            });
    });
    r.add<TransactionService>([](const Scope& s) {
        return std::make_unique<TransactionService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<BonusService>([](const Scope& s) {
        return std::make_unique<BonusService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<RewardService>([](const Scope& s) {
        return std::make_unique<RewardService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<GoalService>([](const Scope& s) {
        return std::make_unique<GoalService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<UnlockedGoalService>([](const Scope& s) {
        UUIDService& uuids = s.get<UUIDService>();
        return std::make_unique<UnlockedGoalService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), [&uuids] { return uuids.v4(); },
            s.get<TransactionService>(), s.get<TimeService>(), s.get<LogService>(), s.get<GoalService>());
    });
    r.add<ActivityTemplateService>([](const Scope& s) {
        return std::make_unique<ActivityTemplateService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    // Where a log upload the family asked for goes.
    r.add<StorageLogUploader>([](const Scope& s) {
        FirebaseStorageProvider& storage = s.get<FirebaseStorageProvider>();
        return std::make_unique<StorageLogUploader>(
            std::shared_ptr<const FirebaseStorageProvider>(&storage, [](const FirebaseStorageProvider*) {}));
    });
    r.add<SelectedDependenciesService>([](const Scope& s) {
        return std::make_unique<SelectedDependenciesService>(SelectedDependenciesService::Dependencies {
            .holder = s.get<GlobalDataHolder>(),
            .accounts = s.get<AccountService>(),
            .avatars = s.get<AvatarService>(),
            .profiles = s.get<ProfileService>(),
            .bonuses = s.get<BonusService>(),
            .rewards = s.get<RewardService>(),
            .goals = s.get<GoalService>(),
            .unlockedGoals = s.get<UnlockedGoalService>(),
            .devices = s.get<DeviceService>(),
            .sessions = s.get<SessionService>(),
            .transactions = s.get<TransactionService>(),
            .users = s.get<UserService>(),
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
            .modeRules = s.get<ModeRuleService>(),
            .actions = s.get<ActionService>(),
            .activities = s.get<ActivityService>(),
            .activityTemplates = s.get<ActivityTemplateService>(),
            .appCategories = s.get<AppCategoryService>(),
            .calendars = s.get<CalendarService>(),
            .functions = s.get<FunctionClient>(),
            .publicIp = s.get<PublicIpLookup>(),
            .logUploader = &s.get<StorageLogUploader>(),
            .notifications = &s.get<LocalNotificationService>(),
            .heartbeat = &s.get<HeartbeatDesktopService>(),
            .desktop = s.find<DesktopService>(),
            .native = s.find<DesktopNativeMethods>(),
        });
    });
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
        HubStreams& streams = s.get<SelectedDependenciesService>().streams();
        return std::make_unique<AnalyticsSelection>(s.get<GlobalDataHolder>(),
            AnalyticsSelection::Records { .user = streams.selectedUser,
                .account = streams.selectedAccount,
                .avatar = streams.selectedAvatar });
    });
    r.add<FirebaseAnalyticsService>([](const Scope& s) {
        AnalyticsSelection& selection = s.get<AnalyticsSelection>();
        auto service = std::make_unique<FirebaseAnalyticsService>(
            std::shared_ptr<const AnalyticsContext>(&selection, [](const AnalyticsContext*) {}));
        selection.watchSandbox(*service);
        return service;
    });
    r.add<NotificationService>([](const Scope& s) {
        return std::make_unique<NotificationService>(
            s.get<GlobalDataHolder>(), s.get<FirestoreProvider>(), s.get<TimeService>(), s.get<LogService>());
    });
    r.add<AuthService>([](const Scope& s) {
        GlobalDataHolder& holder = s.get<GlobalDataHolder>();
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
        return std::make_unique<FirebaseFileService>(s.get<FirebaseStorageProvider>().storage(),
            s.get<FileChooser>(), [](const QString& name) { return ImageUploadUtils::contentTypeFor(name); });
    });
    if (in.desktopHost) {
        QStringList protectedNames(in.protectedNames.begin(), in.protectedNames.end());
        for (const QString& name : ProcessTerminator::sessionEssentials()) {
            if (!protectedNames.contains(name))
                protectedNames.append(name);
        }
        r.add<WindowsAppsBlockerService>([protectedNames](const Scope& s) {
            SelectedDependenciesService& hub = s.get<SelectedDependenciesService>();
            return std::make_unique<WindowsAppsBlockerService>(s.get<DesktopNativeMethods>(),
                s.get<LogService>(), s.get<LocalNotificationService>(), s.get<ApplicationService>(),
                s.get<DeviceService>(), &s.get<DesktopService>(), s.get<GlobalDataHolder>(), hub.streams(),
                protectedNames);
        });
    }
    r.add<TrackingService>([](const Scope& s) {
        return std::make_unique<TrackingService>(s.get<LocalNotificationService>(), s.get<LogService>(),
            s.get<GlobalDataHolder>(), s.get<ActionService>(), s.get<SessionService>(),
            s.get<SelectedDependenciesService>(), s.get<TimeService>(), s.get<ModeRuleService>(),
            s.get<OnlineStatusService>(), s.get<ScreenLockService>(), s.get<AppLifecycleStateService>(),
            s.get<AppSharedPreferences>(), s.get<TimeBarService>(), s.find<WindowsAppsBlockerService>());
    });
    r.add<QuizService>([](const Scope& s) {
        return std::make_unique<QuizService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    r.add<PairingCodeService>([](const Scope& s) {
        return std::make_unique<PairingCodeService>(
            s.get<AuthService>(), s.get<DeviceService>(), s.get<FunctionClient>());
    });
    r.add<GoogleGeocodingService>([](const Scope& s) {
        return std::make_unique<GoogleGeocodingService>(
            s.get<FirestoreProvider>().firestore(), s.get<HttpClient>(), s.get<LogService>());
    });
    r.addInstance(StemmerService::instance());
    r.add<ImageGalleryService>([](const Scope& s) {
        return std::make_unique<ImageGalleryService>(s.get<FirestoreProvider>(), s.get<LogService>());
    });
    const QString cacheFolder = in.cacheFolder;
    r.add<DiskFileCache>([cacheFolder](const Scope& s) {
        return std::make_unique<DiskFileCache>(
            s.get<HttpClient>(), QDir(cacheFolder).filePath(QStringLiteral("learning_cards")));
    });
    r.add<LearningCardsService>([cacheFolder](const Scope& s) {
        return std::make_unique<LearningCardsService>(s.get<AccountService>(), s.get<AppSharedPreferences>(),
            cacheFolder.isEmpty() ? nullptr : &s.get<DiskFileCache>());
    });
    r.add<HealthService>([](const Scope& s) {
        return std::make_unique<HealthService>(s.get<ActivityService>(), s.get<TimeService>());
    });
    r.add<SnackBarService>([](const Scope&) { return std::make_unique<SnackBarService>(); });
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
    // The parent console's menu, account settings, event log, daily summaries and web history.
    r.add<ParentMenuServices>([](const Scope& s) {
        return std::make_unique<ParentMenuServices>(ParentMenuServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .surveys = s.get<SurveyService>(),
        });
    });
    r.add<AccountSettingsServices>([](const Scope& s) {
        return std::make_unique<AccountSettingsServices>(AccountSettingsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .accounts = s.get<AccountService>(),
        });
    });
    r.add<EventsServices>([](const Scope& s) {
        return std::make_unique<EventsServices>(EventsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .actions = s.get<ActionService>(),
            .files = &s.get<FileChooser>(),
        });
    });
    r.add<DailySummariesServices>([](const Scope& s) {
        return std::make_unique<DailySummariesServices>(DailySummariesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .summaries = s.get<DailySummaryService>(),
            .sessions = s.get<SessionService>(),
            .activities = s.get<ActivityService>(),
        });
    });
    r.add<ReportIssueServices>([](const Scope& s) {
        return std::make_unique<ReportIssueServices>(ReportIssueServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .reports = s.get<ReportIssueService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .users = s.get<UserService>(),
            .uuids = s.get<UUIDService>(),
        });
    });
    r.add<IdeasAndIssuesServices>([](const Scope& s) {
        return std::make_unique<IdeasAndIssuesServices>(IdeasAndIssuesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .reports = s.get<ReportIssueService>(),
        });
    });
    r.add<AppRatingServices>([](const Scope& s) {
        return std::make_unique<AppRatingServices>(AppRatingServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .rating = s.get<MobileAppRatingService>(),
            .reports = s.get<ReportIssueService>(),
            .analytics = s.get<FirebaseAnalyticsService>(),
        });
    });
    // The staff console: its frame with the families, and the account tools.
    r.add<SuperAdminServices>([](const Scope& s) {
        return std::make_unique<SuperAdminServices>(SuperAdminServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .accounts = s.get<AccountService>(),
            .users = s.get<UserService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .files = &s.get<FileChooser>(),
        });
    });
    r.add<AccountToolsServices>([](const Scope& s) {
        return std::make_unique<AccountToolsServices>(AccountToolsServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .accounts = s.get<AccountService>(),
            .users = s.get<UserService>(),
            .reports = s.get<AccountReportService>(),
            .gallery = s.get<ImageGalleryService>(),
            .stemmer = s.get<StemmerService>(),
            .uuids = s.get<UUIDService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .files = s.get<FirebaseFileService>(),
            .csvFiles = &s.get<FileChooser>(),
        });
    });
    r.add<SurveysServices>([](const Scope& s) {
        return std::make_unique<SurveysServices>(SurveysServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .surveys = s.get<SurveyService>(),
        });
    });
    // The staff console's quiz bank, localisation editor and releases; the quiz player is also
    // the parent shell's.
    r.add<QuizzesServices>([](const Scope& s) {
        return std::make_unique<QuizzesServices>(QuizzesServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .quizzes = s.get<QuizService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .uuids = s.get<UUIDService>(),
        });
    });
    r.add<LocalisationServices>([](const Scope& s) {
        return std::make_unique<LocalisationServices>(LocalisationServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .translate = s.get<TranslateService>(),
            .files = s.get<FileChooser>(),
            .programTexts = [](LangEnum language) { return LocalisationServiceNew::programTexts(language); },
        });
    });
    r.add<ReleasesServices>([](const Scope& s) {
        return std::make_unique<ReleasesServices>(ReleasesServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .notes = s.get<ReleaseNoteService>(),
            .notifications = s.get<ReleaseNotificationService>(),
        });
    });
    r.add<WebHistoryServices>([](const Scope& s) {
        return std::make_unique<WebHistoryServices>(WebHistoryServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .history = s.get<WebHistoryService>(),
        });
    });
    r.add<ActivityDialogsServices>([](const Scope& s) {
        return std::make_unique<ActivityDialogsServices>(ActivityDialogsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .activities = s.get<ActivityService>(),
            .bonuses = s.get<BonusService>(),
            .rewards = s.get<RewardService>(),
            .uuids = s.get<UUIDService>(),
            .rating = &s.get<MobileAppRatingService>(),
        });
    });
    // The bonuses and rewards sections, their two editors and the picture picker of a bonus.
    r.add<BonusesAndRewardsServices>([](const Scope& s) {
        auto picker = picturePicker(s);
        return std::make_unique<BonusesAndRewardsServices>(BonusesAndRewardsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .bonuses = s.get<BonusService>(),
            .rewards = s.get<RewardService>(),
            .log = s.get<LogService>(),
            .picker = std::move(picker),
        });
    });
    // The goal editor, the child's goal preview and the unlock's confirmation and notice.
    r.add<GoalsServices>([](const Scope& s) {
        auto picker = picturePicker(s);
        return std::make_unique<GoalsServices>(GoalsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .unlockedGoals = s.get<UnlockedGoalService>(),
            .log = s.get<LogService>(),
            .goals = s.get<GoalService>(),
            .gallery = s.get<ImageGalleryService>(),
            .stemmer = StemmerService::instance(),
            .time = s.get<TimeService>(),
            .picker = std::move(picker),
        });
    });
    // The staff console's testing page, its component demo and the web build's test runner.
    r.add<TestingServices>([](const Scope& s) {
        return std::make_unique<TestingServices>(TestingServices {
            .holder = s.get<GlobalDataHolder>(),
            .preferences = s.get<AppSharedPreferences>(),
            .provider = s.get<FirestoreProvider>(),
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
            .files = s.get<FileChooser>(),
            // The web build's address is its top route; its fragment may choose the first tab.
            .address =
                [] {
                    const std::optional<QString> route = NavigationService::instance().getCurrentRoute();
                    return route ? QStringLiteral("#") + *route : QString();
                },
        });
    });
    r.add<DemoWidgetsServices>([](const Scope& s) {
        const DocumentValue* media = AppSharedPreferences::env().find(QStringLiteral("demoQuizMediaUrl"));
        return std::make_unique<DemoWidgetsServices>(DemoWidgetsServices {
            .holder = s.get<GlobalDataHolder>(),
            .quizzes = s.get<QuizService>(),
            .time = s.get<TimeService>(),
            .sampleMediaUrl = media && media->isText() ? media->toText().trimmed() : QString(),
        });
    });
    r.add<AutomationServices>([](const Scope& s) {
        return std::make_unique<AutomationServices>(AutomationServices {
            .provider = s.get<FirestoreProvider>(),
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .files = s.get<FileChooser>(),
            .preferences = s.get<AppSharedPreferences>(),
            .holder = s.get<GlobalDataHolder>(),
            .functions = s.get<FunctionClient>(),
        });
    });
    r.add<SchedulesServices>([](const Scope& s) {
        return std::make_unique<SchedulesServices>(SchedulesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .time = s.get<TimeService>(),
            .uuids = s.get<UUIDService>(),
            .activities = s.get<ActivityService>(),
            .modeRules = s.get<ModeRuleService>(),
        });
    });
    // The activity and template editors: the catalogue, the action log, the rules, one store
    // batch per save, picture matching and the picture picker.
    r.add<ActivityEditorServices>([](const Scope& s) {
        auto picker = picturePicker(s);
        return std::make_unique<ActivityEditorServices>(ActivityEditorServices {
            .dialogs = s.get<ActivityDialogsServices>(),
            .templates = s.get<ActivityTemplateService>(),
            .actions = s.get<ActionService>(),
            .modeRules = s.get<ModeRuleService>(),
            .gallery = s.get<ImageGalleryService>(),
            .stemmer = StemmerService::instance(),
            .learningCards = s.get<LearningCardsService>(),
            .store = s.get<FirestoreProvider>(),
            .picker = std::move(picker),
        });
    });
    // The sign-in screen; the desktop root binds the sign-in state's follower once it has one.
    r.add<AuthServices>([](const Scope& s) {
        return std::make_unique<AuthServices>(AuthServices {
            .localisation = s.get<LocalisationServiceNew>(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .authService = s.get<AuthService>(),
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .uuids = s.get<UUIDService>(),
            .log = s.get<LogService>(),
            .pairing = &s.get<PairingCodeService>(),
        });
    });
    r.add<OnboardingServices>([](const Scope& s) {
        return std::make_unique<OnboardingServices>(OnboardingServices {
            .authService = s.get<AuthService>(),
            .accounts = s.get<AccountService>(),
            .templates = s.get<ActivityTemplateService>(),
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .preferences = s.get<AppSharedPreferences>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .time = s.get<TimeService>(),
            .log = s.get<LogService>(),
            .urls = s.get<UrlOpener>(),
            .regionCode = [] { return QLocale::territoryToCode(QLocale::system().territory()); },
        });
    });
    r.add<WebGetStartedServices>([](const Scope& s) {
        return std::make_unique<WebGetStartedServices>(WebGetStartedServices {
            .authService = s.get<AuthService>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .time = s.get<TimeService>(),
            .urls = s.get<UrlOpener>(),
            .log = s.get<LogService>(),
        });
    });
    r.add<EmailLinkServices>([](const Scope& s) {
        return std::make_unique<EmailLinkServices>(EmailLinkServices {
            .authService = s.get<AuthService>(),
            .auth = *s.get<FirebaseAuthProvider>().auth(),
            .functions = s.get<FunctionClient>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .log = s.get<LogService>(),
        });
    });
    r.add<SetupDeviceServices>([](const Scope& s) {
        return std::make_unique<SetupDeviceServices>(SetupDeviceServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .devices = s.get<DeviceService>(),
            .log = s.get<LogService>(),
        });
    });
    // The choice of user and mode on a shared PC.
    r.add<SelectUserServices>([](const Scope& s) {
        return std::make_unique<SelectUserServices>(SelectUserServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .profiles = s.get<ProfileService>(),
            .modeRules = s.get<ModeRuleService>(),
            .time = s.get<TimeService>(),
            .timeBar = s.get<TimeBarService>(),
            .actions = s.get<ActionService>(),
            .users = s.get<UserService>(),
            .log = s.get<LogService>(),
            .native = s.find<DesktopNativeMethods>(),
            .localisation = &s.get<LocalisationServiceNew>(),
            .pins = &s.get<PinServices>(),
        });
    });
    // The mode switch sheet, opened from kit widgets and screens alike.
    r.add<SwitchProfileServices>(
        [](const Scope& s) {
            auto services = std::make_unique<SwitchProfileServices>(SwitchProfileServices {
                .holder = s.get<GlobalDataHolder>(),
                .hub = s.get<SelectedDependenciesService>(),
                .profiles = s.get<ProfileService>(),
                .modeRules = s.get<ModeRuleService>(),
                .actions = s.get<ActionService>(),
                .timeBar = s.get<TimeBarService>(),
                .time = s.get<TimeService>(),
                .log = s.get<LogService>(),
            });
            SwitchProfileServices::setShared(services.get());
            return services;
        },
        [](SwitchProfileServices& services) {
            if (SwitchProfileServices::shared() == &services)
                SwitchProfileServices::setShared(nullptr);
        });
    r.add<SwitchUserServices>([](const Scope& s) {
        return std::make_unique<SwitchUserServices>(SwitchUserServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .users = s.get<UserService>(),
            .log = s.get<LogService>(),
            .pins = &s.get<PinServices>(),
        });
    });
    r.add<SettingsRedirectServices>([](const Scope& s) {
        return std::make_unique<SettingsRedirectServices>(SettingsRedirectServices {
            .holder = s.get<GlobalDataHolder>(),
            .preferences = s.get<AppSharedPreferences>(),
            .log = s.get<LogService>(),
        });
    });
    // The views kit widgets open (a chip's detail view, …).
    r.add<PageScreenOpeners>(
        [](const Scope& s) {
            ScreenPages pages;
            pages.switchProfileView = [](const MobileSwitchProfileArgs& args) {
                return std::make_unique<SwitchProfileView>(args);
            };
            // The sheet reads the program's shared set.
            s.get<SwitchProfileServices>();
            const SwitchUserServices* switchUser = &s.get<SwitchUserServices>();
            pages.mobileSwitchUserView
                = [switchUser] { return std::make_unique<MobileSwitchUserView>(*switchUser); };
            const ChildDetailsServices* details = &s.get<ChildDetailsServices>();
            pages.mobileAvatarSessionsOverlay = [details](const QString& avatarId) {
                return std::make_unique<MobileAvatarSessionsOverlay>(*details, avatarId);
            };
            // The child cards' and details' quick block and access pass.
            const ModeRulesServices* modeRules = &s.get<ModeRulesServices>();
            pages.blockUserDialog = [modeRules](const Avatar& avatar, const std::optional<ModeRule>& rule) {
                return std::make_unique<BlockUserDialog>(*modeRules, avatar, rule);
            };
            pages.accessPassUserDialog
                = [modeRules](const Avatar& avatar, const std::optional<ModeRule>& rule) {
                      return std::make_unique<AccessPassUserDialog>(*modeRules, avatar, rule);
                  };
            // The mode chips' and rows' mode view.
            const ModesServices* modes = &s.get<ModesServices>();
            pages.mobileModeView = [modes](const MobileModeViewArguments& args) {
                return std::make_unique<MobileModeView>(*modes, args);
            };
            // The members' settings, from chips, cards, the shells and the users page.
            const UserSettingsServices* userSettings = &s.get<UserSettingsServices>();
            pages.mobileAvatarSettingsView = [userSettings](const MobileAvatarSettingsArgs& args) {
                return std::make_unique<MobileAvatarSettingsView>(*userSettings, args);
            };
            const SessionsServices* sessions = &s.get<SessionsServices>();
            pages.sessionDetailDialog = [sessions](const QString& sessionId) {
                return std::make_unique<SessionDetailDialog>(*sessions, sessionId);
            };
            const DevicesServices* devices = &s.get<DevicesServices>();
            pages.mobileDeviceDetailScreen = [devices](const QString& deviceId, bool scrollToEnd) {
                return std::make_unique<MobileDeviceDetailScreen>(*devices, deviceId, scrollToEnd);
            };
            const MapsServices* maps = &s.get<MapsServices>();
            pages.avatarHistoryMapView = [maps](const QString& avatarId, bool expanded) {
                return std::make_unique<AvatarHistoryMapView>(*maps, avatarId, expanded);
            };
            auto openers = std::make_unique<PageScreenOpeners>(std::move(pages));
            ScreenOpeners::setShared(openers.get());
            return openers;
        },
        [](PageScreenOpeners& openers) {
            if (ScreenOpeners::installed() == &openers)
                ScreenOpeners::setShared(nullptr);
        });
    // The child's dashboard and history, with the views of other features it shows or opens
    // (the main screen adds the update notice).
    r.add<ChildDashboardServices>([](const Scope& s) {
        ChildDashboardPages pages;
        const ActivityDialogsServices* dialogs = &s.get<ActivityDialogsServices>();
        pages.chooseBonusesView = [dialogs](const Activity& activity) {
            return std::make_unique<ChooseBonusesView>(
                *dialogs, ChooseBonusesDialogArguments { .approveMode = true, .activity = activity });
        };
        const ActivityEditorServices* editors = &s.get<ActivityEditorServices>();
        pages.mobilePreviewActivity = [editors](const Activity& activity) {
            return std::make_unique<MobilePreviewActivity>(*editors, activity);
        };
        pages.createActivityChildStyleDialog = [editors](const QString& avatarId) {
            return std::make_unique<CreateActivityChildStyleDialog>(*editors, avatarId);
        };
        s.get<SwitchProfileServices>();
        pages.switchProfileView
            = [](const MobileSwitchProfileArgs& args) { return std::make_unique<SwitchProfileView>(args); };
        const SwitchUserServices* switchUser = &s.get<SwitchUserServices>();
        pages.switchUserView = [switchUser] { return std::make_unique<MobileSwitchUserView>(*switchUser); };
        const ChildGoalsServices* goals = &s.get<ChildGoalsServices>();
        pages.childGoalsScreen = [goals](const QString& avatarId) {
            return std::make_unique<ChildGoalsScreenMobileWeb>(*goals, avatarId);
        };
        const ChildCardModel::Services card {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .sessions = s.get<SessionService>(),
            .timeBar = s.get<TimeBarService>(),
            .modeRules = s.get<ModeRuleService>(),
            .calendars = s.get<CalendarService>(),
            .actions = s.get<ActionService>(),
        };
        pages.childStyleCard = [card](const QString& avatarId) {
            return std::make_unique<ChildStyleCard>(card, avatarId, true);
        };
        const EconomyServices* economy = &s.get<EconomyServices>();
        pages.topBarBalance = [economy](const QString& avatarId) {
            return std::make_unique<MobileNewTopBarBalance>(
                economy->hub, avatarId, TopBarStyle::DESKTOP_CHILD);
        };
        pages.childStyleExchange = [economy](const QString& avatarId) {
            return std::make_unique<MobileChildStyleExchange>(*economy, avatarId);
        };
        const TransactionsServices* ledger = &s.get<TransactionsServices>();
        pages.childTransactions = [ledger](const QString& avatarId) {
            return std::make_unique<MobileChildStyleTransactions>(*ledger, avatarId, nullptr, false);
        };
        return std::make_unique<ChildDashboardServices>(ChildDashboardServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .activities = s.get<ActivityService>(),
            .time = s.get<TimeService>(),
            .pins = &s.get<PinServices>(),
            .tracking = s.find<TrackingService>(),
            .desktop = s.find<DesktopService>(),
            .pages = std::move(pages),
        });
    });
    r.add<HttpNetworkImageSource>(
        [cacheFolder](const Scope& s) {
            // The fetched files live in the cache folder, which the start-up guard empties.
            auto source = std::make_unique<HttpNetworkImageSource>(s.get<HttpClient>(),
                HttpNetworkImageSource::startupLimits,
                cacheFolder.isEmpty() ? QString() : QDir(cacheFolder).filePath(QStringLiteral("images")));
            NetworkImageSource::setShared(source.get());
            return source;
        },
        [](HttpNetworkImageSource& source) {
            if (NetworkImageSource::shared() == &source)
                NetworkImageSource::setShared(nullptr);
        });
    // Media views play videos kept in the cache folder while this lives.
    r.add<QtVideoPlayerFactory>([cacheFolder](const Scope& s) {
        return std::make_unique<QtVideoPlayerFactory>(s.get<HttpClient>(),
            cacheFolder.isEmpty() ? QString() : QDir(cacheFolder).filePath(QStringLiteral("videos")));
    });
    // The read-aloud buttons speak through the speech module while this lives.
    r.add<QtTextToSpeechFactory>([](const Scope&) { return std::make_unique<QtTextToSpeechFactory>(); });
}

GlobalsProvider::GlobalsProvider(Inputs inputs)
    : inputs_(std::move(inputs))
    , registry_(std::make_unique<ServiceRegistry>())
    , window_(std::make_unique<QWidget>())
{
    registerServices(*registry_, inputs_);
    window_->setObjectName(QStringLiteral("ZentavoWindow"));
    window_->setWindowTitle(QStringLiteral("Zentavo"));
    window_->setLayoutDirection(Qt::LeftToRight);
    window_->setLocale(QLocale(QLocale::English));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    overlay_ = OverlayHost::ensure(window_.get());
    OverlayHost::setToastHost(overlay_);
    toasts_ = std::make_unique<ToastPresenter>();
    ToastSink::install(toasts_.get());
    // "Detached": the program is about to end.
    if (QCoreApplication* app = QCoreApplication::instance())
        aboutToQuit_ = connect(app, &QCoreApplication::aboutToQuit, this,
            [] { AppHeartbeatStreamManager::instance().dispose(); });
}

void GlobalsProvider::mount(const Child& child)
{
    delete child_.data();
    std::unique_ptr<QWidget> made = child ? child(*registry_) : nullptr;
    if (!made)
        return;
    child_ = made.get();
    window_->layout()->addWidget(made.release());
}

GlobalsProvider::~GlobalsProvider()
{
    disconnect(aboutToQuit_);
    if (OverlayHost::toastHost() == overlay_)
        OverlayHost::setToastHost(nullptr);
    if (ToastSink::instance() == toasts_.get())
        ToastSink::install(nullptr);
    // The child and its window go before the services they use.
    window_.reset();
    registry_.reset();
}

} // namespace zentavo

#include "moc_globals_provider.cpp"
