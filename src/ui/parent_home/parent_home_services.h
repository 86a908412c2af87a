#pragma once

namespace zentavo {

class ActivityService;
class GlobalDataHolder;
class LogService;
class SelectedDependenciesService;
class TimeService;
class UserService;
struct PinServices;

// What the parent home and its attention cards read and write, filled by the app's page makers
// (tests fill it from their rigs). The PIN pad takes the program's PIN services when `pins` is
// absent.
struct ParentHomeServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    UserService& users;
    ActivityService& activities;
    LogService& log;
    const PinServices* pins = nullptr;
};

} // namespace zentavo
