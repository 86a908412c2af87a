#pragma once

#include "foundation/permission_sign_out_hook.h"

namespace zentavo {

class GlobalDataHolder;

// Binds the log's permission-denied sign-out to the holder: the store's marker, and a
// sign-out with the given reason and double check that the log does not wait for.
class HubPermissionSignOutHook final : public PermissionSignOutHook {
public:
    explicit HubPermissionSignOutHook(GlobalDataHolder& holder);

    QString permissionDeniedMarker() const override;
    void signOut(const QString& reason, bool doubleCheck) override;

private:
    GlobalDataHolder& holder_;
};

} // namespace zentavo
