#pragma once

namespace zentavo {

class GlobalDataHolder;
class SelectedDependenciesService;
class SurveyService;

// What the parent console's side menu reads: the selected account and the approval counts
// from the hub, the staff flag from the holder and the surveys for the pending count.
struct ParentMenuServices {
    SelectedDependenciesService& hub;
    GlobalDataHolder& holder;
    SurveyService& surveys;
};

} // namespace zentavo
