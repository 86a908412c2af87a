#pragma once

#include "foundation/enum_traits.h"

#include <QString>

namespace zentavo {

enum class MonthType {
    JANUARY,
    FEBRUARY,
    MARCH,
    APRIL,
    MAY,
    JUNE,
    JULY,
    AUGUST,
    SEPTEMBER,
    OCTOBER,
    NOVEMBER,
    DECEMBER
};

template <> struct EnumTraits<MonthType> {
    static constexpr std::string_view typeName = "MonthType";
    static constexpr std::array<std::string_view, 12> names { "JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY",
        "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER" };
};

// 0 for JANUARY to 11 for DECEMBER.
int number(MonthType month);
// The month's name in the selected language (page "month_type").
QString title(MonthType month);

} // namespace zentavo
