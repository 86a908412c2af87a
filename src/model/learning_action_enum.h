#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// What a learning card asks the parent to do in the program; each value belongs to one card.
enum class LearningActionEnum {
    DEVICE_LINKED,
    ACTIVITY_CREATED,
    ALLOWANCE_MODE_RULE_CREATED,
    RESTRICTED_MODE_RULE_CREATED
};

template <> struct EnumTraits<LearningActionEnum> {
    static constexpr std::string_view typeName = "LearningActionEnum";
    static constexpr std::array<std::string_view, 4> names { "DEVICE_LINKED", "ACTIVITY_CREATED",
        "ALLOWANCE_MODE_RULE_CREATED", "RESTRICTED_MODE_RULE_CREATED" };
};

} // namespace zentavo
