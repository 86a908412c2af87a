#include "app/hub_rows.h"

#include "app/service_registry.h"
#include "cloud/function_client.h"
#include "cloud/public_ip_lookup.h"
#include "cloud/storage_log_uploader.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "hub/desktop_native_methods.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/local_notification_service.h"
#include "hub/selected_dependencies_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/app_category_service.h"
#include "services/avatar_service.h"
#include "services/bonus_service.h"
#include "services/calendar_service.h"
#include "services/device_service.h"
#include "services/goal_service.h"
#include "services/heartbeat_desktop_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/reward_service.h"
#include "services/session_service.h"
#include "services/transaction_service.h"
#include "services/unlocked_goal_service.h"
#include "services/user_service.h"

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

} // namespace

void registerHubRows(ServiceRegistry& r)
{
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
}

} // namespace zentavo
