#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// How a calendar entry repeats; stored as the value name.
enum class RecurrenceType { ONE_OFF, DAILY, WEEKEND, WEEKDAYS, WEEKLY, MONTHLY, ANNUALLY, NONE };

template <> struct EnumTraits<RecurrenceType> {
    static constexpr std::string_view typeName = "RecurrenceType";
    static constexpr std::array<std::string_view, 8> names { "ONE_OFF", "DAILY", "WEEKEND", "WEEKDAYS",
        "WEEKLY", "MONTHLY", "ANNUALLY", "NONE" };
};

// Page "data_time_extensions", key the value name in lower case.
LocKey titleKey(RecurrenceType recurrence);
QString title(RecurrenceType recurrence);

namespace RecurrenceTypeParser {
// The value whose name equals the text, ignoring case.
std::optional<RecurrenceType> toRecurrenceTypeEnum(const QString& text);
} // namespace RecurrenceTypeParser

} // namespace zentavo
