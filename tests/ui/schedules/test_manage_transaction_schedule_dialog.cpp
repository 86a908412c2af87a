/*
 * Opens the transaction schedule dialog under its registered name and checks which schedules, if
 * any, it hands back when it closes. init() builds a fresh rig and registers the dialog with the
 * openers; open() then shows it and stores its later result in closed_. The tests work the
 * controls by object name, and those that close the dialog wait for closed_ to fill before reading
 * it through saved(). Dates are counted in whole days from the rig's fixed clock, so the expected
 * values don't depend on the day of the run.
 */
#include "model/calendar_meta_type.h"
#include "support/ui/schedules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/schedules/manage_transaction_schedule_dialog.h"
#include "ui/schedules/schedule_date_section.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/month_grid.h"
#include "widgets/fields/value_picker_dialog.h"
#include "widgets/fields/value_picker_field.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

const qint64 dayMs = 86'400'000;
// The remainder of the division is the time since midnight UTC, so taking it off leaves the start
// of the day. The literal dates below rest on that day being 2 January 2026: 27 February is then
// todayMs + 56 days.
const qint64 todayMs = PinServicesRig::defaultNowMs - PinServicesRig::defaultNowMs % dayMs;

Timestamp at(qint64 ms)
{
    return Timestamp::fromMillisecondsSinceEpoch(ms);
}

// The checkbox is named after the text form of its key and entry pair, so "mon" and "Mon" give
// "tid_checkboxTuple{first: app_constants::mon, second: Mon}". The spacing has to match exactly or
// the lookup finds nothing.
QString dayButton(const char* key, const char* entry)
{
    return QStringLiteral("tid_checkboxTuple{first: app_constants::") + QString::fromLatin1(key)
        + QStringLiteral(", second: ") + QString::fromLatin1(entry) + QLatin1Char('}');
}

} // namespace

// A transaction's schedule, opened by name as the balance dialogs open it: what save, close
// and cancel hand back.
class TestManageTransactionScheduleDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SchedulesRig> rig_;
    std::unique_ptr<PageScreenOpeners> openers_;
    // The outer optional is empty while the dialog is open; the inner one is empty when it closed
    // without a result. Shared, because the callback in open() keeps its own reference and may
    // write after this member has been replaced.
    std::shared_ptr<std::optional<std::optional<QVariant>>> closed_;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }
    // A QVERIFY in a helper returns from the helper alone: the test is marked as failed but its
    // next lines still run.
    void tap(const QString& id)
    {
        QWidget* control = find(id);
        QVERIFY2(control, qPrintable(id));
        WidgetTestWindow::click(control);
    }
    void choose(const QString& dropdown, const QString& value)
    {
        auto* field = find<InputDropdownFieldBase>(dropdown);
        QVERIFY2(field, qPrintable(dropdown));
        QVERIFY(field->setTestValue(value));
        WidgetTestWindow::settle();
    }
    // Picks a day in the date field's picker.
    void pickDay(const QString& field, QDate day)
    {
        auto* control = find<InputField>(field);
        QVERIFY2(control, qPrintable(field));
        WidgetTestWindow::click(control->lineEdit());
        auto* grid = find<MonthGrid>(QStringLiteral("date_picker_grid"));
        QVERIFY(grid);
        // The month is turned first, because the rectangle asked for next is that of a day in the
        // month on show. The day counts as picked once OK is tapped.
        grid->setShownMonth(day);
        WidgetTestWindow::click(grid, grid->dayRect(day).center());
        tap(QStringLiteral("global::ok"));
        WidgetTestWindow::settle();
    }
    // Opens the dialog by name, as the balance dialogs do.
    ManageTransactionScheduleDialog* open(std::optional<Calendar> calendar)
    {
        rig_->show(new QWidget, 1000);
        QVariantMap arguments { { QStringLiteral("title"), QStringLiteral("Deposit schedule") } };
        // Without a calendar the key is left out of the arguments altogether, which is how a
        // caller with no schedule yet opens the dialog.
        if (calendar)
            arguments.insert(QStringLiteral("calendar"), QVariant::fromValue(*calendar));
        // A new holder for each opening, so that an earlier result can't be taken for this one. It
        // must exist before the callback below copies the pointer.
        closed_ = std::make_shared<std::optional<std::optional<QVariant>>>();
        openers_
            ->openView(window().page(), QStringLiteral("ManageTransactionScheduleDialog"), arguments,
                ScreenOpeners::Presentation::modalSheet)
            .then([closed = closed_](std::optional<QVariant> result) { *closed = std::move(result); });
        WidgetTestWindow::settle();
        return find<ManageTransactionScheduleDialog>(QStringLiteral("ManageTransactionScheduleDialog"));
    }
    // Call it only once closed_ has a value, since value() throws otherwise. A dialog closed
    // without a result gives an empty list too, so a test that must tell the two apart looks at
    // closed_->value() first.
    QList<Calendar> saved() const { return closed_->value().value_or(QVariant()).value<QList<Calendar>>(); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<SchedulesRig>();
        openers_ = std::make_unique<PageScreenOpeners>(ScreenPages {});
        openers_->setNamedView(
            QStringLiteral("ManageTransactionScheduleDialog"), [this](const QVariantMap& arguments) {
                // The rig's services are looked up when the dialog is opened, not when the view is
                // registered, so rig_ must be alive for as long as openers_ can open it.
                return ManageTransactionScheduleDialog::makeNamed(*rig_->services, arguments);
            });
    }
    void cleanup()
    {
        // The openers go first, as their registered view reaches into the rig.
        openers_.reset();
        rig_.reset();
    }

    void itShowsTheCallersTitleAndSchedule()
    {
        ManageTransactionScheduleDialog* dialog = open(Calendar::instanceDaily(at(todayMs)));
        QVERIFY(dialog);
        QCOMPARE(
            find<QLabel>(QStringLiteral("tid_schedule_title"))->text(), QStringLiteral("Deposit schedule"));
        QCOMPARE(dialog->dateSection()->schedule()->recurrenceType(), RecurrenceType::DAILY);
    }

    void savingAfterTheResetGivesAnEmptyList()
    {
        open(Calendar::instanceDaily(at(todayMs)));
        tap(QStringLiteral("tid_btn_clear_date"));
        QCOMPARE(find<InputField>(QStringLiteral("manage_schedule_view::date"))->text(),
            QStringLiteral("mobile_change_balance::instant"));
        QVERIFY(!find(QStringLiteral("tid_no_schedule_note")));
        tap(QStringLiteral("tid_btn_save_transaction_schedule"));
        QTRY_VERIFY(closed_->has_value());
        // An empty list is a result: the caller learns that the schedule was removed. Cancelling
        // hands back no result at all.
        QVERIFY(closed_->value());
        QVERIFY(saved().isEmpty());
    }

    void aWeeklyScheduleComesBackAsSet()
    {
        open(std::nullopt);
        choose(QStringLiteral("manage_schedule_recurrence_type"), QStringLiteral("WEEKLY"));
        tap(dayButton("mon", "Mon"));
        tap(dayButton("wed", "Wed"));
        auto* picker = find<InputField>(QStringLiteral("manage_schedule_repeat_every_picker"));
        QVERIFY(picker);
        WidgetTestWindow::click(picker->lineEdit());
        auto* wheel = find<ValuePickerDialogBase>(QStringLiteral("value_picker_dialog"));
        QVERIFY(wheel);
        // The index counts from 0 and the intervals from 1, so index 1 is "every 2", as the
        // repeatInterval() check below confirms.
        wheel->setValueIndex(1);
        WidgetTestWindow::click(wheel->frame()->saveButton());
        QTRY_COMPARE(find<QLabel>(QStringLiteral("tid_repeat_unit"))->text(),
            QStringLiteral("data_time_extensions::weeks"));
        pickDay(QStringLiteral("manage_schedule_view::ends"), QDate(2026, 2, 27));
        tap(QStringLiteral("tid_btn_save_transaction_schedule"));
        QTRY_VERIFY(closed_->has_value());
        const QList<Calendar> calendars = saved();
        QCOMPARE(calendars.size(), qsizetype(1));
        QCOMPARE(calendars.first().recurrenceType(), RecurrenceType::WEEKLY);
        QCOMPARE(calendars.first().recurrenceList(), (QStringList { "Mon", "Wed" }));
        QCOMPARE(calendars.first().repeatInterval(), 2);
        QCOMPARE(calendars.first().endDate(), std::optional<Timestamp>(at(todayMs + 56 * dayMs)));
    }

    void aOneOffNeedsItsDate()
    {
        ManageTransactionScheduleDialog* dialog
            = open(Calendar::instance(RecurrenceType::WEEKLY, at(todayMs))
                       .copyWith(Calendar::Changes { .recurrenceList = QStringList { "Mon" } }));
        choose(QStringLiteral("manage_schedule_recurrence_type"), QStringLiteral("ONE_OFF"));
        // Weekday names such as "Mon" mean nothing to a one-off, so changing the type has to empty
        // the list. Were "Mon" kept, the save below would not meet the empty-list error.
        QVERIFY(dialog->dateSection()->schedule()->recurrenceList().isEmpty());
        tap(QStringLiteral("tid_btn_save_transaction_schedule"));
        auto* error = find<QLabel>(QStringLiteral("tid_date_validation_error"));
        QVERIFY(error);
        QCOMPARE(error->text(), QStringLiteral("app_constants::error_message_recurrence_empty_list"));
        // A refused save leaves the dialog open, so the same dialog can be corrected and saved
        // again.
        QVERIFY(!closed_->has_value());
        pickDay(QStringLiteral("manage_schedule_view::date"), QDate(2026, 1, 20));
        tap(QStringLiteral("tid_btn_save_transaction_schedule"));
        QTRY_VERIFY(closed_->has_value());
        QCOMPARE(saved(), QList<Calendar> { Calendar::instanceOneOff(at(todayMs + 18 * dayMs)) });
    }

    void anEndBeforeTheStartIsRefused()
    {
        // The start is 12 January and the end 7 January. In the change record the outer optional
        // says that the end date is to be changed and the inner one holds the new value, hence the
        // construction in place.
        open(Calendar::instanceDaily(at(todayMs + 10 * dayMs))
                 .copyWith(Calendar::Changes { .endDate
                     = std::optional<std::optional<Timestamp>>(std::in_place, at(todayMs + 5 * dayMs)) }));
        tap(QStringLiteral("tid_btn_save_transaction_schedule"));
        QCOMPARE(find<QLabel>(QStringLiteral("tid_date_validation_error"))->text(),
            QStringLiteral("app_constants::error_message_compare_date"));
        QVERIFY(!closed_->has_value());
        tap(QStringLiteral("manage_schedule_view::ends_clear"));
        tap(QStringLiteral("tid_btn_save_transaction_schedule"));
        QTRY_VERIFY(closed_->has_value());
        QVERIFY(!saved().first().endDate());
    }

    void closeAndCancelGiveNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close") << "manage_schedule_close";
        QTest::newRow("cancel") << "tid_btn_cancel_transaction_schedule";
    }
    void closeAndCancelGiveNothing()
    {
        QFETCH(QString, button);
        open(Calendar::instanceDaily(at(todayMs)));
        tap(button);
        QTRY_VERIFY(closed_->has_value());
        // The dialog has closed, so the outer optional is filled, but the inner one is empty: the
        // caller can tell this from a saved empty list.
        QVERIFY(!closed_->value());
    }

    void aDatedScheduleTakesTypedDates()
    {
        ManageTransactionScheduleDialog* dialog = open(Calendar::instanceNone(at(todayMs)));
        ScheduleDateSection* section = dialog->dateSection();
        QVERIFY(section->addTypedDate(QStringLiteral("24/12/2026")));
        QVERIFY(!section->addTypedDate(QStringLiteral("Christmas")));
        // The schedule's own start day is already in the list. The typed day is stored with dashes
        // in place of slashes, and the refused word has added nothing.
        QCOMPARE(section->schedule()->recurrenceList(), (QStringList { "02-01-2026", "24-12-2026" }));
        QCOMPARE(
            ScheduleDateSection::chipText(QStringLiteral("24-12-2026"), true), QStringLiteral("24 Dec 2026"));
    }
};

// The class with Q_OBJECT stands in a .cpp, so the moc file has to be included after it for its
// meta-object to be built in.
QTEST_MAIN(TestManageTransactionScheduleDialog)
#include "test_manage_transaction_schedule_dialog.moc"
