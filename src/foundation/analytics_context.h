#pragma once

#include "foundation/user_type.h"

#include <QString>

#include <optional>

namespace zentavo {

// What the analytics service reads of the current selection for its common parameters. The
// shared state hub implements it and the application binds it; without one, only "platform"
// is added.
class AnalyticsContext {
public:
    virtual ~AnalyticsContext() = default;

    // The selected account's id, when an account with an id is selected.
    virtual std::optional<QString> selectedAccountId() const = 0;
    // The selected avatar's id and kind, when an avatar is selected.
    virtual std::optional<QString> selectedAvatarId() const = 0;
    virtual std::optional<UserType> selectedUserType() const = 0;
};

} // namespace zentavo
