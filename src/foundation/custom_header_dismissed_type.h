#pragma once

#include "foundation/enum_traits.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

namespace zentavo {

// The dismissible screen headers; each remembers its dismissal under its own preference key.
enum class CustomHeaderDismissedType {
    ACTION_HEADER,
    ACTIVITY_HEADER,
    APP_CATEGORY_HEADER,
    TRANSACTION_HEADER,
    BONUSES_HEADER,
    DAILY_SUMMARIES_HEADER,
    DEVICES_HEADER,
    DASHBOARD_HEADER,
    REWARDS_HEADER,
    SESSIONS_HEADER,
};

template <> struct EnumTraits<CustomHeaderDismissedType> {
    static constexpr std::string_view typeName = "CustomHeaderDismissedType";
    static constexpr std::array<std::string_view, 10> names {
        "ACTION_HEADER",
        "ACTIVITY_HEADER",
        "APP_CATEGORY_HEADER",
        "TRANSACTION_HEADER",
        "BONUSES_HEADER",
        "DAILY_SUMMARIES_HEADER",
        "DEVICES_HEADER",
        "DASHBOARD_HEADER",
        "REWARDS_HEADER",
        "SESSIONS_HEADER",
    };
};

// The preference key of a header ("actions_header_dismiss_key").
QString keyText(CustomHeaderDismissedType type);
// The keys of all ten headers.
QStringList customHeaderDismissedKeys();

} // namespace zentavo
