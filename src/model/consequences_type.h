#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <QString>
#include <array>
#include <string_view>

namespace zentavo {

// What happens when a scheduled activity is overdue.
enum class ConsequencesType { BLOCK_ALL_MODES, BLOCK_SOME_MODES, NO_REWARDS, NONE };

template <> struct EnumTraits<ConsequencesType> {
    static constexpr std::string_view typeName = "ConsequencesType";
    static constexpr std::array<std::string_view, 4> names { "BLOCK_ALL_MODES", "BLOCK_SOME_MODES",
        "NO_REWARDS", "NONE" };
};

// Page "consequences_type", key the value name in lower case.
LocKey titleKey(ConsequencesType type);
QString title(ConsequencesType type);

} // namespace zentavo
