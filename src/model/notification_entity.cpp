/*
 * Turns the fields given at construction into the map that is stored as a notification document.
 */
#include "model/notification_entity.h"

namespace zentavo {

NotificationEntity::NotificationEntity(Fields fields)
    : fields_(std::move(fields))
{
}

DocumentMap NotificationEntity::toMap() const
{
    const Fields& f = fields_;
    // With the default fields, notifyAs is written as "account" and status as "pending"; changing
    // a name in the enumeration's traits changes the stored text.
    return DocumentMap {
        { QStringLiteral("deviceId"), f.deviceId },
        { QStringLiteral("notifyAs"), valueName(f.notifyAs).toLower() },
        { QStringLiteral("destination"), f.destination },
        { QStringLiteral("message"), f.message },
        { QStringLiteral("silentNotify"), f.silentNotify },
        { QStringLiteral("sentAt"), f.sentAt },
        { QStringLiteral("status"), valueName(f.status).toLower() },
        { QStringLiteral("ttlSeconds"), f.ttlSeconds },
    };
}

} // namespace zentavo
