#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// Debug channel names; a device's per-channel logging map is keyed by the value names.
enum class LogDebugName {
    networkingDebug,
    sessionDebug,
    activityDebug,
    appBlocking,
    localDebug,
    ioWebSocketDebug
};

template <> struct EnumTraits<LogDebugName> {
    static constexpr std::string_view typeName = "LogDebugName";
    static constexpr std::array<std::string_view, 6> names { "networkingDebug", "sessionDebug",
        "activityDebug", "appBlocking", "localDebug", "ioWebSocketDebug" };
};

} // namespace zentavo
