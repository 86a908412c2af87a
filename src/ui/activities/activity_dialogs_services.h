#pragma once

namespace zentavo {

class ActivityService;
class BonusService;
class GlobalDataHolder;
class MobileAppRatingService;
class RewardService;
class SelectedDependenciesService;
class TimeService;
class UUIDService;

// What the activity dialogs (the bonus chooser and the reward, checklist and tags editors) read
// and write, filled by the app's registry (tests fill it from their rigs).
struct ActivityDialogsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ActivityService& activities;
    BonusService& bonuses;
    RewardService& rewards;
    const UUIDService& uuids;
    // Counts the approvals that may lead to the rating prompt; none counts nothing and asks
    // nothing.
    MobileAppRatingService* rating = nullptr;
};

} // namespace zentavo
