#pragma once

#include "foundation/enum_traits.h"

#include <QString>
#include <optional>

namespace zentavo {

// The health of a device as parents see it; never stored.
enum class DeviceHealth { HEALTHY, NEED_FIXING, OFFLINE, NOT_LOGGED_IN, UNTRACKED };

template <> struct EnumTraits<DeviceHealth> {
    static constexpr std::string_view typeName = "DeviceHealth";
    static constexpr std::array<std::string_view, 5> names { "HEALTHY", "NEED_FIXING", "OFFLINE",
        "NOT_LOGGED_IN", "UNTRACKED" };
};

// Without an argument the value's own title; with one, the "_device" title with the
// argument put in place of its first "{}".
QString title(DeviceHealth health, const std::optional<QString>& argument = std::nullopt);
// 32-bit ARGB; "at opacity 0.1" is the alpha byte 26 (0.1 x 255 rounded).
quint32 bgColor(DeviceHealth health);

} // namespace zentavo
