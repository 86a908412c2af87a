/*
 * Runs the table widget in its desktop style in a 900 by 640 window: header, body rows, group
 * headers, totals, summary row and footer. A test takes the parameters from view(), adds the
 * builders it needs, hands them to table() and then sends rows with deliver(). Filtering and
 * sorting run as a pass over several turns of the event loop, so deliver() and search() wait for
 * its end through settlePass() before the test reads the widgets. The counters sourceCalls_,
 * startsAsked_ and totalsAsked_ are fed by the callbacks and show how much work the table asked
 * for.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/table_header_title.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <memory>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

struct Entry {
    QString name;
    QString day;
    int minutes = 0;
    QString kind;
};

// `count` entries over days of `perDay` entries each, "Entry 0" first.
QList<Entry> makeEntries(int count, int perDay = 3)
{
    static const QStringList kinds { "school", "game", "chat" };
    QList<Entry> rows;
    rows.reserve(count);
    // Minutes lie between 10 and 59: Entry 0 has 10, Entry 3 has 31, and Entry 8 has 10 + 56 % 50
    // = 16, so they do not simply rise with the row. Kinds repeat after three entries: school,
    // game, chat.
    for (int i = 0; i < count; ++i)
        rows.append(Entry { QStringLiteral("Entry %1").arg(i), QStringLiteral("Day %1").arg(i / perDay),
            10 + (i * 7) % 50, kinds.at(i % 3) });
    return rows;
}

// For tests that need exact totals: the caller gives day and minutes. Names come from the size of
// the list before the append, so the first is "Entry 0"; the kind is school throughout.
QList<Entry> entries(const QList<std::pair<QString, int>>& dayAndMinutes)
{
    QList<Entry> rows;
    for (const auto& [day, minutes] : dayAndMinutes)
        rows.append(
            Entry { QStringLiteral("Entry %1").arg(rows.size()), day, minutes, QStringLiteral("school") });
    return rows;
}

// Adds up the rows from start to start + count - 1; a count of 0 gives 0. The span must lie within
// the list, as at() does not allow an index past the end.
int sumOfMinutes(const QList<Entry>& rows, int start, int count)
{
    int sum = 0;
    for (int i = start; i < start + count; ++i)
        sum += rows.at(i).minutes;
    return sum;
}

} // namespace

class TestTableWideLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<WidgetTestWindow> window_;
    std::unique_ptr<StreamController<QList<Entry>>> source_;
    // Tallies of the current test, set back in init(). totalsAsked_ is keyed by a group's first
    // row, so a group whose total is asked for twice shows a 2.
    int sourceCalls_ = 0;
    int startsAsked_ = 0;
    QMap<int, int> totalsAsked_;

    // The order matters beyond this function: view() returns its four cells in it, the filter test
    // reaches Name and Kind as cols[0] and cols[3], and the summary test takes Minutes as label 2
    // of a row. Name is filtered inside the table, while a new filter on Kind asks the source
    // again.
    QList<CellWidget<Entry>> columns()
    {
        return {
            CellWidget<Entry> { .columnName = QStringLiteral("Name"),
                .filterType = FilterTypeEnum::ENUM,
                .getValue = [](const Entry& e) { return CellValue(e.name); },
                .width = 2.0 },
            CellWidget<Entry> { .columnName = QStringLiteral("Day"),
                .getValue = [](const Entry& e) { return CellValue(e.day); } },
            CellWidget<Entry> { .columnName = QStringLiteral("Minutes"),
                .getValue = [](const Entry& e) { return CellValue(qint64 { e.minutes }); },
                .sortable = true },
            CellWidget<Entry> { .columnName = QStringLiteral("Kind"),
                .filterType = FilterTypeEnum::ENUM_DB,
                .getValue = [](const Entry& e) { return CellValue(e.kind); } },
        };
    }

    AdvancedTableViewParams<Entry> view()
    {
        AdvancedTableViewParams<Entry> v;
        // The name has to come first, as shownLines() reads a row by its first label.
        v.desktopRowBuilder = [](const Entry& e, QWidget* parent) {
            return QList<QWidget*> { new QLabel(e.name, parent), new QLabel(e.day, parent),
                new QLabel(QString::number(e.minutes), parent), new QLabel(e.kind, parent) };
        };
        return v;
    }

    // Day headers reading "<day>: <minutes of the group's shown rows>".
    TableGroupHeaders<Entry> dayHeaders()
    {
        TableGroupHeaders<Entry> headers;
        // Compares a row with the one before it, so a group is a run of neighbours with one day. i
        // == 0 is tested first because there is no row before it.
        headers.startsGroup = [this](const QList<Entry>& rows, int i) {
            ++startsAsked_;
            return i == 0 || rows.at(i - 1).day != rows.at(i).day;
        };
        // start and count refer to the shown rows, after search, filters and sorting. The header
        // builder below does no sum of its own: it prints this answer through group.totals.
        headers.totals = [this](const QList<Entry>& rows, int start, int count) {
            ++totalsAsked_[start];
            return QVariant(sumOfMinutes(rows, start, count));
        };
        headers.header = [](const QList<Entry>& rows, const TableGroup& group, const QList<TableFilter>&,
                             QWidget* parent) {
            return new QLabel(
                rows.at(group.start).day + QStringLiteral(": ") + group.totals.toString(), parent);
        };
        headers.height = 32;
        return headers;
    }

    // Builds a desktop table over the whole page and lets it settle; without cols it takes
    // columns(). The page owns the widget. The stream ignores the filters, but each request for it
    // is counted, which tells a new database query from filtering done inside the table.
    AdvancedTableWidget<Entry>* table(AdvancedTableViewParams<Entry> v, QList<CellWidget<Entry>> cols = {})
    {
        AdvancedTableParams<Entry> p;
        p.columns = cols.isEmpty() ? columns() : std::move(cols);
        p.mobileStyle = false;
        p.dataStream = [this](const QList<TableFilter>&) -> std::optional<Stream<QList<Entry>>> {
            ++sourceCalls_;
            return source_->stream();
        };
        auto* widget = new AdvancedTableWidget<Entry>(std::move(p), std::move(v), *time_, window_->page());
        widget->setGeometry(window_->page()->rect());
        widget->show();
        WidgetTestWindow::settle();
        return widget;
    }

    // Runs the table's stepped pass to its end.
    static void settlePass(AdvancedTableWidget<Entry>& table)
    {
        // The first condition covers a running pass, the second a table that has no list yet. The
        // limit keeps a stuck pass from hanging the test, which then goes on to its own checks.
        for (int i = 0; i < 500 && (table.state().isLoading() || !table.state().rows()); ++i)
            WidgetTestWindow::settle();
        WidgetTestWindow::settle();
    }

    void deliver(AdvancedTableWidget<Entry>& table, const QList<Entry>& rows)
    {
        source_->add(rows);
        settlePass(table);
    }

    // Types into the search field as a user would and moves the fake clock on by the debounce
    // time. With an empty text the field is just cleared, which brings back the list without a
    // search.
    void search(AdvancedTableWidget<Entry>& table, const QString& text)
    {
        auto* field = window_->find<QLineEdit>(QStringLiteral("table_widget::search"));
        field->clear();
        QTest::keyClicks(field, text);
        clock_->advance(AdvancedTableCore::searchDebounceMs);
        // The pass runs in steps of the event loop; the shown list changes at its end.
        for (int i = 0; i < 20; ++i)
            WidgetTestWindow::settle();
        settlePass(table);
    }

    // The texts of the body's lines from top to bottom: a row by its name, a header by its text.
    static QStringList shownLines(AdvancedTableWidget<Entry>& table)
    {
        // Widgets are not found in the order they stand on the screen, so the map sorts them by
        // their top edge. A header is itself a QLabel; a row is another kind of widget with labels
        // inside. Lines that have not been built are missing from the result, so this suits short
        // lists.
        std::map<int, QString> byTop;
        for (QWidget* line : table.body().viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!line->isVisible())
                continue;
            const auto* label = qobject_cast<QLabel*>(line);
            byTop[line->y()] = label ? label->text() : line->findChildren<QLabel*>().first()->text();
        }
        QStringList texts;
        for (const auto& [top, text] : byTop)
            texts.append(text);
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        // A new directory and new preferences for each test, so that stored settings cannot reach
        // the next one.
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        clock_ = std::make_unique<FakeClock>(
            QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9), QTimeZone::utc()).toMSecsSinceEpoch());
        time_ = std::make_unique<TimeService>(*prefs_);
        window_ = std::make_unique<WidgetTestWindow>(QSize(900, 640));
        source_ = std::make_unique<StreamController<QList<Entry>>>();
        sourceCalls_ = 0;
        startsAsked_ = 0;
        totalsAsked_.clear();
    }
    void cleanup()
    {
        // Taken down against the order of creation: the tables in the window use source_ and
        // *time_, and time_ was built on *prefs_.
        window_.reset();
        source_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
    }

    void headerActionsComeWithTheFirstListAndSeeTheShownRows()
    {
        QList<int> seenCounts;
        AdvancedTableViewParams<Entry> v = view();
        v.headerActionsBuilder = [&seenCounts](const QList<Entry>& rows, const QList<TableFilter>&,
                                     TableColumnFilterChange, QWidget* parent) {
            seenCounts.append(static_cast<int>(rows.size()));
            auto* add = new QPushButton(QStringLiteral("Add"), parent);
            add->setObjectName(QStringLiteral("tid_add_entry"));
            return add;
        };
        v.headerLeading = [](QWidget* parent) {
            auto* leading = new QLabel(QStringLiteral("Entries"), parent);
            leading->setObjectName(QStringLiteral("entries_title"));
            return leading;
        };
        auto* widget = table(v);
        auto* field = window_->find<QLineEdit>(QStringLiteral("table_widget::search"));
        QVERIFY(field);
        QVERIFY(window_->find(QStringLiteral("entries_title")));
        QVERIFY(window_->find(QStringLiteral("entries_title"))->x() < field->x());
        // Before the first list the header has its search field and its leading widget, but the
        // actions builder must not have run yet, as there are no rows to give it.
        QVERIFY(widget->state().isLoading());
        QVERIFY(!window_->find(QStringLiteral("tid_add_entry")));
        QVERIFY(seenCounts.isEmpty());

        deliver(*widget, makeEntries(12));
        QWidget* add = window_->find(QStringLiteral("tid_add_entry"));
        QVERIFY(add);
        // mapTo() turns the field's right edge into window coordinates; the - 1 lets the button
        // touch that edge.
        QVERIFY(add->mapTo(window_->window(), QPoint()).x()
            > field->mapTo(window_->window(), QPoint(field->width(), 0)).x() - 1);
        QCOMPARE(seenCounts.last(), 12);

        // Lower case against "Entry 1": the search ignores case and accepts a match on part of a
        // text.
        search(*widget, QStringLiteral("entry 1"));
        // "Entry 1", "Entry 10", "Entry 11".
        QCOMPARE(widget->state().rows()->size(), 3);
        QCOMPARE(seenCounts.last(), 3);
        QVERIFY(window_->find(QStringLiteral("tid_add_entry")));
    }

    void theActionsSetterReplacesOnlyItsColumnsFilters_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("sourceCallsAdded");
        QTest::addColumn<QStringList>("shown");
        // The source answers the same rows whatever the database filter: only the call counts.
        QTest::newRow("database column") << "Kind"
                                         << "game" << 1 << QStringList { "Entry 0", "Entry 1", "Entry 2" };
        QTest::newRow("local column") << "Name"
                                      << "Entry 2" << 0 << QStringList { "Entry 2" };
    }
    void theActionsSetterReplacesOnlyItsColumnsFilters()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(int, sourceCallsAdded);
        QFETCH(QStringList, shown);
        QList<QList<TableFilter>> seenFilters;
        AdvancedTableViewParams<Entry> v = view();
        v.headerActionsBuilder = [&seenFilters, column, value](const QList<Entry>&,
                                     const QList<TableFilter>& filters, TableColumnFilterChange setFilters,
                                     QWidget* parent) {
            seenFilters.append(filters);
            auto* only = new QPushButton(QStringLiteral("Only ") + value, parent);
            only->setObjectName(QStringLiteral("tid_only"));
            // The button is the connection's context, so the slot goes when the button is
            // destroyed. setFilters is copied into the lambda and can be called after the builder
            // has returned.
            QObject::connect(only, &QPushButton::clicked, only, [setFilters, column, value] {
                setFilters(column, QList<TableFilter> { TableFilter(column, FilterValue(CellValue(value))) });
            });
            return only;
        };
        QList<CellWidget<Entry>> cols = columns();
        // Both filter columns start with a filter of their own.
        cols[0].defaultFilterValues = [] {
            return QList<FilterValue> { FilterValue(CellValue("Entry 0")), FilterValue(CellValue("Entry 1")),
                FilterValue(CellValue("Entry 2")) };
        };
        cols[3].defaultFilterValues = [] { return QList<FilterValue> { FilterValue(CellValue("school")) }; };
        auto* widget = table(v, cols);
        deliver(*widget, makeEntries(6));
        const int callsBefore = sourceCalls_;
        // Four pairs: three of Name and one of Kind.
        const QList<TableFilter> before = widget->state().filters();
        QCOMPARE(seenFilters.last(), before);

        WidgetTestWindow::click(window_->find(QStringLiteral("tid_only")));
        settlePass(*widget);
        QCOMPARE(sourceCalls_ - callsBefore, sourceCallsAdded);
        // What the setter must leave: the other column's pairs in their old order, then the new
        // pair at the end. For Name, three pairs become one, and Kind's "school" moves in front of
        // it.
        QList<TableFilter> expected;
        for (const TableFilter& pair : before) {
            if (pair.first() != column)
                expected.append(pair);
        }
        expected.append(TableFilter(column, FilterValue(CellValue(value))));
        QCOMPARE(widget->state().filters(), expected);
        QCOMPARE(seenFilters.last(), expected);
        if (column == QStringLiteral("Kind")) {
            // The new query's rows, as many as before: held back for the update throttle.
            source_->add(makeEntries(6));
            // The throttle runs on the fake clock, which stands still until it is moved.
            clock_->advance(AdvancedTableCore::defaultThrottleMs);
            settlePass(*widget);
        }
        QStringList names;
        for (const Entry& e : *widget->state().rows())
            names.append(e.name);
        QCOMPARE(names, shown);
    }

    void emptyList_data()
    {
        QTest::addColumn<bool>("ownView");
        QTest::newRow("the screen's view") << true;
        QTest::newRow("the default text") << false;
    }
    void emptyList()
    {
        QFETCH(bool, ownView);
        AdvancedTableViewParams<Entry> v = view();
        if (ownView)
            v.emptyView = [](QWidget* parent) {
                auto* empty = new QLabel(QStringLiteral("Nothing logged yet"), parent);
                empty->setObjectName(QStringLiteral("tid_no_entries"));
                return empty;
            };
        auto* widget = table(v);
        // While no list has come the table is loading, not empty, so neither of the empty texts
        // may show.
        QVERIFY(window_->find(QStringLiteral("table_loading")));
        QVERIFY(!window_->find(QStringLiteral("tid_no_entries")));
        QVERIFY(!window_->find(QStringLiteral("no_records_message")));

        deliver(*widget, {});
        // An empty list that has arrived is a different state from no list: now exactly one of the
        // two texts appears, and the screen's own view takes the place of the default.
        QCOMPARE(window_->find(QStringLiteral("tid_no_entries")) != nullptr, ownView);
        QCOMPARE(window_->find(QStringLiteral("no_records_message")) != nullptr, !ownView);

        // Rows that come later have to clear the empty text away.
        deliver(*widget, makeEntries(2));
        QVERIFY(!window_->find(QStringLiteral("tid_no_entries")));
        QVERIFY(!window_->find(QStringLiteral("no_records_message")));
    }

    void groupHeaders_data()
    {
        QTest::addColumn<QList<Entry>>("rows");
        QTest::addColumn<bool>("sortByMinutes");
        QTest::addColumn<bool>("neverStarts");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("every row its own group")
            << entries({ { "Mon", 10 }, { "Tue", 20 }, { "Wed", 30 } }) << false << false
            << QStringList { "Mon: 10", "Entry 0", "Tue: 20", "Entry 1", "Wed: 30", "Entry 2" };
        QTest::newRow("two groups") << entries({ { "Mon", 10 }, { "Mon", 5 }, { "Tue", 20 } }) << false
                                    << false
                                    << QStringList { "Mon: 15", "Entry 0", "Entry 1", "Tue: 20", "Entry 2" };
        // The header and totals callbacks are still set; a startsGroup that answers false is
        // enough to get a plain list.
        QTest::newRow("a builder answering nothing")
            << entries({ { "Mon", 10 }, { "Mon", 5 }, { "Tue", 20 } }) << false << true
            << QStringList { "Entry 0", "Entry 1", "Entry 2" };
        // Ordered by minutes, Monday's rows lie apart: each run has a header and its own total.
        QTest::newRow("a sort that separates a day's rows")
            << entries({ { "Mon", 10 }, { "Mon", 40 }, { "Tue", 20 }, { "Mon", 15 } }) << true << false
            << QStringList { "Mon: 25", "Entry 0", "Entry 3", "Tue: 20", "Entry 2", "Mon: 40", "Entry 1" };
    }
    void groupHeaders()
    {
        QFETCH(QList<Entry>, rows);
        QFETCH(bool, sortByMinutes);
        QFETCH(bool, neverStarts);
        QFETCH(QStringList, lines);
        AdvancedTableViewParams<Entry> v = view();
        v.groupHeaders = dayHeaders();
        if (neverStarts)
            v.groupHeaders.startsGroup = [](const QList<Entry>&, int) { return false; };
        auto* widget = table(v);
        deliver(*widget, rows);
        // One click sorts upwards: 10, 15, 20, 40 puts the entries in the order 0, 3, 2, 1. Their
        // days then read Mon, Mon, Tue, Mon, so Monday gets two headers, one with 10 + 15 = 25 and
        // one with 40.
        if (sortByMinutes) {
            WidgetTestWindow::click(window_->find(QStringLiteral("sort_Minutes")));
            settlePass(*widget);
        }
        QCOMPARE(shownLines(*widget), lines);
        // Rows keep their stripes and names by their place in the shown rows.
        QCOMPARE(
            widget->rowWidget(rows.size() - 1)->objectName(), QStringLiteral("item_%1").arg(rows.size() - 1));
    }

    void groupTotalsFollowTheSearch()
    {
        AdvancedTableViewParams<Entry> v = view();
        v.groupHeaders = dayHeaders();
        auto* widget = table(v);
        deliver(*widget, entries({ { "Mon", 10 }, { "Mon", 5 }, { "Tue", 20 } }));
        search(*widget, QStringLiteral("entry 1"));
        // The day's total is 5 and not 15: Entry 0 is searched away, and totals are taken over
        // what is shown. Tuesday loses its header together with its one row.
        QCOMPARE(shownLines(*widget), (QStringList { "Mon: 5", "Entry 1" }));
    }

    void headersScrollWithTheirRows()
    {
        AdvancedTableViewParams<Entry> v = view();
        v.groupHeaders = dayHeaders();
        auto* widget = table(v);
        deliver(*widget, makeEntries(60));
        TableBodyView& body = widget->body();
        QWidget* header = body.rowWidget(4); // "Day 1", after the first day's header and 3 rows
        QWidget* below = widget->rowWidget(3);
        QVERIFY(header && below);
        QCOMPARE(
            qobject_cast<QLabel*>(header)->text().section(QLatin1Char(':'), 0, 0), QStringLiteral("Day 1"));
        QCOMPARE(below->y(), header->y() + header->height());
        const int headerTop = header->y();
        // The bar moves by pixels, so a value of 40 shifts the header and its row up by 40
        // together.
        body.verticalScrollBar()->setValue(40);
        QCOMPARE(header->y(), headerTop - 40);
        QCOMPARE(below->y(), header->y() + header->height());
        // Scrolled past, the header leaves the top like a row: nothing stays pinned.
        body.verticalScrollBar()->setValue(headerTop + 100);
        // Looks for the line that lies across the viewport's top edge. The scroll went 100 px past
        // the header's top and the header is 32 px high, so a Day 1 header found there would be a
        // pinned one.
        for (QWidget* line : body.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (line->isVisible() && line->y() <= 0 && line->y() + line->height() > 0)
                QVERIFY(
                    !qobject_cast<QLabel*>(line) || !qobject_cast<QLabel*>(line)->text().startsWith("Day 1"));
        }
    }

    void tenThousandGroupedRowsBuildOnlyNearTheViewport()
    {
        AdvancedTableViewParams<Entry> v = view();
        v.groupHeaders = dayHeaders();
        auto* widget = table(v);
        deliver(*widget, makeEntries(10'000, 10));
        TableBodyView& body = widget->body();
        // 10,000 rows in days of ten give 1,000 headers, and the body's count includes them.
        QCOMPARE(body.rowCount(), 11'000);
        // How many lines may be built: what fits at 32 px, the height dayHeaders() sets, plus the
        // overscan on both sides and one line cut by an edge.
        const int screenful = body.viewport()->height() / 32 + 2 * TableBodyView::overscanRows + 1;
        QVERIFY2(body.builtRowCount() <= screenful, qPrintable(QString::number(body.builtRowCount())));
        // Groups are found once per shown list, totals once per built group.
        QCOMPARE(startsAsked_, 10'000);
        const QList<int> totalsAfterShowing = totalsAsked_.values();
        QVERIFY(!totalsAfterShowing.isEmpty());
        // With 1,000 groups in the list, fewer than ten totals show that groups far from the
        // viewport were left alone.
        QVERIFY(totalsAfterShowing.size() < 10);

        QScrollBar* bar = body.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QVERIFY(body.builtRowCount() <= screenful);
        bar->setValue(bar->maximum());
        // With the bar at its maximum the last row has to exist and end inside the viewport, in
        // spite of the 1,000 header lines that push the rows down.
        QWidget* last = widget->rowWidget(9'999);
        QVERIFY(last);
        QVERIFY(last->geometry().bottom() < body.viewport()->height());
        QCOMPARE(last->findChildren<QLabel*>().first()->text(), QStringLiteral("Entry 9999"));
        // Back at the top the first groups are needed again. Their totals must come from what was
        // stored, since a second question would turn their tally to 2, and scrolling may not look
        // for group starts again.
        bar->setValue(0);
        QCOMPARE(startsAsked_, 10'000);
        for (int asked : totalsAsked_)
            QCOMPARE(asked, 1);
    }

    void summaryRowAndFooterFollowSearchAndFilters()
    {
        AdvancedTableViewParams<Entry> v = view();
        v.summaryRowBuilder = [](const QList<Entry>& rows, QWidget* parent) {
            auto* count = new QLabel(QStringLiteral("%1 entries").arg(rows.size()), parent);
            count->setObjectName(QStringLiteral("tid_summary_count"));
            auto* minutes
                = new QLabel(QString::number(sumOfMinutes(rows, 0, static_cast<int>(rows.size()))), parent);
            minutes->setObjectName(QStringLiteral("tid_summary_minutes"));
            // One cell per column, in column order; Day and Kind get an empty label to hold their
            // place.
            return QList<QWidget*> { count, new QLabel(parent), minutes, new QLabel(parent) };
        };
        v.footerBuilder = [](const QList<Entry>& rows, QWidget* parent) {
            auto* footer = new QLabel(QStringLiteral("Shown: %1").arg(rows.size()), parent);
            footer->setObjectName(QStringLiteral("tid_footer"));
            return footer;
        };
        v.headerActionsBuilder = [](const QList<Entry>&, const QList<TableFilter>&,
                                     TableColumnFilterChange setFilters, QWidget* parent) {
            auto* only = new QPushButton(QStringLiteral("Entry 3 only"), parent);
            only->setObjectName(QStringLiteral("tid_only"));
            QObject::connect(only, &QPushButton::clicked, only, [setFilters] {
                setFilters(QStringLiteral("Name"),
                    QList<TableFilter> {
                        TableFilter(QStringLiteral("Name"), FilterValue(CellValue("Entry 3"))) });
            });
            return only;
        };
        auto* widget = table(v);
        QVERIFY(!window_->find(QStringLiteral("tid_summary_count")));
        QVERIFY(!window_->find(QStringLiteral("tid_footer")));
        const QList<Entry> rows = makeEntries(12);
        deliver(*widget, rows);
        // A missing label gives a null string instead of a null pointer access, so the comparison
        // that follows reports it.
        const auto text = [this](const char* name) {
            auto* label = window_->find<QLabel>(QString::fromLatin1(name));
            return label ? label->text() : QString();
        };
        QCOMPARE(text("tid_summary_count"), QStringLiteral("12 entries"));
        // The expected sum comes from the same helper the builder uses; for these 12 entries it is
        // 382.
        QCOMPARE(text("tid_summary_minutes"), QString::number(sumOfMinutes(rows, 0, 12)));
        QCOMPARE(text("tid_footer"), QStringLiteral("Shown: 12"));
        // The summary's cells stand under their columns.
        QWidget* minutes = window_->find(QStringLiteral("tid_summary_minutes"));
        // Label 2 of a row is its Minutes cell. Both positions are mapped to the window, because
        // x() counts from a widget's own parent and the two need not share one.
        QWidget* rowMinutes = widget->rowWidget(0)->findChildren<QLabel*>().at(2);
        QCOMPARE(minutes->mapTo(window_->window(), QPoint()).x(),
            rowMinutes->mapTo(window_->window(), QPoint()).x());

        search(*widget, QStringLiteral("entry 1"));
        QCOMPARE(text("tid_summary_count"), QStringLiteral("3 entries"));
        // Entries 1, 10 and 11 have 17, 30 and 37 minutes, 84 together.
        QCOMPARE(text("tid_summary_minutes"),
            QString::number(rows.at(1).minutes + rows.at(10).minutes + rows.at(11).minutes));
        QCOMPARE(text("tid_footer"), QStringLiteral("Shown: 3"));

        // The search is cleared first: "entry 1" does not match Entry 3, so search and filter
        // together would leave no row.
        search(*widget, QString());
        WidgetTestWindow::click(window_->find(QStringLiteral("tid_only")));
        settlePass(*widget);
        QCOMPARE(text("tid_summary_count"), QStringLiteral("1 entries"));
        QCOMPARE(text("tid_summary_minutes"), QString::number(rows.at(3).minutes));
        QCOMPARE(text("tid_footer"), QStringLiteral("Shown: 1"));
    }

    // A column too narrow for its title beside its sort and filter buttons puts the title on
    // top, and then every column does, so the titles start on one line; no word is cut.
    void headerTitlesStayWholeInNarrowColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("wide") << 900 << false;
        QTest::newRow("narrow") << 330 << true;
    }
    void headerTitlesStayWholeInNarrowColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        AdvancedTableWidget<Entry>* shown = table(view());
        shown->resize(width, shown->height());
        WidgetTestWindow::settle();
        const QList<TableHeaderTitle*> titles = shown->findChildren<TableHeaderTitle*>();
        QCOMPARE(titles.size(), columns().size());
        for (TableHeaderTitle* title : titles) {
            // The title can choose its font size by the width it has, so the longest word is
            // measured at the size for this width. A word wider than the title would be cut.
            QVERIFY2(title->longestWordWidth(title->pixelSizeFor(title->width())) <= title->width(),
                qPrintable(title->text()));
            QCOMPARE(title->y(), titles.first()->y());
        }
        // Minutes is the sortable column, so its title has to share the space with a sort button.
        auto* sort = window_->find<QToolButton>(QStringLiteral("sort_Minutes"));
        const auto minutes = std::find_if(titles.begin(), titles.end(),
            [](TableHeaderTitle* title) { return title->text() == QLatin1String("Minutes"); });
        QVERIFY(minutes != titles.end());
        const QRect titleBox((*minutes)->mapTo(shown, QPoint()), (*minutes)->size());
        const QRect sortBox(sort->mapTo(shown, QPoint()), sort->size());
        // Stacked, the sort button lies below the title; otherwise it stands wholly to the left of
        // it. Both conditions are checked in either case, so a button that overlaps the title
        // fails.
        QCOMPARE(sortBox.top() >= titleBox.bottom(), stacked);
        QCOMPARE(sortBox.right() < titleBox.left(), !stacked);
    }

    // For one text and width the height must stay the same. After setText() the height and the
    // size hint must be those of the new text, and going back to the old text must give the old
    // values again. A stored measure that outlived its text would fail here.
    void aHeaderTitlesMeasuresFollowANewText()
    {
        TableHeaderTitle title(QStringLiteral("Minutes"));
        const int oneLine = title.heightForWidth(120);
        const QSize hint = title.sizeHint();
        QCOMPARE(title.heightForWidth(120), oneLine);
        title.setText(QStringLiteral("Minutes spent on learning apps"));
        QVERIFY(title.heightForWidth(120) > oneLine);
        QVERIFY(title.sizeHint().width() > hint.width());
        QVERIFY(title.longestWordWidth() > 0);
        title.setText(QStringLiteral("Minutes"));
        QCOMPARE(title.heightForWidth(120), oneLine);
        QCOMPARE(title.sizeHint(), hint);
    }

    void aRowsTintLiesOverItsStripe()
    {
        AdvancedTableViewParams<Entry> v = view();
        // An invalid QColor stands for a row without a tint.
        v.rowTint
            = [](const Entry& e) { return e.kind == QStringLiteral("game") ? QColor(Qt::red) : QColor(); };
        // Row 1 is highlighted and a game, so highlight and tint meet there; row 4 is a game on a
        // striped row.
        v.isRowHighlighted = [](const Entry& e) { return e.name == QStringLiteral("Entry 1"); };
        auto* widget = table(v);
        // Kinds by row: school, game, chat, school, game; even rows are striped.
        deliver(*widget, makeEntries(5));
        // Renders the row and reads one pixel near its upper left corner. Full red there means
        // that the tint lies on top of whatever else the row paints.
        const auto corner
            = [widget](int row) { return widget->rowWidget(row)->grab().toImage().pixelColor(2, 2); };
        QCOMPARE(corner(1), QColor(Qt::red)); // over the highlight
        QCOMPARE(corner(4), QColor(Qt::red)); // over the stripe
        QVERIFY(corner(0) != QColor(Qt::red));
        QVERIFY(corner(3) != QColor(Qt::red));
        QVERIFY(corner(0) != corner(3)); // the stripe stays where no tint lies
    }

    // A widget can be addressed in two ways. The object name holds tableId for the body and the
    // place in the list, as in item_2, for a row; the testId property holds scrollContainerId for
    // the body and the answer of rowTestId for a row.
    void theScrollContainerAndTheRowsCarryTheirTestIds()
    {
        AdvancedTableViewParams<Entry> v = view();
        v.tableId = QStringLiteral("entries_table");
        v.scrollContainerId = QStringLiteral("entries_scroll");
        v.rowTestId = [](const Entry& e) { return std::optional<QString>(QStringLiteral("row_") + e.name); };
        auto* widget = table(v);
        deliver(*widget, makeEntries(3));
        QCOMPARE(widget->body().objectName(), QStringLiteral("entries_table"));
        QCOMPARE(widget->body().property("testId").toString(), QStringLiteral("entries_scroll"));
        QCOMPARE(widget->rowWidget(2)->property("testId").toString(), QStringLiteral("row_Entry 2"));
        QCOMPARE(widget->rowWidget(2)->objectName(), QStringLiteral("item_2"));
    }
};

QTEST_MAIN(TestTableWideLayout)
#include "test_table_wide_layout.moc"
