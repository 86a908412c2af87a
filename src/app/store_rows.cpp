/*
 * Registers the makers of the services that read and write the store's records; each service is
 * built at the first lookup of its type. The makers take the database, the global data holder, the
 * log and the clock from rows that must already be registered, along with OnlineStatusService,
 * UUIDService, DeviceIdSource and the other sources they name. Within this code the order matters
 * where one service needs another: calendar, mode rules and actions before activities,
 * transactions and goals before unlocked goals. The rows of registerServiceRows build on these, so
 * they come afterwards.
 */
#include "app/store_rows.h"

#include "app/service_registry.h"
#include "cloud/firebase_storage_provider.h"
#include "cloud/firestore_provider.h"
#include "cloud/function_client.h"
#include "cloud/http_client.h"
#include "cloud/storage_log_uploader.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/file_chooser.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/app_category_service.h"
#include "services/avatar_location_service.h"
#include "services/avatar_service.h"
#include "services/bonus_service.h"
#include "services/calendar_service.h"
#include "services/device_id_source.h"
#include "services/device_service.h"
#include "services/firebase_web_history_storage.h"
#include "services/goal_service.h"
#include "services/google_map_tile_service.h"
#include "services/heartbeat_desktop_service.h"
#include "services/heartbeat_metrics_service.h"
#include "services/mode_rule_service.h"
#include "services/online_status_service.h"
#include "services/profile_service.h"
#include "services/release_notification_service.h"
#include "services/report_issue_service.h"
#include "services/reward_service.h"
#include "services/session_service.h"
#include "services/survey_service.h"
#include "services/transaction_service.h"
#include "services/unlocked_goal_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "services/web_history_service.h"
#include "widgets/platform/save_json_bytes.h"

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

// The devices, accounts, users, children, modes and sessions, and the records read beside
// them (web history, releases, heartbeats, places, tiles, reports, surveys).
void addFamilyRecordRows(ServiceRegistry& r)
{
    // No maker in this group looks up another row of the group, so their order among themselves
    // affects only the registered order.
    r.add<DeviceService>([](const Scope& s) {
        // The same holder is passed as ids and as writer, so a value written through one is in the
        // object read through the other.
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
    // firestore() is called when the row is made, not when it is registered, so the provider must
    // be able to give its database by the first lookup of this type.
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
        // The storage wrapper has no row of its own here: it is made for this service and handed
        // over, so it cannot be looked up through the registry by these rows.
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
        // The initialisers have to follow the order in which Dependencies declares its members; a
        // reordering there must be repeated here.
        return std::make_unique<GoogleMapTileService>(GoogleMapTileService::Dependencies {
            .http = s.get<HttpClient>(),
            .preferences = s.get<AppSharedPreferences>(),
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
        });
    });
}

// The calendar, mode rules and actions, the activities and app categories, the ledger,
// bonuses, rewards and goals, the activity catalogue and the log upload.
void addActivityAndEconomyRows(ServiceRegistry& r)
{
    r.add<ReportIssueService>([](const Scope& s) {
        return std::make_unique<ReportIssueService>(
            s.get<FirestoreProvider>(), s.get<LogService>(), s.get<TimeService>());
    });
    r.add<SurveyService>([](const Scope& s) {
        return std::make_unique<SurveyService>(
            s.get<FirestoreProvider>(), s.get<LogService>(), s.get<TimeService>());
    });
    // Needs nothing from the registry, but must stay above ModeRuleService and ActivityService,
    // which both look it up.
    r.add<CalendarService>([](const Scope&) { return std::make_unique<CalendarService>(); });
    r.add<ModeRuleService>([](const Scope& s) {
        return std::make_unique<ModeRuleService>(s.get<TimeService>(), s.get<CalendarService>(),
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>());
    });
    r.add<ActionService>([](const Scope& s) {
        return std::make_unique<ActionService>(
            s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(), s.get<LogService>(), s.get<TimeService>());
    });
    // OnlineStatusService is not added by either function here, so it has to be registered before
    // registerStoreRows is called.
    r.add<HeartbeatDesktopService>([](const Scope& s) {
        return std::make_unique<HeartbeatDesktopService>(
            s.get<FunctionClient>(), s.get<OnlineStatusService>(), s.get<AppSharedPreferences>());
    });
    // Depends on three rows of this group, CalendarService, ActionService and ModeRuleService.
    // Moving any of them below this row still registers, but the first lookup of ActivityService
    // then throws StateError.
    r.add<ActivityService>([](const Scope& s) {
        return std::make_unique<ActivityService>(s.get<FirestoreProvider>(), s.get<GlobalDataHolder>(),
            s.get<LogService>(), s.get<TimeService>(), s.get<CalendarService>(), s.get<ActionService>(),
            s.get<ModeRuleService>());
    });
    r.add<AppCategoryService>([](const Scope& s) {
        // Looked up once and used twice, by the service and by its save function, so both work
        // with the same chooser. The captured reference stays good because the chooser was made
        // before this service and is destroyed after it.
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
    // Goes below TransactionService and GoalService because its maker looks up both.
    r.add<UnlockedGoalService>([](const Scope& s) {
        // Looked up here and not inside the lambda: the Scope is a temporary that ends with the
        // maker's call, whereas the lambda is kept by the service and runs later. The service
        // itself gets just a function that yields a new id, not the whole UUIDService.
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
        // The registry already owns the provider, so the shared pointer made from it has an empty
        // deleter. With the default one the provider would be deleted when the uploader lets go
        // and again by the registry.
        FirebaseStorageProvider& storage = s.get<FirebaseStorageProvider>();
        return std::make_unique<StorageLogUploader>(
            std::shared_ptr<const FirebaseStorageProvider>(&storage, [](const FirebaseStorageProvider*) {}));
    });
}

} // namespace

// Neither group looks up a row of the other, so the order of the two calls sets only the order of
// the registered names. Calling this twice on one registry throws StateError at the first repeated
// type, DeviceService.
void registerStoreRows(ServiceRegistry& r)
{
    addFamilyRecordRows(r);
    addActivityAndEconomyRows(r);
}

} // namespace zentavo
