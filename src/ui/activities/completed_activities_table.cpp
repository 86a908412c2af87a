/*
 * Lists completed activities for a date range that is part of the query. The date column's filter,
 * by default the last 30 days, reaches dataStream, which asks the activity service for that range.
 * The time of the last change serves as the date column's value and as the day under which the
 * mobile cards are grouped. The lambdas keep pointers to the services and the state, so both must
 * outlive the table.
 */
#include "ui/activities/completed_activities_table.h"

#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/activity_service.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activities_screen_state.h"
#include "ui/activities/activity_columns.h"
#include "widgets/activity/activity_stateless_widgets.h"
#include "widgets/activity/activity_table_cells.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int completedRowHeight = 88;

// Gives an invalid QDateTime when the activity has no last change, so callers must check isValid()
// before using it. The date column and the day groups both go through here and so agree on the
// date.
QDateTime completedModified(const Activity& activity)
{
    return activity.fields().lastModifyAt ? TimestampExtensions::toDateTime(*activity.fields().lastModifyAt)
                                          : QDateTime();
}

// A badge with its dated tooltip and the date; a missing date leaves the text empty.
QWidget* completedLine(ActivityStatusEnum badge, const char* tooltip, const std::optional<Timestamp>& when,
    const QString& id, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QString date = when
        ? TZDateTimeExtensions::toFriendlyDateTime(TimestampExtensions::toDateTime(*when), true)
        : QString();
    QLabel* icon = ActivityStatelessWidgets::label(badge, line);
    // The tooltip's text has a place for the date, so a missing one is filled with question marks
    // instead of leaving a gap.
    icon->setToolTip(StringExtensions::inject(
        ActivityColumns::header("page_activity", tooltip), when ? date : QStringLiteral("?????")));
    row->addWidget(icon);
    auto* text = new PlainLabel(date, line);
    text->setObjectName(id);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
    row->addWidget(text, 1);
    return line;
}

} // namespace

QWidget* CompletedActivitiesTable::datesCell(const Activity& activity, QWidget* parent)
{
    const QString name = activity.instance().displayName();
    const Activity::Fields& f = activity.fields();
    auto* cell = new QWidget(parent);
    auto* lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // Two empty optionals are equal as well, so this branch also takes an activity with neither
    // date and then shows its last change. Otherwise both happened at the same moment, and one
    // line stands for the two.
    if (f.completedAt == f.approvedAt) {
        lines->addWidget(completedLine(ActivityStatusEnum::approved, "completed_approved_date_tooltip",
            f.approvedAt ? f.approvedAt : f.lastModifyAt,
            QStringLiteral("tid_historical_activity_approvedAt_") + name, cell));
        return cell;
    }
    // From here the dates differ, so at least one is set: completed at 10:00 and approved at 12:00
    // gives two lines, completed but not yet approved gives one.
    if (f.completedAt)
        lines->addWidget(completedLine(ActivityStatusEnum::approval_required, "completed_date_tooltip",
            f.completedAt, QStringLiteral("tid_historical_activity_completedAt_") + name, cell));
    if (f.approvedAt)
        lines->addWidget(completedLine(ActivityStatusEnum::approved, "approved_date_tooltip", f.approvedAt,
            QStringLiteral("tid_historical_activity_approvedAt_") + name, cell));
    return cell;
}

AdvancedTableWidget<Activity>* CompletedActivitiesTable::make(const ActivitiesScreenServices& services,
    const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent)
{
    const ActivitiesScreenServices* s = &services;
    // This text is more than a label: dataStream finds the date filter by comparing column names
    // with it. The column below must use the same string, or no range would be found and nothing
    // loaded.
    const QString dateHeader = ActivityColumns::header("global", "date");
    AdvancedTableParams<Activity> params;
    params.dataStream
        = [s, state, dateHeader](
              const QList<TableFilter>& databaseFilters) -> std::optional<Stream<QList<Activity>>> {
        // The first filter on the date column that holds a range decides the query; filters on
        // other columns are skipped.
        for (const TableFilter& filter : databaseFilters) {
            if (filter.first() == dateHeader && filter.last().isDateRange())
                return s->activities.completedActivities(
                    state->arguments.queryAvatarId(), filter.last().dateRange());
        }
        // Without a range there is no stream at all, rather than a query over the whole history.
        return std::nullopt;
    };
    const TimeService* clock = &services.time;
    // The order must match the five widgets that desktopRowBuilder returns.
    params.columns = {
        ActivityColumns::activity(2.0),
        ActivityColumns::assigned(state, 1.0),
        ActivityColumns::reward(1.2),
        CellWidget<Activity> { .columnName = dateHeader,
            .filterType = FilterTypeEnum::DATE_DB,
            .getValue =
                [](const Activity& a) {
                    // An activity without a last change gets an empty cell value instead of an
                    // invalid date.
                    const QDateTime at = completedModified(a);
                    return at.isValid() ? CellValue(at) : CellValue();
                },
            .sortable = true,
            .defaultFilterValues =
                [clock] {
                    // The clock is read on each call, so the 30 days count back from the moment
                    // the default is asked for, not from when the table was made.
                    return QList<FilterValue> { FilterValue(std::shared_ptr<const CustomDateRange>(
                        CustomDateRange::fromSelectionType(DateSelectionType::last_30_days, clock->now()))) };
                },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC),
            .width = 1.1 },
        ActivityColumns::action(1.2),
    };
    params.mobileStyle = mobileStyle;

    AdvancedTableViewParams<Activity> view;
    // state->actions is used here and in onRowTap without a check, so it must be set before rows
    // are shown.
    view.desktopRowBuilder = [s, state](const Activity& a, QWidget* row) {
        const QString name = a.instance().displayName();
        return QList<QWidget*> {
            ActivityTableCells::activityCell(
                a, state->avatars, { .consequenceMark = true, .greyed = true }, row),
            ActivityTableCells::assignedCell(ActivityTableCells::assignedAvatars(a, state->avatars),
                state->account ? state->account->name() : QString(),
                QStringLiteral("tid_historical_activity_assigned_names_") + name, row),
            ActivityTableCells::rewardCell(a, s->time, row),
            datesCell(a, row),
            state->actions->rejectCell(a, state->viewer(), row),
        };
    };
    view.onRowTap = [state](const Activity& a) { state->actions->preview(a); };
    view.rowTestId = [](const Activity& a) {
        return std::optional<QString>(
            QStringLiteral("tid_historical_activity_") + a.instance().displayName());
    };
    view.tableId = QStringLiteral("historical_activities_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = completedRowHeight;
    view.headerActionsBuilder
        = [state](const QList<Activity>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* into) {
              return state->addActivityButton(into);
          };
    view.mobile.cardBuilder = [s, state](const Activity& a, QWidget* into) {
        return new GeneralActivityCard(state->avatars, a, s->time, nullptr, nullptr, into);
    };
    // A row without a last change joins the day above: it has no day of its own to head.
    view.mobile.groupHeaders.startsGroup = [clock](const QList<Activity>& rows, int i) {
        const QDateTime at = completedModified(rows[i]);
        // An undated row opens a group only at the very top, where there is no day above to join.
        if (!at.isValid())
            return i == 0;
        if (i == 0)
            return true;
        const QDateTime now = TimestampExtensions::toDateTime(clock->now());
        // Looks back past undated rows for the last dated one. With Monday, undated, Monday, the
        // third row steps back from 1 to 0, finds the same day and opens no group. The search
        // stops at row 0 even if that is undated, which the check on before handles.
        int previous = i - 1;
        while (previous > 0 && !completedModified(rows[previous]).isValid())
            --previous;
        const QDateTime before = completedModified(rows[previous]);
        // Compares the header texts themselves, both made with the same now, so a group begins
        // just where the heading would change. If all rows above are undated, the first dated row
        // begins its own group.
        return !before.isValid()
            || TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(before, now)
            != TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(at, now);
    };
    view.mobile.groupHeaders.header = [clock](const QList<Activity>& rows, const TableGroup& group,
                                          const QList<TableFilter>&, QWidget* into) {
        // The group's first row supplies the day. It is undated only in a group at the top of the
        // list, whose header then stays empty.
        const QDateTime at = completedModified(rows[group.start]);
        auto* label = new PlainLabel(at.isValid() ? TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
                                         at, TimestampExtensions::toDateTime(clock->now()))
                                                  : QString(),
            into);
        label->setObjectName(QStringLiteral("day_header"));
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
        return static_cast<QWidget*>(label);
    };
    auto* table
        = new AdvancedTableWidget<Activity>(std::move(params), std::move(view), services.time, parent);
    table->setObjectName(QStringLiteral("historical_activities_table"));
    return table;
}

} // namespace zentavo
