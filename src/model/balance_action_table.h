#pragma once

#include "model/activity_reward.h"
#include "model/rate_options.h"

#include <QString>
#include <optional>

namespace zentavo {

// What one ledger action does to a child's (tokens, gems, money): the one table the balance
// calculator and the local backend's settlement both apply.
class BalanceActionTable {
public:
    struct Balance {
        double tokens = 0;
        double gems = 0;
        double money = 0;

        bool operator==(const Balance&) const = default;
    };

    // Tokens for one gem and gems for one unit of money.
    struct Rates {
        double tokensIntoOneGem = 10;
        double gemsIntoOneMoney = 3;

        // The family's rates; the defaults without an account, and in place of a rate below
        // 1, which would divide by zero (one warning logged).
        static Rates of(const std::optional<RateOptions>& rateOptions);
    };

    BalanceActionTable() = delete;

    // The balance after one action, parsed ignoring case; an unknown action leaves it as is.
    // Real arithmetic, nothing rounded or clamped.
    static Balance apply(
        const QString& action, const ActivityReward& given, const Rates& rates, Balance balance);
};

} // namespace zentavo
