#pragma once

namespace zentavo {

class GlobalDataHolder;
class SelectedDependenciesService;
class TimeService;
class WebHistoryService;

// What the web history reads: the family's users, modes and devices from the hub, the visits
// and the corrected clock.
struct WebHistoryServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    WebHistoryService& history;
};

} // namespace zentavo
