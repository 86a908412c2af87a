#pragma once

#include "foundation/enum_traits.h"

#include <QString>
#include <optional>

namespace zentavo {

// The feature switches of a family account; an account lists the stored keys of those on.
enum class AccountFeatures {
    POCKET_MONEY,
    QUIZEES,
    DISABLE_FREE_USE_IN_FRONT,
    MODE_DISALLOWED_MULTIPLIER,
    ANDROID_RESTRICT_WIFI_KIDS,
    LOCATION_TRACKING,
    WEB_BLOCKING,
};

template <> struct EnumTraits<AccountFeatures> {
    static constexpr std::string_view typeName = "AccountFeatures";
    static constexpr std::array<std::string_view, 7> names { "POCKET_MONEY", "QUIZEES",
        "DISABLE_FREE_USE_IN_FRONT", "MODE_DISALLOWED_MULTIPLIER", "ANDROID_RESTRICT_WIFI_KIDS",
        "LOCATION_TRACKING", "WEB_BLOCKING" };
};

// The key kept in "featuresEnabled" ("pm" for pocket money).
QString value(AccountFeatures feature);
QString title(AccountFeatures feature);

} // namespace zentavo
