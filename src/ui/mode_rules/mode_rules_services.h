#pragma once

namespace zentavo {

class ActionService;
class LearningCardsService;
class LogService;
class ModeRuleService;
class SelectedDependenciesService;
class TimeService;
class UUIDService;

// What the mode rules screen, its rule and calendar dialogs and the block and access-pass
// dialogs read and write, filled by the app's view makers (tests fill it from their rigs).
struct ModeRulesServices {
    SelectedDependenciesService& hub;
    TimeService& time;
    ModeRuleService& modeRules;
    ActionService& actions;
    LearningCardsService& learningCards;
    const UUIDService& uuids;
    LogService& log;
};

} // namespace zentavo
