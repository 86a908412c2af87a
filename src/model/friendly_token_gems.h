#pragma once

#include "foundation/currency_enum.h"

#include <QString>
#include <optional>

namespace zentavo {

// The short texts of token, gem and money amounts shown all over the program.
class FriendlyTokenGems {
public:
    FriendlyTokenGems() = delete;

    // Points: one decimal only when fractional below 10, shortened with a truncated decimal
    // from 1000 up ("1.9K"), whole (rounded down) from 10 to 999.
    static QString toFriendlyPoints(double value, bool bigNumberDecimal = false);
    // Money: the currency sign ($ without one), two decimals below 10, none from 10, and a
    // rounded decimal with a suffix from 1000 up ("1.0K"); the figure, its decimal mark and the
    // sign's place as the selected language writes money ("€5.00", "5,00 €").
    static QString toFriendlyMoneyPoints(double value, std::optional<CurrencyEnum> currency = std::nullopt);
};

} // namespace zentavo
