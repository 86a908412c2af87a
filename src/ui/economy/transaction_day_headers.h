#pragma once

#include "foundation/currency_enum.h"
#include "model/ledger_transaction.h"
#include "widgets/table/table_group_headers.h"

#include <functional>

namespace zentavo {

class TimeService;

// The day headers of the ledger's cards: the day's text ("Today, …", "Mon, 14 Dec") and the
// sums of what the backend applied that day, each after its currency's picture, shown when no
// type is filtered or that type is. A row starts a day when the row before has another day
// text; the texts of a shown list are worked out once for the whole list.
class TransactionDayHeaders {
public:
    TransactionDayHeaders() = delete;

    static TableGroupHeaders<LedgerTransaction> make(
        const TimeService& time, std::function<CurrencyEnum()> currency);
};

} // namespace zentavo
