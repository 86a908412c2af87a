#pragma once

#include "foundation/value_stream_controller.h"
#include "model/user.h"

#include <QString>

namespace zentavo {

// The selection every service follows, read without the hub: the signed-in person, the
// account and the chosen user, child profile, mode and device. Each is a value stream with
// its current value; readers take currentValue() and follow changes with listen(), and never
// publish through these streams (the writer seam does that).
class SelectedIdsSource {
public:
    virtual ~SelectedIdsSource() = default;

    // The cloud user id of the signed-in person.
    virtual ValueStreamController<QString>& authUid() = 0;
    // The signed-in person's record, named in audit entries that no child profile made.
    virtual ValueStreamController<User>& loggedUser() = 0;
    virtual ValueStreamController<QString>& accountId() = 0;
    virtual ValueStreamController<bool>& isSuperAdmin() = 0;
    virtual ValueStreamController<QString>& userId() = 0;
    virtual ValueStreamController<QString>& avatarId() = 0;
    // The selected mode.
    virtual ValueStreamController<QString>& profileId() = 0;
    // This installation's device.
    virtual ValueStreamController<QString>& deviceId() = 0;
};

} // namespace zentavo
