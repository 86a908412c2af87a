#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// The filter control of a table column: none, the table's own filters (DATE, DURATION, ENUM)
// or filters handed to the data source's query (DATE_DB, ENUM_DB).
enum class FilterTypeEnum {
    NONE,
    DATE,
    DATE_DB,
    DURATION,
    ENUM,
    ENUM_DB,
};

template <> struct EnumTraits<FilterTypeEnum> {
    static constexpr std::string_view typeName = "FilterTypeEnum";
    static constexpr std::array<std::string_view, 6> names { "NONE", "DATE", "DATE_DB", "DURATION", "ENUM",
        "ENUM_DB" };
};

} // namespace zentavo
