#pragma once

#include "foundation/activity_status_enum.h"
#include "widgets/table/data_filter_type_enum.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace zentavo {

// What the activities screen is opened with: the child it is about (and whether the filter
// goes into the queries, DB, or starts the tables' assigned column, DATA_GRID), and the
// statuses the current table starts filtered on. Every field may be empty.
class ActivitiesScreenArguments {
public:
    using AvatarFilter = std::pair<std::optional<QString>, DataFilterTypeEnum>;

    std::optional<AvatarFilter> avatarFilter {};
    std::optional<QList<ActivityStatusEnum>> defaultStatusFilter {};

    // The web address's "defaultStatusFilter": the comma-separated display texts, matched
    // exactly; pieces that match none are dropped, order and repeats kept; no value, none.
    static ActivitiesScreenArguments fromRoutingData(const std::optional<QString>& defaultStatusFilter);
    // What a caller sends by name: the child's details {"avatarId", "filterType"}, the approval
    // card {"defaultStatusFilter": a list of value names}, the web address the text above.
    static ActivitiesScreenArguments fromNamed(const QVariantMap& arguments);

    // The avatar id the queries are limited to: only with a DB filter.
    std::optional<QString> queryAvatarId() const;
    // The child the tables' assigned column starts filtered to: only with a DATA_GRID filter.
    std::optional<QString> gridAvatarId() const;
    // The filter's avatar id, whatever its kind.
    std::optional<QString> avatarId() const { return avatarFilter ? avatarFilter->first : std::nullopt; }

    bool operator==(const ActivitiesScreenArguments&) const = default;
};

} // namespace zentavo
