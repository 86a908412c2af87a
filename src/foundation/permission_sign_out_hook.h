#pragma once

#include <QString>

namespace zentavo {

// How an error line that carries the document store's permission-denied marker reaches the
// sign-out of the shared state hub. The store's marker lives above the foundation, so the
// application binds both together; without a hook the log starts no sign-out.
class PermissionSignOutHook {
public:
    virtual ~PermissionSignOutHook() = default;
    // The marker the store puts at the start of a permission-denied error's text.
    virtual QString permissionDeniedMarker() const = 0;
    // Starts the sign-out and returns at once; the log does not wait for it.
    virtual void signOut(const QString& reason, bool doubleCheck) = 0;
};

} // namespace zentavo
