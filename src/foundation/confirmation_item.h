#pragma once

#include "foundation/loc_key.h"

namespace zentavo {

// The kinds of item whose deletion is confirmed by a title and a message.
enum class ConfirmationItem {
    ACTIVITY,
    ACTIVITY_TEMPLATE,
    CALENDAR,
    GOAL,
    IMAGE,
    MODE_RULE,
    RELEASE_NOTE,
    RELEASE_NOTIFICATION,
    SURVEY,
    TIME_SLOT
};

// The name of the kind, which the confirmation title and message fill in.
LocKey confirmationItemName(ConfirmationItem item);

} // namespace zentavo
