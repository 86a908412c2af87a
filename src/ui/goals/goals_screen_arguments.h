#pragma once

#include <QVariantMap>

namespace zentavo {

// The tab the goals section opens on: 0 the account's goals, 1 the children's unlock requests.
struct GoalsScreenArguments {
    static constexpr int goalsTab = 0;
    static constexpr int unlockedGoalsTab = 1;

    int initialInnerTabIndex = goalsTab;

    // "initialInnerTabIndex" as a whole number or numeric text; 0 when absent or no number.
    static GoalsScreenArguments fromRoutingData(const QVariantMap& data);
};

} // namespace zentavo
