#pragma once

#include "foundation/enum_traits.h"

#include <array>
#include <string_view>

namespace zentavo {

// The sizes of a reward line: of its amounts and glyphs, and of its bonus texts.
enum class RewardSizeEnum { SMALL, NORMAL, BIG };

template <> struct EnumTraits<RewardSizeEnum> {
    static constexpr std::string_view typeName = "RewardSizeEnum";
    static constexpr std::array<std::string_view, 3> names { "SMALL", "NORMAL", "BIG" };
};

// The amount size of the value.
int rewardMainSize(RewardSizeEnum size);
// The bonus size of the value.
int rewardBonusSize(RewardSizeEnum size);

} // namespace zentavo
