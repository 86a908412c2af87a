#pragma once

#include "foundation/enum_traits.h"

#include <array>
#include <string_view>

namespace zentavo {

// The steps of the sign-up wizard, in the order it walks them.
enum class OnboardingStep {
    INTRO_DETAILS,
    DETAILS,
    INTRO_KIDS,
    KIDS,
    ACTIVITIES,
    TESTIMONIALS,
    COMPARABLE_PRODUCTS
};

template <> struct EnumTraits<OnboardingStep> {
    static constexpr std::string_view typeName = "OnboardingStep";
    static constexpr std::array<std::string_view, 7> names { "INTRO_DETAILS", "DETAILS", "INTRO_KIDS", "KIDS",
        "ACTIVITIES", "TESTIMONIALS", "COMPARABLE_PRODUCTS" };
};

} // namespace zentavo
