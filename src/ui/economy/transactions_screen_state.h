#pragma once

#include "foundation/currency_enum.h"
#include "model/account.h"
#include "model/avatar.h"
#include "widgets/table/data_filter_type_enum.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

// What the ledger's two tables read of the transactions screen while they live: the child the
// screen is about (and where that filter applies), the family's avatars and account as the hub
// last delivered them, and the viewer's roles.
struct TransactionsScreenState {
    using AvatarFilter = std::pair<std::optional<QString>, DataFilterTypeEnum>;

    std::optional<AvatarFilter> avatarFilter {};
    QList<Avatar> avatars {};
    std::optional<Account> account {};
    bool manager = false;
    bool superAdmin = false;

    // The avatar id the queries are limited to: only with a DB filter.
    std::optional<QString> queryAvatarId() const
    {
        return avatarFilter && avatarFilter->second == DataFilterTypeEnum::DB ? avatarFilter->first
                                                                              : std::nullopt;
    }
    // The avatar the table's user column starts filtered to: only with a DATA_GRID filter.
    std::optional<QString> gridAvatarId() const
    {
        return avatarFilter && avatarFilter->second == DataFilterTypeEnum::DATA_GRID ? avatarFilter->first
                                                                                     : std::nullopt;
    }
    CurrencyEnum currency() const { return account ? account->currency() : CurrencyEnum::USD; }
};

} // namespace zentavo
