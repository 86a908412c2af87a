#pragma once

namespace zentavo {

class LearningCardsService;
class LogService;
class SelectedDependenciesService;

// What the learning-card strip, the step view and the learning-cards screen read and write,
// filled by the app's view makers (tests fill it from their rigs). Ratings go to the
// program's analytics service.
struct LearningCardsServices {
    SelectedDependenciesService& hub;
    LearningCardsService& cards;
    LogService& log;
};

} // namespace zentavo
