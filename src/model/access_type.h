#pragma once

#include "foundation/enum_traits.h"

#include <QString>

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

namespace AccessTypeExtension {
// The pass's name for the parent (page "access_pass_user_dialog").
QString label(AccessType type);
// The kind an existing pass's multiplier stands for: 1 a normal pass, 0.5 half price, anything
// else free.
AccessType fromMultiplier(double multiplier);
} // namespace AccessTypeExtension

} // namespace zentavo
