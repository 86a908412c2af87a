/*
 * Maps texts to enum values and enum values to localised titles, both by the value's name, so
 * renaming a value changes what parses and which text is looked up.
 */
#include "model/issue_type.h"

#include "foundation/loc_key.h"
#include "model/enum_name_match.h"

namespace zentavo::IssueParser {

std::optional<IssueType> toIssueTypeEnum(const QString& text)
{
    return enumByNameIgnoringCase<IssueType>(text);
}

std::optional<IssueStatus> toIssueStatusEnum(const QString& text)
{
    return enumByNameIgnoringCase<IssueStatus>(text);
}

QString title(IssueType type)
{
    return LocKey(QStringLiteral("issue_type"), valueName(type)).text();
}

QString title(IssueStatus status)
{
    return LocKey(QStringLiteral("issue_status"), valueName(status)).text();
}

} // namespace zentavo::IssueParser
