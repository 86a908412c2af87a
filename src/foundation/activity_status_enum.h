#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The states of a child's activity.
enum class ActivityStatusEnum { rejected, due, in_progress, nearly_done, done, approval_required, approved };

template <> struct EnumTraits<ActivityStatusEnum> {
    static constexpr std::string_view typeName = "ActivityStatusEnum";
    static constexpr std::array<std::string_view, 7> names { "rejected", "due", "in_progress", "nearly_done",
        "done", "approval_required", "approved" };
};

// The display text, which is also the stored form ("In progress").
QString name(ActivityStatusEnum status);
// Page "activity_status" with the display text as key.
LocKey titleKey(ActivityStatusEnum status);
QString title(ActivityStatusEnum status);

namespace ActivityStatusParser {
// The value whose display text equals the text, ignoring case.
std::optional<ActivityStatusEnum> toActivityStatusEnum(const QString& text);
} // namespace ActivityStatusParser

} // namespace zentavo
