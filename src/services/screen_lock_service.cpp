/*
 * Holds the preferences by reference, so they must outlive the service.
 */
#include "services/screen_lock_service.h"

namespace zentavo {

ScreenLockService::ScreenLockService(AppSharedPreferences& prefs)
    : prefs_(prefs)
{
}

} // namespace zentavo
