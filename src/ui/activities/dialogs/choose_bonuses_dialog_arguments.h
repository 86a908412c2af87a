#pragma once

#include "model/activity.h"

namespace zentavo {

// What the bonus chooser works on: the activity and whether the chooser itself completes or
// approves it (approve mode) or only returns it with the choice applied (choose mode).
struct ChooseBonusesDialogArguments {
    bool approveMode = false;
    Activity activity {};
};

} // namespace zentavo
