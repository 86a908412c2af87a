/*
 * Turns loosely typed routing data into the index of the tab to open, falling back to the goals
 * tab.
 */
#include "ui/goals/goals_screen_arguments.h"

namespace zentavo {

GoalsScreenArguments GoalsScreenArguments::fromRoutingData(const QVariantMap& data)
{
    const QVariant value = data.value(QStringLiteral("initialInnerTabIndex"));
    bool ok = false;
    int index = 0;
    // Text is trimmed first, so " 1 " gives 1.
    if (value.typeId() == QMetaType::QString)
        index = value.toString().trimmed().toInt(&ok);
    else if (value.canConvert<int>() && value.isValid())
        index = value.toInt(&ok);
    return GoalsScreenArguments { .initialInnerTabIndex = ok ? index : goalsTab };
}

} // namespace zentavo
