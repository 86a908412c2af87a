#pragma once

namespace zentavo {

class ActionService;
class DesktopNativeMethods;
class GlobalDataHolder;
class LocalisationServiceNew;
class LogService;
class ModeRuleService;
class ProfileService;
class SelectedDependenciesService;
class TimeBarService;
class TimeService;
class UserService;
struct PinServices;

// What the choice of user and mode on a shared PC reads and writes, filled by the app's page
// makers. The lock and the language selector are absent where there is no desktop host or no
// texts service; the PIN pad and the dialogs use the program's PIN services unless given.
struct SelectUserServices {
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    ProfileService& profiles;
    ModeRuleService& modeRules;
    TimeService& time;
    TimeBarService& timeBar;
    ActionService& actions;
    UserService& users;
    LogService& log;
    DesktopNativeMethods* native = nullptr;
    LocalisationServiceNew* localisation = nullptr;
    const PinServices* pins = nullptr;
};

} // namespace zentavo
