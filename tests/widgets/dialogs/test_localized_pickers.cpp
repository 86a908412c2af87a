/*
 * Opens the localized date and time pickers in a test window, works them with clicks and keys, and
 * checks both what they show and what they return. A test starts a picker coroutine through
 * collect(), which keeps the task and its outcome together, then finds the picker's widgets by
 * object name and presses OK, Cancel or Enter. The outcome arrives later through the event loop,
 * so it is waited for before it is compared. Tests that type into the focus widget make their
 * window active before the picker opens.
 */
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/dialogs/localized_pickers.h"
#include "widgets/fields/month_grid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

// The outer optional says whether the picker has finished, the inner one whether it gave a value.
// After Cancel `result` therefore holds an empty optional: has_value() is true and *result equals
// std::nullopt.
template <class T> struct Picked {
    std::optional<std::optional<T>> result;
    // Filled in after construction, because the continuation stored here needs a weak pointer to
    // the finished object.
    std::optional<QCoro::Task<void>> task;
};

// Starts following a picker's task and returns the place where its outcome will appear. The caller
// holds the one lasting owner: once that pointer is dropped, a later outcome is ignored.
template <class T> std::shared_ptr<Picked<T>> collect(QCoro::Task<std::optional<T>> task)
{
    auto picked = std::make_shared<Picked<T>>();
    picked->task.emplace(
        std::move(task).then([weak = std::weak_ptr<Picked<T>>(picked)](std::optional<T> value) {
            if (const auto alive = weak.lock())
                alive->result = value;
        }));
    // Callers look up the picker's widgets as soon as this returns, so the window is settled
    // first.
    WidgetTestWindow::settle();
    return picked;
}

// The pickers take these as initial day, first day, language, last day: 10 March is preselected
// and 5 March to 20 April can be picked.
const QDate march10(2026, 3, 10);
const QDate march5(2026, 3, 5);
const QDate april20(2026, 4, 20);

} // namespace

class TestLocalizedPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theDatePickerSpeaksTheGivenLanguage_data()
    {
        // `language` goes to the picker; `locale` names the QLocale that builds the expected
        // heading, and also the picture file.
        QTest::addColumn<LangEnum>("language");
        QTest::addColumn<QString>("locale");
        QTest::newRow("German") << LangEnum::DE << QStringLiteral("de");
        QTest::newRow("Finnish") << LangEnum::FI << QStringLiteral("fi");
        QTest::newRow("English") << LangEnum::EN << QStringLiteral("en");
    }
    void theDatePickerSpeaksTheGivenLanguage()
    {
        QFETCH(LangEnum, language);
        QFETCH(QString, locale);
        // Declared first so that it is destroyed last, after the window and the picked outcome.
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        auto picked = collect(showLocalizedDatePicker(w.window(), march10, march5, language, april20));
        // The expected heading comes from QLocale and not from written-out text, so it follows the
        // locale data of the Qt in use.
        QCOMPARE(w.find<QLabel>(QStringLiteral("date_picker_heading"))->text(),
            QLocale(locale).toString(march10, QLocale::LongFormat));
        auto* grid = w.find<MonthGrid>(QStringLiteral("date_picker_grid"));
        w.window()->grab().save(QStringLiteral("/tmp/date_picker_%1.png").arg(locale));
        // The grid opens on the month of the initial day, March, and not on that of the last day,
        // April.
        QCOMPARE(grid->shownMonth().month(), 3);
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::cancel")));
        QTRY_VERIFY(picked->result.has_value());
        // Cancel finishes the task with an empty inner optional, so the initial day is not handed
        // back.
        QCOMPARE(*picked->result, std::optional<QDate>());
    }

    void aTappedDayInRangeIsPickedWithOk_data()
    {
        QTest::addColumn<QDate>("tapped");
        QTest::addColumn<QDate>("expected");
        // An invalid QDate in `tapped` means that no day is tapped. 2 March lies before the first
        // day, 5 March, so that tap leaves 10 March selected.
        QTest::newRow("a day in range") << QDate(2026, 3, 12) << QDate(2026, 3, 12);
        QTest::newRow("before the first day: kept") << QDate(2026, 3, 2) << march10;
        QTest::newRow("no tap: the initial day") << QDate() << march10;
    }
    void aTappedDayInRangeIsPickedWithOk()
    {
        QFETCH(QDate, tapped);
        QFETCH(QDate, expected);
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        auto picked = collect(showLocalizedDatePicker(w.window(), march10, march5, LangEnum::EN, april20));
        auto* grid = w.find<MonthGrid>(QStringLiteral("date_picker_grid"));
        // dayRect() is used in the grid's own coordinates, which is why the click goes to the
        // grid. Both tapped days lie in March, the month on show.
        if (tapped.isValid())
            WidgetTestWindow::click(grid, grid->dayRect(tapped).center());
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::ok")));
        QTRY_VERIFY(picked->result.has_value());
        QCOMPARE(*picked->result, std::optional<QDate>(expected));
    }

    // 1 January 2027 is later than the last day, so the picker starts on 20 April 2026 and OK
    // without a tap returns that day.
    void anInitialDayOutsideTheRangeStartsAtItsEdge()
    {
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        auto picked
            = collect(showLocalizedDatePicker(w.window(), QDate(2027, 1, 1), march5, LangEnum::EN, april20));
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::ok")));
        QTRY_VERIFY(picked->result.has_value());
        QCOMPARE(*picked->result, std::optional<QDate>(april20));
    }

    void theTimePickerShowsTwentyFourHours()
    {
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        auto picked = collect(showLocalizedTimePicker(w.window(), QTime(21, 5), LangEnum::DE));
        auto* edit = w.find<QTimeEdit>(QStringLiteral("time_picker_edit"));
        QCOMPARE(edit->text(), QStringLiteral("21:05"));
        edit->setFocus();
        // Key_Up steps the current section, so the minutes are chosen first: 21:05 has to become
        // 21:06 and not 22:05.
        edit->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("21:06"));
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::ok")));
        QTRY_VERIFY(picked->result.has_value());
        QCOMPARE(*picked->result, std::optional<QTime>(QTime(21, 6)));
    }

    // A person types the time where the picker opens, without clicking into it first.
    void typedDigitsSetTheTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("hour and minute, then OK") << "0930" << false << false << QTime(9, 30);
        QTest::newRow("hour and minute, then Enter") << "1745" << true << false << QTime(17, 45);
        // QTime(0, 0) is a valid time, unlike a null QTime, so midnight must come back as a picked
        // value.
        QTest::newRow("midnight") << "0000" << false << false << QTime(0, 0);
        QTest::newRow("inside a builder's frame") << "2215" << true << true << QTime(22, 15);
    }
    void typedDigitsSetTheTime()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(bool, wrapped);
        QFETCH(QTime, expected);
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        // Without an active window QApplication::focusWidget() is null, and the test would have
        // nothing to type into.
        QApplication::setActiveWindow(w.window());
        // Stays empty in the rows that are not wrapped; the picker is then shown without a frame.
        TimePickerBuilder builder;
        if (wrapped) {
            // The layout makes the picker a child of the frame. The frame itself has no parent yet
            // and is handed over by the return.
            builder = [](QWidget*, QWidget* picker) {
                auto* frame = new QWidget;
                (new QVBoxLayout(frame))->addWidget(picker);
                return frame;
            };
        }
        auto picked = collect(showLocalizedTimePicker(w.window(), QTime(21, 5), LangEnum::DE, builder));
        // The focus widget is taken as found, not looked up by name, so the test fails if the
        // picker does not take the focus by itself, with or without a frame.
        QWidget* typingInto = QApplication::focusWidget();
        QVERIFY(typingInto);
        QTest::keyClicks(typingInto, typed);
        if (enter)
            QTest::keyClick(typingInto, Qt::Key_Return);
        else
            WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::ok")));
        QTRY_VERIFY(picked->result.has_value());
        QCOMPARE(*picked->result, std::optional<QTime>(expected));
    }

    // Digits typed after a click into the time replace the part clicked (Qt would put the
    // cursor inside it and refuse every digit), and a part still half typed when the time is
    // picked is taken as typed ("14:5" is 14:05, not the 14:00 shown before the 5).
    void typedDigitsAfterAClickAndHalfTypedPartsCount_data()
    {
        QTest::addColumn<LangEnum>("language");
        QTest::addColumn<bool>("lengthOfTime");
        // Index of the character to click in the shown text; -1 means no click, so typing starts
        // where the picker put the focus.
        QTest::addColumn<int>("clickAt");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("expected");
        // In "6:00 am" the character at index 3 is the last digit of the minutes. Typing "30"
        // replaces both minute digits and leaves the hour at 6.
        QTest::newRow("English, a click on the minutes")
            << LangEnum::EN << false << 3 << "30" << QTime(6, 30);
        QTest::newRow("German, a click on the hour") << LangEnum::DE << false << 1 << "9" << QTime(9, 0);
        QTest::newRow("a length of time, its minutes half typed")
            << LangEnum::DE << true << -1 << "145" << QTime(14, 5);
    }
    void typedDigitsAfterAClickAndHalfTypedPartsCount()
    {
        QFETCH(LangEnum, language);
        QFETCH(bool, lengthOfTime);
        QFETCH(int, clickAt);
        QFETCH(QString, typed);
        QFETCH(QTime, expected);
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        QApplication::setActiveWindow(w.window());
        auto picked = collect(showLocalizedTimePicker(w.window(), QTime(6, 0), language, {}, lengthOfTime));
        auto* edit = w.find<QTimeEdit>(QStringLiteral("time_picker_edit"));
        // QTimeEdit shows its text in a child QLineEdit, and the click has to land on that child.
        QLineEdit* line = edit->findChild<QLineEdit*>();
        QVERIFY(line);
        if (clickAt >= 0) {
            // Where the character at `clickAt` is drawn in the centred text.
            const QFontMetrics metrics(line->font());
            const int left = (line->width() - metrics.horizontalAdvance(line->text())) / 2;
            const QPoint at(
                left + metrics.horizontalAdvance(line->text().left(clickAt)) + 2, line->height() / 2);
            QTest::mouseClick(line, Qt::LeftButton, {}, at);
            WidgetTestWindow::settle();
        }
        // The focus widget is asked for again at each key, so a digit goes wherever the click or
        // the digit before it left the focus.
        for (const QChar c : typed) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            WidgetTestWindow::settle();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(picked->result.has_value());
        QCOMPARE(*picked->result, std::optional<QTime>(expected));
    }

    // The picker reads as the program's times read in that language.
    void theTimePickerRunsOnTheLanguagesClock_data()
    {
        QTest::addColumn<LangEnum>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English: twelve hours") << LangEnum::EN << "9:05 pm";
        QTest::newRow("German: twenty-four hours") << LangEnum::DE << "21:05";
    }
    void theTimePickerRunsOnTheLanguagesClock()
    {
        QFETCH(LangEnum, language);
        QFETCH(QString, shown);
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        auto picked = collect(showLocalizedTimePicker(w.window(), QTime(21, 5), language));
        QCOMPARE(w.find<QTimeEdit>(QStringLiteral("time_picker_edit"))->text(), shown);
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::ok")));
        QTRY_VERIFY(picked->result.has_value());
        // The clock changes the text alone: "9:05 pm" has to come back as 21:05, not as 9:05.
        QCOMPARE(*picked->result, std::optional<QTime>(QTime(21, 5)));
    }

    void aBuilderWrapsTheTimePicker()
    {
        FakeClock clock;
        WidgetTestWindow w(QSize(900, 700));
        QWidget* seenContext = nullptr;
        auto picked = collect(showLocalizedTimePicker(
            w.window(), QTime(7, 30), LangEnum::EN, [&seenContext](QWidget* context, QWidget* picker) {
                seenContext = context;
                auto* frame = new QWidget;
                frame->setObjectName(QStringLiteral("wrapper"));
                auto* column = new QVBoxLayout(frame);
                column->addWidget(new QLabel(QStringLiteral("Bedtime")));
                column->addWidget(picker);
                return frame;
            }));
        // The builder has already run when collect() returns, and the context it got is the window
        // given to the picker.
        QCOMPARE(seenContext, w.window());
        QVERIFY(w.find<QWidget>(QStringLiteral("wrapper")));
        // The buttons still work around a wrapped picker, and Cancel still ends without a value.
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("global::cancel")));
        QTRY_VERIFY(picked->result.has_value());
        QCOMPARE(*picked->result, std::optional<QTime>());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it is
// included after it.
QTEST_MAIN(TestLocalizedPickers)
#include "test_localized_pickers.moc"
