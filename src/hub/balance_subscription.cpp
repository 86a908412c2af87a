#include "hub/balance_subscription.h"

#include "foundation/combine_latest.h"
#include "hub/hub_streams.h"
#include "services/avatar_balance_calculator.h"
#include "services/session_service.h"
#include "services/transaction_service.h"

#include <QHash>

namespace zentavo {

BalanceSubscription::BalanceSubscription(
    HubStreams& streams, SessionService& sessions, TransactionService& transactions)
    : streams_(streams)
    , sessions_(sessions)
    , transactions_(transactions)
{
}

void BalanceSubscription::start()
{
    cancel();
    // Without an account a service gives no stream; a closed one in its place means no
    // combination ever comes, as with nothing to follow.
    const Stream<QList<Session>> sessions
        = sessions_.unpaidSessions().value_or(Stream<QList<Session>>::closed());
    const Stream<QList<LedgerTransaction>> transactions
        = transactions_.unprocessedTransactions().value_or(Stream<QList<LedgerTransaction>>::closed());
    subscription_ = combineLatest(sessions, transactions)
                        .listen([this](const std::tuple<QList<Session>, QList<LedgerTransaction>>& pair) {
                            unpaidSessions_ = std::get<0>(pair);
                            unprocessedTransactions_ = std::get<1>(pair);
                            calculateRealBalance();
                        });
}

void BalanceSubscription::cancel()
{
    subscription_.cancel();
}

void BalanceSubscription::calculateRealBalance()
{
    const std::optional<Account>& account = streams_.selectedAccount.currentValue();
    streams_.avatarsBalances.add(AvatarBalanceCalculator::calculateAvatarsBalances(
        account ? &*account : nullptr, streams_.listOfAvatars.currentValue().value_or(QList<Avatar> {}),
        unpaidSessions_.value_or(QList<Session> {}),
        unprocessedTransactions_.value_or(QList<LedgerTransaction> {})));
}

bool BalanceSubscription::storedBalancesChanged(const QList<Avatar>& before, const QList<Avatar>& after)
{
    if (before.size() != after.size())
        return true;
    QHash<QString, ActivityReward> stored;
    for (const Avatar& avatar : before)
        stored.insert(avatar.id(), avatar.pointsObj());
    for (const Avatar& avatar : after) {
        const auto held = stored.constFind(avatar.id());
        if (held == stored.cend() || !(held.value() == avatar.pointsObj()))
            return true;
    }
    return false;
}

} // namespace zentavo
