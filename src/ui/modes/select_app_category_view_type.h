#pragma once

#include "foundation/enum_traits.h"

#include <array>
#include <string_view>

namespace zentavo {

// Which of a mode's category lists the category picker edits: the blocked or the allowed one.
enum class SelectAppCategoryViewType { RESTRICT_APP_CATEGORIES, ALLOW_APP_CATEGORIES };

template <> struct EnumTraits<SelectAppCategoryViewType> {
    static constexpr std::string_view typeName = "SelectAppCategoryViewType";
    static constexpr std::array<std::string_view, 2> names { "RESTRICT_APP_CATEGORIES",
        "ALLOW_APP_CATEGORIES" };
};

} // namespace zentavo
