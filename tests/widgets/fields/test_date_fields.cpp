/*
 * Exercises the date, date-time, duration and time fields by way of their pickers. A slot usually
 * builds a DateFieldsRig, places one field on its page, clicks the field's line edit to open a
 * picker, confirms a choice there, and then looks at the text shown and at the values collected by
 * the callbacks. Results of a picker are awaited with the QTRY macros, which keep events running
 * until the check holds or time runs out. The parsing, range and automation checks need no window
 * and call the fields directly.
 */
#include "foundation/current_time_zone.h"
#include "foundation/int_extensions.h"
#include "foundation/time_of_day_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "support/foundation/clocked_preferences.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/date_field.h"
#include "widgets/fields/date_time_field.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/month_grid.h"
#include "widgets/fields/time_field.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

// Lets an optional timestamp be a column type for addColumn() and QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::optional<zentavo::Timestamp>)

namespace {

// 14 November 2023, 22:13:20 UTC.
constexpr qint64 dateFieldsNow = 1'700'000'000'000;

// startOfDay() yields the first moment that exists on that day, which also holds in zones where a
// clock change skips midnight.
Timestamp at(QDate day, QTimeZone zone = QTimeZone::utc())
{
    return Timestamp::fromDateTime(day.startOfDay(zone));
}

// A field of the page of a shown window, with the corrected clock standing at dateFieldsNow.
struct DateFieldsRig {
    // Declared before the window so that it is destroyed after it: fields on the page are handed
    // clocked.time and must not outlive it.
    ClockedPreferences clocked { dateFieldsNow };
    WidgetTestWindow window { QSize(700, 700) };

    // Adding the field to the layout makes it a child of the page, which then owns it. Call this
    // once per rig, since a widget accepts a single layout; to show several widgets, place a
    // container that holds them, as the form slot does.
    template <class T> T* place(T* field)
    {
        auto* layout = new QVBoxLayout(window.page());
        layout->addWidget(field);
        layout->addStretch(1);
        WidgetTestWindow::settle();
        return field;
    }

    // A picker must already be open, as the edit is looked up by its object name. Setting the time
    // changes nothing in the field yet; the click on the button does that.
    void pickTime(QTime time, const char* button = "global::ok")
    {
        auto* edit = window.find<QTimeEdit>(QStringLiteral("time_picker_edit"));
        QVERIFY(edit);
        edit->setTime(time);
        WidgetTestWindow::click(window.find<QWidget>(QString::fromLatin1(button)));
    }

    // Without an open picker the result is a null QTime, which differs from any real time and
    // makes the comparison fail cleanly.
    QTime pickerTime() const
    {
        auto* edit = window.find<QTimeEdit>(QStringLiteral("time_picker_edit"));
        return edit ? edit->time() : QTime();
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// its namesake, which then runs once per row.
class TestDateFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after a failed slot too, so a zone set by one slot cannot shift the days of the next.
    void cleanup() { CurrentTimeZone::reset(); }

    // With nothing given, the range is today and the 365 days after it: 14 November 2023 leads to
    // 13 November 2024, a day short of the anniversary because 29 February 2024 lies between. A
    // value or a first date outside that range moves the nearer edge out to itself and leaves the
    // other edge alone, so the picker can open on the value.
    void pickerDaysWidenToTheValue_data()
    {
        QTest::addColumn<std::optional<Timestamp>>("selected");
        QTest::addColumn<std::optional<Timestamp>>("first");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate today(2023, 11, 14);
        QTest::newRow("no value, no first date: from today")
            << std::optional<Timestamp>() << std::optional<Timestamp>() << today << today
            << QDate(2024, 11, 13);
        QTest::newRow("a value last year: from it")
            << std::optional<Timestamp>(at(QDate(2022, 6, 1))) << std::optional<Timestamp>()
            << QDate(2022, 6, 1) << QDate(2022, 6, 1) << QDate(2024, 11, 13);
        QTest::newRow("a first date before the value")
            << std::optional<Timestamp>(at(QDate(2023, 12, 1)))
            << std::optional<Timestamp>(at(QDate(2023, 1, 1))) << QDate(2023, 12, 1) << QDate(2023, 1, 1)
            << QDate(2024, 11, 13);
        QTest::newRow("a value after a year")
            << std::optional<Timestamp>(at(QDate(2025, 3, 3))) << std::optional<Timestamp>()
            << QDate(2025, 3, 3) << today << QDate(2025, 3, 3);
    }

    // All three days are compared at once; the picker would have nothing to stand on if the
    // initial day fell outside the other two.
    void pickerDaysWidenToTheValue()
    {
        QFETCH(std::optional<Timestamp>, selected);
        QFETCH(std::optional<Timestamp>, first);
        QFETCH(QDate, initial);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const DateField::PickerDays days = DateField::pickerDays(
            selected, first, std::nullopt, CurrentTimeZone::fromMilliseconds(dateFieldsNow));
        QCOMPARE(days, (DateField::PickerDays { initial, from, to }));
    }

    // At the pinned instant it is 16:13 on the 14th in Chicago. Midnight of the 20th there is
    // 06:00 UTC, so a field that cut days in UTC would report a time six hours too early.
    void aPickedDayIsMidnightOfTheCorrectedZone()
    {
        // Six hours behind the operating system's zone (UTC in the tests).
        CurrentTimeZone::setZone(QTimeZone("America/Chicago"));
        DateFieldsRig rig;
        QList<Timestamp> reports;
        auto* field = rig.place(
            new DateField({ .id = QStringLiteral("tid_start"),
                              .label = QStringLiteral("Start"),
                              .emptyText = QStringLiteral("Pick a day"),
                              .onChanged = [&reports](const Timestamp& t) { reports.append(t); } },
                rig.clocked.time));
        QCOMPARE(field->inputField()->text(), QStringLiteral("Pick a day"));
        WidgetTestWindow::click(field->inputField()->lineEdit());
        auto* grid = rig.window.find<MonthGrid>(QStringLiteral("date_picker_grid"));
        QVERIFY(grid);
        // Today there is the 14th; the 13th lies before the first offered day.
        QVERIFY(!grid->isSelectable(QDate(2023, 11, 13)));
        WidgetTestWindow::click(grid, grid->dayRect(QDate(2023, 11, 20)).center());
        WidgetTestWindow::click(rig.window.find<QWidget>(QStringLiteral("global::ok")));
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports.first(), at(QDate(2023, 11, 20), QTimeZone("America/Chicago")));
        QVERIFY(field->inputField()->text().contains(QStringLiteral("20 Nov")));
    }

    // The clear button exists only while there is a value, hence the second lookup must find
    // nothing. Clearing goes to onClear alone; an owner listening to onChanged is never handed a
    // made-up timestamp for "no value".
    void clearingShowsTheEmptyTextAndTellsOnlyOnClear()
    {
        DateFieldsRig rig;
        int cleared = 0;
        int changed = 0;
        auto* field = rig.place(new DateField({ .id = QStringLiteral("tid_end"),
                                                  .emptyText = QStringLiteral("No end"),
                                                  .value = at(QDate(2023, 11, 16)),
                                                  .onChanged = [&changed](const Timestamp&) { ++changed; },
                                                  .onClear = [&cleared] { ++cleared; } },
            rig.clocked.time));
        auto* clear = rig.window.find<QToolButton>(QStringLiteral("tid_end_clear"));
        QVERIFY(clear);
        WidgetTestWindow::click(clear);
        QCOMPARE(field->inputField()->text(), QStringLiteral("No end"));
        QVERIFY(!rig.window.find<QToolButton>(QStringLiteral("tid_end_clear")));
        QCOMPARE(cleared, 1);
        QCOMPARE(changed, 0);
        // The owner passes a day again: the field takes it.
        field->setValue(at(QDate(2023, 11, 15)));
        QCOMPARE(field->selected(), std::optional<Timestamp>(at(QDate(2023, 11, 15))));
    }

    // Two pickers follow each other, and nothing is reported until the second is confirmed.
    void dateTimeTakesNowWithThePickedDayAndTime()
    {
        DateFieldsRig rig;
        QList<Timestamp> reports;
        auto* field = rig.place(
            new DateTimeField({ .id = QStringLiteral("tid_when"),
                                  .onChanged = [&reports](const Timestamp& t) { reports.append(t); } },
                rig.clocked.time));
        QCOMPARE(field->inputField()->text(), QStringLiteral("—"));
        WidgetTestWindow::click(field->inputField()->lineEdit());
        auto* grid = rig.window.find<MonthGrid>(QStringLiteral("date_picker_grid"));
        WidgetTestWindow::click(grid, grid->dayRect(QDate(2023, 11, 18)).center());
        WidgetTestWindow::click(rig.window.find<QWidget>(QStringLiteral("global::ok")));
        // The time picker appears after the date picker has been confirmed, so it is awaited
        // before its time is read. With no value in the field it opens at the clock's 22:13.
        QTRY_VERIFY(rig.window.find<QTimeEdit>(QStringLiteral("time_picker_edit")));
        QCOMPARE(rig.pickerTime(), QTime(22, 13));
        rig.pickTime(QTime(7, 45));
        QTRY_COMPARE(reports.size(), 1);
        // The seconds stay those of now.
        QCOMPARE(reports.first(),
            Timestamp::fromDateTime(QDateTime(QDate(2023, 11, 18), QTime(7, 45, 20), QTimeZone::utc())));
        QVERIFY(field->inputField()->text() != QStringLiteral("—"));
    }

    // Seconds below a full minute are cut, not rounded: 5430 is 1:30:30 and becomes 5400. A whole
    // day stays 86400 and does not wrap round to zero.
    void durationShowsHoursAndMinutes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("shownAs");
        QTest::newRow("an hour and a half") << qint64(5400) << qint64(5400);
        QTest::newRow("nothing") << qint64(0) << qint64(0);
        QTest::newRow("leftover seconds dropped") << qint64(5430) << qint64(5400);
        QTest::newRow("a whole day") << qint64(86400) << qint64(86400);
    }

    void durationShowsHoursAndMinutes()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, shownAs);
        DurationField field({ .label = QStringLiteral("Daily limit"), .initValue = seconds });
        QCOMPARE(field.selectedSeconds(), shownAs);
        QCOMPARE(field.inputField()->text(), IntExtensions::formatSecondsToHm(shownAs));
    }

    // A pick is validated before it is reported. Two hours, 7200 seconds, is refused: the field
    // shows the refused length with its error and the owner hears nothing. One hour is accepted,
    // which clears the error and makes the single report.
    void aRejectedDurationShowsItsErrorUntilAnAcceptedPick()
    {
        DateFieldsRig rig;
        QList<qint64> reports;
        auto* field = rig.place(new DurationField({
            .initValue = 5400,
            .onChanged = [&reports](qint64 seconds) { reports.append(seconds); },
            .validator = [](qint64 seconds) -> std::optional<QString> {
                // An empty result means accepted. The bound itself passes, since 3600 is not
                // greater than 3600.
                return seconds > 3600 ? std::optional<QString>(QStringLiteral("At most an hour"))
                                      : std::nullopt;
            },
        }));
        WidgetTestWindow::click(field->inputField()->lineEdit());
        QCOMPARE(rig.pickerTime(), QTime(1, 30));
        // A length of time, on the 24-hour clock whatever the language's: not "1:30 am".
        QCOMPARE(
            rig.window.find<QTimeEdit>(QStringLiteral("time_picker_edit"))->text(), QStringLiteral("1:30"));
        rig.pickTime(QTime(2, 0));
        QTRY_COMPARE(field->error(), std::optional<QString>(QStringLiteral("At most an hour")));
        QCOMPARE(field->inputField()->errorLabel()->text(), QStringLiteral("At most an hour"));
        QCOMPARE(field->inputField()->text(), IntExtensions::formatSecondsToHm(7200));
        // Checked after the error has appeared, when the pick is known to have been handled;
        // earlier, an empty list would prove nothing.
        QVERIFY(reports.isEmpty());
        WidgetTestWindow::click(field->inputField()->lineEdit());
        rig.pickTime(QTime(1, 0));
        QTRY_COMPARE(reports, (QList<qint64> { 3600 }));
        QVERIFY(!field->error());
        QVERIFY(field->inputField()->errorLabel()->isHidden());
    }

    // QTime ends before 24:00, so 86400 seconds cannot be shown and the picker opens at 23:59.
    // Confirming that untouched must not count as a choice, or a limit of a full day would shrink
    // to 86340 seconds just by being looked at.
    void aFullDayOpensAtTheLastMinuteAndTakingItReportsNothing()
    {
        DateFieldsRig rig;
        QList<qint64> reports;
        auto* field = rig.place(new DurationField(
            { .initValue = 86400, .onChanged = [&reports](qint64 seconds) { reports.append(seconds); } }));
        WidgetTestWindow::click(field->inputField()->lineEdit());
        QCOMPARE(rig.pickerTime(), QTime(23, 59));
        WidgetTestWindow::click(rig.window.find<QWidget>(QStringLiteral("global::ok")));
        // Waits until the picker has closed, so that the confirmation has gone through before the
        // missing report is checked.
        QTRY_VERIFY(!rig.window.find<QTimeEdit>(QStringLiteral("time_picker_edit")));
        QVERIFY(reports.isEmpty());
        QCOMPARE(field->selectedSeconds(), qint64(86400));
    }

    // Text that is not a time of day gives midnight instead of an error. That covers words as well
    // as numbers out of range, such as hour 25.
    void timeFieldReadsHoursAndMinutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("with seconds") << QStringLiteral("07:05:00") << QTime(7, 5);
        QTest::newRow("without seconds") << QStringLiteral("18:30") << QTime(18, 30);
        QTest::newRow("not two numbers") << QStringLiteral("soon") << QTime(0, 0);
        QTest::newRow("out of a day") << QStringLiteral("25:00") << QTime(0, 0);
    }

    void timeFieldReadsHoursAndMinutes()
    {
        QFETCH(QString, text);
        QTEST(TimeField::parse(text), "time");
    }

    // Confirming the time already held is not a change and reports nothing; only the move to 8:00
    // does.
    void timeFieldShowsFriendlyTimeAndOpensThere()
    {
        DateFieldsRig rig;
        QList<QTime> reports;
        auto* field
            = rig.place(new TimeField({ .label = QStringLiteral("From"),
                                          .value = QStringLiteral("07:05:00"),
                                          .onChanged = [&reports](const QTime& t) { reports.append(t); } },
                rig.clocked.time));
        QCOMPARE(field->inputField()->text(),
            TimeOfDayExtensions::toFriendlyTime(QTime(7, 5), rig.clocked.time.now()));
        QVERIFY(field->inputField()->text().startsWith(QStringLiteral("7:05")));
        WidgetTestWindow::click(field->inputField()->lineEdit());
        QCOMPARE(rig.pickerTime(), QTime(7, 5));
        rig.pickTime(QTime(7, 5));
        // The first picker has to be gone before the field is clicked again, or the lookup by name
        // could find the old edit.
        QTRY_VERIFY(!rig.window.find<QTimeEdit>(QStringLiteral("time_picker_edit")));
        QVERIFY(reports.isEmpty());
        WidgetTestWindow::click(field->inputField()->lineEdit());
        rig.pickTime(QTime(8, 0));
        QTRY_COMPARE(reports, (QList<QTime> { QTime(8, 0) }));
    }

    // From the keyboard: a digit typed into a focused time field opens its picker and is the
    // picker's first digit; the rest of the time follows there (Enter picks it).
    void aDigitTypedIntoATimeFieldOpensItsPickerWithIt()
    {
        DateFieldsRig rig;
        QList<QTime> reports;
        auto* field
            = rig.place(new TimeField({ .value = QStringLiteral("07:05:00"),
                                          .onChanged = [&reports](const QTime& t) { reports.append(t); } },
                rig.clocked.time));
        // Key events go to the application's focus widget, and there is one only while a window is
        // active.
        QApplication::setActiveWindow(rig.window.window());
        field->inputField()->lineEdit()->setFocus();
        // The focus widget is asked for anew with each key: the 9 goes to the field, and the 3 and
        // 0 go to whatever took the focus when the picker opened. settle() gives that change time
        // to happen between keys.
        for (const char key : { '9', '3', '0' }) {
            QTest::keyClick(QApplication::focusWidget(), key);
            WidgetTestWindow::settle();
        }
        QVERIFY(rig.window.find<QTimeEdit>(QStringLiteral("time_picker_edit")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(reports.size(), qsizetype(1));
        // The remainder accepts 9:30 and 21:30 alike, so the check does not depend on a 12-hour or
        // 24-hour picker or on its half of the day.
        QCOMPARE(reports.first().hour() % 12, 9);
        QCOMPARE(reports.first().minute(), 30);
    }

    // 23:30 breaks the rule from the start, yet the error stays hidden until the form is
    // validated. validate() must then return false and make the field show its message.
    void timeFieldValidatesWithTheForm()
    {
        DateFieldsRig rig;
        auto* form = new FormContainer;
        auto* field = new TimeField({ .value = QStringLiteral("23:30:00"),
                                        .validator = [](const QTime& time) -> std::optional<QString> {
                                            return time.hour() >= 22
                                                ? std::optional<QString>(QStringLiteral("Too late"))
                                                : std::nullopt;
                                        } },
            rig.clocked.time, form);
        (new QVBoxLayout(form))->addWidget(field);
        // The form is placed, not the field, because the field already sits in the form's own
        // layout.
        rig.place(form);
        QVERIFY(field->inputField()->errorLabel()->isHidden());
        QVERIFY(!form->validate());
        QCOMPARE(field->inputField()->errorLabel()->text(), QStringLiteral("Too late"));
    }

    // The same "1:30" is a length of 5400 seconds to one field and half past one to the other.
    // Text that cannot be read makes setTestValue() return false, which lets a test step fail
    // visibly.
    void testStepsSetHoursAndMinutesThroughOnChanged()
    {
        ClockedPreferences clocked(dateFieldsNow);
        QList<qint64> durations;
        DurationField duration(
            { .initValue = 600, .onChanged = [&durations](qint64 seconds) { durations.append(seconds); } });
        QVERIFY(duration.setTestValue(QStringLiteral("1:30")));
        QCOMPARE(durations, (QList<qint64> { 5400 }));
        // The automation reads the owner's value, which the owner has not passed back yet.
        QCOMPARE(duration.testValue(), std::optional<QString>(QStringLiteral("600")));
        QVERIFY(!duration.setTestValue(QStringLiteral("soon")));
        QList<QTime> times;
        TimeField time({ .onChanged = [&times](const QTime& t) { times.append(t); } }, clocked.time);
        QVERIFY(time.setTestValue(QStringLiteral("1:30")));
        QCOMPARE(times, (QList<QTime> { QTime(1, 30) }));
    }
};

QTEST_MAIN(TestDateFields)
#include "test_date_fields.moc"
