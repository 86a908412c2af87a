#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <array>
#include <string_view>

namespace zentavo {

// Where a moment lies relative to a calendar's dates.
enum class CalendarStatus { PLANNED, ACTIVE, EXPIRED };

template <> struct EnumTraits<CalendarStatus> {
    static constexpr std::string_view typeName = "CalendarStatus";
    static constexpr std::array<std::string_view, 3> names { "PLANNED", "ACTIVE", "EXPIRED" };
};

// Page "calendar_status", key the value name.
LocKey titleKey(CalendarStatus status);
QString title(CalendarStatus status);

// The kind of time an activity schedule has.
enum class ScheduleTimeType { DUE, RANGE, NO_DUE_TIME };

template <> struct EnumTraits<ScheduleTimeType> {
    static constexpr std::string_view typeName = "ScheduleTimeType";
    static constexpr std::array<std::string_view, 3> names { "DUE", "RANGE", "NO_DUE_TIME" };
};

// Page "calendar_timeslot_dialog": "due_time", "time_range_title", "no_due_time".
LocKey titleKey(ScheduleTimeType type);
QString title(ScheduleTimeType type);

} // namespace zentavo
