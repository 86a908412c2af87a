#include "support/hub/hub_services_rig.h"

#include "foundation/cached_preferences.h"
#include "foundation/log_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/app_category_service.h"
#include "services/avatar_service.h"
#include "services/bonus_service.h"
#include "services/device_service.h"
#include "services/goal_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/reward_service.h"
#include "services/session_service.h"
#include "services/transaction_service.h"
#include "services/unlocked_goal_service.h"
#include "services/user_service.h"
#include "support/foundation/wait_until.h"

#include <QCoreApplication>
#include <QTest>

namespace zentavo {

HubServicesRig::HubServicesRig(qint64 nowMs, std::function<void(CachedPreferences&)> storedIds)
    : clocked(nowMs)
{
    if (storedIds)
        storedIds(clocked.prefs.cachedPrefs());
    holder = std::make_unique<GlobalDataHolder>(clocked.time, clocked.prefs);
    holder->signOutSequences().bindShell(&shell);
    holder->signOutSequences().bindSessionControl(&session);
    holder->signOutSequences().bindNativeMethods(&native);
    GlobalDataHolder& ids = *holder;
    LogService& log = LogService::instance();
    accounts = std::make_unique<AccountService>(store.admin, log);
    avatars = std::make_unique<AvatarService>(store.admin, ids, log);
    users = std::make_unique<UserService>(store.admin, log, functions);
    profiles = std::make_unique<ProfileService>(provider, ids, log, clocked.time);
    bonuses = std::make_unique<BonusService>(provider, ids, log);
    rewards = std::make_unique<RewardService>(provider, ids, log);
    goals = std::make_unique<GoalService>(provider, ids, log);
    transactions = std::make_unique<TransactionService>(provider, ids, log);
    unlockedGoals = std::make_unique<UnlockedGoalService>(
        provider, ids, [] { return QStringLiteral("ug-1"); }, *transactions, clocked.time, log, *goals);
    devices = std::make_unique<DeviceService>(DeviceService::Dependencies { .database = store.admin,
        .ids = ids,
        .writer = writer,
        .log = log,
        .time = clocked.time,
        .preferences = clocked.prefs,
        .deviceIds = hostId });
    sessions = std::make_unique<SessionService>(provider, ids, log, clocked.time);
    modeRules = std::make_unique<ModeRuleService>(clocked.time, calendars, provider, ids, log);
    actions = std::make_unique<ActionService>(provider, ids, log, clocked.time);
    activities = std::make_unique<ActivityService>(
        provider, ids, log, clocked.time, calendars, *actions, *modeRules);
    templates = std::make_unique<ActivityTemplateService>(provider, ids, log);
    categories = std::make_unique<AppCategoryService>(
        provider, ids, log, fileChooser, [](QByteArray, QString) -> QCoro::Task<bool> { co_return true; });
}

HubServicesRig::~HubServicesRig()
{
    hub.reset();
    LogService::instance().setPermissionSignOutHook(nullptr);
}

SelectedDependenciesService& HubServicesRig::start(
    LogService* hubLog, LogUploader* uploader, DesktopService* desktop)
{
    hub = std::make_unique<SelectedDependenciesService>(SelectedDependenciesService::Dependencies {
        .holder = *holder,
        .accounts = *accounts,
        .avatars = *avatars,
        .profiles = *profiles,
        .bonuses = *bonuses,
        .rewards = *rewards,
        .goals = *goals,
        .unlockedGoals = *unlockedGoals,
        .devices = *devices,
        .sessions = *sessions,
        .transactions = *transactions,
        .users = *users,
        .log = hubLog ? *hubLog : LogService::instance(),
        .time = clocked.time,
        .modeRules = *modeRules,
        .actions = *actions,
        .activities = *activities,
        .activityTemplates = *templates,
        .appCategories = *categories,
        .calendars = calendars,
        .functions = functions,
        .publicIp = publicIp,
        .logUploader = uploader,
        .desktop = desktop,
        .native = &native,
    });
    return *hub;
}

void HubServicesRig::put(const QString& path, const DocumentMap& data)
{
    QVERIFY(StoreFixture::await(store.admin->doc(path).set(data)).ok());
}

bool HubServicesRig::settle(const std::function<bool()>& condition)
{
    // As long as the deliveries of a busy store can take; the loop sleeps while nothing comes.
    constexpr int settleMs = 2500;
    return waitUntil(condition, settleMs);
}

void HubServicesRig::pump(int turns)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace zentavo
