#pragma once

namespace zentavo {

class GlobalDataHolder;
class SelectedDependenciesService;
class SurveyService;
class TimeService;

// What the surveys screen reads and writes: the selected profile and user from the hub, the
// account from the holder, and the surveys with their answers.
struct SurveysServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    TimeService& time;
    SurveyService& surveys;
};

} // namespace zentavo
