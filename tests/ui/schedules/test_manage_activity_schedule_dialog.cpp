/*
 * Runs the activity schedule dialog inside a modal bottom sheet and works it by object name, as a
 * user would, through clicks, dropdown values and typed times. A test builds an Activity and
 * perhaps a ModeRule, opens the sheet, changes controls, and then reads either the live dialog or
 * the value the sheet closed with. The closing value arrives asynchronously through a shared slot,
 * so tests poll for it before unpacking the activity and rule pair. A fresh rig per row pins the
 * clock and supplies the services, modes and window, which is why dates and times can be compared
 * exactly. Table rows use sentinels such as -1, 0 or an empty list for "not set", and the matching
 * test body turns these back into empty optionals.
 */
#include "foundation/time_service.h"
#include "foundation/variant_record.h"
#include "model/mode_rule_meta_type.h"
#include "model/reminder_meta_type.h"
#include "support/ui/schedules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/schedules/manage_activity_schedule_dialog.h"
#include "ui/schedules/schedule_date_section.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/month_grid.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/fields/time_field.h"
#include "widgets/fields/value_picker_dialog.h"
#include "widgets/fields/value_picker_field.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// Held in 64 bits because multiples overflow an int: 30 * dayMs is already 2,592,000,000.
const qint64 dayMs = 86'400'000;
// The rig's day, 2 January 2026, at midnight (UTC in the tests).
const qint64 todayMs = PinServicesRig::defaultNowMs - PinServicesRig::defaultNowMs % dayMs;

Timestamp at(qint64 ms)
{
    return Timestamp::fromMillisecondsSinceEpoch(ms);
}

// A calendar that starts today with a single slot from 0 to 0. That slot belongs to the calendar
// and is separate from the activity's own timeSlot, which withSlot sets. The defaults give no
// entries, no end date and a repeat interval of 1.
Calendar calendarOf(RecurrenceType type, QStringList entries = {}, std::optional<qint64> endMs = std::nullopt,
    qint64 interval = 1)
{
    return Calendar(Calendar::Fields {
        .startDate = at(todayMs),
        .endDate = endMs ? std::optional<Timestamp>(at(*endMs)) : std::nullopt,
        .timeSlots = { CalendarTimeSlot(std::nullopt, 0, 0) },
        .recurrenceType = type,
        .recurrenceList = std::move(entries),
        .repeatInterval = interval,
    });
}

// The slot change is passed as a function returning an optional, so an empty slot can be handed
// over as a value too. The id is passed along again with the change, as in the other Activity
// copies here.
Activity withSlot(Activity activity, std::optional<CalendarTimeSlot> slot)
{
    return activity.copyWith(Activity::Changes { .id = activity.id(), .timeSlot = [slot] { return slot; } });
}

// Builds the object name of a day's check button from its label and the entry it stands for. Label
// 1 with entry 1-3 gives "tid_checkboxTuple{first: 1, second: 1-3}". The entry matters for annual
// schedules, where the same label appears under each month and only the second part tells the
// buttons apart.
QString dayButton(const QString& label, const QString& entry)
{
    return QStringLiteral("tid_checkboxTuple{first: ") + label + QStringLiteral(", second: ") + entry
        + QLatin1Char('}');
}

// Keeps the order of the list, so comparing the result checks the order of the modes as well as
// which ones are there.
QStringList idsOf(const QList<Profile>& modes)
{
    QStringList ids;
    for (const Profile& mode : modes)
        ids.append(mode.id());
    return ids;
}

} // namespace

// The activity's schedule dialog, driven on its controls: how it starts from the activity and
// its rule, the recurrence choices, the checks and what save hands back.
class TestManageActivityScheduleDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SchedulesRig> rig_;
    // What the sheet closed with; unset while it is open.
    std::shared_ptr<std::optional<std::optional<QVariant>>> closed_;

    // Needs a live rig, so it may be used only between init and cleanup.
    WidgetTestWindow& window() { return *rig_->pins.window; }
    // Looks up by object name and type together. The result is null when nothing matches, and
    // several tests use that to show that a section is absent.
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Shows the dialog and arms closed_ for its answer. The state has two layers: the outer
    // optional is empty while the sheet is open, and the inner one is empty when the sheet closes
    // without an answer. The returned pointer is for looking at the dialog while it is open; once
    // it has closed, tests go through closed_ or result().
    ManageActivityScheduleDialog* open(const Activity& activity, std::optional<ModeRule> rule = std::nullopt)
    {
        // An empty widget serves as the page that the sheet is shown over, so it has to be in the
        // window before showInModalBottomSheet asks for window().page().
        rig_->show(new QWidget, 1000);
        auto* dialog = new ManageActivityScheduleDialog(*rig_->services, activity, std::move(rule));
        closed_ = std::make_shared<std::optional<std::optional<QVariant>>>();
        // The callback holds its own copy of the shared pointer instead of reaching through the
        // test object. A late answer therefore still has somewhere valid to go, even after another
        // open() has replaced closed_.
        WidgetExtension::showInModalBottomSheet(window().page(), dialog)
            .then([closed = closed_](std::optional<QVariant> result) { *closed = std::move(result); });
        WidgetTestWindow::settle();
        return dialog;
    }
    // QVERIFY2 returns from the function it stands in, so a missing control is recorded as a
    // failure and ends this helper, while the calling test carries on with its next statement. The
    // macro also needs a void function, which is why tap, choose and setTime return nothing.
    void tap(const QString& id)
    {
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    // Sets a dropdown by the name of its value, without opening its list. setTestValue must report
    // true, so a value the field does not accept fails here and not in some later comparison.
    // Settling afterwards lets sections that depend on the choice update before the next lookup.
    void choose(const QString& dropdown, const QString& value)
    {
        auto* field = find<InputDropdownFieldBase>(dropdown);
        QVERIFY2(field, qPrintable(dropdown));
        QVERIFY(field->setTestValue(value));
        WidgetTestWindow::settle();
    }
    // Takes the time as text, while slots count seconds from midnight: "19:30" becomes 19 * 3600 +
    // 30 * 60 = 70200.
    void setTime(const QString& field, const QString& time)
    {
        auto* control = find<TimeField>(field);
        QVERIFY2(control, qPrintable(field));
        QVERIFY(control->setTestValue(time));
        WidgetTestWindow::settle();
    }
    // The pair the dialog closed with.
    std::pair<Activity, std::optional<ModeRule>> result()
    {
        // Call this only after waiting for closed_ to have a value, since value() throws on an
        // empty optional. The activity is required in the answer and is unwrapped at once; the
        // rule stays optional because a save may rightly give none.
        const QVariantMap answer = closed_->value().value_or(QVariant()).toMap();
        return { variantRecord<Activity>(answer.value(QStringLiteral("activity"))).value(),
            variantRecord<ModeRule>(answer.value(QStringLiteral("modeRule"))) };
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, not just once per test function, so no
    // row sees the window, services or recorded calls of the one before it.
    void init() { rig_ = std::make_unique<SchedulesRig>(); }
    void cleanup() { rig_.reset(); }

    // Slot and end columns are seconds from midnight, for example 28800 for 08:00 and 64800 for
    // 18:00. The expected columns describe what the dialog shows right after opening, before any
    // control is touched.
    void itStartsFromTheActivityAndItsRule_data()
    {
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<qint64>("slotStart");
        QTest::addColumn<qint64>("slotEnd");
        QTest::addColumn<QStringList>("ruleModes");
        QTest::addColumn<bool>("noRewards");
        QTest::addColumn<int>("timeType");
        QTest::addColumn<qint64>("shownEnd");
        QTest::addColumn<int>("consequence");
        QTest::addColumn<QStringList>("chosen");
        // Stands for "no slot". Zero cannot be used for this, because 0 is a real start, the one
        // that due slots have.
        const qint64 none = -1;
        // With neither a calendar nor a slot the dialog proposes a due time of its own: 22 * 3600
        // = 79200.
        QTest::newRow("no schedule: due at 22:00")
            << false << none << none << QStringList {} << false << int(ScheduleTimeType::DUE) << 79200LL
            << int(ConsequencesType::NONE) << QStringList {};
        // Once a calendar exists, a missing slot is read as a deliberate "no due time" instead of
        // falling back to 22:00.
        QTest::newRow("schedule without slot")
            << true << none << none << QStringList {} << false << int(ScheduleTimeType::NO_DUE_TIME) << 0LL
            << int(ConsequencesType::NONE) << QStringList {};
        // The start decides between the two timed kinds. A slot from 28800 opens as a range, while
        // the rows below, which start at 0, open as due at their end.
        QTest::newRow("08:00 to 10:00")
            << true << 28800LL << 36000LL << QStringList {} << false << int(ScheduleTimeType::RANGE)
            << 36000LL << int(ConsequencesType::NONE) << QStringList {};
        // The entry ALL selects the "all modes" consequence and is not treated as a mode id, so
        // the list of chosen modes stays empty.
        QTest::newRow("rule over every mode")
            << true << 0LL << 64800LL << QStringList { "ALL" } << false << int(ScheduleTimeType::DUE)
            << 64800LL << int(ConsequencesType::BLOCK_ALL_MODES) << QStringList {};
        // The hub lists the modes by id: m-games, m-video, m1.
        QTest::newRow("rule over two modes, chosen in the account's order")
            << true << 0LL << 64800LL << QStringList { SchedulesRig::school, SchedulesRig::video } << false
            << int(ScheduleTimeType::DUE) << 64800LL << int(ConsequencesType::BLOCK_SOME_MODES)
            << QStringList { SchedulesRig::video, SchedulesRig::school };
        // This consequence comes from a flag on the activity itself, so it is recognised without a
        // rule.
        QTest::newRow("no rule, no rewards")
            << true << 0LL << 64800LL << QStringList {} << true << int(ScheduleTimeType::DUE) << 64800LL
            << int(ConsequencesType::NO_REWARDS) << QStringList {};
    }
    void itStartsFromTheActivityAndItsRule()
    {
        QFETCH(bool, scheduled);
        QFETCH(qint64, slotStart);
        QFETCH(qint64, slotEnd);
        QFETCH(QStringList, ruleModes);
        QFETCH(bool, noRewards);
        QFETCH(int, timeType);
        QFETCH(qint64, shownEnd);
        QFETCH(int, consequence);
        QFETCH(QStringList, chosen);
        Activity activity = SchedulesRig::activity(QStringLiteral("a1"),
            scheduled ? QList<Calendar> { calendarOf(RecurrenceType::WEEKLY, { "Mon" }) }
                      : QList<Calendar> {});
        // The test is on >= 0 so that slots starting at midnight are applied as well; only the -1
        // rows leave the activity without one.
        if (slotStart >= 0)
            activity = withSlot(activity, CalendarTimeSlot(std::nullopt, slotStart, slotEnd));
        if (noRewards)
            activity = activity.copyWith(Activity::Changes {
                .id = activity.id(), .consequencesNoRewards = [] { return std::optional<bool>(true); } });
        // An empty list means that no rule is passed at all. A row therefore cannot describe a
        // rule that exists but has no modes.
        const std::optional<ModeRule> rule = ruleModes.isEmpty()
            ? std::nullopt
            : std::optional<ModeRule>(
                SchedulesRig::rule(QStringLiteral("r1"), QStringLiteral("Overdue"), ruleModes));
        ManageActivityScheduleDialog* dialog = open(activity, rule);
        QCOMPARE(int(dialog->timeType()), timeType);
        QCOMPARE(dialog->timeSlot().endTime(), shownEnd);
        QCOMPARE(int(dialog->consequence()), consequence);
        QCOMPARE(idsOf(dialog->chosenModes()), chosen);
        // The time section shows only with a schedule.
        QCOMPARE(find(QStringLiteral("manage_schedule_time_type")) != nullptr, scheduled);
        // Together with the check above, this pins that exactly one of the two is present: the
        // time section or the note.
        QCOMPARE(find(QStringLiteral("tid_no_schedule_note")) != nullptr, !scheduled);
    }

    // Each row starts either without a schedule or from a weekly one, picks a recurrence kind and
    // states the calendar that should result. keepsDates covers the end date and the repeat
    // interval together, as they are kept or dropped as a pair.
    void recurrenceChoicesReplaceTheSchedule_data()
    {
        QTest::addColumn<bool>("fromWeekly");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("keepsDates");
        // One-off and dated schedules list their days in this form, so the pinned day is the entry
        // "02-01-2026".
        const QString today = QDate(2026, 1, 2).toString(QStringLiteral("dd-MM-yyyy"));
        // Picking one-off with no schedule leaves things as they are. The same choice from a
        // weekly schedule, further down, does produce a one-off on today.
        QTest::newRow("none to one-off: still none") << false << "ONE_OFF"
                                                     << "" << QStringList {} << false;
        QTest::newRow("none to daily") << false << "DAILY"
                                       << "DAILY" << QStringList {} << false;
        // Weekend and weekdays fill in their fixed days at once, while plain weekly starts with an
        // empty list for the user to tick.
        QTest::newRow("none to weekend") << false << "WEEKEND"
                                         << "WEEKEND" << QStringList { "Sat", "Sun" } << false;
        QTest::newRow("none to weekdays")
            << false << "WEEKDAYS"
            << "WEEKDAYS" << QStringList { "Mon", "Tue", "Wed", "Thu", "Fri" } << false;
        QTest::newRow("none to weekly") << false << "WEEKLY"
                                        << "WEEKLY" << QStringList {} << false;
        // NONE is a recurrence kind of its own, a list of single dates, and not the absence of a
        // schedule. It starts with today as its first date.
        QTest::newRow("none to dated") << false << "NONE"
                                       << "NONE" << QStringList { today } << false;
        // Choosing the kind that is already set must not rebuild the calendar, or the ticked
        // Monday would be lost.
        QTest::newRow("weekly to weekly: unchanged") << true << "WEEKLY"
                                                     << "WEEKLY" << QStringList { "Mon" } << true;
        QTest::newRow("weekly to one-off") << true << "ONE_OFF"
                                           << "ONE_OFF" << QStringList { today } << false;
        QTest::newRow("weekly to daily") << true << "DAILY"
                                         << "DAILY" << QStringList {} << false;
        // Monthly and annual keep the end date and interval of the weekly schedule but not its
        // entries, since "Mon" names no day of a month or year.
        QTest::newRow("weekly to monthly keeps dates") << true << "MONTHLY"
                                                       << "MONTHLY" << QStringList {} << true;
        QTest::newRow("weekly to annually keeps dates") << true << "ANNUALLY"
                                                        << "ANNUALLY" << QStringList {} << true;
    }
    void recurrenceChoicesReplaceTheSchedule()
    {
        QFETCH(bool, fromWeekly);
        QFETCH(QString, chosen);
        QFETCH(QString, type);
        QFETCH(QStringList, entries);
        QFETCH(bool, keepsDates);
        // The end date 30 days on and the interval of 2 both differ from what a fresh calendar
        // has, so a kept value can be told from a reset one.
        const Calendar weekly = calendarOf(RecurrenceType::WEEKLY, { "Mon" }, todayMs + 30 * dayMs, 2);
        ManageActivityScheduleDialog* dialog = open(SchedulesRig::activity(
            QStringLiteral("a1"), fromWeekly ? QList<Calendar> { weekly } : QList<Calendar> {}));
        choose(QStringLiteral("manage_schedule_recurrence_type"), chosen);
        const std::optional<Calendar>& schedule = dialog->schedule();
        QCOMPARE(schedule ? valueName(schedule->recurrenceType()) : QString(), type);
        // The type comparison above has already covered the row that ends without a schedule; the
        // checks below need a calendar to read.
        if (!schedule)
            return;
        QCOMPARE(schedule->recurrenceList(), entries);
        // Without a schedule a weekly kind starts now, the others at the start of today.
        const bool startsNow = !fromWeekly && chosen == QStringLiteral("WEEKLY");
        QCOMPARE(schedule->startDate(), at(startsNow ? PinServicesRig::defaultNowMs : todayMs));
        QCOMPARE(schedule->endDate().has_value(), keepsDates);
        QCOMPARE(schedule->repeatInterval(), keepsDates ? 2 : 1);
    }

    // Begins with an unsaved activity without a schedule and goes through the date picker. The
    // 20th is 18 days after the pinned 2 January, hence todayMs + 18 * dayMs for the start.
    void aPickedStartMakesAOneOffOnThatDay()
    {
        ManageActivityScheduleDialog* dialog = open(SchedulesRig::activity(std::nullopt));
        auto* field = find<InputField>(QStringLiteral("manage_schedule_view::date"));
        QVERIFY(field);
        // This test does not pin the English texts, so the field shows the key of its text.
        QCOMPARE(field->text(), QStringLiteral("data_time_extensions::anytime"));
        WidgetTestWindow::click(field->lineEdit());
        auto* grid = find<MonthGrid>(QStringLiteral("date_picker_grid"));
        QVERIFY(grid);
        // The day is hit by position, at the centre of its rectangle in the grid. This works
        // without paging because the picker opens on the month of the pinned day.
        WidgetTestWindow::click(grid, grid->dayRect(QDate(2026, 1, 20)).center());
        tap(QStringLiteral("global::ok"));
        // The picker's answer reaches the dialog through the event loop, so the schedule is polled
        // for. The wait also guards the dereferences that follow.
        QTRY_VERIFY(dialog->schedule().has_value());
        QCOMPARE(dialog->schedule()->recurrenceType(), RecurrenceType::ONE_OFF);
        QCOMPARE(dialog->schedule()->recurrenceList(), QStringList { QStringLiteral("20-01-2026") });
        QCOMPARE(dialog->schedule()->startDate(), at(todayMs + 18 * dayMs));
        QVERIFY(find(QStringLiteral("manage_schedule_time_type")));
    }

    // The unit depends on the kind as well as on the count: weekdays and weekly schedules both
    // repeat in weeks, daily ones in days.
    void theRepeatUnitFollowsTheInterval_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<QString>("unit");
        QTest::newRow("1 day") << int(RecurrenceType::DAILY) << 1LL << "day";
        QTest::newRow("2 days") << int(RecurrenceType::DAILY) << 2LL << "days";
        QTest::newRow("1 week") << int(RecurrenceType::WEEKDAYS) << 1LL << "week";
        QTest::newRow("99 weeks") << int(RecurrenceType::WEEKLY) << 99LL << "weeks";
    }
    void theRepeatUnitFollowsTheInterval()
    {
        QFETCH(int, type);
        QFETCH(qint64, interval);
        QFETCH(QString, unit);
        // The English texts: a day's unit is the form of "days" for the count.
        rig_->pinEnglish();
        // Opened only after the English texts are pinned, so that the label is built from them and
        // not from keys.
        open(SchedulesRig::activity(QStringLiteral("a1"),
            { calendarOf(static_cast<RecurrenceType>(type), { "Mon" }, std::nullopt, interval) }));
        auto* label = find<QLabel>(QStringLiteral("tid_repeat_unit"));
        QVERIFY(label);
        QCOMPARE(label->text(), unit);
    }

    // Picks the interval on the value wheel and checks both the stored number and the unit label
    // beside it.
    void aPickedIntervalIsKept()
    {
        ManageActivityScheduleDialog* dialog
            = open(SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::DAILY) }));
        auto* picker = find<InputField>(QStringLiteral("manage_schedule_repeat_every_picker"));
        QVERIFY(picker);
        WidgetTestWindow::click(picker->lineEdit());
        auto* wheel = find<ValuePickerDialogBase>(QStringLiteral("value_picker_dialog"));
        QVERIFY(wheel);
        // The wheel takes an index counted from 0 while intervals begin at 1, so index 2 selects
        // the interval 3 expected below.
        wheel->setValueIndex(2);
        WidgetTestWindow::click(wheel->frame()->saveButton());
        QTRY_COMPARE(dialog->schedule()->repeatInterval(), 3);
        QCOMPARE(find<QLabel>(QStringLiteral("tid_repeat_unit"))->text(),
            QStringLiteral("data_time_extensions::days"));
    }

    // The monthly grid holds a button numbered 32, which is no day of any month. It has to stay
    // hidden and must not add an entry even when its click is triggered.
    void theHiddenDaysTakeNoTaps()
    {
        ManageActivityScheduleDialog* dialog
            = open(SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::MONTHLY) }));
        // Searches from the top-level window with findChildren, which returns hidden widgets as
        // well. The size check comes before first(), which must not be called on an empty list.
        const QList<QPushButton*> hidden = window().window()->findChildren<QPushButton*>(
            dayButton(QStringLiteral("32"), QStringLiteral("32")));
        QCOMPARE(hidden.size(), qsizetype(1));
        QVERIFY(hidden.first()->isHidden());
        // QPushButton::click() acts in code and does not depend on the button being visible,
        // unlike a mouse click. The list staying empty therefore says something about the dialog
        // and not just about the button being out of reach.
        hidden.first()->click();
        WidgetTestWindow::settle();
        QVERIFY(dialog->schedule()->recurrenceList().isEmpty());
        // The counterpart on a visible day: the same kind of tap does add its entry.
        tap(dayButton(QStringLiteral("31"), QStringLiteral("31")));
        QCOMPARE(dialog->schedule()->recurrenceList(), QStringList { QStringLiteral("31") });
    }

    // Annual entries are written day-month, so "1-1" is 1 January and "5-3" is 5 March. The grid
    // shows one month at a time, and changing the month must leave entries of other months in the
    // list.
    void anotherMonthKeepsTheOtherMonthsDays()
    {
        ManageActivityScheduleDialog* dialog
            = open(SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::ANNUALLY) }));
        tap(dayButton(QStringLiteral("1"), QStringLiteral("1-1")));
        choose(QStringLiteral("calendar_dialog_repeat_on"), QStringLiteral("MARCH"));
        // Both months have a button labelled 1. The one for March must not look chosen just
        // because 1 January is.
        QVERIFY(!find<QPushButton>(dayButton(QStringLiteral("1"), QStringLiteral("1-3")))
                     ->property("chosen")
                     .toBool());
        tap(dayButton(QStringLiteral("5"), QStringLiteral("5-3")));
        QCOMPARE(dialog->schedule()->recurrenceList(), (QStringList { "1-1", "5-3" }));
        QCOMPARE(ScheduleDateSection::chipText(QStringLiteral("5-3"), false), QStringLiteral("5 Mar"));
    }

    // Rows with an error id expect save to be refused with that message; rows without one expect
    // the sheet to close. Times are seconds from midnight, and endOffset is counted in
    // milliseconds from today.
    void theChecksKeepTheDialogOpen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<qint64>("endOffset");
        QTest::addColumn<qint64>("slotStart");
        QTest::addColumn<qint64>("slotEnd");
        QTest::addColumn<QStringList>("ruleModes");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("error");
        // An offset of 0 means no end date, so a row cannot ask for an end on the start day
        // itself. Inside this function the name hides the open() helper.
        const qint64 open = 0;
        const QStringList mon { "Mon" };
        const QString date = QStringLiteral("tid_date_validation_error");
        const QString time = QStringLiteral("tid_time_validation_error");
        const QString consequence = QStringLiteral("tid_consequnces_validation_error");
        QTest::newRow("end before start")
            << int(RecurrenceType::WEEKLY) << mon << -dayMs << 0LL << 64800LL << QStringList {} << date
            << "app_constants::error_message_compare_date";
        // These four kinds are meaningless without at least one entry. Looping over them gives one
        // named row per kind, such as "empty WEEKLY".
        for (const RecurrenceType type : { RecurrenceType::WEEKLY, RecurrenceType::MONTHLY,
                 RecurrenceType::ANNUALLY, RecurrenceType::NONE })
            QTest::addRow("empty %s", qPrintable(valueName(type)))
                << int(type) << QStringList {} << open << 0LL << 64800LL << QStringList {} << date
                << "app_constants::error_message_recurrence_empty_list";
        QTest::newRow("daily needs no entries")
            << int(RecurrenceType::DAILY) << QStringList {} << open << 0LL << 64800LL << QStringList {} << ""
            << "";
        // A slot from 0 to 0 is due at midnight. It is refused only in combination with a
        // consequence; the next row saves the same slot without a rule.
        QTest::newRow("due at midnight with a consequence")
            << int(RecurrenceType::DAILY) << QStringList {} << open << 0LL << 0LL << QStringList { "ALL" }
            << consequence << "app_constants::error_message_consequences_time";
        QTest::newRow("due at midnight without one")
            << int(RecurrenceType::DAILY) << QStringList {} << open << 0LL << 0LL << QStringList {} << ""
            << "";
        // An end of 0 is read as midnight at the close of the day, so 28800 to 0 passes although 0
        // is the smaller number. An end such as 32400 after a start of 36000 is a real reversal
        // and is refused.
        QTest::newRow("08:00 to midnight")
            << int(RecurrenceType::DAILY) << QStringList {} << open << 28800LL << 0LL << QStringList {} << ""
            << "";
        QTest::newRow("10:00 to 09:00")
            << int(RecurrenceType::DAILY) << QStringList {} << open << 36000LL << 32400LL << QStringList {}
            << time << "app_constants::error_message_compare_time";
        // The rule names a mode that matches none of the listed ones, so the dialog opens on "some
        // modes" with nothing chosen, which save must not accept.
        QTest::newRow("some modes, none chosen")
            << int(RecurrenceType::DAILY) << QStringList {} << open << 0LL << 64800LL
            << QStringList { "gone" } << consequence << "app_constants::error_message_select_modes";
    }
    void theChecksKeepTheDialogOpen()
    {
        QFETCH(int, type);
        QFETCH(QStringList, entries);
        QFETCH(qint64, endOffset);
        QFETCH(qint64, slotStart);
        QFETCH(qint64, slotEnd);
        QFETCH(QStringList, ruleModes);
        QFETCH(QString, id);
        QFETCH(QString, error);
        const std::optional<qint64> end
            = endOffset ? std::optional<qint64>(todayMs + endOffset) : std::nullopt;
        const Activity activity
            = withSlot(SchedulesRig::activity(QStringLiteral("a1"),
                           { calendarOf(static_cast<RecurrenceType>(type), entries, end) }),
                CalendarTimeSlot(std::nullopt, slotStart, slotEnd));
        const std::optional<ModeRule> rule = ruleModes.isEmpty()
            ? std::nullopt
            : std::optional<ModeRule>(
                SchedulesRig::rule(QStringLiteral("r1"), QStringLiteral("Overdue"), ruleModes));
        open(activity, rule);
        tap(QStringLiteral("global::save"));
        // The accepting rows end here, since a closed sheet has no error label left to read.
        if (id.isEmpty()) {
            QTRY_VERIFY(closed_->has_value());
            return;
        }
        auto* message = find<QLabel>(id);
        QVERIFY2(message, qPrintable(id));
        QCOMPARE(message->text(), error);
        // Events are processed once more before checking that the sheet is still open. Without
        // this, a close that was merely delayed would go unnoticed.
        WidgetTestWindow::settle();
        QVERIFY(!closed_->has_value());
    }

    // The activity begins with a slot, a reminder, the no-rewards flag and a rule, so that each of
    // them can be seen to disappear when the date is cleared. Only the identity of the activity
    // survives the save.
    void savingAfterTheDateResetClearsTheSchedule()
    {
        Activity activity = withSlot(
            SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::WEEKLY, { "Mon" }) }),
            CalendarTimeSlot(std::nullopt, 0, 64800));
        activity = activity.copyWith(Activity::Changes { .id = activity.id(),
            .reminders = QList<Reminder> { Reminder(QStringLiteral("15 min"), 15) },
            .consequencesNoRewards = [] { return std::optional<bool>(true); } });
        open(activity, SchedulesRig::rule(QStringLiteral("r1"), QStringLiteral("Overdue"), { "ALL" }));
        tap(QStringLiteral("tid_btn_clear_date"));
        // The time section goes away at once, before anything is saved.
        QVERIFY(!find(QStringLiteral("manage_schedule_time_type")));
        tap(QStringLiteral("global::save"));
        QTRY_VERIFY(closed_->has_value());
        const auto [saved, rule] = result();
        QCOMPARE(saved.id(), activity.id());
        QVERIFY(saved.fields().calendars.isEmpty());
        QVERIFY(!saved.fields().timeSlot);
        QVERIFY(saved.fields().reminders.isEmpty());
        QVERIFY(!saved.fields().consequencesNoRewards);
        QVERIFY(!rule);
    }

    // The given rule covers a single mode. Switching to all modes replaces its modes, devices and
    // calendars but keeps its id, name and avatars, so an existing rule is updated and not swapped
    // for a new one.
    void blockingAllModesKeepsTheGivenRule()
    {
        ModeRule given = SchedulesRig::rule(
            QStringLiteral("r1"), QStringLiteral("Piano overdue"), { SchedulesRig::games });
        const Calendar weekly = calendarOf(RecurrenceType::WEEKLY, { "Mon" });
        open(withSlot(SchedulesRig::activity(QStringLiteral("a1"), { weekly }),
                 CalendarTimeSlot(std::nullopt, 0, 64800)),
            given);
        // The consequence is picked while the due time is still 18:00 and the time is changed
        // afterwards. The rule's slot must follow the later value, 70200, and not the time at
        // which the consequence was chosen.
        choose(QStringLiteral("manage_schedule_view::consequences"), QStringLiteral("BLOCK_ALL_MODES"));
        setTime(QStringLiteral("manage_schedule_view::due_time_field_name"), QStringLiteral("19:30"));
        tap(QStringLiteral("global::save"));
        QTRY_VERIFY(closed_->has_value());
        const auto [saved, rule] = result();
        QCOMPARE(saved.fields().timeSlot,
            std::optional<CalendarTimeSlot>(CalendarTimeSlot(std::nullopt, 0, 70200)));
        QVERIFY(rule);
        QCOMPARE(rule->id(), given.id());
        QCOMPARE(rule->name(), given.name());
        QCOMPARE(rule->avatars(), given.avatars());
        QCOMPARE(rule->modes(), QStringList { ModeRule::all });
        QCOMPARE(rule->devices(), QStringList { ModeRule::all });
        // From the due time to the end of each scheduled day.
        QCOMPARE(rule->calendars(),
            QList<Calendar> { weekly.copyWith(Calendar::Changes {
                .timeSlots = QList<CalendarTimeSlot> { CalendarTimeSlot(std::nullopt, 70200, 0) } }) });
        // The weekly calendar has no end date, so the rule gets no expiry.
        QVERIFY(!rule->ttl());
    }

    // Starts without a rule, so save has to create one. It must carry a non-empty id of its own.
    void someModesAreChosenOnTheirRows()
    {
        open(withSlot(SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::DAILY) }),
            CalendarTimeSlot(std::nullopt, 0, 64800)));
        choose(QStringLiteral("manage_schedule_view::consequences"), QStringLiteral("BLOCK_SOME_MODES"));
        auto* field = find<MultiDropdownFieldBase>(QStringLiteral("manage_schedule_view::select_modes"));
        QVERIFY(field);
        // The mode rows are tapped inside the opened dropdown, so it is opened and settled first,
        // and closed again before save is tapped.
        field->open();
        WidgetTestWindow::settle();
        tap(QStringLiteral("tid_consequences_mode_School"));
        tap(QStringLiteral("tid_consequences_mode_Video"));
        field->close();
        WidgetTestWindow::settle();
        tap(QStringLiteral("global::save"));
        QTRY_VERIFY(closed_->has_value());
        const auto [saved, rule] = result();
        QVERIFY(rule);
        // In the order they were chosen.
        QCOMPARE(rule->modes(), (QStringList { SchedulesRig::school, SchedulesRig::video }));
        QCOMPARE(rule->ruleType(), ModeRuleType::RESTRICTED);
        QVERIFY(!rule->id().value_or(QString()).isEmpty());
    }

    // A ttl of -1 stands for "no expiry". The one-off is on day 18 after today and its rule lasts
    // 7 days more, which gives the 25 days in the first row.
    void theRuleLivesAsLongAsTheSchedule_data()
    {
        QTest::addColumn<bool>("oneOff");
        QTest::addColumn<qint64>("ttlMs");
        // 20 January 2026 and a week after it.
        QTest::newRow("one-off without end") << true << todayMs + 25 * dayMs;
        QTest::newRow("open daily") << false << qint64(-1);
    }
    void theRuleLivesAsLongAsTheSchedule()
    {
        QFETCH(bool, oneOff);
        QFETCH(qint64, ttlMs);
        const Calendar schedule = oneOff ? Calendar::instanceOneOff(at(todayMs + 18 * dayMs))
                                         : Calendar::instanceDaily(at(todayMs));
        open(withSlot(SchedulesRig::activity(std::nullopt, { schedule }),
                 CalendarTimeSlot(std::nullopt, 0, 64800)),
            SchedulesRig::rule(QStringLiteral("r1"), QStringLiteral("Overdue"), { "ALL" }));
        tap(QStringLiteral("global::save"));
        QTRY_VERIFY(closed_->has_value());
        const std::optional<ModeRule> rule = result().second;
        QVERIFY(rule);
        QCOMPARE(rule->ttl(), ttlMs < 0 ? std::nullopt : std::optional<Timestamp>(at(ttlMs)));
    }

    // Taking away the due time also takes away the consequence controls, and the rule passed in is
    // not handed back. The reminder stays, in contrast to clearing the date, which drops it.
    void noDueTimeKeepsTheRemindersAndGivesNoRule()
    {
        const QList<Reminder> reminders { Reminder(QStringLiteral("At the time"), 0) };
        Activity activity
            = withSlot(SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::DAILY) }),
                CalendarTimeSlot(std::nullopt, 0, 64800));
        activity = activity.copyWith(Activity::Changes { .id = activity.id(), .reminders = reminders });
        open(activity, SchedulesRig::rule(QStringLiteral("r1"), QStringLiteral("Overdue"), { "ALL" }));
        choose(QStringLiteral("manage_schedule_time_type"), QStringLiteral("NO_DUE_TIME"));
        QVERIFY(!find(QStringLiteral("manage_schedule_view::consequences")));
        tap(QStringLiteral("global::save"));
        QTRY_VERIFY(closed_->has_value());
        const auto [saved, rule] = result();
        QVERIFY(!saved.fields().timeSlot);
        QCOMPARE(saved.fields().reminders.size(), qsizetype(1));
        QVERIFY(!rule);
    }

    // The reminder dialog is not really shown: the rig's openers answer with a prepared result.
    // The new 15 must land before the existing 60, so the list is ordered by value and not by when
    // a reminder was added.
    void aReturnedReminderJoinsTheListInOrder()
    {
        Activity activity
            = SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::DAILY) });
        activity = activity.copyWith(Activity::Changes {
            .id = activity.id(), .reminders = QList<Reminder> { Reminder(QStringLiteral("1 hour"), 60) } });
        open(activity);
        // The prepared answer has to be in place before the tap, because the tap is what asks for
        // it.
        rig_->openers.results.insert(
            QStringLiteral("ReminderDialog"), QVariant::fromValue(Reminder(QStringLiteral("15 min"), 15)));
        tap(QStringLiteral("tid_btn_add_reminder"));
        QTRY_VERIFY(rig_->openers.calls.contains(QStringLiteral("ReminderDialog reminders=")));
        tap(QStringLiteral("global::save"));
        QTRY_VERIFY(closed_->has_value());
        const QList<Reminder> saved = result().first.fields().reminders;
        QCOMPARE(saved.size(), qsizetype(2));
        QCOMPARE(saved.at(0).value(), 15);
        QCOMPARE(saved.at(1).value(), 60);
    }

    void closeAndCancelGiveNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close") << "manage_schedule_close";
        QTest::newRow("cancel") << "global::cancel";
    }
    void closeAndCancelGiveNothing()
    {
        QFETCH(QString, button);
        open(SchedulesRig::activity(QStringLiteral("a1"), { calendarOf(RecurrenceType::DAILY) }));
        tap(button);
        QTRY_VERIFY(closed_->has_value());
        // The outer optional is set because the sheet has closed; the inner one is empty because
        // there is no answer. Callers can thus tell a cancel from a save that cleared the
        // schedule, which does return a record.
        QVERIFY(!closed_->value());
    }

    // The activity editor opens the dialog by name on an unsaved activity and its rule.
    void theNamedViewTakesAndGivesRecords()
    {
        // Uses openers of its own with no pages and registers just this view, so the request goes
        // through makeNamed with a map of arguments instead of through the constructor that open()
        // calls. The answer is likewise kept in a local slot and not in closed_.
        PageScreenOpeners openers { ScreenPages {} };
        openers.setNamedView(
            QStringLiteral("ManageActivityScheduleDialog"), [this](const QVariantMap& arguments) {
                return ManageActivityScheduleDialog::makeNamed(*rig_->services, arguments);
            });
        rig_->show(new QWidget, 1000);
        const Activity unsaved
            = withSlot(SchedulesRig::activity(std::nullopt, { calendarOf(RecurrenceType::DAILY) }),
                CalendarTimeSlot(std::nullopt, 0, 64800));
        const ModeRule rule = SchedulesRig::rule(QStringLiteral("r1"), QStringLiteral("Overdue"), { "ALL" });
        auto answer = std::make_shared<std::optional<std::optional<QVariant>>>();
        openers
            .openView(window().page(), QStringLiteral("ManageActivityScheduleDialog"),
                { { QStringLiteral("activity"), QVariant::fromValue(unsaved) },
                    { QStringLiteral("modeRule"), QVariant::fromValue(rule) } },
                ScreenOpeners::Presentation::modalSheet)
            .then([answer](std::optional<QVariant> result) { *answer = std::move(result); });
        WidgetTestWindow::settle();
        // Shows that the rule came through the argument map: without it the dropdown would not
        // start on "all modes".
        QCOMPARE(
            find<InputDropdownFieldBase>(QStringLiteral("manage_schedule_view::consequences"))->testValue(),
            std::optional<QString>(QStringLiteral("BLOCK_ALL_MODES")));
        tap(QStringLiteral("global::save"));
        QTRY_VERIFY(answer->has_value());
        const QVariantMap map = answer->value().value_or(QVariant()).toMap();
        // An unsaved activity has to come back without an id, as the dialog must not invent one,
        // while the rule keeps the id it came with.
        QVERIFY(!variantRecord<Activity>(map.value(QStringLiteral("activity"))).value().id());
        QCOMPARE(variantRecord<ModeRule>(map.value(QStringLiteral("modeRule"))).value().id(), rule.id());
    }
};

// Supplies main() and the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this .cpp; without it the class's meta-object
// code would be missing at link time.
QTEST_MAIN(TestManageActivityScheduleDialog)
#include "test_manage_activity_schedule_dialog.moc"
