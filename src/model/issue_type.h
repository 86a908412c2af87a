#pragma once

#include "foundation/enum_traits.h"

#include <QString>

#include <optional>

namespace zentavo {

// What a report on the ideas-and-issues board is about.
enum class IssueType { BUG, IMPROVEMENT, FEATURE_REQUEST };

template <> struct EnumTraits<IssueType> {
    static constexpr std::string_view typeName = "IssueType";
    static constexpr std::array<std::string_view, 3> names { "BUG", "IMPROVEMENT", "FEATURE_REQUEST" };
};

// Where a report stands: staff review it, open it for voting, schedule and release it.
enum class IssueStatus { RELEASED, SCHEDULED, OPEN_FOR_VOTING, UNDER_REVIEW };

template <> struct EnumTraits<IssueStatus> {
    static constexpr std::string_view typeName = "IssueStatus";
    static constexpr std::array<std::string_view, 4> names { "RELEASED", "SCHEDULED", "OPEN_FOR_VOTING",
        "UNDER_REVIEW" };
};

namespace IssueParser {

// The value whose name equals the text in any letter case; none when no name does.
std::optional<IssueType> toIssueTypeEnum(const QString& text);
std::optional<IssueStatus> toIssueStatusEnum(const QString& text);

// The localised names (pages "issue_type" and "issue_status", the value's name as key).
QString title(IssueType type);
QString title(IssueStatus status);

} // namespace IssueParser

} // namespace zentavo
