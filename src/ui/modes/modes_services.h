#pragma once

namespace zentavo {

class ActionService;
class GlobalDataHolder;
class LogService;
class ModeRuleService;
class ProfileService;
class SelectedDependenciesService;
class TimeService;
class UUIDService;

// What the modes screen, the mode view, the new-mode dialog and wizard, the time slot and
// daily-limit dialogs and the last-mode check read and write, filled by the app's view makers
// (tests fill it from their rigs).
struct ModesServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ProfileService& profiles;
    ModeRuleService& modeRules;
    ActionService& actions;
    const UUIDService& uuids;
    LogService& log;
};

} // namespace zentavo
