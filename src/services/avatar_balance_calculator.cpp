/*
 * Computes current balances from the stored balance, the uncharged sessions and the unapplied
 * ledger entries. The call for many avatars first groups sessions and entries by avatar id, the
 * call for one avatar takes its lists as given, and both end in balanceOf with rates from ratesOf.
 * The lists built on the way hold pointers into the caller's lists, which must not change during
 * the call.
 */
#include "services/avatar_balance_calculator.h"

#include "model/account.h"
#include "model/avatar.h"
#include "model/ledger_transaction.h"
#include "model/session.h"

namespace zentavo {

QHash<QString, ActivityReward> AvatarBalanceCalculator::calculateAvatarsBalances(const Account* account,
    const QList<Avatar>& avatars, const QList<Session>& sessions,
    const QList<LedgerTransaction>& transactions)
{
    QHash<QString, ActivityReward> balances;
    if (avatars.isEmpty()) {
        return balances;
    }
    // Grouping first means each list is walked once, not once per avatar.
    QHash<QString, QList<const Session*>> sessionsByAvatar;
    for (const Session& session : sessions) {
        sessionsByAvatar[session.fields().avatarId].append(&session);
    }
    // An entry without an avatar id sits under "", which names no avatar.
    QHash<QString, QList<const LedgerTransaction*>> transactionsByAvatar;
    for (const LedgerTransaction& transaction : transactions) {
        transactionsByAvatar[transaction.avatarId().value_or(QString())].append(&transaction);
    }
    const BalanceActionTable::Rates rates = ratesOf(account);
    balances.reserve(avatars.size());
    for (const Avatar& avatar : avatars) {
        if (avatar.isPlaceholder()) {
            continue;
        }
        // An avatar without sessions or entries gets empty lists from value(), and so its stored
        // amounts unchanged.
        balances.insert(avatar.id(),
            balanceOf(
                avatar, sessionsByAvatar.value(avatar.id()), transactionsByAvatar.value(avatar.id()), rates));
    }
    return balances;
}

// Avatar ids are not compared here: every session and entry passed in counts, so the caller must
// have filtered both lists.
ActivityReward AvatarBalanceCalculator::calculateAvatarBalanceWithFilteredData(const Avatar& avatar,
    const QList<Session>& sessions, const QList<LedgerTransaction>& transactions, const Account* account)
{
    QList<const Session*> sessionRefs;
    for (const Session& session : sessions) {
        sessionRefs.append(&session);
    }
    QList<const LedgerTransaction*> transactionRefs;
    for (const LedgerTransaction& transaction : transactions) {
        transactionRefs.append(&transaction);
    }
    return balanceOf(avatar, sessionRefs, transactionRefs, ratesOf(account));
}

ActivityReward AvatarBalanceCalculator::balanceOf(const Avatar& avatar, const QList<const Session*>& sessions,
    const QList<const LedgerTransaction*>& transactions, const BalanceActionTable::Rates& rates)
{
    const ActivityReward& stored = avatar.pointsObj();
    double spent = 0;
    for (const Session* session : sessions) {
        spent += session->fields().timeInTokens;
    }
    // Sessions reduce only the tokens: 100 stored and sessions of 30 and 15 give 55. There is no
    // floor at this step, so 10 stored and 25 spent start the entries at -15.
    BalanceActionTable::Balance balance { stored.tokens() - spent, stored.gems(), stored.poketMoney() };
    // Each entry is applied to the result of the one before it, in list order.
    for (const LedgerTransaction* transaction : transactions) {
        balance = BalanceActionTable::apply(transaction->action(), transaction->given(), rates, balance);
    }
    // The bank balance passes through as stored. The constructor takes tokens last, while Balance
    // above has them first.
    return ActivityReward(stored.bancBalance(), balance.gems, balance.money, balance.tokens);
}

BalanceActionTable::Rates AvatarBalanceCalculator::ratesOf(const Account* account)
{
    // A null account is allowed and is passed on as no rate options.
    return BalanceActionTable::Rates::of(
        account != nullptr ? std::optional<RateOptions>(account->rateOptions()) : std::nullopt);
}

} // namespace zentavo
