#pragma once

#include "foundation/enum_traits.h"

#include <QString>

#include <optional>

namespace zentavo {

// The status words of the phones' screen-time component, in the order a message is read.
enum class ScreenTimeEvents {
    STATUS_APPROVED,
    STATUS_DENIED,
    STATUS_NOT_DETERMINED,
    STATUS_UNKNOWN,
    PERMISSION_GRANTED,
    PERMISSION_ERROR
};

template <> struct EnumTraits<ScreenTimeEvents> {
    static constexpr std::string_view typeName = "ScreenTimeEvents";
    static constexpr std::array<std::string_view, 6> names { "STATUS_APPROVED", "STATUS_DENIED",
        "STATUS_NOT_DETERMINED", "STATUS_UNKNOWN", "PERMISSION_GRANTED", "PERMISSION_ERROR" };
};

namespace ScreenTimeEventsParser {

// The first status, in the order above, whose name is in the message (letter case ignored).
std::optional<ScreenTimeEvents> toScreenTimeEvent(const QString& message);

} // namespace ScreenTimeEventsParser

} // namespace zentavo
