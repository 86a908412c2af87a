/*
 * Turns a stream of scheduled activities into a table, with a row of six cells for each activity
 * on desktop and a stacked card in the mobile layout. Small static functions derive status, colour
 * and texts from an activity's first calendar and its reminders. make() combines them in lambdas
 * that the table calls later, whenever it needs data, a cell value or a row. Statuses and due
 * texts depend on the current time, so the lambdas ask the time service on each call instead of
 * keeping a time from when the table was made.
 */
#include "ui/activities/scheduled_activities_table.h"

#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/activity_service.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activities_screen_state.h"
#include "ui/activities/activity_columns.h"
#include "widgets/activity/activity_table_cells.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// In pixels. The schedule cell stacks up to three labels in this height: date range, schedule
// title and due time.
constexpr int scheduledRowHeight = 96;
// Material icons check, timer_off, schedule and notifications.
constexpr char32_t scheduledCheckGlyph = 0xe5ca;
constexpr char32_t scheduledTimerOffGlyph = 0xe426;
constexpr char32_t scheduledClockGlyph = 0xe8b5;
constexpr char32_t scheduledBellGlyph = 0xe7f4;

// The row builder asks this before adding the date range line, and dateRangeText() asks it again
// to return an empty text. A calendar with recurrence NONE is treated like a ONE_OFF one.
bool scheduledRepeats(const Calendar& calendar)
{
    return calendar.recurrenceType() != RecurrenceType::NONE
        && calendar.recurrenceType() != RecurrenceType::ONE_OFF;
}

// The id becomes the object name, by which the label can be found. The dark text style is applied
// here once; a caller that wants another colour applies its own style afterwards, as the status
// cell does.
PlainLabel* scheduledLabel(const QString& text, const QString& id, QWidget* parent, bool bold = false)
{
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(id);
    label->setWordWrap(true);
    (bold ? KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText))
          : KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)))
        .applyTo(label);
    return label;
}

// The status column's value is this title, not the enum value. An activity without a calendar
// gives an empty text.
QString scheduledStatusText(const Activity& activity, const Timestamp& now)
{
    const std::optional<CalendarStatus> status = ScheduledActivitiesTable::statusAt(activity, now);
    return status ? title(*status) : QString();
}

} // namespace

std::optional<CalendarStatus> ScheduledActivitiesTable::statusAt(
    const Activity& activity, const Timestamp& now)
{
    // Must come before first(), which may not be called on an empty list. Later calendars have no
    // say in the status.
    if (activity.fields().calendars.isEmpty())
        return std::nullopt;
    return activity.fields().calendars.first().getStatus(now);
}

QString ScheduledActivitiesTable::remindersText(const Activity& activity)
{
    QStringList titles;
    for (const Reminder& reminder : activity.fields().reminders)
        titles.append(reminder.title());
    // Titles A, B and C give "A, B, C"; a fourth one, D, gives "A, B, C...". No reminders give an
    // empty text.
    if (titles.size() <= 3)
        return titles.join(QStringLiteral(", "));
    return titles.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral("...");
}

QString ScheduledActivitiesTable::dateRangeText(const Activity& activity)
{
    // An empty text stands both for "no calendar" and for "does not repeat", so a caller that
    // wants no blank line has to test these cases itself.
    if (activity.fields().calendars.isEmpty())
        return QString();
    const Calendar& calendar = activity.fields().calendars.first();
    if (!scheduledRepeats(calendar))
        return QString();
    const QString start
        = TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(calendar.startDate()));
    // A schedule without an end has only its start put into the translated "from_date" text. The
    // end date is dereferenced below, so this return has to stay ahead of it.
    if (!calendar.endDate())
        return StringExtensions::inject(ActivityColumns::header("manage_schedule_view", "from_date"), start);
    return start + QStringLiteral(" - ")
        + TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(*calendar.endDate()));
}

QColor ScheduledActivitiesTable::statusColour(CalendarStatus status)
{
    switch (status) {
    case CalendarStatus::ACTIVE:
        return KitPalette::color(KitPalette::switchGreen);
    case CalendarStatus::EXPIRED:
        return KitPalette::color(KitPalette::pink);
    // PLANNED leaves the switch and takes the final return, which also gives the function a result
    // for a value outside the enum. Without a default case, compilers can warn when a new status
    // is not handled here.
    case CalendarStatus::PLANNED:
        break;
    }
    return KitPalette::color(KitPalette::brandBlue);
}

AdvancedTableWidget<Activity>* ScheduledActivitiesTable::make(const ActivitiesScreenServices& services,
    const ActivitiesScreenState* state, std::optional<bool> mobileStyle, QWidget* parent)
{
    // The lambdas run long after this call has returned. They copy this pointer and the state
    // pointer, so the services and the screen state have to outlive the table.
    const ActivitiesScreenServices* s = &services;
    AdvancedTableParams<Activity> params;
    // The table's filters are not passed to the query; only avatar and account narrow it. Both are
    // read from the state when the table asks for the stream, not when the table is made.
    params.dataStream = [s, state](const QList<TableFilter>&) {
        return s->activities.scheduledActivitiesTableStream(
            state->arguments.queryAvatarId(), state->accountId());
    };
    // The order here has to match the list of widgets the desktop row builder returns: activity,
    // assigned, reward, schedule, reminders, status. A column added, moved or removed here needs
    // the same change there.
    params.columns = {
        ActivityColumns::activity(2.0),
        ActivityColumns::assigned(state, 1.0),
        ActivityColumns::reward(0.8),
        CellWidget<Activity> { .columnName = ActivityColumns::header("page_activity", "column_schedule"),
            .getValue =
                [s](const Activity& a) {
                    // The value covers all calendars of the activity, while the desktop row shows
                    // just the first: an activity with two calendars gives two titles here and one
                    // in its cell.
                    CellValue::List titles;
                    for (const Calendar& calendar : a.fields().calendars)
                        titles.push_back(CellValue(calendar.prettyTitle(s->time.now(), false)));
                    return CellValue(std::move(titles));
                },
            .width = 1.0 },
        CellWidget<Activity> { .columnName = ActivityColumns::header("global", "reminders"), .width = 1.0 },
        CellWidget<Activity> { .columnName = ActivityColumns::header("page_activity", "column_status"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [s](const Activity& a) { return CellValue(scheduledStatusText(a, s->time.now())); },
            .sortable = true,
            .defaultFilterValues =
                [] {
                    // These have to equal what getValue returns, hence titles and not enum values.
                    // The empty text of an activity without a calendar matches neither of them.
                    return QList<FilterValue> { FilterValue(CellValue(title(CalendarStatus::ACTIVE))),
                        FilterValue(CellValue(title(CalendarStatus::PLANNED))) };
                },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
            .width = 0.9 },
    };
    params.mobileStyle = mobileStyle;

    AdvancedTableViewParams<Activity> view;
    view.desktopRowBuilder = [s, state](const Activity& a, QWidget* row) {
        const QString name = a.instance().displayName();
        // Read once per row, so that schedule title, due text and status refer to the same moment
        // even if the day changes while the row is being built.
        const Timestamp now = s->time.now();
        auto* schedule = new QWidget(row);
        auto* lines = new QVBoxLayout(schedule);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        if (!a.fields().calendars.isEmpty()) {
            const Calendar& calendar = a.fields().calendars.first();
            // Without this test a one-off schedule would get an empty first line from
            // dateRangeText().
            if (scheduledRepeats(calendar))
                lines->addWidget(
                    scheduledLabel(dateRangeText(a), QStringLiteral("tid_date_range_") + name, schedule));
            lines->addWidget(scheduledLabel(calendar.prettyTitle(now, false),
                QStringLiteral("tid_activity_schedule_type_") + name, schedule, true));
            // Added even without a time slot, then with an empty text, so the label can be found
            // in each row that has a calendar.
            lines->addWidget(
                scheduledLabel(a.fields().timeSlot ? a.fields().timeSlot->activityDueTitle(now) : QString(),
                    QStringLiteral("tid_activity_schedule_timeslot_") + name, schedule));
        }
        auto* reminders = new QWidget(row);
        auto* bellRow = new QHBoxLayout(reminders);
        bellRow->setContentsMargins(0, 0, 0, 0);
        bellRow->setSpacing(4);
        // Only the bell depends on there being reminders; the label beside it is added in both
        // cases.
        if (!a.fields().reminders.isEmpty())
            bellRow->addWidget(
                MaterialIconFont::label(scheduledBellGlyph, KitPalette::color(KitPalette::darkText), 16), 0,
                Qt::AlignTop);
        bellRow->addWidget(scheduledLabel(remindersText(a),
                               QStringLiteral("tid_activity_schedule_reminders_") + name, reminders),
            1);
        auto* statusCell = new QWidget(row);
        auto* statusRow = new QHBoxLayout(statusCell);
        statusRow->setContentsMargins(0, 0, 0, 0);
        statusRow->setSpacing(4);
        // Without a calendar the cell stays an empty widget. It is still returned with the others,
        // so the row keeps its six cells.
        if (const std::optional<CalendarStatus> status = statusAt(a, now)) {
            const QColor colour = statusColour(*status);
            // PLANNED is the remaining case, as in statusColour(): active is a green check,
            // expired a pink timer_off and planned a blue clock.
            const char32_t glyph = *status == CalendarStatus::ACTIVE ? scheduledCheckGlyph
                : *status == CalendarStatus::EXPIRED                 ? scheduledTimerOffGlyph
                                                                     : scheduledClockGlyph;
            statusRow->addWidget(MaterialIconFont::label(glyph, colour, 16));
            PlainLabel* text = scheduledLabel(
                title(*status), QStringLiteral("tid_activity_schedule_status_") + name, statusCell);
            // Replaces the dark style set by scheduledLabel(), so the text has the colour of its
            // glyph.
            KitTextStyle::regular(14, colour).applyTo(text);
            statusRow->addWidget(text, 1);
        }
        return QList<QWidget*> {
            ActivityTableCells::activityCell(a, state->avatars, { .consequenceMark = true }, row),
            ActivityTableCells::assignedCell(ActivityTableCells::assignedAvatars(a, state->avatars),
                state->account ? state->account->name() : QString(),
                QStringLiteral("tid_scheduled_activity_assigned_names_") + name, row),
            ActivityTableCells::rewardCell(a, s->time, row),
            schedule,
            reminders,
            statusCell,
        };
    };
    view.onRowTap = [state](const Activity& a) {
        // The popup needs the host that the actions provide; without actions a tap does nothing.
        if (!state->actions)
            return;
        ActivityRowActions::openInPopup(state->actions->host(), QStringLiteral("ActivityDialog"),
            { { QStringLiteral("activity"), QVariant::fromValue(a) } });
    };
    // Built from the display name, like the label ids in the rows, so renaming an activity changes
    // its ids.
    view.rowTestId = [](const Activity& a) {
        return std::optional<QString>(QStringLiteral("tid_scheduled_activity_") + a.instance().displayName());
    };
    view.tableId = QStringLiteral("scheduled_activities_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = scheduledRowHeight;
    view.headerActionsBuilder
        = [state](const QList<Activity>&, const QList<TableFilter>&, TableColumnFilterChange, QWidget* into) {
              return state->addActivityButton(into);
          };
    // Unlike the desktop row, the card leaves out a label that would have no text: schedule, due
    // time and reminders each appear only when the activity has them.
    view.mobile.cardBuilder = [s, state](const Activity& a, QWidget* into) {
        const QString name = a.instance().displayName();
        const Timestamp now = s->time.now();
        auto* frame = new QWidget(into);
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 8);
        column->addWidget(new GeneralActivityCard(state->avatars, a, s->time));
        if (!a.fields().calendars.isEmpty())
            column->addWidget(scheduledLabel(a.fields().calendars.first().prettyTitle(now, false),
                QStringLiteral("tid_activity_schedule_") + name, frame));
        if (a.fields().timeSlot)
            column->addWidget(scheduledLabel(a.fields().timeSlot->activityDueTitle(now),
                QStringLiteral("tid_activity_schedule_timeslot_") + name, frame));
        // The card lists all reminder titles and does not use remindersText(), which cuts after
        // three: five reminders show five titles here and three with "..." on desktop.
        if (!a.fields().reminders.isEmpty()) {
            QStringList titles;
            for (const Reminder& reminder : a.fields().reminders)
                titles.append(reminder.title());
            column->addWidget(scheduledLabel(titles.join(QStringLiteral(", ")),
                QStringLiteral("tid_activity_schedule_reminders_") + name, frame));
        }
        return frame;
    };
    // Both parameter sets are moved into the table, so settings have to be made above this point.
    auto* table
        = new AdvancedTableWidget<Activity>(std::move(params), std::move(view), services.time, parent);
    table->setObjectName(QStringLiteral("scheduled_activities_table"));
    return table;
}

} // namespace zentavo
