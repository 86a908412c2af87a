#pragma once

#include "foundation/enum_traits.h"

#include <QString>

#include <optional>

namespace zentavo {

// The outcome of an automation test's last run, stored as the value's name. The last name is
// spelt as the stored documents and the test runner spell it.
enum class AutomationTestStatus { PENDING, OK, FAILED, UPDATE_REQUITED };

template <> struct EnumTraits<AutomationTestStatus> {
    static constexpr std::string_view typeName = "AutomationTestStatus";
    static constexpr std::array<std::string_view, 4> names { "PENDING", "OK", "FAILED", "UPDATE_REQUITED" };
};

namespace AutomationTestStatusParser {

// The value whose name equals the text in any letter case; none when no name does.
std::optional<AutomationTestStatus> toAutomationTestStatus(const QString& text);

} // namespace AutomationTestStatusParser

} // namespace zentavo
