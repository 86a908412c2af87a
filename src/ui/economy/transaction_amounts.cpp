/*
 * Formats signed amounts for the ledger through one helper, amountFigure, which sends money to the
 * currency-aware format and everything else to the points format, where the currency argument
 * plays no part. withUnit builds on cellText, while sumText leaves out the zero test so that a
 * day's sum can read as a figure. toValue goes around that helper and uses plain decimals.
 */
#include "ui/economy/transaction_amounts.h"

#include "model/friendly_token_gems.h"

namespace zentavo {

namespace {

QString amountFigure(ConcreteType type, double value, CurrencyEnum currency)
{
    return type == ConcreteType::MONEY ? FriendlyTokenGems::toFriendlyMoneyPoints(value, currency)
                                       : FriendlyTokenGems::toFriendlyPoints(value);
}

} // namespace

double TransactionAmounts::of(const ActivityReward& reward, ConcreteType type)
{
    switch (type) {
    case ConcreteType::TOKENS:
        return reward.tokens();
    case ConcreteType::GEMS:
        return reward.gems();
    case ConcreteType::MONEY:
        return reward.poketMoney();
    }
    return 0;
}

QString TransactionAmounts::cellText(ConcreteType type, double value, CurrencyEnum currency)
{
    if (value == 0)
        return QStringLiteral("—");
    const QString figure = amountFigure(type, value, currency);
    return value > 0 ? QLatin1Char('+') + figure : figure;
}

QString TransactionAmounts::withUnit(ConcreteType type, double value, CurrencyEnum currency)
{
    // Tested before cellText is called, since its dash would otherwise be followed by the unit.
    if (value == 0)
        return QStringLiteral("—");
    return cellText(type, value, currency) + QLatin1Char(' ') + title(type);
}

QString TransactionAmounts::sumText(ConcreteType type, double value, CurrencyEnum currency)
{
    const QString figure = amountFigure(type, value, currency);
    return value > 0 ? QLatin1Char('+') + figure : figure;
}

QString TransactionAmounts::idFigure(double value)
{
    return FriendlyTokenGems::toFriendlyPoints(value);
}

QString TransactionAmounts::toValue(bool noPlus, double value, bool isPocketMoney)
{
    if (value == 0)
        return QStringLiteral("-");
    // Rounding comes after the zero test, so 0.04 with one decimal gives "+0.0" and not the dash.
    const QString fixed = QString::number(value, 'f', isPocketMoney ? 2 : 1);
    return value > 0 && !noPlus ? QLatin1Char('+') + fixed : fixed;
}

} // namespace zentavo
