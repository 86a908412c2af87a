#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// The derived status of a session; never stored.
enum class SessionStatusEnum { LIVE, LIVE_OFFLINE, LIVE_ILLEGAL, FINISHED_NORMAL, FINISHED_ILLEGAL };

template <> struct EnumTraits<SessionStatusEnum> {
    static constexpr std::string_view typeName = "SessionStatusEnum";
    static constexpr std::array<std::string_view, 5> names { "LIVE", "LIVE_OFFLINE", "LIVE_ILLEGAL",
        "FINISHED_NORMAL", "FINISHED_ILLEGAL" };
};

} // namespace zentavo
