#pragma once

namespace zentavo {

class ActionService;
class FileChooser;
class GlobalDataHolder;
class SelectedDependenciesService;
class TimeService;

// What the event log reads: the family's avatars and devices from the hub, the actions, the
// corrected clock and where the CSV export is saved (none offers no export).
struct EventsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    ActionService& actions;
    FileChooser* files = nullptr;
};

} // namespace zentavo
