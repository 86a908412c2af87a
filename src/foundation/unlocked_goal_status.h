#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The states of a child's redemption of a goal; stored as the value name.
enum class UnlockedGoalStatus { waiting_approval, approved_not_received, rejected, received };

template <> struct EnumTraits<UnlockedGoalStatus> {
    static constexpr std::string_view typeName = "UnlockedGoalStatus";
    static constexpr std::array<std::string_view, 4> names { "waiting_approval", "approved_not_received",
        "rejected", "received" };
};

// The child's wording, page "unlocked_goal_status".
LocKey titleKey(UnlockedGoalStatus status);
QString title(UnlockedGoalStatus status);
// The wording of the parent's views.
LocKey parentTitleKey(UnlockedGoalStatus status);
QString parentTitle(UnlockedGoalStatus status);

namespace UnlockedGoalStatusParser {
// The value whose name equals the text exactly (case counts).
std::optional<UnlockedGoalStatus> toUnlockedGoalStatus(const QString& text);
} // namespace UnlockedGoalStatusParser

} // namespace zentavo
