/*
 * Gives each dismissible header its preference key and collects the keys of them all by walking
 * the enum.
 */
#include "foundation/custom_header_dismissed_type.h"

namespace zentavo {

QString keyText(CustomHeaderDismissedType type)
{
    // The keys are spelled out because they do not follow the names: ACTION_HEADER has
    // "actions_header_dismiss_key", APP_CATEGORY_HEADER "app_categories_header_dismiss_key".
    // Changing one loses the dismissals stored under it.
    switch (type) {
    case CustomHeaderDismissedType::ACTION_HEADER:
        return QStringLiteral("actions_header_dismiss_key");
    case CustomHeaderDismissedType::ACTIVITY_HEADER:
        return QStringLiteral("activity_header_dismiss_key");
    case CustomHeaderDismissedType::APP_CATEGORY_HEADER:
        return QStringLiteral("app_categories_header_dismiss_key");
    case CustomHeaderDismissedType::TRANSACTION_HEADER:
        return QStringLiteral("transaction_header_dismiss_key");
    case CustomHeaderDismissedType::BONUSES_HEADER:
        return QStringLiteral("bonuses_header_dismiss_key");
    case CustomHeaderDismissedType::DAILY_SUMMARIES_HEADER:
        return QStringLiteral("daily_summaries_header_dismiss_key");
    case CustomHeaderDismissedType::DEVICES_HEADER:
        return QStringLiteral("devices_header_dismiss_key");
    case CustomHeaderDismissedType::DASHBOARD_HEADER:
        return QStringLiteral("dashboard_header_dismiss_key");
    case CustomHeaderDismissedType::REWARDS_HEADER:
        return QStringLiteral("rewards_header_dismiss_key");
    case CustomHeaderDismissedType::SESSIONS_HEADER:
        return QStringLiteral("sessions_header_dismiss_key");
    }
    // An enumerator without a case would end here, and its empty key would then stand in the list
    // of customHeaderDismissedKeys().
    return {};
}

QStringList customHeaderDismissedKeys()
{
    QStringList keys;
    for (const CustomHeaderDismissedType type : enumValues<CustomHeaderDismissedType>())
        keys.append(keyText(type));
    return keys;
}

} // namespace zentavo
