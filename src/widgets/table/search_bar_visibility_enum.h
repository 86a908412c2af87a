#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// In which layout a table shows its search field.
enum class SearchBarVisibilityEnum {
    NONE,
    MOBILE,
    DESKTOP,
    EVERYWHERE,
};

template <> struct EnumTraits<SearchBarVisibilityEnum> {
    static constexpr std::string_view typeName = "SearchBarVisibilityEnum";
    static constexpr std::array<std::string_view, 4> names { "NONE", "MOBILE", "DESKTOP", "EVERYWHERE" };
};

} // namespace zentavo
