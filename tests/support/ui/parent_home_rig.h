#pragma once

#include "support/ui/feature_screen_rig.h"

#include <memory>

namespace zentavo {

// The feature screen rig with the parent selected on this PC and the services of the parent
// home, the child details screen and the child's goals. The desktop routes show named pages,
// but "/avatar-details" shows the real child details screen.
struct ParentHomeRig : FeatureScreenRig {
    explicit ParentHomeRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~ParentHomeRig();

    // Starts the hub with the parent selected on the PC and waits for its lists.
    SelectedDependenciesService& start();

    std::unique_ptr<ParentHomeServices> services;
    std::unique_ptr<ChildDetailsServices> childDetails;
    std::unique_ptr<ChildGoalsServices> childGoals;
};

} // namespace zentavo
