/*
 * Builds the table of today's outstanding activities and hands it over as one widget. Control
 * enters through make(), which picks the source stream, sets up five columns and supplies the
 * builders for desktop rows, mobile cards and mobile group headers. The quick filter pills keep no
 * selection of their own: they derive it from the filters passed in and report a tap through the
 * change callback. Sorting by status puts equal statuses next to each other, and the mobile groups
 * depend on that, since a group starts wherever two neighbouring rows differ in status.
 */
#include "ui/activities/current_activities_table.h"

#include "foundation/enum_traits.h"
#include "hub/selected_dependencies_service.h"
#include "services/activity_service.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activities_screen_state.h"
#include "ui/activities/activity_columns.h"
#include "widgets/activity/activity_stateless_widgets.h"
#include "widgets/activity/activity_table_cells.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int currentRowHeight = 88;

// Filters are matched by this text, so the code that makes a filter and the code that reads it
// back must both take the column name from here.
QString currentAssignedHeader()
{
    return ActivityColumns::header("page_activity", "column_assigned");
}

// Gives one filter per avatar, each on the same column. No avatars gives an empty list, which is a
// different answer from the nullopt that the "all" pill sends.
QList<TableFilter> currentAssignedFilters(const QList<Avatar>& avatars)
{
    QList<TableFilter> filters;
    for (const Avatar& avatar : avatars)
        filters.append(
            TableFilter(currentAssignedHeader(), FilterValue(ActivityTableCells::avatarValue(avatar))));
    return filters;
}

} // namespace

// The three flags are worked out independently, so several pills can light at once. With names Ann
// and Ben, the same two as child names and an avatar count of 2, both kids and all are true and
// mine is false. Avatars are compared by name here, not by id.
CurrentActivitiesTable::QuickSelection CurrentActivitiesTable::quickSelection(
    const QStringList& names, const QStringList& childNames, int avatarCount, const QString& approverName)
{
    QuickSelection selection;
    // The check for an empty list is needed because all_of is true for an empty range; without it
    // the children's pill would light up when no filter is set.
    selection.kids = !names.isEmpty()
        && std::all_of(
            names.cbegin(), names.cend(), [&childNames](const QString& n) { return childNames.contains(n); });
    // No names means no filter, so everyone is shown. Otherwise only the number of names is
    // compared with the number of avatars, not which names they are.
    selection.all = names.isEmpty() || names.size() == avatarCount;
    selection.mine = names.size() == 1 && names.first() == approverName;
    return selection;
}

// The pills capture copies of the children and the selected avatar, so a tap uses the values from
// the moment the pills were built, not later ones.
QWidget* CurrentActivitiesTable::quickFilters(const ActivitiesScreenServices& services,
    const ActivitiesScreenState* state, const QList<TableFilter>& filters, TableFilterChange onChange,
    QWidget* parent)
{
    const QString column = currentAssignedHeader();
    QList<CellValue> current;
    for (const TableFilter& filter : filters) {
        // The list can hold filters of other columns; only cell values of the assigned column
        // count towards the selection.
        if (filter.first() == column && filter.last().isCell())
            current.append(filter.last().cell());
    }
    const QStringList names = ActivityTableCells::filterNames(current);
    const QList<Avatar> children = state->children();
    QStringList childNames;
    for (const Avatar& child : children)
        childNames.append(child.name());
    const std::optional<Avatar> approver = services.hub.streams().selectedAvatar.currentValue();
    const QString approverName = approver ? approver->name() : QString();
    const QuickSelection selected
        = quickSelection(names, childNames, static_cast<int>(state->avatars.size()), approverName);

    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("quick_filters"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width but is not squeezed below its minimum size, so
    // pills that don't fit are scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(44);
    auto* pills = new QWidget(scroll);
    auto* row = new QHBoxLayout(pills);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // This helper captures locals by reference and is only called before the function returns. The
    // tap handlers live on in the buttons, so they must capture by value.
    const auto pill = [&](const char* key, bool on, std::function<void()> tap) {
        auto* button
            = new NumberedOutlinedButtonNew(NumberedOutlinedButtonNew::Params { .onTap = std::move(tap),
                                                .color = KitPalette::color(KitPalette::brandBlue),
                                                .selected = on,
                                                .text = ActivityColumns::header("page_activity", key) },
                pills);
        button->setObjectName(ActivityRowActions::keyId("page_activity", key));
        row->addWidget(button);
    };
    pill("kids_activities", selected.kids,
        [onChange, children] { onChange(currentAssignedFilters(children)); });
    pill("all_activities", selected.all, [onChange] { onChange(std::nullopt); });
    pill("my_activities", selected.mine, [onChange, approver, column] {
        // Without a selected avatar the tap still sends a filter on this column, made of an empty
        // cell. Sending nullopt instead would be the same answer as the "all" pill gives.
        onChange(approver
                ? currentAssignedFilters({ *approver })
                : QList<TableFilter> { TableFilter(
                    column, FilterValue(CellValue(EnumCellValue { QString(), QString(), 0, QString() }))) });
    });
    row->addStretch(1);
    scroll->setWidget(pills);
    // The pills stand on the table's own ground.
    KitScrollStyle::seeThrough(scroll);
    return scroll;
}

// The index must be a valid row, as its status names the group. The count runs over the whole
// list: for the statuses rejected, due, due and index 1 the title ends in "(2)".
QWidget* CurrentActivitiesTable::groupHeader(
    const ActivitiesScreenState* state, const QList<Activity>& rows, int index, QWidget* parent)
{
    const ActivityStatusEnum status = rows[index].status();
    QList<Activity> same;
    for (const Activity& activity : rows) {
        if (activity.status() == status)
            same.append(activity);
    }
    auto* header = new RoundedBox(KitPalette::color(KitPalette::captionTop), std::nullopt, 0, parent);
    header->setObjectName(QStringLiteral("group_") + valueName(status));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(ActivityStatelessWidgets::label(status, header));
    auto* label = new PlainLabel(
        zentavo::title(status) + QStringLiteral(" (") + QString::number(same.size()) + QLatin1Char(')'),
        header);
    label->setObjectName(QStringLiteral("group_title_") + valueName(status));
    row->addWidget(label, 1);
    // Only the group waiting for approval gets the button, and it acts on all the rows collected
    // above, not just on the first one.
    if (status == ActivityStatusEnum::approval_required && !same.isEmpty() && state->actions)
        row->addWidget(state->actions->approveAllButton(same, state->viewer(), state->rebuild, header));
    return header;
}

AdvancedTableWidget<Activity>* CurrentActivitiesTable::make(const ActivitiesScreenServices& services,
    const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent)
{
    // The lambdas below keep this pointer and the state pointer and run long after make() has
    // returned, so both objects must outlive the table.
    const ActivitiesScreenServices* s = &services;
    AdvancedTableParams<Activity> params;
    // The table's filters are ignored when choosing the source. A queried avatar id selects that
    // avatar's agenda for today, otherwise the hub's shared stream is used.
    params.dataStream = [s, state](const QList<TableFilter>&) -> std::optional<Stream<QList<Activity>>> {
        if (const std::optional<QString> id = state->arguments.queryAvatarId())
            return s->activities.todayAgenda(*id, state->accountId(), false);
        return s->hub.todaysOutstandingActivitiesStream();
    };
    CellWidget<Activity> assigned = ActivityColumns::assigned(state, 1.0);
    // When the screen is already narrowed to an avatar, the assigned column keeps its plain filter
    // and no pills are offered.
    if (!state->arguments.avatarFilter) {
        assigned.customFilterWidget
            = [s, state](const QList<TableFilter>& filters, TableFilterChange onChange, QWidget* into) {
                  return quickFilters(*s, state, filters, onChange, into);
              };
        assigned.customFilterVisibilityEnum = CustomFilterVisibilityEnum::BOTH;
        assigned.showTagsInBarFilter = false;
    }
    // This column carries the default sort, so the table opens ordered by statusOrder: approval
    // required, then rejected, then due.
    CellWidget<Activity> status { .columnName = ActivityColumns::header("page_activity", "column_status"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue = [](const Activity& a) { return ActivityTableCells::statusValue(a.status()); },
        .sortable = true,
        .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
        .entitySortComparator
        = [](const Activity& a,
              const Activity& b) { return Activity::sortByStatusConsequencesAndTime(a, b, statusOrder); },
        .width = 0.8 };
    if (state->arguments.defaultStatusFilter) {
        // The list is copied because the lambda below runs later and must not refer back to the
        // arguments.
        const QList<ActivityStatusEnum> statuses = *state->arguments.defaultStatusFilter;
        status.defaultFilterValues = [statuses] {
            QList<FilterValue> values;
            for (const ActivityStatusEnum shown : statuses)
                values.append(FilterValue(ActivityTableCells::statusValue(shown)));
            return values;
        };
    }
    // The order must match the cells returned by desktopRowBuilder: activity, assigned, reward,
    // status, action. Moving a column here without moving its cell puts content under the wrong
    // header.
    params.columns = { ActivityColumns::activity(2.0), assigned, ActivityColumns::reward(1.1), status,
        ActivityColumns::action(1.5) };
    params.mobileStyle = mobileStyle;

    AdvancedTableViewParams<Activity> view;
    view.desktopRowBuilder = [s, state](const Activity& a, QWidget* row) {
        const QString name = a.instance().displayName();
        return QList<QWidget*> {
            ActivityTableCells::activityCell(a, state->avatars, { .dueTime = &s->time }, row),
            ActivityTableCells::assignedCell(ActivityTableCells::assignedAvatars(a, state->avatars),
                state->account ? state->account->name() : QString(),
                QStringLiteral("tid_current_activity_assigned_names_") + name, row),
            ActivityTableCells::rewardCell(a, s->time, row),
            ActivityTableCells::statusCell(a, row),
            state->actions->actionCell(a, state->viewer(), row),
        };
    };
    view.onRowTap = [state](const Activity& a) { state->actions->preview(a); };
    view.rowTestId = [](const Activity& a) {
        return std::optional<QString>(QStringLiteral("tid_current_activity_") + a.instance().displayName());
    };
    view.tableId = QStringLiteral("today_activities_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = currentRowHeight;
    view.headerActionsBuilder
        = [state](const QList<Activity>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* into) {
              return state->addActivityButton(into);
          };
    view.mobile.cardBuilder = [s, state](const Activity& a, QWidget* into) {
        auto* frame = new QWidget(into);
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 8);
        column->addWidget(new GeneralActivityCard(state->avatars, a, s->time));
        // The buttons may be null, in which case the card stands alone in its frame.
        if (QWidget* buttons = state->actions->cardButtons(a, state->viewer(), frame))
            column->addWidget(buttons);
        return frame;
    };
    // Testing for the first row before anything else keeps rows[i - 1] from being read at -1. For
    // approval_required, approval_required, due the groups start at rows 0 and 2.
    view.mobile.groupHeaders.startsGroup = [](const QList<Activity>& rows, int i) {
        return i == 0 || rows[i - 1].status() != rows[i].status();
    };
    view.mobile.groupHeaders.header
        = [state](const QList<Activity>& rows, const TableGroup& group, const QList<TableFilter>&,
              QWidget* into) { return groupHeader(state, rows, group.start, into); };
    auto* table
        = new AdvancedTableWidget<Activity>(std::move(params), std::move(view), services.time, parent);
    table->setObjectName(QStringLiteral("today_activities_table"));
    return table;
}

} // namespace zentavo
