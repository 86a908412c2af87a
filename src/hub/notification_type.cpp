/*
 * Maps each notification kind to the fixed name of its channel.
 */
#include "hub/notification_type.h"

namespace zentavo {

QString notificationChannelKey(NotificationType type)
{
    switch (type) {
    case NotificationType::INFO:
        return QStringLiteral("zt_channel_info_v2");
    case NotificationType::WARNING:
        return QStringLiteral("zt_channel_warning");
    case NotificationType::ERROR:
        return QStringLiteral("zt_channel_error");
    case NotificationType::POSTPONED:
        return QStringLiteral("postponed_activity_notifications");
    case NotificationType::SCHEDULED:
        return QStringLiteral("scheduled_activity_notifications");
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about an unhandled kind.
    return QStringLiteral("scheduled_activity_notifications");
}

} // namespace zentavo
