#pragma once

#include "foundation/stream_subscription.h"
#include "model/ledger_transaction.h"
#include "model/session.h"

#include <QList>

#include <optional>

namespace zentavo {

class Avatar;
class SessionService;
class TransactionService;
struct HubStreams;

// The children's real balances: the stored ones corrected by the sessions not charged yet
// and the ledger entries not applied yet. Follows both lists in one subscription that speaks
// only once each of them has delivered.
class BalanceSubscription {
public:
    BalanceSubscription(HubStreams& streams, SessionService& sessions, TransactionService& transactions);

    // Cancels the held subscription and opens a new one.
    void start();
    void cancel();
    // Publishes the balances of the held avatars from the latest two lists.
    void calculateRealBalance();

    // Whether a stored balance differs between two deliveries of the avatars, the only avatar
    // change that needs the balances computed again.
    static bool storedBalancesChanged(const QList<Avatar>& before, const QList<Avatar>& after);

private:
    HubStreams& streams_;
    SessionService& sessions_;
    TransactionService& transactions_;
    StreamSubscription subscription_;
    std::optional<QList<Session>> unpaidSessions_;
    std::optional<QList<LedgerTransaction>> unprocessedTransactions_;
};

} // namespace zentavo
