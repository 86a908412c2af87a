/*
 * Clicks, key presses and owner updates are played against the switch, checkbox, radio and
 * checkbox group widgets, and the outcome is read back from the widget. The usual pattern is a
 * local list that the onChanged callback appends to, so a missing or doubled report shows up as a
 * different list. A second theme is what setValue does after a click that the owner never stored.
 * The confirmation test runs from a table of answers and holds a coroutine at a gate, so the state
 * before the answer can be checked too.
 */
#include "support/foundation/gate.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/checkbox_group_field.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/radio_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/switch_text_field.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

class TestToggleFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void switchFlipsAndReports()
    {
        // Declared before the field because the callback holds a reference to it; locals are
        // destroyed in reverse order, so the list outlives the widget.
        QList<bool> reports;
        SwitchField field({ .value = false, .onChanged = [&reports](bool v) { reports.append(v); } });
        field.show();
        WidgetTestWindow::click(&field);
        WidgetTestWindow::click(&field);
        QCOMPARE(reports, (QList<bool> { true, false }));
        QVERIFY(!field.value());
    }

    // Each row is one run of the test of the same name, which fetches the columns by their names.
    void confirmChangeMustAnswerYesFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("no") << false << false;
        QTest::newRow("yes") << true << false;
        // A read-only switch with a confirmation still asks, and may change.
        QTest::newRow("yes, read-only") << true << true;
    }

    void confirmChangeMustAnswerYesFirst()
    {
        QFETCH(bool, answer);
        QFETCH(bool, readOnly);
        // The gate keeps the confirmation coroutine suspended until the test opens it, which makes
        // the moment between question and answer observable.
        Gate gate;
        int asked = 0;
        QList<bool> reports;
        SwitchField field({
            .value = false,
            .onChanged = [&reports](bool v) { reports.append(v); },
            .readOnly = readOnly,
            .confirmChange = [&]() -> QCoro::Task<bool> {
                // Counted before the first suspension, so the click alone must bring it to 1, even
                // for the read-only row.
                ++asked;
                co_await gate.passage();
                co_return answer;
            },
        });
        field.show();
        WidgetTestWindow::click(&field);
        QCOMPARE(asked, 1);
        // Nothing changes while the question is open.
        QVERIFY(!field.value());
        QVERIFY(reports.isEmpty());
        gate.open();
        // Compared straight after open() with no wait for the event loop, so the test relies on
        // the coroutine resuming and the field taking the answer within that call.
        QCOMPARE(field.value(), answer);
        // A "no" must leave the list empty: a report of the unchanged false would fail here as
        // well.
        QCOMPARE(reports, answer ? QList<bool> { true } : QList<bool> {});
    }

    void readOnlySwitchIgnoresClicksButFollowsTheOwner()
    {
        QList<bool> reports;
        SwitchField field(
            { .value = false, .onChanged = [&reports](bool v) { reports.append(v); }, .readOnly = true });
        field.show();
        WidgetTestWindow::click(&field);
        QVERIFY(!field.value());
        QVERIFY(reports.isEmpty());
        // Read-only blocks the user's click but not the owner, whose setValue still has to get
        // through.
        field.setValue(true);
        QVERIFY(field.value());
    }

    void switchTakesTheOwnersValueOnlyWhenItChanged()
    {
        SwitchField field({ .value = false });
        field.show();
        WidgetTestWindow::click(&field);
        QVERIFY(field.value());
        // The owner did not store the click and passes its old false again.
        field.setValue(false);
        // The field compares with what the owner passed last, not with what it shows: it was given
        // false, the click made it true, and a second false is no news, so true stays.
        QVERIFY(field.value());
    }

    void switchRowTextToggles()
    {
        QList<bool> reports;
        SwitchTextField row({ .value = false,
            .onChanged = [&reports](bool v) { reports.append(v); },
            .title = QStringLiteral("Lock the screen"),
            .description = QString() });
        row.resize(400, 60);
        row.show();
        // No label is made for an absent description, so callers must expect a null pointer here.
        QVERIFY(!row.descriptionLabel());
        WidgetTestWindow::click(row.titleLabel());
        QCOMPARE(reports, (QList<bool> { true }));
        QVERIFY(row.value());
        // Clicking the switch inside the row must flip it once. If the row handled the same click
        // too, the list would hold a third entry.
        WidgetTestWindow::click(row.switchField());
        QCOMPARE(reports, (QList<bool> { true, false }));
    }

    // The switch with the keyboard and a screen reader's eyes: Tab reaches it, Space, Enter and
    // Return work it, and assistive tools read a check box named by its row's title, checked
    // while on, whose toggle action flips it. A read-only switch is no stop of the keyboard.
    void aSwitchIsWorkedFromTheKeyboardAndReadAsACheckBox()
    {
        QList<bool> reports;
        SwitchTextField row({ .value = false,
            .onChanged = [&reports](bool v) { reports.append(v); },
            .title = QStringLiteral("Lock the screen"),
            .description = QStringLiteral("When time is up") });
        row.resize(400, 80);
        row.show();
        SwitchField* field = row.switchField();
        // The interface belongs to Qt's accessibility cache, so the test does not delete it. It is
        // read again after the key presses to see that the state follows the switch.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(face->role(), QAccessible::CheckBox);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Lock the screen"));
        QVERIFY(face->state().checkable);
        QVERIFY(!face->state().checked);
        QVERIFY(field->focusPolicy() & Qt::TabFocus);
        // Three flips starting from off give true, false, true, so the switch is on when the
        // checked state is read next.
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
            QTest::keyClick(field, key);
        QCOMPARE(reports, (QList<bool> { true, false, true }));
        QVERIFY(face->state().checked);
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(reports, (QList<bool> { true, false, true, false }));

        SwitchField readOnly({ .value = true, .readOnly = true });
        QCOMPARE(readOnly.focusPolicy(), Qt::NoFocus);
        // The key is sent straight to the widget, so the lack of a focus policy would not stop it;
        // the switch itself has to ignore the key.
        QTest::keyClick(&readOnly, Qt::Key_Space);
        QVERIFY(readOnly.value());
    }

    void readOnlySwitchRowTextDoesNothing()
    {
        QList<bool> reports;
        SwitchTextField row({ .value = false,
            .onChanged = [&reports](bool v) { reports.append(v); },
            .title = QStringLiteral("Lock the screen"),
            .description = QStringLiteral("When time is up"),
            .readOnly = true });
        row.resize(400, 80);
        row.show();
        QCOMPARE(row.descriptionLabel()->text(), QStringLiteral("When time is up"));
        // Both ways into the row are tried, the title and the switch, since read-only has to hold
        // for each.
        WidgetTestWindow::click(row.titleLabel());
        WidgetTestWindow::click(row.switchField());
        QVERIFY(reports.isEmpty());
    }

    void ownerRebuildKeepsACheckboxButResetsARadio()
    {
        CheckboxField box({ .value = false });
        RadioField radio({ .value = false });
        box.show();
        radio.show();
        WidgetTestWindow::click(&box);
        WidgetTestWindow::click(&radio);
        // Both widgets were created with false and clicked to true, and now get the same false
        // again. The checkbox treats it as no change and stays on, while the radio takes it and
        // goes off.
        box.setValue(false);
        radio.setValue(false);
        QVERIFY(box.value());
        QVERIFY(!radio.value());
    }

    void anOnRadioIgnoresClicksAndItsRowReportsAgain()
    {
        QList<bool> reports;
        RadioField radio({ .value = true, .onChanged = [&reports](bool v) { reports.append(v); } });
        radio.show();
        WidgetTestWindow::click(&radio);
        // The bare radio is silent when already on, whereas the row around a radio reports true
        // again for a click on its text. The list is shared, so it must still be empty before the
        // row is tried.
        QVERIFY(reports.isEmpty());
        RadioWidgetField row({ .value = true,
            .onChanged = [&reports](bool v) { reports.append(v); },
            .text = QStringLiteral("A") });
        row.resize(200, 32);
        row.show();
        // Both object names are built from the row's text, here "A"; the group test finds its rows
        // by such names.
        QCOMPARE(row.objectName(), QStringLiteral("tid_radio_click_A"));
        QCOMPARE(row.label()->objectName(), QStringLiteral("tid_radio_text_A"));
        WidgetTestWindow::click(row.label());
        QCOMPARE(reports, (QList<bool> { true }));
    }

    void checkboxRowTextUsesItsStyle()
    {
        CheckboxTextField row({ .text = QStringLiteral("Remember me"),
            .textStyle = KitTextStyle::boldFace(18, QColor::fromRgba(0xFF112233)) });
        QCOMPARE(row.label()->font().pixelSize(), 18);
        QCOMPARE(row.label()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF112233));
    }

    void readOnlyCheckboxDoesNotChange()
    {
        QList<bool> reports;
        CheckboxField box(
            { .value = true, .onChanged = [&reports](bool v) { reports.append(v); }, .readOnly = true });
        box.show();
        WidgetTestWindow::click(&box);
        QVERIFY(box.value());
        QVERIFY(reports.isEmpty());
    }

    void groupMovesTheMark()
    {
        QList<std::optional<int>> reports;
        // No selected value is passed, so the group starts without a mark and selectedValue() is
        // empty.
        CheckboxGroupField<int> group(
            { { QStringLiteral("A"), 1 }, { QStringLiteral("B"), 2 }, { QStringLiteral("C"), 3 } },
            [&reports](const std::optional<int>& v) { reports.append(v); });
        group.resize(200, 120);
        group.show();
        QVERIFY(!group.selectedValue());
        WidgetTestWindow::click(group.findChild<QWidget*>(QStringLiteral("tid_radio_click_B")));
        QCOMPARE(group.selectedValue(), std::optional<int>(2));
        QVERIFY(group.rows().at(1)->value());
        // This click lands on the text rather than the radio, so both targets of a row are
        // covered.
        WidgetTestWindow::click(group.findChild<QWidget*>(QStringLiteral("tid_radio_text_C")));
        QVERIFY(!group.rows().at(1)->value());
        QVERIFY(group.rows().at(2)->value());
        // Moving the mark from B to C gives one report, the new value 3; clearing B is not
        // reported on its own.
        QCOMPARE(reports, (QList<std::optional<int>> { 2, 3 }));
    }
};

QTEST_MAIN(TestToggleFields)
#include "test_toggle_fields.moc"
