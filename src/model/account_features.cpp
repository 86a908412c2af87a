#include "model/account_features.h"

#include "foundation/loc_key.h"

namespace zentavo {

QString value(AccountFeatures feature)
{
    switch (feature) {
    case AccountFeatures::POCKET_MONEY:
        return QStringLiteral("pm");
    case AccountFeatures::QUIZEES:
        return QStringLiteral("quizzes");
    case AccountFeatures::DISABLE_FREE_USE_IN_FRONT:
        return QStringLiteral("disable_free_use_in_front");
    case AccountFeatures::MODE_DISALLOWED_MULTIPLIER:
        return QStringLiteral("mode_disallowed_multiplier");
    case AccountFeatures::ANDROID_RESTRICT_WIFI_KIDS:
        return QStringLiteral("android_restrict_wifi_kids");
    case AccountFeatures::LOCATION_TRACKING:
        return QStringLiteral("location_tracking");
    case AccountFeatures::WEB_BLOCKING:
        return QStringLiteral("web_blocking");
    }
    return {};
}

QString title(AccountFeatures feature)
{
    switch (feature) {
    case AccountFeatures::POCKET_MONEY:
        return LocKey(QStringLiteral("account"), QStringLiteral("pocket_money")).text();
    case AccountFeatures::WEB_BLOCKING:
        return LocKey(QStringLiteral("page_device_view"), QStringLiteral("web_blocking")).text();
    default:
        return LocKey(QStringLiteral("account"), value(feature)).text();
    }
}

} // namespace zentavo
