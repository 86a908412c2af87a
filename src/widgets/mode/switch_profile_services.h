#pragma once

namespace zentavo {

class ActionService;
class GlobalDataHolder;
class LogService;
class ModeRuleService;
class ProfileService;
class SelectedDependenciesService;
class TimeBarService;
class TimeService;

// What the mode switch sheet reads and writes. The sheet is opened from kit widgets and from
// several screens, so the app shell registers one set for the program (setShared) and each
// sheet takes it unless given its own.
struct SwitchProfileServices {
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    ProfileService& profiles;
    ModeRuleService& modeRules;
    ActionService& actions;
    TimeBarService& timeBar;
    TimeService& time;
    LogService& log;

    static void setShared(const SwitchProfileServices* services);
    static const SwitchProfileServices* shared();
    // The given set, else the program's; StateError when neither exists.
    static const SwitchProfileServices& resolve(const SwitchProfileServices* given);
};

} // namespace zentavo
