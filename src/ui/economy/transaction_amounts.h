#pragma once

#include "foundation/currency_enum.h"
#include "model/activity_reward.h"
#include "model/ledger_transaction.h"

#include <QString>

namespace zentavo {

// How the ledger's screens write amounts: a table cell, a card line with its unit, a day's sum,
// the figure of a test id and the CSV field. Tokens and gems are points, pocket money is
// money in the family's currency.
class TransactionAmounts {
public:
    TransactionAmounts() = delete;

    // The amount of one currency in a reward.
    static double of(const ActivityReward& reward, ConcreteType type);
    // A cell: "—" for exactly 0, "+" before a positive amount, a negative one with its minus.
    static QString cellText(ConcreteType type, double value, CurrencyEnum currency);
    // A card line: the cell text followed by a blank and the localised unit ("+12 tokens"), or
    // "—" for 0.
    static QString withUnit(ConcreteType type, double value, CurrencyEnum currency);
    // A day's sum: "+" before a positive sum, else the sum as it is ("0", "-3").
    static QString sumText(ConcreteType type, double value, CurrencyEnum currency);
    // The figure the amount's test id ends with: the points format, money included.
    static QString idFigure(double value);
    // A CSV field: one decimal (two for pocket money), "+" before a positive amount unless
    // noPlus, and "-" for exactly 0.
    static QString toValue(bool noPlus, double value, bool isPocketMoney = false);
};

} // namespace zentavo
