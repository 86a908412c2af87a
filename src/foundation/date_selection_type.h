#pragma once

#include "foundation/enum_traits.h"

#include <QString>

namespace zentavo {

// The windows a date filter offers, in the order the filter lists them.
enum class DateSelectionType {
    any_time,
    today,
    yesterday,
    last_7_days,
    last_30_days,
    last_3_months,
    last_12_months,
    on,
    before,
    after,
    date_range,
};

template <> struct EnumTraits<DateSelectionType> {
    static constexpr std::string_view typeName = "DateSelectionType";
    static constexpr std::array<std::string_view, 11> names { "any_time", "today", "yesterday", "last_7_days",
        "last_30_days", "last_3_months", "last_12_months", "on", "before", "after", "date_range" };
};

// The localised name (page "date_selection_type"); the types that need picked days end in "...".
QString title(DateSelectionType type);

} // namespace zentavo
