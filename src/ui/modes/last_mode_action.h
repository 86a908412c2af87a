#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// What a parent is about to do to a mode when the last-mode check asks first.
enum class LastModeAction { DELETE, DISABLE, UNLINK };

template <> struct EnumTraits<LastModeAction> {
    static constexpr std::string_view typeName = "LastModeAction";
    static constexpr std::array<std::string_view, 3> names { "DELETE", "DISABLE", "UNLINK" };
};

} // namespace zentavo
