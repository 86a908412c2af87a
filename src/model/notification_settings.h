/*
 * Keeps three switches, an optional suppress time and an offline delay together as one value. An
 * object comes from the constructor, from the defaults for a role or from a stored map, and the
 * accessors only read it. A change goes through copyWith, which returns a new object and leaves
 * the old one as it was.
 */
#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"
#include "foundation/user_type.h"
#include "model/notification_settings_type.h"

#include <QString>
#include <optional>

namespace zentavo {

// The notification switches of a person about the family's children and devices.
class NotificationSettings {
public:
    // An empty member keeps the current value.
    struct Changes {
        std::optional<bool> illegalUsageNotify {};
        std::optional<bool> deviceOfflineNotify {};
        std::optional<bool> tamperingDetectNotify {};
        std::optional<Timestamp> suppressNotificationsUntil {};
        std::optional<qint64> deviceOfflineNotificationDelay {};
    };

    // The three switches are neighbouring booleans, so a swapped pair still compiles; keep the
    // order illegal usage, offline, tampering.
    NotificationSettings(bool illegalUsageNotify, bool deviceOfflineNotify, bool tamperingDetectNotify,
        std::optional<Timestamp> suppressNotificationsUntil, qint64 deviceOfflineNotificationDelay);

    bool illegalUsageNotify() const { return illegalUsageNotify_; }
    bool deviceOfflineNotify() const { return deviceOfflineNotify_; }
    bool tamperingDetectNotify() const { return tamperingDetectNotify_; }
    const std::optional<Timestamp>& suppressNotificationsUntil() const { return suppressNotificationsUntil_; }
    qint64 deviceOfflineNotificationDelay() const { return deviceOfflineNotificationDelay_; }

    // Only ACCOUNT_MANAGER is told apart; all other user types share one set for each kind.
    static NotificationSettings getDefaultSettings(UserType type, NotificationSettingsType kind);

    // Absent or null switches read false, the delay 3600; other types are a TypeError.
    static NotificationSettings fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    NotificationSettings copyWith(Changes changes) const;

    QString toString() const;
    // Compares all five fields.
    bool operator==(const NotificationSettings&) const = default;

private:
    bool illegalUsageNotify_;
    bool deviceOfflineNotify_;
    bool tamperingDetectNotify_;
    std::optional<Timestamp> suppressNotificationsUntil_;
    qint64 deviceOfflineNotificationDelay_;
};

} // namespace zentavo
