#include "ui/devices/notification_ttl_type.h"

#include "foundation/loc_key.h"

namespace zentavo {

QList<NotificationTtlType> NotificationTtlTypeExtension::values()
{
    return { NotificationTtlType::ONE_MINUTE, NotificationTtlType::TEN_MINUTES,
        NotificationTtlType::THIRTY_MINUTES, NotificationTtlType::ONE_HOUR,
        NotificationTtlType::TWENTY_FOUR_HOUR };
}

qint64 NotificationTtlTypeExtension::value(NotificationTtlType type)
{
    switch (type) {
    case NotificationTtlType::ONE_MINUTE:
        return 60;
    case NotificationTtlType::TEN_MINUTES:
        return 600;
    case NotificationTtlType::THIRTY_MINUTES:
        return 1800;
    case NotificationTtlType::ONE_HOUR:
        return 3600;
    case NotificationTtlType::TWENTY_FOUR_HOUR:
        return 86400;
    }
    return 60;
}

QString NotificationTtlTypeExtension::title(NotificationTtlType type)
{
    static const char* const keys[] = { "_1_minute", "_10_minutes", "_30_minutes", "_1_hour", "_24_hour" };
    return LocKey(QStringLiteral("app_constants"), QString::fromLatin1(keys[int(type)])).text();
}

} // namespace zentavo
