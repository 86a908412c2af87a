/*
 * Wheel notches, drags and clicks are sent to a number wheel, to the dialog around it and to the
 * field that opens the dialog, and the resulting offsets, reports and results are checked. Rows
 * are 50 pixels high, so the value at index i is centred at offset i * 50, and three filler rows
 * stand above the first value. WheelRig plays the owner in the wheel tests, while the dialog and
 * field tests send their own wheel events. Movement follows a fake clock, which a test has to
 * advance before it checks where the wheel came to rest.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/value_picker.h"
#include "widgets/fields/value_picker_dialog.h"
#include "widgets/fields/value_picker_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

// Counts from 1, so the index of a number is the number less one: value 10 sits at index 9. A
// count of 0 gives an empty list.
QList<int> pickerNumbers(int count)
{
    QList<int> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.append(i);
    return numbers;
}

// The wheel of ten numbers on a shown page, reporting to `reports` and taking each report back
// as its value, as an owner does.
struct WheelRig {
    WidgetTestWindow window { QSize(400, 500) };
    QList<int> reports;
    // Owned by the page once the layout takes it, so the rig does not delete it. The callback
    // reads this member through the captured rig, so a copied rig would still report to the first
    // one.
    ValuePicker<int>* wheel = nullptr;

    explicit WheelRig(int value, int count = 10)
    {
        wheel = new ValuePicker<int>({
            .items = pickerNumbers(count),
            .value = value,
            .onChanged =
                [this](const int& number) {
                    reports.append(number);
                    wheel->setValue(number);
                },
            .itemLabel = [](const int& number) { return QString::number(number); },
        });
        auto* layout = new QVBoxLayout(window.page());
        layout->addWidget(wheel);
        // The layout has to run before a test reads offsets or row rectangles.
        WidgetTestWindow::settle();
    }

    // One notch is 120 units: a negative angle moves on to later values, a positive one back to
    // earlier ones. The event is delivered synchronously, so reports can be checked right after
    // the call.
    void notch(int angle)
    {
        QWidget* viewport = wheel->listView()->viewport();
        const QPointF at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }
};

} // namespace

class TestValuePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void middleValueOfAnOffset_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("first in the middle") << 0.0 << 10 << 0;
        QTest::newRow("last in the middle") << 450.0 << 10 << 9;
        // 24 / 50 is 0.48 and rounds to 0, while the next row's 25 / 50 is 0.5 and rounds up to 1.
        QTest::newRow("just under half a row") << 24.0 << 10 << 0;
        QTest::newRow("half a row rounds up") << 25.0 << 10 << 1;
        // Offsets past either end are clamped: -80 gives index 0, and 900 / 50 = 18 gives the last
        // index, 9.
        QTest::newRow("above the first") << -80.0 << 10 << 0;
        QTest::newRow("below the last") << 900.0 << 10 << 9;
        // With no values there is no index to clamp to, so -1 stands for none.
        QTest::newRow("no values") << 0.0 << 0 << -1;
    }

    void middleValueOfAnOffset()
    {
        QFETCH(double, offset);
        QFETCH(int, count);
        QTEST(ValuePickerBase::middleIndex(offset, count), "index");
    }

    void startsWithItsValueInTheMiddle()
    {
        // Created before the rigs and destroyed after them, so the clock is there for the whole
        // life of each wheel.
        FakeClock clock;
        WheelRig first(1);
        QCOMPARE(first.wheel->offset(), 0.0);
        QCOMPARE(first.wheel->listView()->verticalScrollBar()->value(), 0);
        WheelRig last(10);
        QCOMPARE(last.wheel->offset(), 9 * 50.0);
        QCOMPARE(last.wheel->maxOffset(), 9 * 50.0);
        // The middle row of the seven shows the value.
        const QRect middle = last.wheel->rowRect(9 + 3);
        // Row 12 is index 9 plus the three filler rows. Its top lies at 12 * 50 = 600, and less
        // the offset of 450 that leaves 150, below three visible rows.
        QCOMPARE(middle.top(), 150);
    }

    void scrollingThroughThreeValuesReportsEachAndSettles()
    {
        FakeClock clock;
        WheelRig rig(2);
        for (int i = 0; i < 3; ++i)
            rig.notch(-120);
        // Starting from 2, each notch moves one value, and none is skipped or reported twice.
        QCOMPARE(rig.reports, (QList<int> { 3, 4, 5 }));
        QCOMPARE(rig.wheel->valueIndex(), 4);
        // A drag let go between rows: re-centred on the last value reported.
        QWidget* viewport = rig.wheel->listView()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 175));
        QTest::mouseMove(viewport, QPoint(100, 165));
        QTest::mouseMove(viewport, QPoint(100, 158));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 158));
        // The pointer went up from 175 to 158, so the offset grew by 17 to 217. 217 / 50 is 4.34,
        // which still rounds to index 4, so the drag adds no report.
        QCOMPARE(rig.wheel->offset(), 4 * 50.0 + 17);
        WidgetTestWindow::settle();
        // Enough fake time for the re-centring to finish; without it the offset would not have
        // come back to 200.
        clock.advance(400);
        QCOMPARE(rig.wheel->offset(), 4 * 50.0);
        QCOMPARE(rig.reports, (QList<int> { 3, 4, 5 }));
    }

    void aNotchAtTheLastValueStays()
    {
        FakeClock clock;
        WheelRig rig(10);
        rig.notch(-120);
        QCOMPARE(rig.wheel->offset(), 9 * 50.0);
        QVERIFY(rig.reports.isEmpty());
        // A notch back gives 9 at once, which shows that the notch past the end was not stored up.
        rig.notch(120);
        QCOMPARE(rig.reports, (QList<int> { 9 }));
    }

    void clickingTheRowBelowBringsItToTheMiddle()
    {
        FakeClock clock;
        WheelRig rig(3);
        // Value 3 has index 2, so the row below is index 3, and the three filler rows are added to
        // it.
        const QRect below = rig.wheel->rowRect(3 + 3);
        QWidget* viewport = rig.wheel->listView()->viewport();
        // rowRect() answers in the wheel's coordinates, while the click needs those of the
        // viewport.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(rig.wheel, below.center()));
        QCOMPARE(rig.reports, (QList<int> { 4 }));
        clock.advance(400);
        QCOMPARE(rig.wheel->offset(), 3 * 50.0);
        // The report came with the click, before the clock moved; arriving at the row must not
        // repeat it.
        QCOMPARE(rig.reports, (QList<int> { 4 }));
    }

    void dialogOffersSaveOnlyWhileTheChoiceDiffers()
    {
        FakeClock clock;
        WidgetTestWindow w(QSize(600, 700));
        auto* dialog = new ValuePickerDialog<int>(
            { .items = pickerNumbers(10), .value = 5, .title = QStringLiteral("Every") });
        const std::optional<QVariant> none;
        // The outer optional tells whether the popup has closed, the inner one whether it closed
        // with a value.
        std::optional<std::optional<QVariant>> result;
        auto task
            = WidgetExtension::showInPopup(w.window(), dialog).then([&result](std::optional<QVariant> value) {
                  result = value;
              });
        WidgetTestWindow::settle();
        QVERIFY(!dialog->saveShown());
        QVERIFY(!dialog->frame()->saveButton()->isVisible());
        auto* wheel = dialog->wheel();
        QWidget* viewport = wheel->listView()->viewport();
        QWheelEvent down(QPointF(50, 175), QPointF(50, 175), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &down);
        QCOMPARE(dialog->selectedIndex(), 5);
        QVERIFY(dialog->frame()->saveButton()->isVisible());
        QWheelEvent up(QPointF(50, 175), QPointF(50, 175), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // Back on the value it started with, the dialog must hide the button again: it compares
        // the choice with the initial value and does not remember that the wheel moved.
        QCoreApplication::sendEvent(viewport, &up);
        QVERIFY(!dialog->frame()->saveButton()->isVisible());
        QCoreApplication::sendEvent(viewport, &down);
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_dialog_submit")));
        QTRY_VERIFY(result.has_value());
        // The dialog returns the index, not the number: one notch from 5 selects 6, which is at
        // index 5.
        QCOMPARE(result->value_or(QVariant()).toInt(), 5);
    }

    void fieldReportsOnlyASavedDifferentValue_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("notches");
        QTest::addColumn<QList<int>>("reports");
        // Cancelling after a move must report nothing. Saving after two notches from 4 reports 6
        // once, without the 5 passed on the way.
        QTest::newRow("cancel") << QStringLiteral("tid_dialog_cancel") << 1 << QList<int> {};
        QTest::newRow("save") << QStringLiteral("tid_dialog_submit") << 2 << QList<int> { 6 };
    }

    void fieldReportsOnlyASavedDifferentValue()
    {
        QFETCH(QString, button);
        QFETCH(int, notches);
        FakeClock clock;
        WidgetTestWindow w(QSize(600, 700));
        QList<int> reports;
        auto* field = new ValuePickerField<int>({
            .label = QStringLiteral("Every"),
            .items = pickerNumbers(10),
            .value = 4,
            .onChanged = [&reports](const std::optional<int>& value) { reports.append(value.value_or(-1)); },
            .valueText =
                [](const std::optional<int>& value) {
                    return value ? QStringLiteral("%1 days").arg(*value) : QStringLiteral("—");
                },
            .itemLabel = [](const int& number) { return QString::number(number); },
            .fontSize = 38,
        });
        (new QVBoxLayout(w.page()))->addWidget(field);
        WidgetTestWindow::settle();
        auto* shown = w.find<InputField>(QStringLiteral("tid_value_picker_field"));
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("4 days"));
        WidgetTestWindow::click(shown->lineEdit());
        auto* dialog = w.find<ValuePickerDialogBase>(QStringLiteral("value_picker_dialog"));
        QVERIFY(dialog);
        QWidget* viewport = dialog->wheel()->listView()->viewport();
        for (int i = 0; i < notches; ++i) {
            QWheelEvent down(QPointF(50, 175), QPointF(50, 175), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &down);
        }
        WidgetTestWindow::click(w.find<QWidget>(button));
        // The dialog closes through the event loop, so the test waits for it to be gone before it
        // looks at the reports.
        QTRY_VERIFY(!w.find<QWidget>(QStringLiteral("value_picker_dialog")));
        QTEST(reports, "reports");
        // The callback does not pass the value back, so "6 days" shows that the field updates its
        // own text after a save.
        QCOMPARE(shown->text(), reports.isEmpty() ? QStringLiteral("4 days") : QStringLiteral("6 days"));
    }

    void fieldWithoutValuesShowsNoneAndDoesNotOpen()
    {
        FakeClock clock;
        WidgetTestWindow w(QSize(600, 700));
        auto* field = new ValuePickerField<QString>({
            .id = QStringLiteral("tid_zone"),
            .items = {},
            .valueText
            = [](const std::optional<QString>& value) { return value.value_or(QStringLiteral("No zone")); },
            .itemLabel = [](const QString& zone) { return zone; },
        });
        (new QVBoxLayout(w.page()))->addWidget(field);
        WidgetTestWindow::settle();
        auto* shown = w.find<InputField>(QStringLiteral("tid_zone"));
        QCOMPARE(shown->text(), QStringLiteral("No zone"));
        WidgetTestWindow::click(shown->lineEdit());
        // The click is the same one that opens the dialog in the test above, but with an empty
        // item list there is nothing to choose from.
        QVERIFY(!w.find<QWidget>(QStringLiteral("value_picker_dialog")));
    }
};

QTEST_MAIN(TestValuePicker)
#include "test_value_picker.moc"
