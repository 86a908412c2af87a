#pragma once

#include "foundation/enum_traits.h"

#include <QString>

namespace zentavo {

// The kind of a local notification; each kind has its own notification channel.
enum class NotificationType { INFO, WARNING, ERROR, POSTPONED, SCHEDULED };

template <> struct EnumTraits<NotificationType> {
    static constexpr std::string_view typeName = "NotificationType";
    static constexpr std::array<std::string_view, 5> names { "INFO", "WARNING", "ERROR", "POSTPONED",
        "SCHEDULED" };
};

// The notification channel of the kind: "zt_channel_info_v2", "zt_channel_warning",
// "zt_channel_error", "postponed_activity_notifications", "scheduled_activity_notifications".
QString notificationChannelKey(NotificationType type);

} // namespace zentavo
