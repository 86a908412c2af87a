/*
 * Links each transaction action to its stored wire text and its localised title. The two switches
 * are independent, so a new enumerator needs a case in both, as well as a name in its EnumTraits.
 * Parsing has no table of its own: it searches the enumerators by wireValue(), so reading and
 * writing cannot drift apart.
 */
#include "foundation/transaction_action.h"

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("transactions"))
{
    return LocKey(pageKey, key);
}

} // namespace

// These texts are what stored transactions hold, so changing one would leave existing entries
// unreadable to the parser.
QString wireValue(TransactionAction action)
{
    switch (action) {
    case TransactionAction::TOKENS_TO_GEMS:
        return QStringLiteral("tokens-to-gems");
    case TransactionAction::GEMS_TO_TOKENS:
        return QStringLiteral("gems-to-tokens");
    case TransactionAction::GEMS_TO_MONEY:
        return QStringLiteral("gems-to-money");
    case TransactionAction::MONEY_REMOVE:
        return QStringLiteral("money-remove");
    case TransactionAction::MONEY_ADD:
        return QStringLiteral("money-add");
    case TransactionAction::TOKENS_REMOVE:
        return QStringLiteral("tokens-remove");
    case TransactionAction::TOKENS_ADD:
        return QStringLiteral("tokens-add");
    case TransactionAction::GEMS_REMOVE:
        return QStringLiteral("gems-remove");
    case TransactionAction::GEMS_ADD:
        return QStringLiteral("gems-add");
    case TransactionAction::STEPS:
        return QStringLiteral("steps");
    case TransactionAction::REWARD:
        return QStringLiteral("reward");
    case TransactionAction::ACTIVITY_REJECT:
        return QStringLiteral("activity-reject");
    case TransactionAction::SESSION_FOR_TOKENS:
        return QStringLiteral("session-for-tokens");
    case TransactionAction::CHANGE_BALANCE:
        return QStringLiteral("change-balance");
    }
    // The switch has no default, which lets compilers warn about a missing case; a value outside
    // the enum yields a null string.
    return {};
}

LocKey titleKey(TransactionAction action)
{
    switch (action) {
    case TransactionAction::TOKENS_TO_GEMS:
        return _loc(QStringLiteral("action_tokens_to_gems"));
    case TransactionAction::GEMS_TO_TOKENS:
        return _loc(QStringLiteral("action_gems_to_tokens"));
    case TransactionAction::GEMS_TO_MONEY:
        return _loc(QStringLiteral("action_gems_to_money"));
    case TransactionAction::MONEY_REMOVE:
        return _loc(QStringLiteral("action_money_remove"));
    case TransactionAction::MONEY_ADD:
        return _loc(QStringLiteral("action_money_add"));
    case TransactionAction::TOKENS_REMOVE:
        return _loc(QStringLiteral("action_tokens_remove"));
    case TransactionAction::TOKENS_ADD:
        return _loc(QStringLiteral("action_tokens_add"));
    case TransactionAction::GEMS_REMOVE:
        return _loc(QStringLiteral("action_gems_remove"));
    case TransactionAction::GEMS_ADD:
        return _loc(QStringLiteral("action_gems_add"));
    case TransactionAction::STEPS:
        return _loc(QStringLiteral("action_steps"));
    case TransactionAction::REWARD:
        return _loc(QStringLiteral("action_reward"));
    case TransactionAction::ACTIVITY_REJECT:
        return _loc(QStringLiteral("action_activity_reject"));
    case TransactionAction::SESSION_FOR_TOKENS:
        // This key does not follow the enumerator's name as its neighbours do, so the keys cannot
        // be derived from the names.
        return _loc(QStringLiteral("action_session_tokens"));
    case TransactionAction::CHANGE_BALANCE:
        return _loc(QStringLiteral("action_change_balance"));
    }
    // A value without a case falls back to its wire text as the key.
    return _loc(wireValue(action));
}

QString title(TransactionAction action)
{
    return titleKey(action).text();
}

std::optional<TransactionAction> TransactionActionParser::toTransactionActionEnum(const QString& text)
{
    // The text is lowered once and kept in the closure, then compared with each candidate.
    // "Tokens-To-Gems" matches, but the enumerator name "TOKENS_TO_GEMS" does not, because
    // underscores differ from hyphens. Blanks are not trimmed, and a text that matches nothing
    // gives an empty result.
    return findEnum<TransactionAction>([lowered = text.toLower()](TransactionAction action) {
        return wireValue(action).toLower() == lowered;
    });
}

} // namespace zentavo
