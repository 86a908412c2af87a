#pragma once

namespace zentavo {

class ActivityService;
class ModeRuleService;
class SelectedDependenciesService;
class TimeService;
class UUIDService;

// What the schedule dialogs read and write, filled by the app's registry (tests fill it from
// their rigs): the account's modes from the hub, the clock, new rule ids, and the deletion's
// two stores.
struct SchedulesServices {
    SelectedDependenciesService& hub;
    const TimeService& time;
    const UUIDService& uuids;
    ActivityService& activities;
    const ModeRuleService& modeRules;
};

} // namespace zentavo
