/*
 * Makes a person's notification switches from role defaults or a stored map, and turns them back
 * into a map or a readable text. Reading and writing share the key constants below, so what
 * forRequest writes, fromJson finds again.
 */
#include "model/notification_settings.h"

#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
// Stored keys: after a rename, values saved under the old key would read as absent and take the
// fallbacks in fromJson.
const QString notificationSettingsIllegal = QStringLiteral("illegalUsageNotify");
const QString kOffline = QStringLiteral("deviceOfflineNotify");
const QString kTampering = QStringLiteral("tamperingDetectNotify");
const QString kSuppress = QStringLiteral("suppressNotificationsUntil");
const QString kDelay = QStringLiteral("deviceOfflineNotificationDelay");
} // namespace

NotificationSettings::NotificationSettings(bool illegalUsageNotify, bool deviceOfflineNotify,
    bool tamperingDetectNotify, std::optional<Timestamp> suppressNotificationsUntil,
    qint64 deviceOfflineNotificationDelay)
    : illegalUsageNotify_(illegalUsageNotify)
    , deviceOfflineNotify_(deviceOfflineNotify)
    , tamperingDetectNotify_(tamperingDetectNotify)
    , suppressNotificationsUntil_(suppressNotificationsUntil)
    , deviceOfflineNotificationDelay_(deviceOfflineNotificationDelay)
{
}

NotificationSettings NotificationSettings::getDefaultSettings(UserType type, NotificationSettingsType kind)
{
    const bool parent = type == UserType::ACCOUNT_MANAGER;
    // To receive, an account manager has all three switches on and everyone else has all three
    // off.
    if (kind == NotificationSettingsType::RECEIVE)
        return NotificationSettings(parent, parent, parent, std::nullopt, 0);
    // To generate, the roles turn round: an account manager has everything off, while the others
    // report offline devices and tampering, but not illegal usage, with a delay of 3600.
    return parent ? NotificationSettings(false, false, false, std::nullopt, 0)
                  : NotificationSettings(false, true, true, std::nullopt, 3600);
}

NotificationSettings NotificationSettings::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    // These fallbacks are separate from getDefaultSettings: an empty map gives three switches off
    // and a delay of 3600, a mix that none of the default sets has.
    return NotificationSettings(optionalOf<bool>(map, notificationSettingsIllegal).value_or(false),
        optionalOf<bool>(map, kOffline).value_or(false), optionalOf<bool>(map, kTampering).value_or(false),
        optionalOf<Timestamp>(map, kSuppress), optionalOf<qint64>(map, kDelay).value_or(3600));
}

DocumentMap NotificationSettings::forRequest() const
{
    // All five keys are written each time, the suppress key even when no time is set.
    return DocumentMap { { notificationSettingsIllegal, illegalUsageNotify_ },
        { kOffline, deviceOfflineNotify_ }, { kTampering, tamperingDetectNotify_ },
        { kSuppress, toDocumentValue(suppressNotificationsUntil_) },
        { kDelay, deviceOfflineNotificationDelay_ } };
}

NotificationSettings NotificationSettings::copyWith(Changes changes) const
{
    // Presence decides, not the value: a switch given as false replaces true, and a delay given as
    // 0 replaces 3600.
    return NotificationSettings(changes.illegalUsageNotify.value_or(illegalUsageNotify_),
        changes.deviceOfflineNotify.value_or(deviceOfflineNotify_),
        changes.tamperingDetectNotify.value_or(tamperingDetectNotify_),
        changes.suppressNotificationsUntil ? changes.suppressNotificationsUntil : suppressNotificationsUntil_,
        changes.deviceOfflineNotificationDelay.value_or(deviceOfflineNotificationDelay_));
}

QString NotificationSettings::toString() const
{
    // One arg call fills all five places together, so a percent sign inside a value is not taken
    // for a place.
    return QStringLiteral("NotificationSettings{illegalUsageNotify: %1, deviceOfflineNotify: %2, "
                          "tamperingDetectNotify: %3, suppressNotificationsUntil: %4, "
                          "deviceOfflineNotificationDelay: %5}")
        .arg(textFormOf(illegalUsageNotify_), textFormOf(deviceOfflineNotify_),
            textFormOf(tamperingDetectNotify_), textFormOf(suppressNotificationsUntil_),
            QString::number(deviceOfflineNotificationDelay_));
}

} // namespace zentavo
