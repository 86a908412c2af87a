#include "hub/hub_permission_sign_out_hook.h"

#include "cloud/store_error.h"
#include "hub/global_data_holder.h"

namespace zentavo {

HubPermissionSignOutHook::HubPermissionSignOutHook(GlobalDataHolder& holder)
    : holder_(holder)
{
}

QString HubPermissionSignOutHook::permissionDeniedMarker() const
{
    return QString::fromLatin1(zentavo::permissionDeniedMarker);
}

void HubPermissionSignOutHook::signOut(const QString& reason, bool doubleCheck)
{
    SignOutOptions options;
    options.reason = reason;
    options.doubleCheck = doubleCheck;
    // Eager task: it runs until its first wait here and finishes on its own.
    [[maybe_unused]] auto running = holder_.signOut(std::move(options));
}

} // namespace zentavo
