#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// A column's sort direction; NONE only marks a column outside the sort order. The header's
// cycle follows this order backwards: unsorted, ASC, DESC, unsorted.
enum class SortTypeEnum {
    ASC,
    DESC,
    NONE,
};

template <> struct EnumTraits<SortTypeEnum> {
    static constexpr std::string_view typeName = "SortTypeEnum";
    static constexpr std::array<std::string_view, 3> names { "ASC", "DESC", "NONE" };
};

} // namespace zentavo
