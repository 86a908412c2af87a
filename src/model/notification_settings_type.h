#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// Which default notification set getDefaultSettings gives: what a person receives about the
// family, or what a child's events generate for the parents.
enum class NotificationSettingsType { RECEIVE, GENERATE };

template <> struct EnumTraits<NotificationSettingsType> {
    static constexpr std::string_view typeName = "NotificationSettingsType";
    static constexpr std::array<std::string_view, 2> names { "RECEIVE", "GENERATE" };
};

} // namespace zentavo
