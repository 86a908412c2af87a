#pragma once

#include "model/activity_reward.h"
#include "model/balance_action_table.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zentavo {

class Account;
class Avatar;
class LedgerTransaction;
class Session;

// The balance a child really has now: the stored balance, less the tokens of the sessions the
// backend has not charged yet, plus the effect of the ledger entries it has not applied yet,
// at the family's rates. Pure: no state, no input or output.
class AvatarBalanceCalculator {
public:
    AvatarBalanceCalculator() = delete;

    // One entry per avatar of the list (a later avatar with the same id replaces an earlier
    // one); avatars that could not be read (placeholders) get none. Sessions and entries count
    // for the avatar their "avatarId" names; those naming no listed avatar are ignored.
    static QHash<QString, ActivityReward> calculateAvatarsBalances(const Account* account,
        const QList<Avatar>& avatars, const QList<Session>& sessions,
        const QList<LedgerTransaction>& transactions);

    // One child's balance from lists that hold only that child's sessions and entries.
    static ActivityReward calculateAvatarBalanceWithFilteredData(const Avatar& avatar,
        const QList<Session>& sessions, const QList<LedgerTransaction>& transactions, const Account* account);

private:
    static ActivityReward balanceOf(const Avatar& avatar, const QList<const Session*>& sessions,
        const QList<const LedgerTransaction*>& transactions, const BalanceActionTable::Rates& rates);
    static BalanceActionTable::Rates ratesOf(const Account* account);
};

} // namespace zentavo
