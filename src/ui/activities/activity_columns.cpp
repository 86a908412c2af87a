/*
 * Builds the column descriptions that activity tables put together, so header texts, filter kinds
 * and cell values are the same in each table that uses them. Every builder returns a fresh
 * CellWidget by value. The assigned column keeps a pointer to the screen state and reads the
 * avatars and the account through it whenever a value is asked for.
 */
#include "ui/activities/activity_columns.h"

#include "foundation/loc_key.h"
#include "ui/activities/activities_screen_state.h"
#include "widgets/activity/activity_table_cells.h"

namespace zentavo {

QString ActivityColumns::header(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

CellWidget<Activity> ActivityColumns::activity(double width)
{
    return CellWidget<Activity> { .columnName = header("page_activity", "column_activity"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue =
            [](const Activity& a) {
                return ActivityTableCells::activityValue(a.fields().tags, a.instance().displayName());
            },
        .sortable = true,
        .width = width };
}

QList<FilterValue> ActivityColumns::gridFilter(const ActivitiesScreenState& state)
{
    const std::optional<QString> id = state.arguments.gridAvatarId();
    if (!id)
        return {};
    for (const Avatar& avatar : state.avatars) {
        if (avatar.id() == *id)
            return { FilterValue(ActivityTableCells::avatarValue(avatar)) };
    }
    // A child the family no longer holds: a filter that matches nothing.
    return { FilterValue(CellValue(EnumCellValue { QString(), *id, 0, QString() })) };
}

CellWidget<Activity> ActivityColumns::assigned(const ActivitiesScreenState* state, double width)
{
    // The lambdas hold the raw state pointer, so the state must outlive every table that uses this
    // column.
    CellWidget<Activity> column { .columnName = header("page_activity", "column_assigned"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue =
            [state](const Activity& a) {
                return ActivityTableCells::assignedValue(
                    ActivityTableCells::assignedAvatars(a, state->avatars), state->account);
            },
        .sortable = true,
        .width = width };
    // Whether there is a default filter is decided here, once. Its value is worked out on each
    // call, so it is matched against the avatars the state holds at that moment.
    if (state->arguments.gridAvatarId())
        column.defaultFilterValues = [state] { return gridFilter(*state); };
    return column;
}

CellWidget<Activity> ActivityColumns::reward(double width)
{
    return CellWidget<Activity> { .columnName = header("page_activity", "colum_reward"), .width = width };
}

CellWidget<Activity> ActivityColumns::action(double width)
{
    return CellWidget<Activity> { .columnName = header("global", "action"), .width = width };
}

} // namespace zentavo
