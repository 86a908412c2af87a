/*
 * Checks the grid of day buttons in two parts. The static helpers that make test ids and cell
 * lists are compared as plain data, without a widget. A real grid in a test window is then
 * clicked, and its tap callback, chosen marks and cell widths are read back. Buttons are addressed
 * by cell index, which is one less than the day of the month.
 */
#include "support/widgets/widget_test_window.h"
#include "widgets/recurrence/day_button_grid.h"

#include <QPushButton>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

// The recurrence editors' day buttons: their test ids in both editors' forms, the chosen look,
// and hidden cells that keep their place and take no taps.
class TestDayButtonGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void testIdsNameTheCellInTheEditorsForm_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("id");
        // The form travels through the table as an int and is cast back in the test, so the enum
        // needs no registration as a meta type.
        QTest::newRow("pair") << int(DayButtonGrid::IdForm::pair) << "tid_checkboxPair{first: M, last: Mon}";
        QTest::newRow("tuple") << int(DayButtonGrid::IdForm::tuple)
                               << "tid_checkboxTuple{first: M, second: Mon}";
    }
    void testIdsNameTheCellInTheEditorsForm()
    {
        QFETCH(int, form);
        QFETCH(QString, id);
        QCOMPARE(DayButtonGrid::testId({ QStringLiteral("M"), QStringLiteral("Mon") },
                     static_cast<DayButtonGrid::IdForm>(form)),
            id);
    }

    void theWeekStartsOnSundayAndMonthsHideTheirLastFourCells()
    {
        QStringList week;
        for (const DayButtonGrid::Cell& cell : DayButtonGrid::weekCells())
            week.append(cell.entry);
        QCOMPARE(week, (QStringList { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" }));
        const QList<DayButtonGrid::Cell> march = DayButtonGrid::monthCells(3);
        // Five rows of seven. Index 4 is day 5, and with month 3 its entry is "5-3"; index 30 is
        // day 31, the last visible one, so indexes 31 to 34 are the hidden four.
        QCOMPARE(march.size(), qsizetype(35));
        QCOMPARE(march.at(4).entry, QStringLiteral("5-3"));
        QVERIFY(march.at(30).visible);
        QVERIFY(!march.at(31).visible);
        // Without a month the entry is the bare day number.
        QCOMPARE(DayButtonGrid::monthCells().at(30).entry, QStringLiteral("31"));
    }

    void tapsReportEntriesAndHiddenCellsStayInert()
    {
        WidgetTestWindow window;
        QStringList tapped;
        // The page is the grid's parent and deletes it, so the test does not. The tap list is
        // captured by reference.
        auto* grid = new DayButtonGrid(
            DayButtonGrid::Params {
                .cells = DayButtonGrid::monthCells(),
                .chosen = { QStringLiteral("2") },
                .onTap = [&tapped](const QString& entry) { tapped.append(entry); },
            },
            window.page());
        grid->resize(700, 250);
        grid->show();
        WidgetTestWindow::settle();
        QVERIFY(grid->buttons().at(1)->property("chosen").toBool());
        QVERIFY(!grid->buttons().at(0)->property("chosen").toBool());
        WidgetTestWindow::click(grid->buttons().at(0));
        // click() works on a hidden button as long as it is enabled, so being out of sight is not
        // enough: the cell itself must refuse the tap.
        grid->buttons().at(33)->click();
        WidgetTestWindow::settle();
        QCOMPARE(tapped, QStringList { "1" });
        QVERIFY(grid->buttons().at(33)->isHidden());
        // The fifth row keeps seven equal shares: day 31 is no wider than day 1.
        QCOMPARE(grid->buttons().at(30)->width(), grid->buttons().at(0)->width());
        // Marks the buttons already there, so the grid need not be made again for a new choice.
        grid->setChosen({ QStringLiteral("1") });
        QVERIFY(grid->buttons().at(0)->property("chosen").toBool());
    }
};

QTEST_MAIN(TestDayButtonGrid)
#include "test_day_button_grid.moc"
