#include "model/automation_test_status.h"

#include "model/enum_name_match.h"

namespace zentavo::AutomationTestStatusParser {

std::optional<AutomationTestStatus> toAutomationTestStatus(const QString& text)
{
    return enumByNameIgnoringCase<AutomationTestStatus>(text);
}

} // namespace zentavo::AutomationTestStatusParser
