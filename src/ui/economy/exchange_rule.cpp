/*
 * Holds the arithmetic and checks of an exchange as functions without state. Typed text passes
 * through parse and positive, the maxima come from the balance and the rate, and refusal compares
 * an amount with the balance and the child's borrowing limits. The functions given and givenOf are
 * the two directions between a plain amount and a reward in the action's currency.
 */
#include "ui/economy/exchange_rule.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/avatar.h"
#include "model/friendly_token_gems.h"

#include <QLocale>
#include <cmath>

namespace zentavo {

double ExchangeRule::rate(TransactionAction action, const BalanceActionTable::Rates& rates)
{
    // Spending would also get the gem rate here, so maxResult returns before asking for it.
    return action == TransactionAction::TOKENS_TO_GEMS ? rates.tokensIntoOneGem : rates.gemsIntoOneMoney;
}

std::optional<double> ExchangeRule::parse(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // QLocale also accepts "inf" and "nan" as numbers, so a successful conversion alone is not
    // enough.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> ExchangeRule::positive(const QString& text)
{
    const std::optional<double> value = parse(text);
    // "0" and "-3" parse but give nothing here.
    return value && *value > 0 ? value : std::nullopt;
}

QString ExchangeRule::figure(double value)
{
    return FriendlyTokenGems::toFriendlyPoints(value, true);
}

double ExchangeRule::maxGiven(TransactionAction action, const std::optional<ActivityReward>& balance)
{
    if (!balance)
        return 0;
    const double held = givenOf(action, *balance);
    // A child already in debt, say at -20, can give 0 and not a negative amount.
    return held > 0 ? held : 0;
}

double ExchangeRule::maxResult(TransactionAction action, const BalanceActionTable::Rates& rates,
    const std::optional<ActivityReward>& balance)
{
    if (action == TransactionAction::MONEY_REMOVE)
        return 0;
    // With 45 tokens at 10 for a gem this is 4.5; the rate must not be 0.
    return maxGiven(action, balance) / rate(action, rates);
}

std::optional<QString> ExchangeRule::refusal(
    TransactionAction action, double amount, const ActivityReward& balance, const Avatar& child)
{
    const auto limitMessage = [](const char* key, qint64 limit) {
        return StringExtensions::inject(text(key), QString::number(-limit));
    };
    switch (action) {
    case TransactionAction::TOKENS_TO_GEMS:
        if (child.debitTokens() == 0 && amount > balance.tokens())
            return text("not_enough_tokens");
        // A limit of 0 means no borrowing. With 30 tokens and a limit of 50, 80 passes and 81 is
        // refused, with "-50" put into the message.
        if (child.debitTokens() != 0 && amount > balance.tokens() + static_cast<double>(child.debitTokens()))
            return limitMessage("not_enough_tokens_borowing_limit", child.debitTokens());
        break;
    case TransactionAction::GEMS_TO_MONEY:
        // Gems have no borrowing limit, so the balance is the end.
        if (amount > balance.gems())
            return text("not_enough_gems");
        break;
    case TransactionAction::MONEY_REMOVE:
        if (child.debitMoney() == 0 && amount > balance.poketMoney())
            return text("not_enough_money");
        if (child.debitMoney() != 0
            && amount > balance.poketMoney() + static_cast<double>(child.debitMoney()))
            return limitMessage("not_enough_money_borowing_limit", child.debitMoney());
        break;
    default:
        break;
    }
    return std::nullopt;
}

ActivityReward ExchangeRule::given(TransactionAction action, double amount)
{
    // The argument order is gems, money, tokens after a leading 0; givenOf must read back the same
    // currency for each action.
    return ActivityReward(0, action == TransactionAction::GEMS_TO_MONEY ? amount : 0,
        action == TransactionAction::MONEY_REMOVE ? amount : 0,
        action == TransactionAction::TOKENS_TO_GEMS ? amount : 0);
}

double ExchangeRule::givenOf(TransactionAction action, const ActivityReward& given)
{
    switch (action) {
    case TransactionAction::TOKENS_TO_GEMS:
        return given.tokens();
    case TransactionAction::GEMS_TO_MONEY:
        return given.gems();
    default:
        return given.poketMoney();
    }
}

QString ExchangeRule::text(const char* key)
{
    return LocKey(QStringLiteral("mobile_child_style_exchange"), QString::fromLatin1(key)).text();
}

} // namespace zentavo
