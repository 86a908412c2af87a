#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// In which layout a column's own filter view is shown.
enum class CustomFilterVisibilityEnum {
    MOBILE,
    DESKTOP,
    BOTH,
};

template <> struct EnumTraits<CustomFilterVisibilityEnum> {
    static constexpr std::string_view typeName = "CustomFilterVisibilityEnum";
    static constexpr std::array<std::string_view, 3> names { "MOBILE", "DESKTOP", "BOTH" };
};

} // namespace zentavo
