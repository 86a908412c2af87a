#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// The two looks of dialog heads: a coloured title bar, or the title-row look most dialogs use.
enum class AppStyleEnum { DEFAULT_STYLE, CHILD_STYLE };

template <> struct EnumTraits<AppStyleEnum> {
    static constexpr std::string_view typeName = "AppStyleEnum";
    static constexpr std::array<std::string_view, 2> names { "DEFAULT_STYLE", "CHILD_STYLE" };
};

} // namespace zentavo
