#pragma once

#include "foundation/enum_traits.h"

#include <array>
#include <string_view>

namespace zentavo {

// The kinds of access pass a parent can give; the access-pass dialog names them.
enum class AccessType { FREE_PASS, DISCOUNT_50_PERCENT_PASS, ACCESS_PASS };

template <> struct EnumTraits<AccessType> {
    static constexpr std::string_view typeName = "AccessType";
    static constexpr std::array<std::string_view, 3> names { "FREE_PASS", "DISCOUNT_50_PERCENT_PASS",
        "ACCESS_PASS" };
};

} // namespace zentavo
