#pragma once

#include "foundation/enum_traits.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

namespace zentavo {

// The keys of the local preferences, in allow-list order. Each carries its key text;
// reserved keys have no accessor but keep what is stored under them.
enum class AppSharedKeys {
    CORRECTION_TIME_OFFSET,
    CORRECTION_TIME_ZONE,
    LAST_SESSION_TIME,
    AUTOMATION_ENABLED,
    SCREEN_LOCK,
    POST_LOGIN_ROUTE,
    LANGUAGE,
    DEBUG_LOCALIZATION,
    ONBOARD_DATA,
    HEARTBEAT_DATA,
    LOCALISATION_VERSION,
    LAST_LOCK_TIMESTAMP,
    SHOWN_SCHEDULED_ACTIVITY_NOTIFICATIONS,
    URL_QUERY_PARAMS,
    SHOWED_ADVICES,
    PIN_WRONG_ATTEMPT,
    ACCOUNT_CLAIMS,
    FORGOT_PIN_EMAIL_SENT_TIMES,
    ZT_SESSION_EXP_DATE,
    PAIRED_ZTB_DEVICES,
    LOGGED_ACCOUNT_ID,
    ACCOUNT_ID,
    USER_ID,
    AVATAR_ID,
    PROFILE_ID,
    DEVICE_ID,
    HAS_MANUALLY_NAVIGATED_TO_DASHBOARD,
    ONBOARDING_FINISH_STEP,
    FROM_MOBILE_HANDOFF,
    GOOGLE_MAP_TILE_SESSION,
    AVATAR_BREADCRUMB_ANCHOR,
    WEBBLOCK_MANIFEST,
    STARTUP_FAILED_COUNT,
    SIGN_IN_REVOKED,
};

template <> struct EnumTraits<AppSharedKeys> {
    static constexpr std::string_view typeName = "_AppSharedKeys";
    static constexpr std::array<std::string_view, 34> names {
        "CORRECTION_TIME_OFFSET",
        "CORRECTION_TIME_ZONE",
        "LAST_SESSION_TIME",
        "AUTOMATION_ENABLED",
        "SCREEN_LOCK",
        "POST_LOGIN_ROUTE",
        "LANGUAGE",
        "DEBUG_LOCALIZATION",
        "ONBOARD_DATA",
        "HEARTBEAT_DATA",
        "LOCALISATION_VERSION",
        "LAST_LOCK_TIMESTAMP",
        "SHOWN_SCHEDULED_ACTIVITY_NOTIFICATIONS",
        "URL_QUERY_PARAMS",
        "SHOWED_ADVICES",
        "PIN_WRONG_ATTEMPT",
        "ACCOUNT_CLAIMS",
        "FORGOT_PIN_EMAIL_SENT_TIMES",
        "ZT_SESSION_EXP_DATE",
        "PAIRED_ZTB_DEVICES",
        "LOGGED_ACCOUNT_ID",
        "ACCOUNT_ID",
        "USER_ID",
        "AVATAR_ID",
        "PROFILE_ID",
        "DEVICE_ID",
        "HAS_MANUALLY_NAVIGATED_TO_DASHBOARD",
        "ONBOARDING_FINISH_STEP",
        "FROM_MOBILE_HANDOFF",
        "GOOGLE_MAP_TILE_SESSION",
        "AVATAR_BREADCRUMB_ANCHOR",
        "WEBBLOCK_MANIFEST",
        "STARTUP_FAILED_COUNT",
        "SIGN_IN_REVOKED",
    };
};

// The key text stored in the preferences ("correction_time_offset").
QString keyText(AppSharedKeys key);
// Every key text, in declaration order.
QStringList appSharedKeyTexts();

} // namespace zentavo
