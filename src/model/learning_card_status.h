#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// How a learning card is shown: offered, done and waiting for the parent's rating, or a done
// card on the learning-cards screen.
enum class LearningCardStatus { ACTIVE, WAITING_REVIEW, HISTORY };

template <> struct EnumTraits<LearningCardStatus> {
    static constexpr std::string_view typeName = "LearningCardStatus";
    static constexpr std::array<std::string_view, 3> names { "ACTIVE", "WAITING_REVIEW", "HISTORY" };
};

} // namespace zentavo
