/*
 * Drives ReminderDialog inside a test window and checks what it offers, what it refuses and what
 * it closes with. open() builds a fresh rig, shows the dialog and records its closedWith signal in
 * result_, which the tests read after clicking or typing. cleanup() runs after every test and
 * every data row, so no rig, dialog or result carries over. Expected texts are looked up through
 * LocKey, which keeps the checks independent of the exact wording.
 */
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "model/reminder_meta_type.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/reminder_dialog.h"
#include "widgets/fields/input_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

// Gives the unfilled text of a key such as min_before; the callers put the number in with
// StringExtensions::inject.
QString timeText(const char* key)
{
    return LocKey(QStringLiteral("data_time_extensions"), QString::fromLatin1(key)).text();
}

} // namespace

// The reminder picker: the lines offered, the custom value and what it closes with.
class TestReminderDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ActivityDialogsRig> rig_;
    // Becomes null by itself if the dialog is destroyed elsewhere, so cleanup() never deletes it
    // twice.
    QPointer<ReminderDialog> dialog_;
    // The outer level stays empty until closedWith arrives; the inner level is empty when the
    // dialog closed without a reminder. Testing result_ asks whether it closed, testing *result_
    // asks whether it returned something.
    std::optional<std::optional<Reminder>> result_;

    // Has to run before find(), click() and typeNumber(), which all reach the window through rig_.
    // release() leaves the dialog to the test, which deletes it in cleanup().
    ReminderDialog* open(const QList<Reminder>& existing)
    {
        rig_ = std::make_unique<ActivityDialogsRig>();
        // Opened by name, as the schedule editor opens it.
        dialog_
            = ReminderDialog::makeNamed({ { QStringLiteral("reminders"), QVariant::fromValue(existing) } })
                  .release();
        connect(dialog_, &ReminderDialog::closedWith, this,
            [this](const std::optional<Reminder>& reminder) { result_ = reminder; });
        rig_->show(dialog_, 420);
        return dialog_;
    }
    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    // A failed check leaves this helper but not the calling test, which runs on although it is
    // already marked as failed.
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
    }
    // Sends key events instead of setting the text, so the field's own limits on input apply; the
    // "1x23" row depends on that. The old content is deleted first, so an empty text leaves the
    // field empty.
    void typeNumber(const QString& text)
    {
        auto* field = rig_->pins.window->find<InputField>(QStringLiteral("tid_custom_field_number"));
        QVERIFY(field);
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
        testing::WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void cleanup()
    {
        // The dialog goes before the rig whose window showed it. Deleting a null pointer does
        // nothing, which covers a test that ended before the dialog was made.
        delete dialog_;
        result_.reset();
        rig_.reset();
    }

    // Its title says what is chosen, as the schedule's link that opens it does.
    void theDialogIsTitled()
    {
        open({});
        auto* title = rig_->pins.window->find<QLabel>(QStringLiteral("dialog_title"));
        QVERIFY(title);
        QCOMPARE(title->text(),
            LocKey(QStringLiteral("manage_schedule_view"), QStringLiteral("add_reminder")).text());
    }

    // The preselected value is the first one still offered: with 0 and 15 taken it is 30, with
    // only 15 taken it stays 0.
    void offersTheValuesNotTaken_data()
    {
        QTest::addColumn<QList<Reminder>>("existing");
        QTest::addColumn<QList<qint64>>("offered");
        QTest::addColumn<qint64>("selected");
        QTest::newRow("none") << QList<Reminder> {} << QList<qint64> { 0, 15, 30, 60, 180 } << qint64(0);
        QTest::newRow("15") << QList<Reminder> { Reminder(QStringLiteral("x"), 15) }
                            << QList<qint64> { 0, 30, 60, 180 } << qint64(0);
        QTest::newRow("0 and 15") << QList<Reminder> { Reminder(QStringLiteral("a"), 0),
            Reminder(QStringLiteral("b"), 15) }
                                  << QList<qint64> { 30, 60, 180 } << qint64(30);
        // The title differs from the dialog's own text, yet the line for 60 is gone: a taken value
        // is recognised by its minutes, not its title.
        QTest::newRow("60 in another language")
            << QList<Reminder> { Reminder(QStringLiteral("1 Stunde vorher"), 60) }
            << QList<qint64> { 0, 15, 30, 180 } << qint64(0);
        // With no value left to offer, the dialog starts on the custom line.
        QTest::newRow("all five, custom chosen")
            << QList<Reminder> { Reminder(QString(), 0), Reminder(QString(), 15), Reminder(QString(), 30),
                   Reminder(QString(), 60), Reminder(QString(), 180) }
            << QList<qint64> {} << ReminderDialog::customValue;
    }
    void offersTheValuesNotTaken()
    {
        QFETCH(QList<Reminder>, existing);
        QFETCH(QList<qint64>, offered);
        QFETCH(qint64, selected);
        QVERIFY(open(existing));
        // Probes the ids in a fixed order, so the comparison covers which lines exist, not how
        // they are arranged on screen.
        QList<qint64> shown;
        for (const qint64 value : { 0, 15, 30, 60, 180 }) {
            if (find(QStringLiteral("tid_item_") + QString::number(value)))
                shown.append(value);
        }
        QCOMPARE(shown, offered);
        QCOMPARE(dialog_->selectedValue(), selected);
        QVERIFY(find(QStringLiteral("tid_custom")));
        // The number field exists exactly when the custom line is the selected one.
        QCOMPARE((find(QStringLiteral("tid_custom_field_number")) != nullptr),
            selected == ReminderDialog::customValue);
    }

    void aTappedLineIsReturned()
    {
        QVERIFY(open({}));
        click(QStringLiteral("tid_item_30"));
        click(QStringLiteral("tid_dialog_submit"));
        QVERIFY(result_ && *result_);
        QCOMPARE((*result_)->value(), qint64(30));
        QCOMPARE((*result_)->title(), StringExtensions::inject(timeText("min_before"), 30));
    }

    // The value is in minutes while the title keeps the unit that was chosen: 2 with hours gives
    // 120 and the hours_before text with 2. The rows are built before open() makes a rig, so
    // timeText() has to work without one.
    void theCustomValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("title");
        QTest::newRow("2 hours") << QStringLiteral("2") << true << qint64(120)
                                 << StringExtensions::inject(timeText("hours_before"), 2);
        QTest::newRow("45 minutes") << QStringLiteral("45") << false << qint64(45)
                                    << StringExtensions::inject(timeText("min_before"), 45);
        // Three digits are cut to two; a letter is not taken.
        QTest::newRow("cut to two") << QStringLiteral("1x23") << false << qint64(12)
                                    << StringExtensions::inject(timeText("min_before"), 12);
        // Equal to an offered value: returned all the same.
        QTest::newRow("an offered value") << QStringLiteral("15") << false << qint64(15)
                                          << StringExtensions::inject(timeText("min_before"), 15);
    }
    void theCustomValue()
    {
        QFETCH(QString, typed);
        QFETCH(bool, hours);
        QFETCH(qint64, minutes);
        QFETCH(QString, title);
        QVERIFY(open({}));
        click(QStringLiteral("tid_custom"));
        typeNumber(typed);
        // Rows without hours rely on minutes being the initial unit, so 45 stays 45.
        if (hours)
            dialog_->setDimension(ReminderDialog::Dimension::HOURS);
        click(QStringLiteral("tid_dialog_submit"));
        QVERIFY(result_ && *result_);
        QCOMPARE((*result_)->value(), minutes);
        QCOMPARE((*result_)->title(), title);
    }

    void zeroIsRefusedUntilTheNumberChanges_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("00") << QStringLiteral("00");
        QTest::newRow("empty") << QString();
    }
    // Both "00" and an empty field are refused on submit, and the dialog stays open with its
    // error. The next change to the number removes the error, with no second submit needed.
    void zeroIsRefusedUntilTheNumberChanges()
    {
        QFETCH(QString, typed);
        QVERIFY(open({}));
        click(QStringLiteral("tid_custom"));
        typeNumber(typed);
        click(QStringLiteral("tid_dialog_submit"));
        // The outer level is still empty, so closedWith was not emitted at all; a cancel would
        // have set it.
        QVERIFY(!result_);
        QVERIFY((find(QStringLiteral("tid_validation_error")) != nullptr));
        QCOMPARE(dialog_->validationError(),
            LocKey(QStringLiteral("reminder_dialog"), QStringLiteral("validation_error")).text());
        typeNumber(QStringLiteral("5"));
        QVERIFY(!dialog_->validationError());
        QVERIFY(!(find(QStringLiteral("tid_validation_error")) != nullptr));
    }

    // The number and the unit have to outlast the input field, which can no longer be found once
    // another line is tapped. Coming back must show 7 in the field again, with hours still set.
    void leavingTheCustomLineKeepsItsValues()
    {
        QVERIFY(open({}));
        click(QStringLiteral("tid_custom"));
        typeNumber(QStringLiteral("7"));
        dialog_->setDimension(ReminderDialog::Dimension::HOURS);
        click(QStringLiteral("tid_item_0"));
        QVERIFY(!(find(QStringLiteral("tid_custom_field_number")) != nullptr));
        click(QStringLiteral("tid_custom"));
        QCOMPARE(dialog_->customNumber(), qint64(7));
        QCOMPARE(dialog_->dimension(), ReminderDialog::Dimension::HOURS);
        QCOMPARE(rig_->pins.window->find<InputField>(QStringLiteral("tid_custom_field_number"))
                     ->lineEdit()
                     ->text(),
            QStringLiteral("7"));
    }

    void cancelReturnsNothing()
    {
        QVERIFY(open({}));
        dialog_->cancel();
        // Cancelling does emit closedWith, but with an empty reminder: the outer level is set and
        // the inner one is not.
        QVERIFY(result_);
        QVERIFY(!*result_);
    }
};

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included below for the
// meta-object code to be compiled.
QTEST_MAIN(TestReminderDialog)
#include "test_reminder_dialog.moc"
