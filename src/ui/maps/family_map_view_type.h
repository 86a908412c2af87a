#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// The two sizes of the children's markers and of the family map: the card and the dialog.
enum class FamilyMapViewType { COMPACT, FULL };

template <> struct EnumTraits<FamilyMapViewType> {
    static constexpr std::string_view typeName = "FamilyMapViewType";
    static constexpr std::array<std::string_view, 2> names { "COMPACT", "FULL" };
};

} // namespace zentavo
