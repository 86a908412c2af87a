#pragma once

namespace zentavo {

class ActivityService;
class ActivityTemplateService;
class GlobalDataHolder;
class MobileAppRatingService;
class SelectedDependenciesService;
class TimeService;

// What the activities screen reads and writes, filled by the app's registry (tests fill it
// from their rigs). The dialogs it opens are reached by name.
struct ActivitiesScreenServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ActivityService& activities;
    ActivityTemplateService& templates;
    // Counts the approvals that may lead to the rating prompt; none counts nothing.
    MobileAppRatingService* rating = nullptr;
};

} // namespace zentavo
