#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// Whether a preset filter a screen receives is applied by the table or by its data source.
enum class DataFilterTypeEnum {
    DATA_GRID,
    DB,
};

template <> struct EnumTraits<DataFilterTypeEnum> {
    static constexpr std::string_view typeName = "DataFilterTypeEnum";
    static constexpr std::array<std::string_view, 2> names { "DATA_GRID", "DB" };
};

} // namespace zentavo
