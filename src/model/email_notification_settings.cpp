#include "model/email_notification_settings.h"

#include "foundation/text_form.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kDailySummary = QStringLiteral("dailySummary");
const QString kUnhealthyDevices = QStringLiteral("unhealthyDevices");
const QString kSystemActivities = QStringLiteral("systemActivities");
} // namespace

EmailNotificationSettings::EmailNotificationSettings(
    bool dailySummary, bool unhealthyDevices, bool systemActivities)
    : dailySummary_(dailySummary)
    , unhealthyDevices_(unhealthyDevices)
    , systemActivities_(systemActivities)
{
}

EmailNotificationSettings EmailNotificationSettings::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    return EmailNotificationSettings(optionalOf<bool>(map, kDailySummary).value_or(true),
        optionalOf<bool>(map, kUnhealthyDevices).value_or(true),
        optionalOf<bool>(map, kSystemActivities).value_or(true));
}

DocumentMap EmailNotificationSettings::forRequest() const
{
    return DocumentMap { { kDailySummary, dailySummary_ }, { kUnhealthyDevices, unhealthyDevices_ },
        { kSystemActivities, systemActivities_ } };
}

EmailNotificationSettings EmailNotificationSettings::copyWith(Changes changes) const
{
    return EmailNotificationSettings(changes.dailySummary.value_or(dailySummary_),
        changes.unhealthyDevices.value_or(unhealthyDevices_),
        changes.systemActivities.value_or(systemActivities_));
}

QString EmailNotificationSettings::toString() const
{
    return QStringLiteral(
        "EmailNotificationSettings{dailySummary: %1, unhealthyDevices: %2, systemActivities: %3}")
        .arg(textFormOf(dailySummary_), textFormOf(unhealthyDevices_), textFormOf(systemActivities_));
}

} // namespace zentavo
