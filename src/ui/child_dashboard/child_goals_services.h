#pragma once

namespace zentavo {

class SelectedDependenciesService;
class GlobalDataHolder;
class TimeService;
class UnlockedGoalService;

// What the child's goals screen reads and writes, filled by the app's page makers (tests fill
// it from their rigs).
struct ChildGoalsServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    UnlockedGoalService& unlockedGoals;
    const TimeService& time;
};

} // namespace zentavo
