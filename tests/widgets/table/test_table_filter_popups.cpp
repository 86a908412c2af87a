/*
 * Drives the filter popups of a table header as a user would, with clicks and key strokes in a
 * test window. A helper builds a CustomMenu whose builder creates a date, duration or enumeration
 * popup; opening the menu runs the builder, and Apply hands the chosen filters to a callback that
 * records them. The tests then compare the recorded filters and whether the menu has closed. Time
 * zone and clock are fixed before each test and released after it, with the window going first.
 * The last tests check menu placement and the radio and checkbox rows on their own.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/custom_date_range.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/fields/calendar_widget.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/month_grid.h"
#include "widgets/fields/radio_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/table/date_popup.h"
#include "widgets/table/duration_popup.h"
#include "widgets/table/enum_popup.h"
#include "widgets/table/table_filter_parts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// Has to stand before the two times below, which are built from it: constants of one file are
// initialised in the order they are written.
const QTimeZone berlin("Europe/Berlin");
// 7 March 2026, 14:05 in Berlin.
const qint64 nowMs = QDateTime(QDate(2026, 3, 7), QTime(14, 5), berlin).toMSecsSinceEpoch();
const qint64 dayStartMs = QDateTime(QDate(2026, 3, 7), QTime(0, 0), berlin).toMSecsSinceEpoch();

// A missing timestamp becomes -1, so a comparison with a real time fails with a readable value
// instead of reading an empty optional.
qint64 ms(const std::optional<Timestamp>& t)
{
    return t ? t->toMillisecondsSinceEpoch() : -1;
}

// The order of declaration differs from the alphabetical one (blue, green, red), so a test can
// tell which of them the popup sorts by.
enum class Colour { red, green, blue };
} // namespace

// Supplies the names for the enumeration's values, in the order of its enumerators. It has to come
// before the first use of the traits with Colour. Type name and value name together form the key
// Colour.green that a test below looks up.
template <> struct zentavo::EnumTraits<Colour> {
    static constexpr std::string_view typeName = "Colour";
    static constexpr std::array<std::string_view, 3> names { "red", "green", "blue" };
};

class TestTableFilterPopups : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Initialised once for the whole run; every test builds its own TimeService on it.
    AppSharedPreferences prefs_;
    // Set up before the TimeService and released after it, so the service does not outlive the
    // time it is tested with.
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    // Owns the page the menus are placed on, and with it the menus that the helpers return as
    // plain pointers. Those pointers are valid until cleanup.
    std::unique_ptr<WidgetTestWindow> window_;
    // One entry per report from Apply, holding the pairs of that report. A single empty entry
    // means that Apply was pressed without a filter, while an empty outer list means that nothing
    // was reported.
    QList<QList<TableFilter>> applied_;

    // A menu whose trigger is a plain label at `at` on the page.
    CustomMenu* menuAt(QPoint at, CustomMenu::MenuBuilder builder)
    {
        // The trigger ignores the callback it is offered, because the tests open the menu by
        // clicking the menu widget itself. The page becomes the parent, so nobody has to delete
        // the menu.
        auto* menu = new CustomMenu(
            [](QWidget* parent, const std::function<void()>&) {
                auto* label = new QLabel(QStringLiteral("open"), parent);
                label->setFixedSize(40, 20);
                return label;
            },
            std::move(builder), window_->page());
        menu->setObjectName(QStringLiteral("trigger"));
        menu->move(at);
        menu->show();
        return menu;
    }

    CustomMenu* dateMenu(std::optional<TableFilter> current = std::nullopt, bool database = false)
    {
        // The builder runs again for a new opening or a rebuild, so it keeps its own copies of the
        // current filter and the flag; references to the parameters would be dead by then.
        return menuAt(QPoint(10, 10), [this, current, database](CustomMenu& menu, QWidget* parent) {
            return new DatePopup(
                DatePopup::Params { .title = QStringLiteral("Date"),
                    .current = current,
                    .onApply = [this](const QList<TableFilter>& pairs) { applied_.append(pairs); },
                    .selectionTypes = TableFilterParts::dateOptions(database) },
                menu, *time_, parent);
        });
    }

    CustomMenu* durationMenu(std::optional<TableFilter> current = std::nullopt)
    {
        return menuAt(QPoint(10, 10), [this, current](CustomMenu& menu, QWidget* parent) {
            return new DurationPopup(
                DurationPopup::Params { .title = QStringLiteral("Length"),
                    .current = current,
                    .onApply = [this](const QList<TableFilter>& pairs) { applied_.append(pairs); } },
                menu, parent);
        });
    }

    CustomMenu* enumMenu(QList<CellValue> values, QList<TableFilter> current = {})
    {
        return menuAt(QPoint(10, 10), [this, values, current](CustomMenu& menu, QWidget* parent) {
            // This popup is not given the menu and closes it through a callback. The QPointer
            // turns null with the menu, so a late call does nothing.
            QPointer<CustomMenu> self(&menu);
            return new EnumPopup(
                EnumPopup::Params { .title = QStringLiteral("Name"),
                    .values = values,
                    .current = current,
                    .onApply = [this](const QList<TableFilter>& pairs) { applied_.append(pairs); },
                    .onClose =
                        [self] {
                            if (self)
                                self->hideOverlay();
                        } },
                parent);
        });
    }

    static QString radioFor(DateSelectionType type)
    {
        return QStringLiteral("tid_radio_click_") + title(type);
    }

    // A failed check returns from this helper alone, not from the test that called it; the test
    // runs on and is still counted as failed. The name is passed as the message, since it tells
    // which widget was missing.
    void click(const QString& name)
    {
        QWidget* widget = window_->find(name);
        QVERIFY2(widget, qPrintable(name));
        WidgetTestWindow::click(widget);
        WidgetTestWindow::settle();
    }

    void open(CustomMenu* menu)
    {
        WidgetTestWindow::click(menu);
        // The size report and the rebuilt entry.
        WidgetTestWindow::settle();
    }

    // Finds the first visible child of a type, and gives null if there is none. Hidden ones are
    // skipped, so a popup that was closed or replaced is not taken for the current one. The
    // default null name matches children of any name.
    template <class W> W* shown(const QString& name = QString()) const
    {
        for (W* widget : window_->window()->findChildren<W*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    void typeInto(const QString& fieldName, const QString& text)
    {
        auto* field = window_->find<InputField>(fieldName);
        QVERIFY(field);
        // Selecting all and pressing Backspace empties the field first. With an empty text no
        // further keys follow, so the call then simply clears the field.
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
        WidgetTestWindow::settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        prefs_.initialize(dir_.path());
    }

    void init()
    {
        // The order matters: zone and clock are in place before the TimeService is made, and the
        // window comes last because popups on it refer to the service.
        CurrentTimeZone::setZone(berlin);
        clock_ = std::make_unique<FakeClock>(nowMs);
        time_ = std::make_unique<TimeService>(prefs_);
        window_ = std::make_unique<WidgetTestWindow>(QSize(900, 700));
        applied_.clear();
    }

    void cleanup()
    {
        // The window goes first, since it takes the menus and popups with it that hold a reference
        // to the TimeService. The zone is reset so that it does not leak into other code.
        window_.reset();
        time_.reset();
        clock_.reset();
        CurrentTimeZone::reset();
    }

    void dateTodayAppliesTheWholeDay()
    {
        CustomMenu* menu = dateMenu();
        open(menu);
        QVERIFY(menu->isOpen());
        click(radioFor(DateSelectionType::today));
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_.size(), 1);
        QCOMPARE(applied_.first().size(), 1);
        const TableFilter pair = applied_.first().first();
        QCOMPARE(pair.first(), QStringLiteral("Date"));
        QCOMPARE(ms(pair.last().dateRange().startDate()), dayStartMs);
        // 86,399,999 ms is one day less a millisecond, so the end is the last millisecond of 7
        // March and not the next midnight. The day has 24 hours: Berlin's clocks change at the end
        // of March.
        QCOMPARE(ms(pair.last().dateRange().endDate()), dayStartMs + 86'399'999);
        QCOMPARE(pair.last().dateRange().selectionType(), DateSelectionType::today);
        QVERIFY(!menu->isOpen());
        QVERIFY(!shown<DatePopup>());
    }

    void dateChoicesThatApplyNoFilter_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("any time") << int(DateSelectionType::any_time);
        QTest::newRow("on without a day") << int(DateSelectionType::on);
        QTest::newRow("range without days") << int(DateSelectionType::date_range);
    }
    void dateChoicesThatApplyNoFilter()
    {
        QFETCH(int, type);
        dateMenu();
        open(window_->find<CustomMenu>(QStringLiteral("trigger")));
        // Choosing today first gives the next click a real choice to replace. If the second click
        // were lost, Apply would report today's range and the comparison would fail.
        click(radioFor(DateSelectionType::today));
        click(radioFor(static_cast<DateSelectionType>(type)));
        click(QStringLiteral("global::apply"));
        // Expects one report with no pairs: Apply still tells the owner, which can then drop a
        // filter it had.
        QCOMPARE(applied_, QList<QList<TableFilter>>({ {} }));
    }

    void databaseColumnOffersTenTypes()
    {
        open(dateMenu(std::nullopt, true));
        // The options come from dateOptions(true). The two lookups below pin which kind is left
        // out: any time is not offered, today is.
        QCOMPARE(shown<DatePopup>()->findChildren<RadioWidgetField*>().size(), 10);
        QVERIFY(!window_->find(radioFor(DateSelectionType::any_time)));
        QVERIFY(window_->find(radioFor(DateSelectionType::today)));
    }

    void afterWidensThePopupAndSurvivesTheRebuild()
    {
        CustomMenu* menu = dateMenu();
        open(menu);
        QCOMPARE(shown<DatePopup>()->width(), DatePopup::narrowWidth);
        QVERIFY(!shown<CalendarWidget>());
        // Kept for its address alone, to see that another popup took its place; the rebuild may
        // have destroyed it, so it must not be used.
        DatePopup* before = shown<DatePopup>();
        click(radioFor(DateSelectionType::after));
        // A second round of events, because the choice changes the popup's width and the menu
        // builds its entry anew for the new size.
        WidgetTestWindow::settle();
        DatePopup* rebuilt = shown<DatePopup>();
        QVERIFY(rebuilt && rebuilt != before);
        QCOMPARE(rebuilt->width(), DatePopup::wideWidth);
        QCOMPARE(menu->menuSize()->width(), DatePopup::wideWidth);
        // The choice was made in the popup that is gone. Finding it in the new one shows that the
        // unapplied range outlives a rebuild.
        QCOMPARE(rebuilt->workingRange().tempSelectionType(), DateSelectionType::after);
        QVERIFY(window_->find<RadioWidgetField>(radioFor(DateSelectionType::after))->value());

        window_->window()->grab().save(QStringLiteral("/tmp/tk_date_popup.png"));
        auto* calendar = shown<CalendarWidget>();
        QVERIFY(calendar);
        const QDate day(2026, 3, 10);
        // Clicks the middle of the cell for 10 March, at the position the grid itself gives, so
        // the test does not depend on the layout.
        WidgetTestWindow::click(calendar->grid(), calendar->grid()->dayRect(day).center());
        WidgetTestWindow::settle();
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_.size(), 1);
        QCOMPARE(applied_.first().size(), 1);
        QCOMPARE(applied_.first().first().last().dateRange().selectionType(), DateSelectionType::after);
        QVERIFY(applied_.first().first().last().dateRange().startDate().has_value());
    }

    void outsideTapKeepsTheChoiceAndCancelDropsIt()
    {
        auto current = CustomDateRange::fromSelectionType(DateSelectionType::yesterday, time_->now());
        const TableFilter pair(
            QStringLiteral("Date"), FilterValue(std::shared_ptr<const CustomDateRange>(std::move(current))));
        CustomMenu* menu = dateMenu(pair);
        open(menu);
        QVERIFY(window_->find<RadioWidgetField>(radioFor(DateSelectionType::yesterday))->value());
        click(radioFor(DateSelectionType::last_7_days));
        // A tap on the entry beside the card.
        QWidget* entry = menu->entry();
        // The entry reaches beyond the card. With the trigger near the top left, a point 5 pixels
        // in from the lower right corner lies outside the card and counts as a tap beside it.
        WidgetTestWindow::click(entry, QPoint(entry->width() - 5, entry->height() - 5));
        QVERIFY(!menu->isOpen());
        QVERIFY(applied_.isEmpty());
        open(menu);
        // The tap outside applied nothing, yet the next opening shows the last choice and not the
        // filter the menu was built with.
        QVERIFY(window_->find<RadioWidgetField>(radioFor(DateSelectionType::last_7_days))->value());
        click(QStringLiteral("global::cancel"));
        QVERIFY(!menu->isOpen());
        open(menu);
        // Cancel threw the choice away, so the popup starts again from the filter passed by the
        // owner, here yesterday.
        QVERIFY(window_->find<RadioWidgetField>(radioFor(DateSelectionType::yesterday))->value());
        QVERIFY(applied_.isEmpty());
    }

    void choosingTheChosenTypeAgainForgetsThePickedDay()
    {
        CustomMenu* menu = dateMenu();
        open(menu);
        click(radioFor(DateSelectionType::on));
        auto* calendar = shown<CalendarWidget>();
        WidgetTestWindow::click(calendar->grid(), calendar->grid()->dayRect(QDate(2026, 3, 10)).center());
        QVERIFY(shown<DatePopup>()->workingRange().tempStartDate().has_value());
        // The same radio button a second time starts the choice afresh. The type stays, the picked
        // day goes, and Apply then acts as it does for a day that was not chosen.
        click(radioFor(DateSelectionType::on));
        QVERIFY(!shown<DatePopup>()->workingRange().tempStartDate().has_value());
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_, QList<QList<TableFilter>>({ {} }));
        QVERIFY(!menu->isOpen());
    }

    void durationStartsAtAnyOneToTwoAndAppliesNoFilter()
    {
        open(durationMenu());
        auto* popup = shown<DurationPopup>();
        // Even without a current filter the popup holds bounds, 1 to 2. They count for nothing
        // while the unit is ANY, which is also why no field for them is there.
        QCOMPARE(popup->selectedDuration(), CustomDuration(1, 2, DurationType::ANY));
        QVERIFY(!window_->find(QStringLiteral("global::min")));
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_, QList<QList<TableFilter>>({ {} }));
    }

    void durationRefusesInvalidBounds_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("message");
        QTest::newRow("min above max") << "5"
                                       << "3"
                                       << "Min value must be ≤ Max value";
        QTest::newRow("negative min") << "-5"
                                      << "3"
                                      << "Min value must be ≥ 0";
        // With 1 and -2 the minimum is above the maximum too. The expected message is about the
        // sign, so the check for negative values has to come before the one for order.
        QTest::newRow("negative max") << "1"
                                      << "-2"
                                      << "Max value must be ≥ 0";
    }
    void durationRefusesInvalidBounds()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, message);
        CustomMenu* menu = durationMenu();
        open(menu);
        // The fields for the bounds appear once a unit is chosen, so this click has to come before
        // any typing.
        click(QStringLiteral("tid_radio_click_MINS"));
        QVERIFY(window_->find(QStringLiteral("global::min")));
        typeInto(QStringLiteral("global::min"), min);
        typeInto(QStringLiteral("global::max"), max);
        click(QStringLiteral("global::apply"));
        // A refusal shows in three ways: nothing is reported, the menu stays open for a
        // correction, and the label names the broken rule.
        QVERIFY(applied_.isEmpty());
        QVERIFY(menu->isOpen());
        QCOMPARE(window_->find<QLabel>(QStringLiteral("duration_popup_error"))->text(), message);
    }

    void durationKeepsTheLastParsedValueOfAClearedField()
    {
        open(durationMenu());
        click(QStringLiteral("tid_radio_click_HOURS"));
        typeInto(QStringLiteral("global::max"), QStringLiteral("12"));
        // An empty text is no number, so the maximum stays at the 12 typed before. A lone hyphen
        // in the other field is none either, and the minimum stays at its initial 1: the result is
        // 1 to 12 hours.
        typeInto(QStringLiteral("global::max"), QString());
        typeInto(QStringLiteral("global::min"), QStringLiteral("-"));
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_.size(), 1);
        QCOMPARE(applied_.first().first().last().duration(), CustomDuration(1, 12, DurationType::HOURS));
    }

    void enumSearchShowsFromSevenValues_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("search");
        QTest::newRow("six") << 6 << false;
        QTest::newRow("seven") << 7 << true;
    }
    void enumSearchShowsFromSevenValues()
    {
        QFETCH(int, count);
        QFETCH(bool, search);
        QList<CellValue> values;
        for (int i = 0; i < count; ++i)
            values.append(CellValue(QStringLiteral("v%1").arg(i)));
        // Repeats do not count.
        values.append(CellValue(QStringLiteral("v0")));
        // For the row with six, the list now has seven entries but six different values, v0 to v5,
        // and the search field must stay away.
        open(enumMenu(values));
        QCOMPARE(window_->find(QStringLiteral("filter_search_Name")) != nullptr, search);
    }

    void enumListsElementsOnceAndEnumerationsInOrder()
    {
        // Lists are taken apart into their elements. Blue, red, green and red again come in, and
        // each is offered once, in the order of the enumerators: red, green, blue.
        open(enumMenu({ CellValue(CellValue::List { CellValue::ofEnum(Colour::blue, QStringLiteral("Blue")),
                            CellValue::ofEnum(Colour::red, QStringLiteral("Red")) }),
            CellValue::ofEnum(Colour::green, QStringLiteral("Green")),
            CellValue(CellValue::List { CellValue::ofEnum(Colour::red, QStringLiteral("Red")) }) }));
        auto* popup = shown<EnumPopup>();
        QCOMPARE(popup->filtered(),
            QList<CellValue>({ CellValue::ofEnum(Colour::red), CellValue::ofEnum(Colour::green),
                CellValue::ofEnum(Colour::blue) }));
        // The name of the widget is built from type and value, Colour.green, while the user reads
        // the title given with the value.
        QCOMPARE(window_->find<CheckboxTextField>(QStringLiteral("enum_popup_filter_Colour.green"))
                     ->label()
                     ->text(),
            QStringLiteral("Green"));
    }

    void enumAppliesInTheOrderOfTicking()
    {
        CustomMenu* menu = enumMenu({ CellValue("a"), CellValue("b"), CellValue("c") });
        open(menu);
        click(QStringLiteral("enum_popup_filter_c"));
        click(QStringLiteral("enum_popup_filter_a"));
        // Any stands for no restriction, so ticking a value has to untick it.
        QVERIFY(!window_->find<CheckboxTextField>(QStringLiteral("enum_popup_filter_any"))->value());
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_.size(), 1);
        // Each ticked value gives its own pair under the same column name. c was ticked before a,
        // so it comes first, although the list shows a above c.
        QCOMPARE(applied_.first(),
            QList<TableFilter>({ TableFilter("Name", FilterValue(CellValue("c"))),
                TableFilter("Name", FilterValue(CellValue("a"))) }));
        QVERIFY(!menu->isOpen());

        // The next opening starts from the current pairs the owner passes, here none.
        open(menu);
        QVERIFY(window_->find<CheckboxTextField>(QStringLiteral("enum_popup_filter_any"))->value());
        click(QStringLiteral("enum_popup_filter_b"));
        // Ticking any again drops the tick on b, and Apply then reports an empty list.
        click(QStringLiteral("enum_popup_filter_any"));
        QVERIFY(window_->find<CheckboxTextField>(QStringLiteral("enum_popup_filter_any"))->value());
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_.last(), QList<TableFilter>());
    }

    void enumSearchNarrowsTheList()
    {
        QList<CellValue> values;
        for (const char* name : { "Anna", "Ben", "Cleo", "Dan", "Eve", "Finn", "Hanna" })
            values.append(CellValue(name));
        open(enumMenu(values));
        auto* search = window_->find<InputField>(QStringLiteral("filter_search_Name"));
        // The blank in front and the capitals must not matter, and the text may stand anywhere in
        // a value: ann is found at the start of Anna and inside Hanna, but not in Dan.
        QTest::keyClicks(search->lineEdit(), QStringLiteral(" ANN"));
        WidgetTestWindow::settle();
        QCOMPARE(shown<EnumPopup>()->filtered(), QList<CellValue>({ CellValue("Anna"), CellValue("Hanna") }));
    }

    void menuIsPinnedToTheEdgesItWouldCross_data()
    {
        // The window is 900 by 700 and the content 200 by 150. From y = 650 the card would end at
        // 800 and from x = 860 at 1060, so each crosses an edge; from (10, 10) it fits both ways.
        QTest::addColumn<QPoint>("trigger");
        QTest::addColumn<bool>("pinnedBottom");
        QTest::addColumn<bool>("pinnedRight");
        QTest::newRow("room enough") << QPoint(10, 10) << false << false;
        QTest::newRow("near the bottom") << QPoint(10, 650) << true << false;
        QTest::newRow("near the right") << QPoint(860, 10) << false << true;
        QTest::newRow("bottom right corner") << QPoint(860, 650) << true << true;
    }
    void menuIsPinnedToTheEdgesItWouldCross()
    {
        QFETCH(QPoint, trigger);
        QFETCH(bool, pinnedBottom);
        QFETCH(bool, pinnedRight);
        CustomMenu* menu = menuAt(trigger, [](CustomMenu&, QWidget* parent) {
            auto* content = new QWidget(parent);
            content->setFixedSize(200, 150);
            return content;
        });
        open(menu);
        QFrame* card = menu->card();
        QVERIFY(card);
        QCOMPARE(menu->menuSize(), std::optional<QSize>(QSize(200, 150)));
        // QRect counts its last pixel as inside, so a card that touches the edge at 700 has its
        // bottom at 699, and one that touches 900 has its right side at 899.
        QCOMPARE(card->geometry().bottom() == 700 - 1, pinnedBottom);
        QCOMPARE(card->geometry().right() == 900 - 1, pinnedRight);
        // A card with enough room starts at the trigger's own position and covers it, instead of
        // opening below it.
        if (!pinnedBottom)
            QCOMPARE(card->y(), trigger.y());
        if (!pinnedRight)
            QCOMPARE(card->x(), trigger.x());
    }

    void radioTapReportsOnEvenWhenOn()
    {
        QList<bool> reports;
        RadioWidgetField radio(RadioWidgetField::Params {
            .value = true, .onChanged = [&](bool v) { reports.append(v); }, .text = QStringLiteral("A") });
        radio.resize(200, 32);
        radio.show();
        // A tap on the text reports true although the row is on already. The date popup relies on
        // such a repeat to forget a picked day.
        QTest::mouseClick(radio.label(), Qt::LeftButton);
        QCOMPARE(reports, QList<bool>({ true }));
        // The button itself behaves differently: when it is on, a click changes nothing and adds
        // no report.
        QTest::mouseClick(radio.radio(), Qt::LeftButton);
        QCOMPARE(reports, QList<bool>({ true }));
        QVERIFY(radio.value());
        radio.setValue(false);
        QTest::mouseClick(radio.radio(), Qt::LeftButton);
        // One more true has come from the click after switching off. Setting the value from
        // outside added no report, or a false would stand between the two.
        QCOMPARE(reports, QList<bool>({ true, true }));
    }

    void checkboxRowFlipsAndOwnerValueAppliesOnlyWhenItChanges()
    {
        QList<bool> reports;
        CheckboxTextField box(CheckboxTextField::Params { .value = false,
            .onChanged = [&](bool v) { reports.append(v); },
            .text = QStringLiteral("Text") });
        box.resize(200, 32);
        box.show();
        QTest::mouseClick(box.label(), Qt::LeftButton);
        QTest::mouseClick(box.checkBox(), Qt::LeftButton);
        // Text and box flip the same state, so the first click turns it on and the second turns it
        // off again, with one report for each.
        QCOMPARE(reports, QList<bool>({ true, false }));
        QTest::mouseClick(box.label(), Qt::LeftButton);
        // The owner passes its unchanged false: the ticked box stays ticked.
        box.setValue(false);
        // The row compares a passed value with the one the owner passed before, not with what is
        // ticked. Otherwise an owner that repeats its old value would undo the user's click.
        QVERIFY(box.value());
        QVERIFY(box.checkBox()->value());
    }
};

QTEST_MAIN(TestTableFilterPopups)
#include "test_table_filter_popups.moc"
