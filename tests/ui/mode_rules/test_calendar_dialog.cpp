/*
 * Opens CalendarDialog on prepared calendars and checks its validation, the entries that its day
 * buttons, typed dates and presets write, and its handling of time slots. calendarOf builds the
 * input, open shows the dialog in a popup of a fresh rig, and tap and chooseRecurrence act on
 * widgets found by object name. Results are read from the dialog's calendar, its error text and
 * its saved signal. Those object names contain labels, entries and times, so changes to the
 * widgets' naming reach these tests.
 */
#include "foundation/time_service.h"
#include "support/ui/mode_rules_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/mode_rules/calendar_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// One day in milliseconds, the unit of Timestamp here. Time slots count in seconds instead.
const qint64 day = 86'400'000;

Timestamp at(qint64 ms)
{
    return Timestamp::fromMillisecondsSinceEpoch(ms);
}

// The calendar starts at the rig's default time. It has no end and no id unless the test gives
// them, as a new calendar would.
Calendar calendarOf(RecurrenceType type, QStringList entries, QList<CalendarTimeSlot> slotList,
    std::optional<Timestamp> end = std::nullopt, std::optional<QString> id = std::nullopt)
{
    return Calendar(Calendar::Fields {
        .id = std::move(id),
        .startDate = at(PinServicesRig::defaultNowMs),
        .endDate = end,
        .timeSlots = std::move(slotList),
        .recurrenceType = type,
        .recurrenceList = std::move(entries),
    });
}

// Builds the object name of a day button from its label and the entry it writes: M and Mon give
// tid_checkboxPair{first: M, last: Mon}. The entry is needed because a label such as S can stand
// for more than one day.
QString dayButton(const QString& label, const QString& entry)
{
    return QStringLiteral("tid_checkboxPair{first: ") + label + QStringLiteral(", last: ") + entry
        + QLatin1Char('}');
}

} // namespace

// The calendar dialog: its checks, the entries its day buttons and dates write, and the
// recurrence presets.
class TestCalendarDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeRulesRig> rig_;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    // T narrows the search to a widget type; the default accepts any QWidget.
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    CalendarDialog* open(const Calendar& calendar)
    {
        rig_->screen.show(new QWidget, 1000);
        auto* dialog = new CalendarDialog(*rig_->services, calendar);
        WidgetExtension::showInPopup(window().page(), dialog).then([](std::optional<QVariant>) {});
        WidgetTestWindow::settle();
        return dialog;
    }
    // A missing button is reported with its name, which tells a renamed widget from a failed
    // click.
    void tap(const QString& id)
    {
        QWidget* button = find(id);
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }
    // The drop-down is driven by index, so this list repeats the order of its options: WEEKDAYS,
    // for example, becomes 3. If the options change order, the list has to follow, or another type
    // is chosen.
    void chooseRecurrence(RecurrenceType type)
    {
        auto* field = find<InputDropdownFieldBase>(QStringLiteral("calendar_dialog_recurrence_drop_down"));
        QVERIFY(field);
        field->choose(static_cast<int>(QList<RecurrenceType> { RecurrenceType::ONE_OFF, RecurrenceType::DAILY,
            RecurrenceType::WEEKEND, RecurrenceType::WEEKDAYS, RecurrenceType::WEEKLY,
            RecurrenceType::MONTHLY, RecurrenceType::ANNUALLY, RecurrenceType::NONE }
                                           .indexOf(type)));
        WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ModeRulesRig>();
        rig_->screen.pinEnglish();
    }
    void cleanup() { rig_.reset(); }

    void theChecksRunInOrderWithTheirFixedTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<qint64>("slotStart");
        QTest::addColumn<qint64>("slotEnd");
        QTest::addColumn<qint64>("endOffset");
        QTest::addColumn<QString>("error");
        // Stands for no slot in the slot columns and for no end date in endOffset. An end exactly
        // 1 ms before the start can therefore not be written as a row.
        const qint64 none = -1;
        const QString noSlot = QStringLiteral("no slot");
        // The weekly list is empty in this row too, so the expected text shows that the dates are
        // checked before the recurrence list.
        QTest::newRow("end before start") << int(RecurrenceType::WEEKLY) << QStringList {} << 0LL << 0LL
                                          << -day << "Error: Start date cannot be > end date";
        // An end on the very moment of the start is accepted; just an earlier one is refused.
        QTest::newRow("end equal to start")
            << int(RecurrenceType::DAILY) << QStringList {} << 0LL << 0LL << 0LL << QString();
        QTest::newRow("no slot") << int(RecurrenceType::WEEKLY) << QStringList { "Mon" } << none << none
                                 << none << "Error: Empty access times";
        QTest::newRow("empty weekly list") << int(RecurrenceType::WEEKLY) << QStringList {} << 0LL << 0LL
                                           << none << "Error: Recurrence list cannot be empty";
        // A daily calendar needs no entries, unlike the weekly one in the row above.
        QTest::newRow("empty daily list")
            << int(RecurrenceType::DAILY) << QStringList {} << 0LL << 0LL << none << QString();
        // Slot times are seconds since midnight: 79200 is 22 * 3600 and 75600 is 21 * 3600, so
        // this slot ends an hour before it starts.
        QTest::newRow("22:00 to 21:00")
            << int(RecurrenceType::WEEKLY) << QStringList { "Mon" } << 79200LL << 75600LL << none
            << "Error: One of the access times are invalid. Start time cannot be > end time";
        // An end of 0 means midnight at the close of the day, so it is valid although 0 is less
        // than 79200.
        QTest::newRow("22:00 to midnight")
            << int(RecurrenceType::WEEKLY) << QStringList { "Mon" } << 79200LL << 0LL << none << QString();
        QTest::newRow("10:00 to 10:00") << int(RecurrenceType::WEEKLY) << QStringList { "Mon" } << 36000LL
                                        << 36000LL << none << QString();
    }
    void theChecksRunInOrderWithTheirFixedTexts()
    {
        QFETCH(int, type);
        QFETCH(QStringList, entries);
        QFETCH(qint64, slotStart);
        QFETCH(qint64, slotEnd);
        QFETCH(qint64, endOffset);
        QFETCH(QString, error);
        QList<CalendarTimeSlot> slotList;
        if (slotStart >= 0)
            slotList.append(CalendarTimeSlot(QStringLiteral("s1"), slotStart, slotEnd));
        // The offset is added to the calendar's own start: minus one day puts the end before it,
        // and 0 makes the two equal.
        const std::optional<Timestamp> end = endOffset == -1
            ? std::nullopt
            : std::optional<Timestamp>(at(PinServicesRig::defaultNowMs + endOffset));
        CalendarDialog* dialog = open(calendarOf(static_cast<RecurrenceType>(type), entries, slotList, end));
        // validation runs first; the text and the label read after it must both show its result,
        // and both are empty when the check passes.
        QCOMPARE(dialog->validation(), error.isEmpty());
        QCOMPARE(dialog->errorText().value_or(QString()), error);
        QCOMPARE(find<QLabel>(QStringLiteral("calendar_dialog_error"))->text(), error);
    }

    void theSeededDailyCalendarSavesAtOnce()
    {
        const Calendar seeded = Calendar::instanceDaily(at(PinServicesRig::defaultNowMs));
        CalendarDialog* dialog = open(seeded);
        QList<Calendar> saved;
        // Connected before the tap, so the signal cannot be missed. Comparing with a list of one
        // calendar checks that it came once and that the calendar was unchanged.
        connect(dialog, &CalendarDialog::saved, this,
            [&saved](const Calendar& calendar) { saved.append(calendar); });
        tap(QStringLiteral("tid_calendar_dialog_submit"));
        QCOMPARE(saved, QList<Calendar> { seeded });
        QVERIFY(rig_->settle([this] { return !find(QStringLiteral("CalendarDialog")); }));
    }

    void dayButtonsWriteTheirEntries_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entry");
        QTest::newRow("weekly") << int(RecurrenceType::WEEKLY) << dayButton("M", "Mon") << "Mon";
        QTest::newRow("weekly sunday first") << int(RecurrenceType::WEEKLY) << dayButton("S", "Sun") << "Sun";
        QTest::newRow("monthly") << int(RecurrenceType::MONTHLY) << dayButton("31", "31") << "31";
        // A yearly entry is the day followed by the month, so 5-1 is 5 January, the month the
        // dialog shows first.
        QTest::newRow("annually") << int(RecurrenceType::ANNUALLY) << dayButton("5", "5-1") << "5-1";
    }
    void dayButtonsWriteTheirEntries()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(QString, entry);
        CalendarDialog* dialog
            = open(calendarOf(static_cast<RecurrenceType>(type), {}, { CalendarTimeSlot("s1", 0, 0) }));
        // With a slot but no entry the calendar is invalid, so the tap alone accounts for the
        // later success.
        QVERIFY(!dialog->validation());
        tap(button);
        QCOMPARE(dialog->calendar().recurrenceList(), QStringList { entry });
        QVERIFY(find<QPushButton>(button)->property("chosen").toBool());
        QVERIFY(dialog->validation());
        // The button works as a switch: a second tap takes the entry out again instead of adding
        // it twice.
        tap(button);
        QVERIFY(dialog->calendar().recurrenceList().isEmpty());
    }

    void theHiddenDaysKeepTheirPlaceAndTakeNoTaps()
    {
        CalendarDialog* dialog
            = open(calendarOf(RecurrenceType::MONTHLY, {}, { CalendarTimeSlot("s1", 0, 0) }));
        // The month grid has a button for a 32nd day, which is no real date. It is created but
        // hidden and disabled.
        const QList<QPushButton*> hidden
            = window().window()->findChildren<QPushButton*>(dayButton("32", "32"));
        QCOMPARE(hidden.size(), qsizetype(1));
        QVERIFY(hidden.first()->isHidden());
        QVERIFY(!hidden.first()->isEnabled());
        // click() is called on the button directly, as there is nothing visible to aim the mouse
        // at. A disabled button ignores the call, so no entry 32 may appear.
        hidden.first()->click();
        WidgetTestWindow::settle();
        QVERIFY(dialog->calendar().recurrenceList().isEmpty());
    }

    void aYearlyCalendarKeepsOtherMonthsWhenTheMonthChanges()
    {
        CalendarDialog* dialog
            = open(calendarOf(RecurrenceType::ANNUALLY, {}, { CalendarTimeSlot("s1", 0, 0) }));
        QCOMPARE(dialog->selectedMonth(), MonthType::JANUARY);
        tap(dayButton("1", "1-1"));
        // Months are chosen by an index from 0, so 2 is March.
        find<InputDropdownFieldBase>(QStringLiteral("calendar_dialog_repeat_on"))->choose(2);
        WidgetTestWindow::settle();
        QCOMPARE(dialog->selectedMonth(), MonthType::MARCH);
        // Entries carry their month, so having chosen 1 January must not mark 1 March as chosen.
        QVERIFY(!find<QPushButton>(dayButton("1", "1-3"))->property("chosen").toBool());
        tap(dayButton("5", "5-3"));
        QCOMPARE(dialog->calendar().recurrenceList(), (QStringList { "1-1", "5-3" }));
        auto* chips = find<TagsSuggestBase>(QStringLiteral("calendar_dialog_chips"));
        QVERIFY(chips);
        // The day buttons show one month at a time; the chips show the entries of all months, here
        // one from January and one from March.
        QCOMPARE(chips->chips().size(), qsizetype(2));
    }

    void datedEntriesAreAddedOnce()
    {
        CalendarDialog* dialog = open(calendarOf(RecurrenceType::NONE, {}, { CalendarTimeSlot("s1", 0, 0) }));
        // With no recurrence the dates are picked one by one, so the date picker is there and the
        // start date field is not.
        QVERIFY(find(QStringLiteral("tid_btn_show_date_picker_calendar_dialog")));
        QVERIFY(!find(QStringLiteral("calendar_dialog_start_date")));
        // The typed date is stored with dashes in place of slashes. Text that is not a date
        // returns false and adds nothing.
        QVERIFY(dialog->addTypedDate(QStringLiteral("05/03/2026")));
        QVERIFY(!dialog->addTypedDate(QStringLiteral("not a date")));
        // This is the entry the typed date already made, so the list must still hold it once.
        dialog->addToRecurrenceList(QStringLiteral("05-03-2026"));
        QCOMPARE(dialog->calendar().recurrenceList(), QStringList { "05-03-2026" });
        QVERIFY(dialog->validation());
    }

    // A preset replaces the edited calendar's days, slotList and end but keeps its id, so the rule
    // dialog replaces that calendar instead of adding one beside it.
    void aPresetKeepsTheEditedCalendarsId()
    {
        // The calendar has one entry, a slot from 1:00 to 2:00, an end ten days on and the id c1,
        // so each part that the preset must replace or keep differs from the preset's own.
        const Calendar edited
            = calendarOf(RecurrenceType::WEEKLY, { "Sat" }, { CalendarTimeSlot("s1", 3600, 7200) },
                at(PinServicesRig::defaultNowMs + 10 * day), QStringLiteral("c1"));
        CalendarDialog* dialog = open(edited);
        chooseRecurrence(RecurrenceType::WEEKDAYS);
        // Built from the same start date as the edited calendar, so the two recurrence lists can
        // be compared directly.
        const Calendar preset = Calendar::instanceWeekdays(edited.startDate());
        QCOMPARE(dialog->calendar().id(), std::optional<QString>(QStringLiteral("c1")));
        QCOMPARE(dialog->calendar().recurrenceList(), preset.recurrenceList());
        QCOMPARE(dialog->calendar().timeSlots().size(), qsizetype(1));
        QVERIFY(dialog->calendar().timeSlots().first().isAllDay());
        QVERIFY(!dialog->calendar().endDate());
        // Choosing the current type again changes nothing.
        const Calendar before = dialog->calendar();
        chooseRecurrence(RecurrenceType::WEEKDAYS);
        QCOMPARE(dialog->calendar(), before);
    }

    void aOneOffCalendarTakesItsStartDate()
    {
        CalendarDialog* dialog
            = open(calendarOf(RecurrenceType::DAILY, {}, { CalendarTimeSlot("s1", 0, 0) }));
        chooseRecurrence(RecurrenceType::ONE_OFF);
        const Timestamp later = at(PinServicesRig::defaultNowMs + 3 * day);
        // The start moves by three days after the type was chosen, and the single entry must move
        // with it. An entry left at the old date would differ from the one instanceOneOff makes
        // for the later date.
        dialog->setStartDate(later);
        QCOMPARE(dialog->calendar().recurrenceList(), Calendar::instanceOneOff(later).recurrenceList());
        QVERIFY(dialog->validation());
    }

    void slotsAreAddedChangedAndMovedToTheEnd()
    {
        CalendarDialog* dialog
            = open(calendarOf(RecurrenceType::DAILY, {}, { CalendarTimeSlot("s1", 3600, 7200) }));
        tap(QStringLiteral("tid_btn_add_time_slot_calendar_dialog"));
        QCOMPARE(dialog->calendar().timeSlots().size(), qsizetype(2));
        const CalendarTimeSlot added = dialog->calendar().timeSlots().last();
        QVERIFY(added.isAllDay());
        // 36 characters is the length of a UUID written with dashes and without braces, so a new
        // slot gets an id of its own at once.
        QCOMPARE(added.id()->size(), qsizetype(36));
        // The widget's name is made from the slot's start and end; a whole-day slot shows as 00:00
        // to 00:00.
        QVERIFY(find(QStringLiteral("tid_calendar_dialog_access_time_00:00_00:00_start_time")));
        // 10800 seconds is 3:00. The changed slot s1 keeps its id and start but goes behind the
        // slot added above, so code that holds a slot's index across a change would point at
        // another one.
        dialog->onChangedTimeSlotEndTime(dialog->calendar().timeSlots().first(), 10800);
        WidgetTestWindow::settle();
        QCOMPARE(dialog->calendar().timeSlots().last(), CalendarTimeSlot("s1", 3600, 10800));
        // The delete button is named after the slot's end, so its new name shows that the row was
        // rebuilt with the changed time.
        QVERIFY(find(QStringLiteral("tid_delete_10800")));
    }
};

QTEST_MAIN(TestCalendarDialog)
#include "test_calendar_dialog.moc"
