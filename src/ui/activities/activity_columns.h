#pragma once

#include "model/activity.h"
#include "widgets/table/cell_widget.h"

#include <QString>

namespace zentavo {

struct ActivitiesScreenState;

// The columns the activities screen's three activity tables share: the activity (tags and
// name), the assigned people (compared by id, shown by name, the screen's child as the first
// filter of a DATA_GRID screen), the reward, and the action column.
class ActivityColumns {
public:
    ActivityColumns() = delete;

    static QString header(const char* page, const char* key);
    static CellWidget<Activity> activity(double width);
    static CellWidget<Activity> assigned(const ActivitiesScreenState* state, double width);
    static CellWidget<Activity> reward(double width);
    static CellWidget<Activity> action(double width);
    // The assigned column's first filter on a DATA_GRID screen: the child, by id.
    static QList<FilterValue> gridFilter(const ActivitiesScreenState& state);
};

} // namespace zentavo
