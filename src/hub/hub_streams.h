#pragma once

#include "foundation/pair.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/action.h"
#include "model/activities_agenda.h"
#include "model/activity.h"
#include "model/activity_reward.h"
#include "model/activity_template.h"
#include "model/app_category.h"
#include "model/avatar.h"
#include "model/bonus.h"
#include "model/device.h"
#include "model/goal.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/reward.h"
#include "model/session.h"
#include "model/unlocked_goal.h"
#include "model/user.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The family lists and the selected records the state hub publishes, in one place so the
// hub's parts (record following, device commands, timers, balances, agenda) share them
// without knowing each other. Owned by SelectedDependenciesService.
struct HubStreams {
    // (avatar id, device id) -> start of the avatar's newest known session on that device.
    using LastSessionByDevice = QHash<Pair<QString, QString>, std::optional<QDateTime>>;
    // (avatar id, mode id) -> start of the avatar's newest session of today in that mode.
    using LastSessionByMode = QHash<Pair<QString, QString>, QDateTime>;

    ValueStreamController<QList<Avatar>> listOfAvatars;
    ValueStreamController<QList<User>> listOfUsers;
    ValueStreamController<QList<Profile>> listOfProfiles;
    ValueStreamController<QList<Bonus>> listOfBonuses;
    ValueStreamController<QList<Reward>> listOfRewards;
    ValueStreamController<QList<Goal>> listOfGoals;
    ValueStreamController<QList<UnlockedGoal>> listOfUnlockedGoals;
    ValueStreamController<QList<ModeRule>> listOfModeRules;
    ValueStreamController<QList<AppCategory>> listOfAppCategories;
    ValueStreamController<QList<Device>> listOfDevices;
    ValueStreamController<QList<ActivityTemplate>> listOfActivityTemplates;
    ValueStreamController<QList<Session>> listOfTodaysAccountSessions;
    ValueStreamController<QList<Action>> listOfUnhandledActions;

    ValueStreamController<QList<Activity>> todaysActivities;
    ValueStreamController<QList<ActivitiesAgenda>> todaysAvatarsAgenda;
    ValueStreamController<QHash<QString, ActivityReward>> avatarsBalances;
    ValueStreamController<LastSessionByDevice> lastSessionByAvatarAndDevice { LastSessionByDevice {} };
    ValueStreamController<LastSessionByMode> lastSessionByAvatarAndMode { LastSessionByMode {} };

    ValueStreamController<Account> selectedAccount;
    ValueStreamController<User> selectedUser;
    ValueStreamController<Avatar> selectedAvatar;
    ValueStreamController<Profile> selectedProfile;
    ValueStreamController<Device> selectedDevice;

    // The record each setter applied last; the session engine reads lastAvatar and lastProfile.
    std::optional<Account> lastAccount;
    std::optional<User> lastUser;
    std::optional<Avatar> lastAvatar;
    std::optional<Profile> lastProfile;
};

} // namespace zentavo
