#pragma once

#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The kinds of balance ledger entries; a transaction stores the wire text ("tokens-to-gems").
enum class TransactionAction {
    TOKENS_TO_GEMS,
    GEMS_TO_TOKENS,
    GEMS_TO_MONEY,
    MONEY_REMOVE,
    MONEY_ADD,
    TOKENS_REMOVE,
    TOKENS_ADD,
    GEMS_REMOVE,
    GEMS_ADD,
    STEPS,
    REWARD,
    ACTIVITY_REJECT,
    SESSION_FOR_TOKENS,
    CHANGE_BALANCE
};

template <> struct EnumTraits<TransactionAction> {
    static constexpr std::string_view typeName = "TransactionAction";
    static constexpr std::array<std::string_view, 14> names { "TOKENS_TO_GEMS", "GEMS_TO_TOKENS",
        "GEMS_TO_MONEY", "MONEY_REMOVE", "MONEY_ADD", "TOKENS_REMOVE", "TOKENS_ADD", "GEMS_REMOVE",
        "GEMS_ADD", "STEPS", "REWARD", "ACTIVITY_REJECT", "SESSION_FOR_TOKENS", "CHANGE_BALANCE" };
};

QString wireValue(TransactionAction action);
// Titles on page "transactions".
LocKey titleKey(TransactionAction action);
QString title(TransactionAction action);

namespace TransactionActionParser {
// The value whose wire value equals the text, ignoring case.
std::optional<TransactionAction> toTransactionActionEnum(const QString& text);
} // namespace TransactionActionParser

} // namespace zentavo
