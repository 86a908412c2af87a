/*
 * Works out how one ledger action moves a balance of tokens, gems and money. Rates::of settles the
 * exchange rates first; apply then parses the action's name and returns a new balance, so a ledger
 * is replayed by passing each result into the next call. No state is kept between calls.
 */
#include "model/balance_action_table.h"

#include "foundation/transaction_action.h"

#include "foundation/log_service.h"

namespace zentavo {

BalanceActionTable::Rates BalanceActionTable::Rates::of(const std::optional<RateOptions>& rateOptions)
{
    Rates rates;
    if (!rateOptions)
        return rates;
    // One rate below 1 is enough for the warning, yet each rate is judged on its own afterwards: 0
    // tokens with 5 gems gives the default 10 and the family's 5.
    if (rateOptions->tokensIntoOneGem() < 1 || rateOptions->gemsIntoOneMoney() < 1) {
        LogService::instance().warnN(
            QStringLiteral("Exchange rates below 1 (%1 tokens a gem, %2 gems a money "
                           "unit); the default rates apply")
                .arg(rateOptions->tokensIntoOneGem())
                .arg(rateOptions->gemsIntoOneMoney()));
    }
    if (rateOptions->tokensIntoOneGem() >= 1)
        rates.tokensIntoOneGem = static_cast<double>(rateOptions->tokensIntoOneGem());
    if (rateOptions->gemsIntoOneMoney() >= 1)
        rates.gemsIntoOneMoney = static_cast<double>(rateOptions->gemsIntoOneMoney());
    return rates;
}

BalanceActionTable::Balance BalanceActionTable::apply(
    const QString& action, const ActivityReward& g, const Rates& rates, Balance b)
{
    const auto parsed = TransactionActionParser::toTransactionActionEnum(action);
    if (!parsed)
        return b;
    switch (*parsed) {
    // A conversion reads only the amount given up and derives the other side: 25 tokens at 10 a
    // gem take 25 tokens and add 2.5 gems.
    case TransactionAction::TOKENS_TO_GEMS:
        return { b.tokens - g.tokens(), b.gems + g.tokens() / rates.tokensIntoOneGem, b.money };
    case TransactionAction::GEMS_TO_TOKENS:
        return { b.tokens + g.gems() * rates.tokensIntoOneGem, b.gems - g.gems(), b.money };
    case TransactionAction::GEMS_TO_MONEY:
        return { b.tokens, b.gems - g.gems(), b.money + g.gems() / rates.gemsIntoOneMoney };
    case TransactionAction::MONEY_REMOVE:
        return { b.tokens, b.gems, b.money - g.poketMoney() };
    case TransactionAction::MONEY_ADD:
        return { b.tokens, b.gems, b.money + g.poketMoney() };
    case TransactionAction::TOKENS_REMOVE:
    case TransactionAction::SESSION_FOR_TOKENS:
        return { b.tokens - g.tokens(), b.gems, b.money };
    case TransactionAction::TOKENS_ADD:
        return { b.tokens + g.tokens(), b.gems, b.money };
    case TransactionAction::GEMS_REMOVE:
        return { b.tokens, b.gems - g.gems(), b.money };
    case TransactionAction::GEMS_ADD:
        return { b.tokens, b.gems + g.gems(), b.money };
    case TransactionAction::STEPS:
        return b;
    case TransactionAction::REWARD:
        return { b.tokens + g.tokens(), b.gems + g.gems(), b.money };
    // Takes back the tokens and gems that REWARD adds, even when that leaves the balance negative.
    case TransactionAction::ACTIVITY_REJECT:
        return { b.tokens - g.tokens(), b.gems - g.gems(), b.money };
    case TransactionAction::CHANGE_BALANCE:
        return { b.tokens + g.tokens(), b.gems + g.gems(), b.money + g.poketMoney() };
    }
    // The switch has no default label, so a compiler can warn about an action without a case; such
    // an action would end here and change nothing.
    return b;
}

} // namespace zentavo
