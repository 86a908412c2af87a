#pragma once

#include "foundation/enum_traits.h"

#include <array>
#include <string_view>

namespace zentavo {

// How a mode filters web sites; stored by its name.
enum class WebManageMode { ALL_WEBSITES_ALLOWED, RESTRICT_SOME_WEBSITES, ALLOW_SOME_WEBSITES };

template <> struct EnumTraits<WebManageMode> {
    static constexpr std::string_view typeName = "WebManageMode";
    static constexpr std::array<std::string_view, 3> names { "ALL_WEBSITES_ALLOWED", "RESTRICT_SOME_WEBSITES",
        "ALLOW_SOME_WEBSITES" };
};

} // namespace zentavo
