/*
 * Runs the table widget in its mobile style inside a test window: the search header with its
 * filter badge, the card list with pinned group headers, and the filter dialog on its own. Each
 * test gets a fresh window, fake clock and row source from init(), builds a table through table()
 * or a dialog through openDialog(), drives it by object names and reads the result from widgets,
 * the table's state or the recorded callbacks. Rows reach a table when the test adds a list to
 * source_, and settle() lets the widgets catch up.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/custom_date_range.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/calendar_widget.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/month_grid.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/mobile_filter_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QToolButton>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;
using zentavo::testing::WidgetTestWindow;

namespace {
const QTimeZone berlin("Europe/Berlin");
// Built from berlin, so it has to stay below it: objects of one source file are initialised in the
// order of their definitions. The fake clock starts at this moment, and datePair() works out its
// ranges from it.
const qint64 nowMs = QDateTime(QDate(2026, 3, 7), QTime(14, 5), berlin).toMSecsSinceEpoch();

struct Task {
    QString title;
    QString group;
    QString kind;
};

// One task per entry of `groups`, so the argument sets both the number of rows and their group
// labels. tasks({ "a", "b" }) gives "Task 0" of kind school in group a and "Task 1" of kind chore
// in group b.
QList<Task> tasks(const QStringList& groups)
{
    QList<Task> rows;
    for (int i = 0; i < groups.size(); ++i)
        rows.append(Task { QStringLiteral("Task %1").arg(i), groups.at(i), i % 2 ? "chore" : "school" });
    return rows;
}

// A date filter as one pair of column and range. The range is worked out from nowMs rather than
// the real time, so "today" is the same day whenever the tests run.
TableFilter datePair(const QString& column, DateSelectionType type)
{
    auto range = CustomDateRange::fromSelectionType(type, Timestamp::fromMillisecondsSinceEpoch(nowMs));
    return TableFilter(column, FilterValue(std::shared_ptr<const CustomDateRange>(std::move(range))));
}
} // namespace

class TestTableNarrowLayout : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Initialised once for the whole class in initTestCase(), while the objects below are rebuilt
    // for each test; time_ is constructed from it.
    AppSharedPreferences prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<WidgetTestWindow> window_;
    std::unique_ptr<ScopedLocalisations> texts_;
    std::unique_ptr<StreamController<QList<Task>>> source_;
    // What the dialog's callbacks reported: one entry per call of onApply, holding the filters it
    // passed, and in resets_ the number of onReset calls. The wiring is done in openDialog(); a
    // dialog opened from a table's own button leaves both untouched.
    QList<QList<TableFilter>> applied_;
    int resets_ = 0;

    // Columns of five filter types, plus Note without one. Kind's default value "school" means
    // that a new table starts with one filter set, which the badge test counts on.
    QList<CellWidget<Task>> filterColumns()
    {
        return {
            CellWidget<Task> { .columnName = QStringLiteral("Title"),
                .filterType = FilterTypeEnum::ENUM,
                .getValue = [](const Task& t) { return CellValue(t.title); } },
            CellWidget<Task> { .columnName = QStringLiteral("Kind"),
                .filterType = FilterTypeEnum::ENUM_DB,
                .getValue = [](const Task& t) { return CellValue(t.kind); },
                .defaultFilterValues
                = [] { return QList<FilterValue> { FilterValue(CellValue("school")) }; } },
            CellWidget<Task> { .columnName = QStringLiteral("Done"), .filterType = FilterTypeEnum::DATE },
            CellWidget<Task> { .columnName = QStringLiteral("Due"), .filterType = FilterTypeEnum::DATE_DB },
            CellWidget<Task> {
                .columnName = QStringLiteral("Length"), .filterType = FilterTypeEnum::DURATION },
            CellWidget<Task> { .columnName = QStringLiteral("Note") },
        };
    }

    // Puts a table over the whole page and lets it settle. The page is its parent and owns it. The
    // stream is the same whatever filters are asked for, and no rows arrive until source_ gets a
    // list.
    AdvancedTableWidget<Task>* table(QList<CellWidget<Task>> columns, AdvancedTableViewParams<Task> view = {})
    {
        AdvancedTableParams<Task> p;
        p.columns = std::move(columns);
        p.mobileStyle = true;
        p.dataStream = [this](const QList<TableFilter>&) -> std::optional<Stream<QList<Task>>> {
            return source_->stream();
        };
        auto* widget = new AdvancedTableWidget<Task>(std::move(p), std::move(view), *time_, window_->page());
        widget->setGeometry(window_->page()->rect());
        widget->show();
        WidgetTestWindow::settle();
        return widget;
    }

    // `removableDefaults`: the columns whose default filters' tags may be removed.
    MobileFilterDialog* openDialog(QList<TableFilter> filters, QList<TableFilter> defaults = {},
        const QStringList& removableDefaults = {})
    {
        // The dialog takes plain column descriptions, so they are built here from filterColumns().
        // Columns with a getter offer the values of three tasks: Title gets "Task 0" to "Task 2",
        // Kind gets school, chore and school again, the duplicate included.
        QList<MobileFilterDialog::Column> columns;
        for (const CellWidget<Task>& c : filterColumns()) {
            MobileFilterDialog::Column column { c.columnName, c.filterType, c.filterColor(), {},
                removableDefaults.contains(c.columnName.value_or(QString())) };
            if (c.getValue) {
                for (const Task& t : tasks({ "a", "b", "c" }))
                    column.values.append(c.getValue(t));
            }
            columns.append(column);
        }
        // The dialog needs neither a table nor a stream: filters go in through Params and come
        // back through the callbacks.
        auto* dialog = new MobileFilterDialog(
            MobileFilterDialog::Params { .columns = columns,
                .filters = filters,
                .defaultFilters = defaults,
                .onApply = [this](const QList<TableFilter>& f) { applied_.append(f); },
                .onReset = [this] { ++resets_; } },
            *time_);
        WidgetExtension::openPopup(window_->page(), dialog);
        WidgetTestWindow::settle();
        return dialog;
    }

    // Clicks the widget found by its object name. On a missing widget QVERIFY2 returns from this
    // helper alone: the test is marked as failed, yet its next lines still run.
    void click(const QString& name)
    {
        QWidget* widget = window_->find(name);
        QVERIFY2(widget, qPrintable(name));
        WidgetTestWindow::click(widget);
        WidgetTestWindow::settle();
    }

    // A date option: its row carries the test id, the radio inside takes the tap.
    void clickOption(const QString& name)
    {
        QWidget* row = window_->find(name);
        QVERIFY2(row, qPrintable(name));
        WidgetTestWindow::click(row->findChild<RadioWidgetField*>());
        WidgetTestWindow::settle();
    }

    // findChildren() also returns hidden labels, so they are sorted out by visibility and what
    // remains are the tags on the screen.
    QStringList tagTexts() const
    {
        QStringList texts;
        for (QLabel* label :
            window_->window()->findChildren<QLabel*>(QStringLiteral("mobile_filter_tag_text"))) {
            if (label->isVisible())
                texts.append(label->text());
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        prefs_.initialize(dir_.path());
    }

    void init()
    {
        CurrentTimeZone::setZone(berlin);
        clock_ = std::make_unique<FakeClock>(nowMs);
        time_ = std::make_unique<TimeService>(prefs_);
        window_ = std::make_unique<WidgetTestWindow>(QSize(600, 1200));
        // The template gives the dialog's title its count: two filters read "Filters (2)".
        texts_ = std::make_unique<ScopedLocalisations>(
            ScopedLocalisations::Rows { { "table_widget", "mobile_filter_title", "Filters ({})" } });
        source_ = std::make_unique<StreamController<QList<Task>>>();
        applied_.clear();
        resets_ = 0;
    }

    void cleanup()
    {
        // The window goes first: the tables and dialogs in it were built with *time_ and with
        // streams from source_, so neither may disappear before them. The time zone is global and
        // is put back last.
        window_.reset();
        source_.reset();
        texts_.reset();
        time_.reset();
        clock_.reset();
        CurrentTimeZone::reset();
    }

    void filterButtonOnlyWithAFilterableColumn()
    {
        // The mobile header appears with its search field, but a column list without a filter type
        // leaves nothing for a filter button to open.
        table({ CellWidget<Task> { .columnName = QStringLiteral("Note") } });
        QVERIFY(window_->find<QLineEdit>(QStringLiteral("table_widget::search")));
        QVERIFY(!window_->find(QStringLiteral("table_widget::mobile_filter")));
    }

    void desktopSearchVisibilityLeavesNoHeader()
    {
        AdvancedTableViewParams<Task> view;
        // The search bar is reserved for the desktop layout, and this table is a mobile one. The
        // columns can be filtered, so the missing filter button comes from this setting and not
        // from a lack of filters.
        view.searchBarVisibility = SearchBarVisibilityEnum::DESKTOP;
        table(filterColumns(), view);
        QVERIFY(!window_->find(QStringLiteral("table_widget::search")));
        QVERIFY(!window_->find(QStringLiteral("table_widget::mobile_filter")));
    }

    void badgeCountsTheFiltersAndGoesAfterReset()
    {
        auto* widget = table(filterColumns());
        source_->add(tasks({ "a", "b" }));
        WidgetTestWindow::settle();
        // The new list replaces the default on Kind, so the badge reads 3: it counts pairs, not
        // columns, and Title's two values count twice.
        widget->state().setFilters(
            QList<TableFilter> { TableFilter("Title", FilterValue(CellValue("Task 0"))),
                TableFilter("Title", FilterValue(CellValue("Task 1"))),
                datePair("Done", DateSelectionType::today) });
        WidgetTestWindow::settle();
        QCOMPARE(window_->find<QLabel>(QStringLiteral("mobile_filter_badge"))->text(), QStringLiteral("3"));
        click(QStringLiteral("table_widget::mobile_filter"));
        QVERIFY(window_->find<MobileFilterDialog>(QStringLiteral("mobile_filter_dialog")));
        // The picture is there to be looked at; no check reads it.
        window_->window()->grab().save(QStringLiteral("/tmp/tk_mobile_filter.png"));
        // Reset closes the dialog and restores the defaults, which is not the same as clearing: it
        // takes the empty list set further down to remove the badge.
        click(QStringLiteral("table_widget::reset"));
        QVERIFY(!window_->find(QStringLiteral("mobile_filter_dialog")));
        // Back to the one default filter of Kind.
        QCOMPARE(window_->find<QLabel>(QStringLiteral("mobile_filter_badge"))->text(), QStringLiteral("1"));
        widget->state().setFilters(QList<TableFilter>());
        WidgetTestWindow::settle();
        QVERIFY(!window_->find(QStringLiteral("mobile_filter_badge")));
    }

    void headerHidesOnlyOverALongList_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hides");
        // 0 stands for the short case: the test still adds one row, then stretches the list's
        // content by hand.
        QTest::newRow("barely scrolls") << 0 << false;
        // 40 cards of 60 px make 2400 px, twice the window's height.
        QTest::newRow("long list") << 40 << true;
    }
    void headerHidesOnlyOverALongList()
    {
        QFETCH(int, rows);
        QFETCH(bool, hides);
        AdvancedTableViewParams<Task> view;
        view.mobile.cardBuilder = [](const Task& t, QWidget* parent) {
            auto* card = new QLabel(t.title, parent);
            card->setFixedHeight(60);
            return card;
        };
        auto* widget = table(filterColumns(), view);
        QStringList groups;
        for (int i = 0; i < std::max(rows, 1); ++i)
            groups.append(QStringLiteral("g"));
        source_->add(tasks(groups));
        WidgetTestWindow::settle();
        AdvancedTableMobileView<Task>* narrow = widget->mobileView();
        QScrollBar* bar = narrow->list().verticalScrollBar();
        if (rows == 0) {
            // A list that scrolls by 80 px at most.
            narrow->list().widget()->setMinimumHeight(narrow->list().viewport()->height() + 80);
            WidgetTestWindow::settle();
            // The range must reach 40, or setValue(40) below would be clamped, and must stay
            // within hideHeaderMinScroll, up to which the header keeps its place.
            QVERIFY(bar->maximum() >= 40);
            QVERIFY(bar->maximum() <= AdvancedTableMobileView<Task>::hideHeaderMinScroll);
        }
        // There is no settle() in between: the header has to answer the scroll bar at once.
        // Scrolling down to 40 hides it over the long list, and going up to 20 must bring it back,
        // though the list is not at its top yet.
        bar->setValue(40);
        QCOMPARE(!narrow->isHeaderVisible(), hides);
        QCOMPARE(window_->find(QStringLiteral("table_widget::search")) == nullptr, hides);
        bar->setValue(20);
        QVERIFY(narrow->isHeaderVisible());
    }

    void groupedRowsShowPinnedHeadersOverTheirCards()
    {
        AdvancedTableViewParams<Task> view;
        // i == 0 is tested first, so that row i - 1 exists when it is read. The question is about
        // neighbours, not about labels seen before: a label that came back later would open a
        // second group.
        view.mobile.groupHeaders.startsGroup = [](const QList<Task>& rows, int i) {
            return i == 0 || rows.at(i - 1).group != rows.at(i).group;
        };
        view.mobile.groupHeaders.header = [](const QList<Task>& rows, const TableGroup& group,
                                              const QList<TableFilter>&, QWidget* parent) {
            auto* header = new QLabel(rows.at(group.start).group, parent);
            header->setObjectName(QStringLiteral("group_") + rows.at(group.start).group);
            return header;
        };
        auto* widget = table(filterColumns(), view);
        source_->add(tasks({ "A", "A", "B", "B", "B" }));
        WidgetTestWindow::settle();
        // Read from the state rather than from the input, as the indexes are places in the shown
        // list. The pairs are start and count: A, A, B, B, B gives { 0, 2 } and { 2, 3 }.
        const QList<Task> shown = *widget->state().rows();
        QCOMPARE(widget->mobileView()->groupItemsByLabel(shown),
            (QList<std::pair<int, int>> { { 0, 2 }, { 2, 3 } }));
        QVERIFY(widget->mobileView()->list().sectionHeader(0));
        QVERIFY(widget->mobileView()->list().sectionHeader(1));
        for (int i = 0; i < 5; ++i)
            QVERIFY(window_->find(QStringLiteral("item_%1").arg(i)));
        // Without a cardBuilder the card holds this fallback text.
        QCOMPARE(window_->find(QStringLiteral("item_0"))->findChildren<QLabel*>().first()->text(),
            QStringLiteral("Mobile view not supported for this data-grid"));
        window_->window()->grab().save(QStringLiteral("/tmp/tk_narrow.png"));
    }

    void fiveThousandCardsBuildOnlyNearTheViewport()
    {
        int startsAsked = 0;
        AdvancedTableViewParams<Task> view;
        view.tableId = QStringLiteral("tasks_table");
        view.scrollContainerId = QStringLiteral("tasks_scroll");
        // Cards of three heights, in groups of 50.
        view.mobile.cardBuilder = [](const Task& t, QWidget* parent) {
            auto* card = new QLabel(t.title, parent);
            // The number after "Task " sets the height: 60 for Task 0, 90 for Task 1, 120 for Task
            // 2, then 60 again. With uneven heights a card's position cannot be had by multiplying
            // its row number by one height.
            card->setFixedHeight(60 + (t.title.section(QLatin1Char(' '), 1).toInt() % 3) * 30);
            return card;
        };
        view.mobile.groupHeaders.startsGroup = [&startsAsked](const QList<Task>& rows, int i) {
            ++startsAsked;
            return i == 0 || rows.at(i - 1).group != rows.at(i).group;
        };
        view.mobile.groupHeaders.header
            = [](const QList<Task>& rows, const TableGroup& group, const QList<TableFilter>&,
                  QWidget* parent) { return new QLabel(rows.at(group.start).group, parent); };
        view.mobile.mobileFooter = [](QWidget* parent) {
            auto* footer = new QLabel(QStringLiteral("The end"), parent);
            footer->setObjectName(QStringLiteral("tid_tasks_footer"));
            footer->setFixedHeight(40);
            return footer;
        };
        auto* widget = table({ CellWidget<Task> { .columnName = QStringLiteral("Note") } }, view);
        QStringList groups;
        // 5,000 tasks at 50 to a label make 100 groups, "Group 000" to "Group 099".
        for (int i = 0; i < 5'000; ++i)
            groups.append(QStringLiteral("Group %1").arg(i / 50, 3, 10, QLatin1Char('0')));
        source_->add(tasks(groups));
        // A list this long may take several turns of the event loop to show up. The wait ends with
        // the first shown list or after 100 turns, when the checks below decide.
        for (int i = 0; i < 100 && !widget->state().rows(); ++i)
            WidgetTestWindow::settle();
        WidgetTestWindow::settle();
        PinnedSectionsView& list = widget->mobileView()->list();
        // tableId becomes the list's object name and scrollContainerId its testId property.
        QCOMPARE(list.objectName(), QStringLiteral("tasks_table"));
        QCOMPARE(list.property("testId").toString(), QStringLiteral("tasks_scroll"));
        QCOMPARE(list.sectionCount(), 100);
        // Upper bound for built cards: the viewport plus the overscan above and below, divided by
        // the smallest card height, 60, and two more for cards cut by either edge. Taller cards
        // need fewer.
        const int nearby = (list.viewport()->height() + 2 * PinnedSectionsView::overscanPixels) / 60 + 2;
        QVERIFY2(list.builtItemCount() <= nearby, qPrintable(QString::number(list.builtItemCount())));
        // One question per row. The same number is checked again after the scroll to the end, so
        // scrolling has to reuse the groups already found.
        QCOMPARE(startsAsked, 5'000);

        QScrollBar* bar = list.verticalScrollBar();
        QTest::keyClick(bar, Qt::Key_End);
        // The search header hides as the list scrolls down, and the list grows into its place.
        for (int i = 0; i < 5; ++i)
            WidgetTestWindow::settle();
        QVERIFY(!widget->mobileView()->isHeaderVisible());
        // Without the header the viewport is taller and the maximum drops; the list has to remain
        // at its very end through that change.
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(list.builtItemCount() <= nearby);
        // Section 99, item 49 is row 99 * 50 + 49 = 4999. Its place is mapped into the viewport,
        // where the pinned header covers the top, so the card must not start higher than that
        // header's last pixel line.
        QWidget* last = list.itemWidget(99, 49);
        QVERIFY(last);
        const QRect lastInView(last->mapTo(list.viewport(), QPoint()), last->size());
        QCOMPARE(qobject_cast<QLabel*>(last)->text(), QStringLiteral("Task 4999"));
        QVERIFY(lastInView.top() >= list.pinnedHeader()->geometry().bottom());
        QVERIFY(list.pinnedHeader()->isVisible());
        QCOMPARE(qobject_cast<QLabel*>(list.pinnedHeader())->text(), QStringLiteral("Group 099"));
        QWidget* footer = window_->find(QStringLiteral("tid_tasks_footer"));
        QVERIFY(footer);
        const QRect footerInView(footer->mapTo(list.viewport(), QPoint()), footer->size());
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1 for a footer that
        // follows the card without a gap, and the < for one that ends inside the viewport.
        QCOMPARE(footerInView.top(), lastInView.bottom() + 1);
        QVERIFY(footerInView.bottom() < list.viewport()->height());
        QCOMPARE(startsAsked, 5'000);
    }

    void openingExpandsTheFilteredSections()
    {
        // Sections with a filter open expanded; Kind and Due have none and stay folded. Note has
        // no filter type, and so no button to expand it.
        MobileFilterDialog* dialog = openDialog({ TableFilter("Title", FilterValue(CellValue("Task 1"))),
            datePair("Done", DateSelectionType::today) });
        QCOMPARE(window_->find<QLabel>(QStringLiteral("mobile_filter_title"))->text(),
            QStringLiteral("Filters (2)"));
        QVERIFY(dialog->isExpanded("Title"));
        QVERIFY(dialog->isExpanded("Done"));
        QVERIFY(!dialog->isExpanded("Kind"));
        QVERIFY(!dialog->isExpanded("Due"));
        QVERIFY(!window_->find(QStringLiteral("mobile_filter_expand_Note")));
    }

    void dateSectionsOfferElevenOrTenOptions()
    {
        openDialog({});
        click(QStringLiteral("mobile_filter_expand_Done"));
        click(QStringLiteral("mobile_filter_expand_Due"));
        QVERIFY(window_->find(QStringLiteral("mobile_filter_date_any_time")));
        int anyTime = 0;
        int lastWeek = 0;
        // Both date sections use the same object names and find() returns a single widget, so the
        // visible ones are counted, a bool adding 0 or 1. "Any time" turns up once, in the section
        // of Done, and "last 7 days" in both.
        for (QWidget* w : window_->window()->findChildren<QWidget*>()) {
            anyTime += w->isVisible() && w->objectName() == QStringLiteral("mobile_filter_date_any_time");
            lastWeek += w->isVisible() && w->objectName() == QStringLiteral("mobile_filter_date_last_7_days");
        }
        QCOMPARE(anyTime, 1);
        QCOMPARE(lastWeek, 2);
        // A duration section opens onto nothing.
        click(QStringLiteral("mobile_filter_expand_Length"));
        QVERIFY(window_->find(QStringLiteral("mobile_filter_section_Length")));
        QCOMPARE(window_->find(QStringLiteral("mobile_filter_section_Length"))
                     ->findChildren<RadioWidgetField*>()
                     .size(),
            0);
    }

    // A preset swaps the date column's pair instead of adding a second one, and "any time" takes
    // the pair away. Done starts with a filter, so its section is already open and its options can
    // be clicked directly.
    void presetsReplaceTheColumnsPairAndAnyTimeRemovesIt()
    {
        MobileFilterDialog* dialog = openDialog({ datePair("Done", DateSelectionType::today) });
        window_->window()->grab().save(QStringLiteral("/tmp/tk_mobile_dialog.png"));
        clickOption(QStringLiteral("mobile_filter_date_last_7_days"));
        QCOMPARE(dialog->workingFilters().size(), 1);
        QCOMPARE(dialog->workingFilters().first().last().dateRange().selectionType(),
            DateSelectionType::last_7_days);
        QCOMPARE(tagTexts(),
            QStringList({ dialog->workingFilters().first().last().dateRange().stringValueNew() }));
        clickOption(QStringLiteral("mobile_filter_date_any_time"));
        QVERIFY(dialog->workingFilters().isEmpty());
        // Apply reports an empty result too: one call, with an empty list in it.
        click(QStringLiteral("global::apply"));
        QCOMPARE(applied_, QList<QList<TableFilter>>({ {} }));
    }

    void aDayFromTheDateDialog()
    {
        // Choosing "on" does not change the filters by itself. It opens a date dialog, and the way
        // that dialog is left decides.
        MobileFilterDialog* dialog = openDialog({ datePair("Done", DateSelectionType::today) });
        // Closed: the pair and the option stay.
        clickOption(QStringLiteral("mobile_filter_date_on"));
        QVERIFY(window_->find(QStringLiteral("mobile_date_dialog")));
        click(QStringLiteral("tid_mobile_date_close"));
        QCOMPARE(
            dialog->workingFilters().first().last().dateRange().selectionType(), DateSelectionType::today);
        QVERIFY(window_->find<QWidget>(QStringLiteral("mobile_filter_date_today"))
                    ->findChild<RadioWidgetField*>()
                    ->value());
        // Applied without a day: the column's pair goes.
        clickOption(QStringLiteral("mobile_filter_date_on"));
        click(QStringLiteral("table_widget::apply_date"));
        QVERIFY(dialog->workingFilters().isEmpty());
        // A day picked: one pair for it.
        clickOption(QStringLiteral("mobile_filter_date_on"));
        auto* calendar = window_->find<CalendarWidget>(QString());
        QVERIFY(calendar);
        // dayRect() gives the day's cell in the grid's own coordinates, so the click goes to the
        // grid and not to the calendar around it.
        WidgetTestWindow::click(calendar->grid(), calendar->grid()->dayRect(QDate(2026, 3, 3)).center());
        click(QStringLiteral("table_widget::apply_date"));
        QCOMPARE(dialog->workingFilters().size(), 1);
        const CustomDateRange& range = dialog->workingFilters().first().last().dateRange();
        QCOMPARE(range.selectionType(), DateSelectionType::on);
        // The range starts at midnight in Berlin, not in UTC: 3 March 00:00 there is 2 March 23:00
        // UTC.
        QCOMPARE(range.startDate()->toMillisecondsSinceEpoch(),
            QDateTime(QDate(2026, 3, 3), QTime(0, 0), berlin).toMSecsSinceEpoch());
        QCOMPARE(tagTexts(), QStringList({ range.stringValueNew() }));
    }

    void tickingValuesAppendsPairsAndAnyRemovesThem()
    {
        MobileFilterDialog* dialog = openDialog({});
        click(QStringLiteral("mobile_filter_expand_Title"));
        // Ticked in the order 2, 0 so that appending can be told from sorting, which would put
        // Task 0 first.
        click(QStringLiteral("enum_popup_filter_Task 2"));
        click(QStringLiteral("enum_popup_filter_Task 0"));
        QCOMPARE(dialog->workingFilters(),
            QList<TableFilter>({ TableFilter("Title", FilterValue(CellValue("Task 2"))),
                TableFilter("Title", FilterValue(CellValue("Task 0"))) }));
        click(QStringLiteral("enum_popup_filter_any"));
        QVERIFY(dialog->workingFilters().isEmpty());
    }

    void tagsOfDefaultDatabaseFiltersCannotBeRemoved_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<bool>("removableDefault");
        QTest::addColumn<bool>("removable");
        // A tag is fixed when three things meet: the column is of type ENUM_DB, the pair is among
        // the defaults, and the column is not marked as having removable defaults. Each later row
        // breaks one of them.
        QTest::newRow("ENUM_DB with default") << "Kind" << true << false << false;
        QTest::newRow("ENUM_DB with a default that may go") << "Kind" << true << true << true;
        QTest::newRow("ENUM_DB without default") << "Kind" << false << false << true;
        QTest::newRow("ENUM with default") << "Title" << true << false << true;
        QTest::newRow("unknown column") << "Gone" << true << false << true;
    }
    void tagsOfDefaultDatabaseFiltersCannotBeRemoved()
    {
        QFETCH(QString, column);
        QFETCH(bool, withDefault);
        QFETCH(bool, removableDefault);
        QFETCH(bool, removable);
        // "school" also serves for Title and for the unknown column: the tag is made from the
        // pair, so its value need not be among those the column offers.
        const TableFilter pair(column, FilterValue(CellValue("school")));
        MobileFilterDialog* dialog
            = openDialog({ pair }, withDefault ? QList<TableFilter> { pair } : QList<TableFilter>(),
                removableDefault ? QStringList { column } : QStringList());
        // The rule and the screen have to agree: the remove button, named after column and value
        // as in mobile_filter_tag_remove_Kind_school, exists exactly when the pair may be removed.
        QCOMPARE(dialog->isTagRemovable(pair), removable);
        QCOMPARE(
            window_->find(QStringLiteral("mobile_filter_tag_remove_") + column + QStringLiteral("_school"))
                != nullptr,
            removable);
    }

    void closingChangesNothing()
    {
        openDialog({ TableFilter("Title", FilterValue(CellValue("Task 1"))) });
        // Title is filtered and so already expanded. The tick changes the dialog's working
        // filters, and closing must drop that change without calling onApply or onReset.
        click(QStringLiteral("enum_popup_filter_Task 2"));
        click(QStringLiteral("mobile_filter_close"));
        QVERIFY(!window_->find(QStringLiteral("mobile_filter_dialog")));
        QVERIFY(applied_.isEmpty());
        QCOMPARE(resets_, 0);
    }
};

QTEST_MAIN(TestTableNarrowLayout)
#include "test_table_narrow_layout.moc"
