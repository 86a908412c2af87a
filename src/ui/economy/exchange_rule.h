#pragma once

#include "foundation/transaction_action.h"
#include "model/activity_reward.h"
#include "model/balance_action_table.h"

#include <QString>
#include <optional>

namespace zentavo {

class Avatar;

// The family's exchange rule, shared by the parent's and the child's exchange dialogs: the
// rate of each exchange, the figures written into the amount fields, the maxima and the ordered
// balance and borrowing checks. The rates are always the ones the balance uses
// (BalanceActionTable::Rates::of), so a stored rate of 0 never divides.
class ExchangeRule {
public:
    ExchangeRule() = delete;

    // Tokens for one gem for TOKENS_TO_GEMS, gems for one unit of money otherwise.
    static double rate(TransactionAction action, const BalanceActionTable::Rates& rates);
    // An amount typed into a field: a finite decimal number (no "NaN", no "Infinity", no
    // decimal comma), or nothing.
    static std::optional<double> parse(const QString& text);
    // A typed amount the rule accepts: finite and above 0.
    static std::optional<double> positive(const QString& text);
    // A figure the dialog writes into a field: whole, or with exactly one decimal.
    static QString figure(double value);
    // The most that can be given without borrowing: the action's balance when above 0, else 0
    // (0 without a balance).
    static double maxGiven(TransactionAction action, const std::optional<ActivityReward>& balance);
    // What the most given buys; 0 for spending.
    static double maxResult(TransactionAction action, const BalanceActionTable::Rates& rates,
        const std::optional<ActivityReward>& balance);
    // The first check a new exchange of `amount` fails, as its shown message, or nothing when
    // it passes. Comparisons are strict: the balance itself (with the limit) passes.
    static std::optional<QString> refusal(
        TransactionAction action, double amount, const ActivityReward& balance, const Avatar& child);
    // What a transaction of the action gives: the amount in the action's currency only.
    static ActivityReward given(TransactionAction action, double amount);
    // The amount of a written entry in the action's currency.
    static double givenOf(TransactionAction action, const ActivityReward& given);
    // Page "mobile_child_style_exchange".
    static QString text(const char* key);
};

} // namespace zentavo
