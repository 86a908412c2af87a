#pragma once

#include <QString>

namespace zentavo {

// Form validation and error messages.
// Every member reads its text anew, so a language switch shows at the next read.
class ErrorMessages {
public:
    ErrorMessages() = delete;

    static QString ADD_REWARD();
    static QString AVATAR_CONFIG();
    static QString AVATAR_CONFIG_DEBT();
    static QString COMPARE_TIME();
    static QString EMAIL();
    static QString EMAIL_ALREADY_USE();
    static QString EMAIL_EMPTY();
    static QString FAMILY_STEPS_PER_TOKEN();
    static QString GEMS_INTO_ONE_MONEY();
    static QString INTEGER();
    // A text that is no number in a number field.
    static QString NUMBER();
    // A number with more than two decimals, or no number, in an amount field that takes cents.
    static QString NUMBER_TWO_DECIMALS();
    static QString INTEGER_ZERO_OR_GREATER();
    static QString INVALID_KEYS();
    static QString INVALID_URL();
    static QString INVALID_VERSION_NUMBER();
    static QString MAX_FAMILY_STEPS_PER_TOKEN();
    static QString MAX_GEMS_INTO_ONE_MONEY();
    static QString MAX_LENGTH();
    static QString MAX_TOKENS_INTO_ONE_GEM();
    static QString MIN_FAMILY_STEPS_PER_TOKEN();
    static QString MIN_GEMS_INTO_ONE_MONEY();
    static QString MIN_PASSWORD_LENGTH();
    static QString MIN_TOKENS_INTO_ONE_GEM();
    static QString NAME();
    static QString NAME_FOR_REWARD();
    static QString NICKNAME_MIN();
    static QString NICK_NAME();
    static QString NO_VERSIONS();
    static QString PASSWORD();
    static QString PASSWORDS_DOES_NOT_MATCH();
    static QString PASSWORD_09();
    static QString PASSWORD_BIG_AZ();
    static QString PASSWORD_SMALL_AZ();
    static QString PIN();
    static QString REQUIRED();
    static QString SELECT_REWARD();
    static QString SURNAME();
    static QString TOKENS_INTO_ONE_GEM();
    static QString TRUST_LEVEL();
};

} // namespace zentavo
