#include "model/user_card_header_type.h"

namespace zentavo {

bool isError(UserCardHeaderType type)
{
    switch (type) {
    case UserCardHeaderType::NO_ACTIVE_SESSION:
    case UserCardHeaderType::NO_PREVIOUS_USAGE:
    case UserCardHeaderType::NO_TIME_SLOTS_FOR_TODAY:
    case UserCardHeaderType::NEXT_TIME_SLOT_FOR_TODAY:
    case UserCardHeaderType::MODE_DISABLED:
    case UserCardHeaderType::MODE_NOT_ALLOWED:
    case UserCardHeaderType::MODE_TEMPORARILY_BLOCKED:
    case UserCardHeaderType::USER_TEMPORARILY_BLOCKED:
    case UserCardHeaderType::MODE_TIME_EXCEEDED:
    case UserCardHeaderType::TODAY_TIME_EXCEEDED:
    case UserCardHeaderType::NOT_ENOUGH_TOKENS:
        return true;
    case UserCardHeaderType::ALL_GOOD:
    case UserCardHeaderType::PENDING:
    case UserCardHeaderType::UNTRACKED:
    case UserCardHeaderType::MODE_TIME_ENDS_SOON_WARNING:
    case UserCardHeaderType::MODE_TIME_SLOT_ENDS_SOON_WARNING:
    case UserCardHeaderType::TODAY_TIME_ENDS_SOON_WARNING:
    case UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS:
    case UserCardHeaderType::USER_TEMPORARY_ACCESS_PASS_ENDS_SOON_WARNING:
        return false;
    }
    return false;
}

} // namespace zentavo
