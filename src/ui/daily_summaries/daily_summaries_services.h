#pragma once

namespace zentavo {

class ActivityService;
class DailySummaryService;
class GlobalDataHolder;
class SelectedDependenciesService;
class SessionService;
class TimeService;

// What the daily summaries and a day's preview read: the account and the family from the hub,
// the summaries, and the day's sessions and approved activities for the preview.
struct DailySummariesServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    DailySummaryService& summaries;
    SessionService& sessions;
    ActivityService& activities;
};

} // namespace zentavo
