#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// How a remote notification is addressed: to an account, or to one Android or iOS device.
// Stored as the lower-case name.
enum class NotificationNotifyAs { ACCOUNT, ANDROID, IOS };

template <> struct EnumTraits<NotificationNotifyAs> {
    static constexpr std::string_view typeName = "NotificationNotifyAs";
    static constexpr std::array<std::string_view, 3> names { "ACCOUNT", "ANDROID", "IOS" };
};

} // namespace zentavo
