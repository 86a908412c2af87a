/*
 * Answers whether the window is in front from the latest published state; any other state gives
 * false.
 */
#include "services/app_lifecycle_state_service.h"

namespace zentavo {

AppLifecycleStateService::AppLifecycleStateService(LogService& logService)
    : logService_(logService)
{
}

bool AppLifecycleStateService::isForeground() const
{
    return state_.currentValue() == AppLifecycleState::resumed;
}

} // namespace zentavo
