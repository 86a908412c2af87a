#pragma once

namespace zentavo {

class GlobalDataHolder;
class LogService;
class SelectedDependenciesService;
class UserService;
struct PinServices;

// What the switch-user view reads and writes, filled by the app's page makers. The PIN pads
// use the program's PIN services unless given.
struct SwitchUserServices {
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    UserService& users;
    LogService& log;
    const PinServices* pins = nullptr;
};

} // namespace zentavo
