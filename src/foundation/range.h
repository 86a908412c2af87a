#pragma once

#include "foundation/enum_traits.h"

#include <QList>
#include <QString>

namespace zentavo {

// The recent time ranges a device's heartbeats and a child's location history are shown for.
enum class Range { HOUR_1, HOURS_3, HOURS_6, HOURS_12, HOURS_24, HOURS_48 };

template <> struct EnumTraits<Range> {
    static constexpr std::string_view typeName = "Range";
    static constexpr std::array<std::string_view, 6> names { "HOUR_1", "HOURS_3", "HOURS_6", "HOURS_12",
        "HOURS_24", "HOURS_48" };
};

namespace RangeExtension {
// Every range, shortest first.
QList<Range> values();
// The length in whole hours.
int value(Range range);
// "6 hours": the number and the text of "hour" or "hours" (page "data_time_extensions").
QString title(Range range);
} // namespace RangeExtension

} // namespace zentavo
