#pragma once

namespace zentavo {

class ActionService;
class FileChooser;
class GlobalDataHolder;
class LogService;
class SelectedDependenciesService;
class SessionService;
class TimeService;
class UUIDService;

// What the sessions screen, the session detail, the manual session dialog and the device's
// sessions sheet read and write, filled by the app's page makers (tests fill it from their rigs).
struct SessionsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    SessionService& sessions;
    ActionService& actions;
    UUIDService& uuids;
    LogService& log;
    // Where the table's CSV export is saved; none offers no export.
    FileChooser* files = nullptr;
};

} // namespace zentavo
