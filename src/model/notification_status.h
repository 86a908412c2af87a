#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// When the backend is to deliver a remote notification. Stored as the lower-case name.
enum class NotificationStatus { ASAP, PENDING };

template <> struct EnumTraits<NotificationStatus> {
    static constexpr std::string_view typeName = "NotificationStatus";
    static constexpr std::array<std::string_view, 2> names { "ASAP", "PENDING" };
};

} // namespace zentavo
