#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// The state shown in the header of a child's card and time bar.
enum class UserCardHeaderType {
    ALL_GOOD,
    PENDING,
    UNTRACKED,
    NO_ACTIVE_SESSION,
    NO_PREVIOUS_USAGE,
    NO_TIME_SLOTS_FOR_TODAY,
    NEXT_TIME_SLOT_FOR_TODAY,
    MODE_DISABLED,
    MODE_NOT_ALLOWED,
    MODE_TEMPORARILY_BLOCKED,
    USER_TEMPORARILY_BLOCKED,
    MODE_TIME_EXCEEDED,
    TODAY_TIME_EXCEEDED,
    NOT_ENOUGH_TOKENS,
    MODE_TIME_ENDS_SOON_WARNING,
    MODE_TIME_SLOT_ENDS_SOON_WARNING,
    TODAY_TIME_ENDS_SOON_WARNING,
    USER_TEMPORARY_ACCESS_PASS,
    USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING
};

template <> struct EnumTraits<UserCardHeaderType> {
    static constexpr std::string_view typeName = "UserCardHeaderType";
    static constexpr std::array<std::string_view, 19> names { "ALL_GOOD", "PENDING", "UNTRACKED",
        "NO_ACTIVE_SESSION", "NO_PREVIOUS_USAGE", "NO_TIME_SLOTS_FOR_TODAY", "NEXT_TIME_SLOT_FOR_TODAY",
        "MODE_DISABLED", "MODE_NOT_ALLOWED", "MODE_TEMPORARILY_BLOCKED", "USER_TEMPORARILY_BLOCKED",
        "MODE_TIME_EXCEEDED", "TODAY_TIME_EXCEEDED", "NOT_ENOUGH_TOKENS", "MODE_TIME_ENDS_SOON_WARNING",
        "MODE_TIME_SLOT_ENDS_SOON_WARNING", "TODAY_TIME_ENDS_SOON_WARNING", "USER_TEMPORARY_ACCESS_PASS",
        "USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING" };
};

// Whether the state keeps the child from using the device (warnings and passes do not).
bool isError(UserCardHeaderType type);

} // namespace zentavo
