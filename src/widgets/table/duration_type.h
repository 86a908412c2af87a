#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// The unit of a duration filter's bounds.
enum class DurationType {
    ANY,
    MINS,
    HOURS,
    DAYS,
};

template <> struct EnumTraits<DurationType> {
    static constexpr std::string_view typeName = "DurationType";
    static constexpr std::array<std::string_view, 4> names { "ANY", "MINS", "HOURS", "DAYS" };
};

} // namespace zentavo
