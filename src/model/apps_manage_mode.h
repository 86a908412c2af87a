#pragma once

#include "foundation/enum_traits.h"

#include <array>
#include <string_view>

namespace zentavo {

// How a mode handles applications; never stored, derived from the mode's four app flags.
enum class AppsManageMode {
    ALL_APPS_ALLOWED,
    RESTRICT_SOME_APPS,
    ALLOW_SOME_APPS,
    RESTRICT_SOME_APP_CATEGORIES,
    ALLOW_SOME_APP_CATEGORIES
};

template <> struct EnumTraits<AppsManageMode> {
    static constexpr std::string_view typeName = "AppsManageMode";
    static constexpr std::array<std::string_view, 5> names { "ALL_APPS_ALLOWED", "RESTRICT_SOME_APPS",
        "ALLOW_SOME_APPS", "RESTRICT_SOME_APP_CATEGORIES", "ALLOW_SOME_APP_CATEGORIES" };
};

} // namespace zentavo
