#pragma once

#include "hub/notification_type.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace zentavo {

// A notification to be shown later, at a local date-time, as the hub's activity reminders
// ask for it.
struct ScheduledNotificationRequest {
    QString notificationKey;
    QString title;
    QString body;
    // Local date-time at which it is to be shown.
    QDateTime scheduledAt;
    NotificationType type = NotificationType::SCHEDULED;
    std::optional<QMap<QString, QString>> payload;
    QString groupKey;
    // Whether the reminder falls on the same date as the moment it reminds of.
    bool sameDay = false;

    bool operator==(const ScheduledNotificationRequest&) const = default;
};

} // namespace zentavo
