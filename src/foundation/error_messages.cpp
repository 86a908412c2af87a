#include "foundation/error_messages.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("app_constants"))
{
    return LocKey(pageKey, key);
}

} // namespace

QString ErrorMessages::ADD_REWARD()
{
    return _loc(QStringLiteral("error_message_add_reward")).text();
}

QString ErrorMessages::AVATAR_CONFIG()
{
    return _loc(QStringLiteral("error_message_avatar_config")).text();
}

QString ErrorMessages::AVATAR_CONFIG_DEBT()
{
    return _loc(QStringLiteral("error_message_avatar_config_debit")).text();
}

QString ErrorMessages::COMPARE_TIME()
{
    return _loc(QStringLiteral("error_message_compare_time")).text();
}

QString ErrorMessages::EMAIL()
{
    return _loc(QStringLiteral("error_message_email")).text();
}

QString ErrorMessages::EMAIL_ALREADY_USE()
{
    return _loc(QStringLiteral("error_message_email_already_use")).text();
}

QString ErrorMessages::EMAIL_EMPTY()
{
    return _loc(QStringLiteral("error_message_email_empty")).text();
}

QString ErrorMessages::FAMILY_STEPS_PER_TOKEN()
{
    return _loc(QStringLiteral("error_message_family_token")).text();
}

QString ErrorMessages::GEMS_INTO_ONE_MONEY()
{
    return _loc(QStringLiteral("error_message_gems_one_money")).text();
}

QString ErrorMessages::INTEGER()
{
    return _loc(QStringLiteral("error_message_integer")).text();
}

QString ErrorMessages::NUMBER()
{
    return _loc(QStringLiteral("error_message_number")).text();
}

QString ErrorMessages::NUMBER_TWO_DECIMALS()
{
    return _loc(QStringLiteral("error_message_number_two_decimals")).text();
}

QString ErrorMessages::INTEGER_ZERO_OR_GREATER()
{
    return _loc(QStringLiteral("error_message_integer_zero")).text();
}

QString ErrorMessages::INVALID_KEYS()
{
    return _loc(QStringLiteral("error_message_invalid_keys")).text();
}

QString ErrorMessages::INVALID_URL()
{
    return _loc(QStringLiteral("error_message_invalid_url")).text();
}

QString ErrorMessages::INVALID_VERSION_NUMBER()
{
    return _loc(QStringLiteral("error_message_invalid_version_number")).text();
}

QString ErrorMessages::MAX_FAMILY_STEPS_PER_TOKEN()
{
    return _loc(QStringLiteral("error_message_max_family_token")).text();
}

QString ErrorMessages::MAX_GEMS_INTO_ONE_MONEY()
{
    return _loc(QStringLiteral("error_message_max_gems_one_money")).text();
}

QString ErrorMessages::MAX_LENGTH()
{
    return _loc(QStringLiteral("error_message_max_length")).text();
}

QString ErrorMessages::MAX_TOKENS_INTO_ONE_GEM()
{
    return _loc(QStringLiteral("error_message_max_tokens_one_gem")).text();
}

QString ErrorMessages::MIN_FAMILY_STEPS_PER_TOKEN()
{
    return _loc(QStringLiteral("error_message_min_family_token")).text();
}

QString ErrorMessages::MIN_GEMS_INTO_ONE_MONEY()
{
    return _loc(QStringLiteral("error_message_min_gems_one_money")).text();
}

QString ErrorMessages::MIN_PASSWORD_LENGTH()
{
    return _loc(QStringLiteral("error_message_min_password_len")).text();
}

QString ErrorMessages::MIN_TOKENS_INTO_ONE_GEM()
{
    return _loc(QStringLiteral("error_message_min_tokens_one_gem")).text();
}

QString ErrorMessages::NAME()
{
    return _loc(QStringLiteral("error_message_name")).text();
}

QString ErrorMessages::NAME_FOR_REWARD()
{
    return _loc(QStringLiteral("error_message_name_reward")).text();
}

QString ErrorMessages::NICKNAME_MIN()
{
    return _loc(QStringLiteral("error_message_nickname_min")).text();
}

QString ErrorMessages::NICK_NAME()
{
    return _loc(QStringLiteral("error_message_nick_name")).text();
}

QString ErrorMessages::NO_VERSIONS()
{
    return _loc(QStringLiteral("error_message_no_versions")).text();
}

QString ErrorMessages::PASSWORD()
{
    return _loc(QStringLiteral("error_message_password")).text();
}

QString ErrorMessages::PASSWORDS_DOES_NOT_MATCH()
{
    return _loc(QStringLiteral("error_message_password_not_match")).text();
}

QString ErrorMessages::PASSWORD_09()
{
    return _loc(QStringLiteral("error_message_password_09")).text();
}

QString ErrorMessages::PASSWORD_BIG_AZ()
{
    return _loc(QStringLiteral("error_message_password_big_az")).text();
}

QString ErrorMessages::PASSWORD_SMALL_AZ()
{
    return _loc(QStringLiteral("error_message_password_small_az")).text();
}

QString ErrorMessages::PIN()
{
    return _loc(QStringLiteral("error_message_pin")).text();
}

QString ErrorMessages::REQUIRED()
{
    return _loc(QStringLiteral("error_message_required")).text();
}

QString ErrorMessages::SELECT_REWARD()
{
    return _loc(QStringLiteral("error_message_select_reward")).text();
}

QString ErrorMessages::SURNAME()
{
    return _loc(QStringLiteral("error_message_surname")).text();
}

QString ErrorMessages::TOKENS_INTO_ONE_GEM()
{
    return _loc(QStringLiteral("error_message_tokens_one_gem")).text();
}

QString ErrorMessages::TRUST_LEVEL()
{
    return _loc(QStringLiteral("error_message_trust_level")).text();
}

} // namespace zentavo
