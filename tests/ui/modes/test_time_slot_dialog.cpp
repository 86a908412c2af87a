/*
 * Opens the time slot dialog in a popup, works its fields and buttons, and checks what it emits.
 * open wires two separate events: saved fills result_, and the closing of the popup sets closed_.
 * Tests wait for closed_ before they read result_; a popup that closed with result_ still empty
 * saved nothing. Times are strings such as 06:00:00, and an end of 00:00:00 stands for the
 * midnight that ends the day.
 */
#include "foundation/loc_key.h"
#include "support/ui/feature_screen_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/modes/time_slot_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/time_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QTest>

#include <memory>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// TimeSlot takes the end before the start. Both are strings, so a swap would compile unnoticed;
// this helper lets the tests write start, then end.
TimeSlot slot(const QStringList& days, const QString& start, const QString& end, const QString& name = {})
{
    return TimeSlot(days, end, name, start);
}

// A day's checkbox is named after its translated label and its key, so the label is looked up here
// instead of being spelled out; for fri the id ends in "second: fri}".
QString dayId(const QString& day)
{
    return QStringLiteral("tid_checkboxTuple{first: ") + LocKey(QStringLiteral("app_constants"), day).text()
        + QStringLiteral(", second: ") + day + QLatin1Char('}');
}

} // namespace

// The time slot dialog as a parent uses it: what save returns, which ends it refuses, the
// all-day choice and the days.
class TestTimeSlotDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<FeatureScreenRig> rig_;
    std::optional<std::pair<QStringList, QList<TimeSlot>>> result_;
    // Kept apart from result_ because cancel closes the popup without saving.
    bool closed_ = false;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // The returned pointer is for use while the popup is open; the tests read from it only before
    // they save or cancel.
    TimeSlotDialog* open(const QList<TimeSlot>& timeSlots, const QString& day = QStringLiteral("mon"))
    {
        window().window()->show();
        auto* dialog = new TimeSlotDialog(rig_->pins.time(), timeSlots, day);
        QObject::connect(dialog, &TimeSlotDialog::saved, dialog,
            [this](const QStringList& days, const QList<TimeSlot>& saved) {
                result_ = std::make_pair(days, saved);
            });
        WidgetExtension::showInPopup(window().page(), dialog).then([this](const std::optional<QVariant>&) {
            closed_ = true;
        });
        WidgetTestWindow::settle();
        return dialog;
    }
    // Needs at least one ticked day: without one the dialog has no submit button to find.
    void save() { WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit"))); }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<FeatureScreenRig>();
        result_.reset();
        closed_ = false;
    }
    void cleanup() { rig_.reset(); }

    // Saving gives every slot the chosen days and joins overlapping ones.
    void savingJoinsOverlappingSlots_data()
    {
        QTest::addColumn<QList<TimeSlot>>("given");
        QTest::addColumn<QList<TimeSlot>>("expected");
        const QStringList mon { "mon" };
        // The first slot ends at 12:00 just as the second starts, which counts as overlapping. The
        // joined slot runs from 06:00 to 18:00 and loses the names a and b.
        QTest::newRow("touching") << QList<TimeSlot> { slot(mon, "06:00:00", "12:00:00", "a"),
            slot(mon, "12:00:00", "18:00:00", "b") }
                                  << QList<TimeSlot> { slot(mon, "06:00:00", "18:00:00") };
        QTest::newRow("apart") << QList<TimeSlot> { slot(mon, "08:00:00", "10:00:00", "early"),
            slot(mon, "10:30:00", "11:00:00", "late") }
                               << QList<TimeSlot> { slot(mon, "08:00:00", "10:00:00", "early"),
                                      slot(mon, "10:30:00", "11:00:00", "late") };
        // The end 00:00 counts as later than 23:00, so 22:00 to 23:00 lies inside the first slot.
        QTest::newRow("to midnight") << QList<TimeSlot> { slot(mon, "20:00:00", "00:00:00"),
            slot(mon, "22:00:00", "23:00:00") }
                                     << QList<TimeSlot> { slot(mon, "20:00:00", "00:00:00") };
        QTest::newRow("all day among ranges")
            << QList<TimeSlot> { slot(mon, "00:00:00", "00:00:00"), slot(mon, "08:00:00", "09:00:00") }
            << QList<TimeSlot> { slot(mon, "00:00:00", "00:00:00") };
    }
    void savingJoinsOverlappingSlots()
    {
        QFETCH(QList<TimeSlot>, given);
        QFETCH(QList<TimeSlot>, expected);
        open(given);
        save();
        QVERIFY(rig_->settle([this] { return closed_; }));
        QVERIFY(result_);
        QCOMPARE(result_->first, QStringList { "mon" });
        QCOMPARE(result_->second, expected);
    }

    // An end that is not midnight must lie after the start; 00:00 always passes.
    void endsBeforeTheStartAreRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("accepted");
        // Typed text needs no leading zero or seconds: 9:00 equals the stored 09:00:00, and an
        // equal end is refused.
        QTest::newRow("same time") << "09:00:00"
                                   << "9:00" << false;
        QTest::newRow("before the start") << "09:00:00"
                                          << "8:30" << false;
        QTest::newRow("midnight") << "23:00:00"
                                  << "0:00" << true;
        QTest::newRow("after the start") << "09:00:00"
                                         << "9:01" << true;
    }
    void endsBeforeTheStartAreRefused()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, accepted);
        // The end 23:59 lies after each start in the table, so only the value typed next can cause
        // a refusal.
        open({ slot({ "mon" }, start, "23:59:00") });
        QVERIFY(find<TimeField>(QStringLiteral("time_slot_end_0"))->setTestValue(end));
        WidgetTestWindow::settle();
        save();
        if (accepted) {
            QVERIFY(rig_->settle([this] { return closed_; }));
            QVERIFY(result_);
        } else {
            // A refused save gives no signal to wait for, so the test pumps the hub and then
            // checks that nothing closed or saved.
            rig_->pins.hub.pump();
            QVERIFY(!closed_);
            QVERIFY(!result_);
            QCOMPARE(find<TimeField>(QStringLiteral("time_slot_end_0"))->testError(),
                LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_compare_time")).text());
        }
    }

    // All day drops the ranges; going back to ranges does not bring them back.
    void theAllDayChoiceAndBack()
    {
        TimeSlotDialog* dialog = open({ slot({ "mon" }, "08:00:00", "10:00:00") });
        QCOMPARE(dialog->availability(), Availability::TIME_RANGE);
        auto* availability = find<InputDropdownFieldBase>(QStringLiteral("time_slot_dialog::availability"));
        QVERIFY(availability);
        // Index 1 is all day, index 0 is time ranges.
        availability->choose(1);
        WidgetTestWindow::settle();
        QVERIFY(!find(QStringLiteral("time_slot_start_0")));
        // All day is held as a single default-built slot; an empty list would mean not available.
        QCOMPARE(dialog->timeSlots(), QList<TimeSlot> { TimeSlot() });
        availability->choose(0);
        WidgetTestWindow::settle();
        QVERIFY(dialog->timeSlots().isEmpty());
        QVERIFY(find(QStringLiteral("time_slot_dialog::not_available_at_selected_days")));
        QVERIFY(find(QStringLiteral("time_slot_dialog::add_item")));
        save();
        QVERIFY(rig_->settle([this] { return closed_; }));
        // Saving without slots is allowed: the days come back with an empty list.
        QCOMPARE(result_->second, QList<TimeSlot> {});
        QCOMPARE(result_->first, QStringList { "mon" });
    }

    // A slot from 00:00 to 00:00 is read as the whole day, so there is neither a row to edit nor a
    // button to add one more.
    void anAllDaySlotOpensOnAllDay()
    {
        TimeSlotDialog* dialog = open({ slot({ "mon" }, "00:00:00", "00:00:00") });
        QCOMPARE(dialog->availability(), Availability::AVAILABLE_24_HOURS);
        QVERIFY(!find(QStringLiteral("time_slot_start_0")));
        QVERIFY(!find(QStringLiteral("time_slot_dialog::add_one_more_item")));
    }

    void addingAndDeletingRows()
    {
        TimeSlotDialog* dialog = open({});
        QVERIFY(find(QStringLiteral("time_slot_dialog::not_available_at_selected_days")));
        WidgetTestWindow::click(find(QStringLiteral("time_slot_dialog::add_item")));
        WidgetTestWindow::settle();
        // A new row starts as 06:00 to 22:00 with no days, because the days are put on the slots
        // when saving.
        QCOMPARE(dialog->timeSlots(), QList<TimeSlot> { slot({}, "06:00:00", "22:00:00") });
        QVERIFY(find(QStringLiteral("time_slot_dialog::add_one_more_item")));
        WidgetTestWindow::click(find(QStringLiteral("time_slot_delete_0")));
        WidgetTestWindow::settle();
        QVERIFY(dialog->timeSlots().isEmpty());
    }

    // Days come back in the order they were tapped and every slot carries exactly them; with no
    // day left there is no save, and cancel returns nothing.
    void daysInTheOrderTheyWereTapped()
    {
        open({ slot({ "mon" }, "08:00:00", "10:00:00") });
        // mon was ticked on opening and stays first; fri is tapped before wed, so the result is
        // not in week order.
        WidgetTestWindow::click(find(dayId(QStringLiteral("fri"))));
        WidgetTestWindow::click(find(dayId(QStringLiteral("wed"))));
        save();
        QVERIFY(rig_->settle([this] { return closed_; }));
        const QStringList days { "mon", "fri", "wed" };
        QCOMPARE(result_->first, days);
        QCOMPARE(result_->second, QList<TimeSlot> { slot(days, "08:00:00", "10:00:00") });
    }

    void withoutADayThereIsNoSave()
    {
        open({ slot({ "mon" }, "08:00:00", "10:00:00") });
        // Checked first, so that the button's absence after the last day is unticked proves
        // something.
        QVERIFY(find(QStringLiteral("tid_dialog_submit")));
        WidgetTestWindow::click(find(dayId(QStringLiteral("mon"))));
        QVERIFY(!find(QStringLiteral("tid_dialog_submit")));
        WidgetTestWindow::click(find(QStringLiteral("tid_dialog_cancel")));
        QVERIFY(rig_->settle([this] { return closed_; }));
        QVERIFY(!result_);
    }
};

QTEST_MAIN(TestTimeSlotDialog)
#include "test_time_slot_dialog.moc"
