#pragma once

namespace zentavo {

class ApplicationService;
class LogService;
class SelectedDependenciesService;
class TimeService;

// What the app-list family and its pickers read: the family's devices from the hub and the
// applications those devices reported.
struct AppListsServices {
    SelectedDependenciesService& hub;
    ApplicationService& applications;
    LogService& log;
    TimeService& time;
};

} // namespace zentavo
