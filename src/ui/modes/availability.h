#pragma once

#include "foundation/enum_traits.h"

#include <QString>

namespace zentavo {

// How the time slot dialog grants its days: in time ranges, or the whole day.
enum class Availability { TIME_RANGE, AVAILABLE_24_HOURS };

template <> struct EnumTraits<Availability> {
    static constexpr std::string_view typeName = "Availability";
    static constexpr std::array<std::string_view, 2> names { "TIME_RANGE", "AVAILABLE_24_HOURS" };
};

namespace AvailabilityExtension {
// The dropdown's label (page "time_slot_dialog").
QString title(Availability availability);
} // namespace AvailabilityExtension

} // namespace zentavo
