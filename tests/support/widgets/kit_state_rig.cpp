/*
 * Builds the state surroundings from the bottom up, as the holder takes the time service and both
 * take the preferences, and registers the holder as shared until the end.
 */
#include "support/widgets/kit_state_rig.h"

#include "widgets/state/base_state.h"

namespace zentavo::testing {

KitStateRig::KitStateRig(qint64 nowMs)
    : clock(nowMs)
    , preferences(std::make_unique<AppSharedPreferences>())
{
    preferences->initialize(folder.path());
    timeService = std::make_unique<TimeService>(*preferences);
    holder = std::make_unique<GlobalDataHolder>(*timeService, *preferences);
    BaseState::setSharedHolder(holder.get());
}

KitStateRig::~KitStateRig()
{
    // A holder registered later by someone else stays.
    if (BaseState::sharedHolder() == holder.get())
        BaseState::setSharedHolder(nullptr);
}

void KitStateRig::setManager(bool manager)
{
    holder->isManager().add(manager);
}

} // namespace zentavo::testing
