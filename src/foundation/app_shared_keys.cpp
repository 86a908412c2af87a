#include "foundation/app_shared_keys.h"

namespace zentavo {

namespace {

constexpr std::array<std::string_view, 34> kKeyTexts {
    "correction_time_offset",
    "correction_time_zone",
    "last_session_time",
    "automation_enabled_key",
    "screen_lock_key",
    "post_login_route",
    "language",
    "debug_localization_key",
    "onboard_key_new",
    "heartbeat_key",
    "localisationVersion",
    "last_lock_ts",
    "shown_scheduled_activity_notifications",
    "url_query_params_key",
    "showed_advices_list_key",
    "pin_wrong_attempt",
    "account_claims_key",
    "forgot_pin_email_sent_times",
    "ztSessionExpDate",
    "paired_ztb_devices_key",
    "logged_account_id",
    "account_id",
    "user_id",
    "avatar_id",
    "profile_id",
    "device_id",
    "has_manually_navigated_to_dashboard",
    "onboarding_finish_step",
    "from_mobile_handoff",
    "google_map_tile_session_key",
    "avatar_breadcrumb_anchor_key",
    "webblock_manifest_cache",
    "startup_failed_count",
    "sign_in_revoked",
};

static_assert(kKeyTexts.size() == EnumTraits<AppSharedKeys>::names.size());

} // namespace

QString keyText(AppSharedKeys key)
{
    // Made once: the clock reads its correction through one of these per call.
    static const std::array<QString, kKeyTexts.size()> texts = [] {
        std::array<QString, kKeyTexts.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = QString::fromLatin1(kKeyTexts[i].data(), static_cast<qsizetype>(kKeyTexts[i].size()));
        return made;
    }();
    return texts.at(static_cast<std::size_t>(key));
}

QStringList appSharedKeyTexts()
{
    QStringList texts;
    for (const AppSharedKeys key : enumValues<AppSharedKeys>())
        texts.append(keyText(key));
    return texts;
}

} // namespace zentavo
