#pragma once

#include "foundation/async_lock.h"
#include "foundation/lang_enum.h"
#include "foundation/stream.h"
#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "hub/hub_daily_state.h"
#include "hub/hub_streams.h"
#include "model/selected_device_source.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zentavo {

class AccountService;
class ActionService;
class ActivityService;
class ActivityTemplateService;
class AppCategoryService;
class AvatarService;
class BonusService;
class CalendarService;
class DesktopNativeMethods;
class DesktopService;
class DeviceActionProcessor;
class DeviceService;
class FunctionClient;
class GlobalDataHolder;
class GoalService;
class HeartbeatDesktopService;
class LocalNotificationService;
class LogService;
class LogUploader;
class ModeRuleService;
class ProfileService;
class PublicIpLookup;
class RewardService;
class SessionService;
class TimeService;
class TransactionService;
class UnlockedGoalService;
class UserService;

// The per-account cache every screen and the session engine read. It follows the ids of the
// GlobalDataHolder: for the selected account it keeps one live query per family collection
// and republishes each result, and for the selected user, child, mode and device it publishes
// the matching record. It settles the signed-in person's roles, switches the uninstall
// protection with the manager role, applies the account's language and signs a child out of
// the PC when its profile or mode is deleted elsewhere. The device commands and the daily
// state (timers, sessions, balances, agenda, reminders, heartbeat) are its two helpers; it
// owns both and forwards their operations.
//
// One instance lives for the program's lifetime; UI thread only.
class SelectedDependenciesService final : public SelectedDeviceSource {
public:
    struct Dependencies {
        GlobalDataHolder& holder;
        AccountService& accounts;
        AvatarService& avatars;
        ProfileService& profiles;
        BonusService& bonuses;
        RewardService& rewards;
        GoalService& goals;
        UnlockedGoalService& unlockedGoals;
        DeviceService& devices;
        SessionService& sessions;
        TransactionService& transactions;
        UserService& users;
        LogService& log;
        TimeService& time;
        ModeRuleService& modeRules;
        ActionService& actions;
        ActivityService& activities;
        ActivityTemplateService& activityTemplates;
        AppCategoryService& appCategories;
        CalendarService& calendars;
        FunctionClient& functions;
        PublicIpLookup& publicIp;
        // Where a requested log upload goes; without one no upload is made.
        LogUploader* logUploader = nullptr;
        LocalNotificationService* notifications = nullptr;
        HeartbeatDesktopService* heartbeat = nullptr;
        // Present on the desktop host only.
        DesktopService* desktop = nullptr;
        // The native calls of the desktop host (uninstall protection); none elsewhere.
        DesktopNativeMethods* native = nullptr;
    };

    // Starts the day timer and follows the holder's ids from the next turn of the event loop.
    explicit SelectedDependenciesService(Dependencies dependencies);
    ~SelectedDependenciesService() override;
    SelectedDependenciesService(const SelectedDependenciesService&) = delete;
    SelectedDependenciesService& operator=(const SelectedDependenciesService&) = delete;

    // The lists, the selected records and the last applied records.
    HubStreams& streams() { return streams_; }
    const HubStreams& streams() const { return streams_; }
    HubDailyState& dailyState() { return *daily_; }
    DeviceActionProcessor& deviceActions() { return *deviceActions_; }

    // SelectedDeviceSource
    std::optional<Device> selectedDevice() const override;

    // ---- Following (run by the hub itself) ----
    void init();
    // Cancels the account's subscriptions and clears the account's lists and selected records.
    // Listeners stay registered, so long-lived components hear the next account.
    void dispose();

    // ---- Setters (run by the hub itself) ----
    void setAccount(const std::optional<Account>& account);
    void setUser(const std::optional<QString>& userId);
    void setAvatar(const std::optional<QString>& avatarId);
    void setProfile(const std::optional<QString>& profileId);
    void setDevice(const std::optional<QString>& deviceId);
    void setListOfAvatars(const QList<Avatar>& list);
    void setListOfUsers(const QList<User>& list);
    void setListOfProfiles(const QList<Profile>& list);
    void setListOfDevices(const QList<Device>& list);
    // Settles the roles once per sign-in: only while no signed-in user is known and all four
    // arguments are present.
    void setLoggedUserAndRoles(const std::optional<QList<User>>& users,
        const std::optional<QList<Avatar>>& avatars, const std::optional<QString>& accountId,
        const std::optional<QString>& authUid);
    void updateManagerPermission();
    void updateLocalisation(std::optional<LangEnum> language);

    // ---- Getters and queries ----
    // The stored PIN verifiers of the parents' users.
    QStringList adminPins() const;
    bool isWebBlockingEnabled() const;
    bool isLocationTrackingEnabled() const;
    bool hasZentavoBox() const;
    std::optional<AppCategory> alwaysAllowedAppCategory() const;
    QList<Activity> currentActivities(const std::optional<QString>& avatarId) const;
    QList<ModeRule> currentModeRules(const QString& avatarId) const;
    std::optional<Avatar> getCurrentAvatar() const;
    // Who sends a command to another device from here: the selected avatar, or where nobody is
    // selected (a parent's web console) the avatar of the person signed in. The receiving PC
    // obeys a sign-out or a change of mode only from a parent.
    std::optional<Avatar> commandActor() const;
    // The sending device: this PC; a web console is no device and names none.
    QString commandDeviceId() const;
    static bool isMobile();

    // ---- The helpers' operations, as screens and the desktop root call them ----
    void startUpdateDay();
    void stopUpdateDay();
    void startUpdateTimezoneTimer();
    void stopUpdateAvatarTimezone();
    void updateTimezone();
    double getTimezoneOffset() const;
    void calculateRealBalance();
    Stream<QList<Activity>> todaysOutstandingActivitiesStream();
    void setupRestoringScript(bool enable);
    void setupHeartbeatData();
    void getListOfUnhandledActions(bool reset);

    // The locks the hub's parts share.
    AsyncLock& rolesLock() { return rolesLock_; }
    // Whether a requested log upload is running.
    bool isUploadingLogs() const { return uploadingLogs_; }

private:
    void onAccountId(const std::optional<QString>& id);
    void onAvatarId(const std::optional<QString>& id);
    void onProfileId(const std::optional<QString>& id);
    void onDeviceId(const std::optional<QString>& id);
    void onUserId(const std::optional<QString>& id);
    void onAuthUid(const std::optional<QString>& uid);

    void getAccount();
    void getListOfAvatars();
    void getListOfUsers();
    void getListOfProfiles();
    void getListOfBonuses();
    void getListOfRewards();
    void getListOfGoals();
    void getListOfUnlockedGoals();
    void getListOfModeRules();
    void getListOfAppCategories();
    void getListOfDevices(const QString& accountId);
    void getListOfActivityTemplates();

    // Runs the role settlement under rolesLock without waiting for it.
    void settleRolesLater();
    // A placeholder record never replaces the selected one; each refusal is logged once.
    bool refusePlaceholder(const QString& kind, const QString& id, bool placeholder);
    void uploadLogs(const Device& device);
    void denyBlacklistedUser(const Device& device);
    void setUninstallProtection(bool enabled);

    Dependencies d_;
    HubStreams streams_;
    std::unique_ptr<HubDailyState> daily_;
    std::unique_ptr<DeviceActionProcessor> deviceActions_;
    AsyncLock rolesLock_;

    StreamSubscription accountSubscription_;
    StreamSubscription avatarsSubscription_;
    StreamSubscription usersSubscription_;
    StreamSubscription profilesSubscription_;
    StreamSubscription bonusesSubscription_;
    StreamSubscription rewardsSubscription_;
    StreamSubscription goalsSubscription_;
    StreamSubscription unlockedGoalsSubscription_;
    StreamSubscription modeRulesSubscription_;
    StreamSubscription appCategoriesSubscription_;
    StreamSubscription devicesSubscription_;
    StreamSubscription activityTemplatesSubscription_;

    QSet<QString> refusedPlaceholders_;
    bool uploadingLogs_ = false;
    bool following_ = false;
    // Queued calls and asynchronous continuations check it, so a hub torn down in a test
    // leaves nothing behind.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QObject context_;

    ValueStreamController<QString>::Handle accountIdHandle_;
    ValueStreamController<QString>::Handle avatarIdHandle_;
    ValueStreamController<QString>::Handle profileIdHandle_;
    ValueStreamController<QString>::Handle deviceIdHandle_;
    ValueStreamController<QString>::Handle userIdHandle_;
    ValueStreamController<QString>::Handle authUidHandle_;
};

} // namespace zentavo
