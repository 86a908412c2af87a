#include "foundation/permission_enum.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("device"))
{
    return LocKey(pageKey, key);
}

} // namespace

LocKey titleKey(PermissionEnum permission)
{
    switch (permission) {
    case PermissionEnum::IOS_LOCATION:
        return _loc(QStringLiteral("permission_location"));
    case PermissionEnum::IOS_FAMILY_CONTROL:
        return _loc(QStringLiteral("permission_family_control"));
    case PermissionEnum::IOS_NOTIFICATION:
        return _loc(QStringLiteral("permission_notifications"));
    case PermissionEnum::IOS_BIOMETRIC:
        return _loc(QStringLiteral("permission_ios_biometric"));
    case PermissionEnum::ANDROID_LOCATION:
        return _loc(QStringLiteral("permission_location"));
    case PermissionEnum::ANDROID_BATTERY_USAGE:
        return _loc(QStringLiteral("permission_battery_usage"));
    case PermissionEnum::ANDROID_ADMIN_APP:
        return _loc(QStringLiteral("permission_admin_app"));
    case PermissionEnum::ANDROID_DISPLAY_OVER_OTHER:
        return _loc(QStringLiteral("permission_display_over_other"));
    case PermissionEnum::ANDROID_USAGE_ACCESS:
        return _loc(QStringLiteral("permission_usage_access"));
    case PermissionEnum::ANDROID_ACCESSIBILITY:
        return _loc(QStringLiteral("permission_accessibility_access"));
    case PermissionEnum::ANDROID_NOTIFICATION:
        return _loc(QStringLiteral("permission_notifications"));
    }
    return _loc(valueName(permission).toLower());
}

QString title(PermissionEnum permission)
{
    return titleKey(permission).text();
}

} // namespace zentavo
