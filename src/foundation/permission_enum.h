#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// Operating-system permissions a child's mobile device may lack; not stored.
enum class PermissionEnum {
    IOS_LOCATION,
    IOS_FAMILY_CONTROL,
    IOS_NOTIFICATION,
    IOS_BIOMETRIC,
    ANDROID_LOCATION,
    ANDROID_BATTERY_USAGE,
    ANDROID_ADMIN_APP,
    ANDROID_DISPLAY_OVER_OTHER,
    ANDROID_USAGE_ACCESS,
    ANDROID_ACCESSIBILITY,
    ANDROID_NOTIFICATION
};

template <> struct EnumTraits<PermissionEnum> {
    static constexpr std::string_view typeName = "PermissionEnum";
    static constexpr std::array<std::string_view, 11> names { "IOS_LOCATION", "IOS_FAMILY_CONTROL",
        "IOS_NOTIFICATION", "IOS_BIOMETRIC", "ANDROID_LOCATION", "ANDROID_BATTERY_USAGE", "ANDROID_ADMIN_APP",
        "ANDROID_DISPLAY_OVER_OTHER", "ANDROID_USAGE_ACCESS", "ANDROID_ACCESSIBILITY",
        "ANDROID_NOTIFICATION" };
};

// Titles on page "device"; the location permissions share one, and so do the notification ones.
LocKey titleKey(PermissionEnum permission);
QString title(PermissionEnum permission);

} // namespace zentavo
