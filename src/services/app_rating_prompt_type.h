#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// Which app-rating prompt, if any, is due.
enum class AppRatingPromptType { NONE, INITIAL, FOLLOW_UP };

template <> struct EnumTraits<AppRatingPromptType> {
    static constexpr std::string_view typeName = "AppRatingPromptType";
    static constexpr std::array<std::string_view, 3> names { "NONE", "INITIAL", "FOLLOW_UP" };
};

} // namespace zentavo
