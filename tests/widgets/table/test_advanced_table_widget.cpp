/*
 * Drives a table widget through simulated clicks, key presses and stream updates, then checks
 * which rows, buttons and popups result. A test builds its table on the stack from params() and
 * view(), pushes lists through source_, lets queued work finish with settle(), and reads the
 * widgets back by object name. Callbacks from the table land in tapped_, failures_ and the fake
 * file chooser, where the assertions find them. The table borrows the time service and the
 * chooser, so it has to be gone before cleanup() runs, which its local scope ensures. Time moves
 * through a fake clock, so delayed work needs an explicit advance.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/custom_date_range.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/fake_file_chooser.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/table/enum_popup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <memory>

using namespace zentavo;

namespace {

struct Child {
    QString id;
    QString name;
    qint64 tokens = 0;
    // Not shown in the rows.
    QString note;
    // Compares note along with the visible fields, so two records can differ while their rows look
    // identical. The test that compares records with looks depends on this.
    bool operator==(const Child&) const = default;
};

// Tokens follow (i * 7) % 23, giving 0, 7, 14, 21, 5, 12, 19, 3 for the first eight. Values are
// distinct up to 23 rows, so a token sort has no ties there. The first four ascend with the index,
// and from the fifth on token order differs from insertion order.
QList<Child> makeChildren(int count)
{
    QList<Child> rows;
    for (int i = 0; i < count; ++i)
        rows.append(
            Child { QStringLiteral("c%1").arg(i), QStringLiteral("Child %1").arg(i), (i * 7) % 23, {} });
    return rows;
}

} // namespace

class TestAdvancedTableWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // The time service is constructed from a reference to this object, so it is created first and
    // released last of the two.
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<StreamController<QList<Child>>> source_;
    // A plain member that lives across all test functions, unlike the pointers around it, so
    // init() has to clear its recorded saves and any failure set by an earlier test.
    FakeFileChooser chooser_;
    QStringList failures_;
    QList<Child> tapped_;

    // Two sortable columns over the shared stream. Only the name column sets a filter type, which
    // is the one the popup test opens. Tests that need something else, such as a default sort,
    // change the returned copy before handing it to the table.
    AdvancedTableParams<Child> params()
    {
        AdvancedTableParams<Child> p;
        p.columns = {
            CellWidget<Child> { .columnName = QStringLiteral("Name"),
                .filterType = FilterTypeEnum::ENUM,
                .getValue = [](const Child& c) { return CellValue(c.name); },
                .sortable = true,
                .width = 2.0 },
            CellWidget<Child> { .columnName = QStringLiteral("Tokens"),
                .getValue = [](const Child& c) { return CellValue(c.tokens); },
                .sortable = true },
        };
        // Ignores the filters it is given and returns the same stream each time, so the narrowing
        // seen after a filter is applied comes from the table and not from the source. source_ is
        // read when the callback runs, so it must exist by then.
        p.dataStream = [this](const QList<TableFilter>&) -> std::optional<Stream<QList<Child>>> {
            return source_->stream();
        };
        p.csvExport = std::make_pair(QStringList { "Name", "Tokens" }, [](const Child& c) {
            return QStringList { c.name, QString::number(c.tokens) };
        });
        // The id also ends up in the row checkbox names, for example bulk_select_row_c1.
        p.selectionIdOf = [](const Child& c) { return c.id; };
        return p;
    }

    AdvancedTableViewParams<Child> view()
    {
        AdvancedTableViewParams<Child> v;
        // Cell order matters: shownNames() reads the first label of a row as the name, and the
        // token checks read the label at index 1.
        v.desktopRowBuilder = [](const Child& c, QWidget* parent) {
            return QList<QWidget*> { new QLabel(c.name, parent),
                new QLabel(QString::number(c.tokens), parent) };
        };
        v.onRowTap = [this](const Child& c) { tapped_.append(c); };
        // Puts the number of selected records in the text, so a test can read the selection size
        // from the bar. The clearing callback is left unused because the tests clear through the
        // header checkbox.
        v.bulkActionsBuilder = [](const QList<Child>& selected, std::function<void()>, QWidget* parent) {
            auto* bar = new QLabel(QStringLiteral("%1 selected").arg(selected.size()), parent);
            bar->setObjectName(QStringLiteral("bulk_bar"));
            return bar;
        };
        v.fileChooser = &chooser_;
        v.onExportFailed = [this](const QString& reason) { failures_.append(reason); };
        return v;
    }

    // Runs many short rounds because handling one event can post another. Deferred deletions are
    // sent explicitly, since processEvents() called outside a running event loop does not deliver
    // them; without that, replaced rows and closed popups would still be found by name. The fake
    // clock is not moved here.
    static void settle()
    {
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Searches all descendants and returns null when no widget has both that name and that type,
    // which is how a test proves the bulk bar is gone.
    template <class W> static W* named(QWidget& root, const QString& name)
    {
        return root.findChild<W*>(name);
    }

    // Reads names from the widgets in display order rather than from the data. Lines without a row
    // widget are skipped, so the list can be shorter than rowCount().
    static QStringList shownNames(AdvancedTableWidget<Child>& table)
    {
        QStringList names;
        for (int i = 0; i < table.body().rowCount(); ++i) {
            if (QWidget* row = table.body().rowWidget(i))
                names.append(row->findChildren<QLabel*>().first()->text());
        }
        return names;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no state
    // carries over. The preferences need the temporary directory, and the time service needs the
    // preferences, which fixes the order here.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        // Starts at a fixed UTC instant, which the export test expects to find in the suggested
        // file name.
        clock_ = std::make_unique<FakeClock>(
            QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9), QTimeZone::utc()).toMSecsSinceEpoch());
        time_ = std::make_unique<TimeService>(*prefs_);
        source_ = std::make_unique<StreamController<QList<Child>>>();
        failures_.clear();
        tapped_.clear();
        chooser_.saves.clear();
        chooser_.saveFailure.reset();
    }
    void cleanup()
    {
        // Releases in reverse order of creation. The temporary directory stays until init()
        // replaces it or the test object is destroyed.
        source_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
    }

    void showsLoadingThenRowsThenNoRecords()
    {
        AdvancedTableWidget<Child> table(params(), view(), *time_);
        table.resize(800, 600);
        table.show();
        // Nothing has been emitted yet, so the table is waiting: the progress bar shows and export
        // is hidden.
        QVERIFY(named<QProgressBar>(table, "table_loading")->isVisible());
        QVERIFY(!named<QAbstractButton>(table, "table_widget::export_csv")->isVisible());
        source_->add(makeChildren(5));
        settle();
        QVERIFY(!named<QProgressBar>(table, "table_loading")->isVisible());
        QCOMPARE(table.body().builtRowCount(), 5);
        QVERIFY(named<QAbstractButton>(table, "table_widget::export_csv")->isVisible());
        // An empty list counts as a delivered result, so it leads to the message and not back to
        // loading.
        source_->add({});
        settle();
        QVERIFY(named<QLabel>(table, "no_records_message")->isVisible());
    }

    void typingSearchesAndShowsResetUntilItIsPressed()
    {
        AdvancedTableWidget<Child> table(params(), view(), *time_);
        table.resize(800, 600);
        table.show();
        source_->add(makeChildren(12));
        settle();
        auto* search = named<QLineEdit>(table, "table_widget::search");
        auto* reset = named<QPushButton>(table, "table_widget::reset_all");
        QVERIFY(!reset->isVisible());
        // A lone space does not count as a search, so reset stays hidden. The space remains in the
        // field, making the full text " CHILD 1"; the match below therefore also shows that the
        // leading space and the letter case are ignored.
        QTest::keyClicks(search, QStringLiteral(" "));
        QVERIFY(!reset->isVisible());
        QTest::keyClicks(search, QStringLiteral("CHILD 1"));
        // Checked before the clock moves: the button follows the typed text and does not wait for
        // the search results.
        QVERIFY(reset->isVisible());
        clock_->advance(300);
        settle();
        QCOMPARE(shownNames(table), QStringList({ "Child 1", "Child 10", "Child 11" }));
        QTest::mouseClick(reset, Qt::LeftButton);
        clock_->advance(300);
        settle();
        QCOMPARE(search->text(), QString());
        QCOMPARE(table.body().rowCount(), 12);
        QVERIFY(!named<QPushButton>(table, "table_widget::reset_all")->isVisible());
    }

    void headerTapsCycleTheSort()
    {
        AdvancedTableWidget<Child> table(params(), view(), *time_);
        table.resize(800, 600);
        table.show();
        source_->add(makeChildren(4));
        settle();
        QTest::mouseClick(named<QToolButton>(table, "sort_Tokens"), Qt::LeftButton);
        settle();
        // Tokens 0, 7, 14, 21.
        QCOMPARE(shownNames(table), QStringList({ "Child 0", "Child 1", "Child 2", "Child 3" }));
        QTest::mouseClick(named<QToolButton>(table, "sort_Tokens"), Qt::LeftButton);
        settle();
        QCOMPARE(shownNames(table), QStringList({ "Child 3", "Child 2", "Child 1", "Child 0" }));
        // The up arrow goes with descending order here.
        QCOMPARE(named<QToolButton>(table, "sort_Tokens")->text(), QStringLiteral("↑"));
        QTest::mouseClick(named<QToolButton>(table, "sort_Tokens"), Qt::LeftButton);
        settle();
        QCOMPARE(shownNames(table), QStringList({ "Child 0", "Child 1", "Child 2", "Child 3" }));
        // With these four rows the ascending order equals the source order, so the names alone
        // cannot tell a third tap from an ascending sort. The empty sort list is what proves the
        // sort was removed.
        QVERIFY(table.state().sorts().isEmpty());
    }

    void tickingRowsShowsTheBulkBar()
    {
        AdvancedTableWidget<Child> table(params(), view(), *time_);
        table.resize(800, 600);
        table.show();
        source_->add(makeChildren(10));
        settle();
        // Checkboxes are looked up by name for every click because a tick can rebuild the rows,
        // which would leave a stored pointer dangling.
        QTest::mouseClick(named<QCheckBox>(table, "bulk_select_row_c1"), Qt::LeftButton);
        settle();
        QTest::mouseClick(named<QCheckBox>(table, "bulk_select_row_c4"), Qt::LeftButton);
        settle();
        auto* bar = named<QLabel>(table, "bulk_bar");
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("2 selected"));
        QCOMPARE(named<QCheckBox>(table, "bulk_select_all_rows")->checkState(), Qt::PartiallyChecked);
        // From the partial state, with 2 of 10 ticked, a click selects all ten; the next click
        // clears the selection.
        QTest::mouseClick(named<QCheckBox>(table, "bulk_select_all_rows"), Qt::LeftButton);
        settle();
        QCOMPARE(named<QLabel>(table, "bulk_bar")->text(), QStringLiteral("10 selected"));
        QTest::mouseClick(named<QCheckBox>(table, "bulk_select_all_rows"), Qt::LeftButton);
        settle();
        // The bar must be destroyed and not merely hidden, since the lookup would still find a
        // hidden widget.
        QVERIFY(!named<QLabel>(table, "bulk_bar"));

        const QImage shot = table.grab().toImage();
        QVERIFY(shot.save(dir_->filePath(QStringLiteral("wide_table.png"))));
    }

    void aLiveUpdateRebuildsOnlyTheChangedRow_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("rows kept") << true;
        QTest::newRow("every row built again (the default)") << false;
    }
    void aLiveUpdateRebuildsOnlyTheChangedRow()
    {
        QFETCH(bool, keep);
        AdvancedTableViewParams<Child> v = view();
        v.keepUnchangedRows = keep;
        AdvancedTableWidget<Child> table(params(), std::move(v), *time_);
        table.resize(800, 600);
        table.show();
        // The engine's passes wait for the clock's timers.
        const auto deliver = [this] {
            for (int i = 0; i < 20; ++i) {
                settle();
                clock_->advance(100);
            }
        };
        QList<Child> rows = makeChildren(8);
        source_->add(rows);
        deliver();
        // Guarded pointers turn null when a row is deleted. A raw pointer could equal a new row
        // allocated at the same address and make a rebuilt row look kept.
        const auto built = [&table] {
            QList<QPointer<QWidget>> widgets;
            for (int i = 0; i < table.body().rowCount(); ++i)
                widgets.append(table.body().rowWidget(i));
            return widgets;
        };
        const auto tokensShown = [&table](int line) {
            return table.body().rowWidget(line)->findChildren<QLabel*>().at(1)->text();
        };

        QList<QPointer<QWidget>> before = built();
        // Row 3 goes from 21 to 121 tokens. With keep set, that row alone must get a new widget;
        // without it, all eight must.
        rows[3].tokens += 100;
        source_->add(rows);
        deliver();
        for (int i = 0; i < rows.size(); ++i) {
            const bool same = before.at(i) && before.at(i) == table.body().rowWidget(i);
            QCOMPARE(same, keep && i != 3);
        }
        QCOMPARE(tokensShown(3), QString::number(rows.at(3).tokens));

        // Ticking a row changes how every row is drawn: all are built again.
        before = built();
        QTest::mouseClick(named<QCheckBox>(table, "bulk_select_row_c1"), Qt::LeftButton);
        deliver();
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY(!before.at(i) || before.at(i) != table.body().rowWidget(i));

        // A removed row shifts the ones after it up: they move with their cells.
        before = built();
        rows.removeAt(5);
        source_->add(rows);
        deliver();
        QCOMPARE(table.body().rowCount(), 7);
        for (int i = 0; i < rows.size(); ++i) {
            const QPointer<QWidget> was = before.at(i < 5 ? i : i + 1);
            const bool same = was && was == table.body().rowWidget(i);
            QCOMPARE(same, keep);
            QCOMPARE(tokensShown(i), QString::number(rows.at(i).tokens));
            QCOMPARE(table.body().rowWidget(i)->objectName(), QStringLiteral("item_%1").arg(i));
        }

        // What the cells read besides the record changed: the screen refreshes every row.
        before = built();
        // The records are unchanged and no look function is set, so the table cannot tell which
        // rows are affected and rebuilds them even when keep is true.
        table.refreshRows();
        deliver();
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY(!before.at(i) || before.at(i) != table.body().rowWidget(i));
    }

    // A record that changes and moves to the top (the sort) is built again; the rows it passes
    // move down with their cells, their stripes, taps and test ids following their places.
    void aChangedRowMovesAndTheOthersKeepTheirCells_data()
    {
        QTest::addColumn<bool>("byLook");
        QTest::newRow("records compared") << false;
        QTest::newRow("looks compared") << true;
    }
    void aChangedRowMovesAndTheOthersKeepTheirCells()
    {
        QFETCH(bool, byLook);
        AdvancedTableParams<Child> p = params();
        // Sorts by tokens, highest first, from the start, so a changed token count can move a row
        // without a header tap.
        p.columns[1].defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC);
        AdvancedTableViewParams<Child> v = view();
        v.keepUnchangedRows = true;
        v.rowTestId = [](const Child& c) { return std::optional<QString>(QStringLiteral("row_") + c.id); };
        // Counts calls to the look function, which captures it by reference. It is declared before
        // the table so that it outlives it.
        int looks = 0;
        if (byLook)
            v.rowLook = [&looks](const Child& c) {
                ++looks;
                // The null characters separate the fields, so different values cannot run together
                // into the same text. The note is left out because no cell shows it.
                return c.id + QChar(0) + c.name + QChar(0) + QString::number(c.tokens);
            };
        AdvancedTableWidget<Child> table(std::move(p), std::move(v), *time_);
        table.resize(800, 600);
        table.show();
        const auto deliver = [this] {
            for (int i = 0; i < 20; ++i) {
                settle();
                clock_->advance(400);
            }
        };
        // Keys rows by test id instead of line, so a widget can be followed after its record
        // moves.
        const auto byId = [&table] {
            QHash<QString, QPointer<QWidget>> widgets;
            for (int line = 0; line < table.body().rowCount(); ++line) {
                if (QWidget* row = table.body().rowWidget(line))
                    widgets.insert(row->property("testId").toString(), row);
            }
            return widgets;
        };
        QList<Child> rows = makeChildren(8);
        source_->add(rows);
        deliver();
        // Tokens 21, 19, 14, 12, 7, 5, 3, 0.
        QCOMPARE(shownNames(table),
            QStringList(
                { "Child 3", "Child 6", "Child 2", "Child 5", "Child 1", "Child 4", "Child 7", "Child 0" }));

        QHash<QString, QPointer<QWidget>> before = byId();
        // Drops the calls made during the first build, so the count below covers this update
        // alone.
        looks = 0;
        rows[4].tokens = 100;
        source_->add(rows);
        deliver();
        QCOMPARE(shownNames(table),
            QStringList(
                { "Child 4", "Child 3", "Child 6", "Child 2", "Child 5", "Child 1", "Child 7", "Child 0" }));
        const QHash<QString, QPointer<QWidget>> after = byId();
        for (const QString& id : after.keys()) {
            const bool kept = before.value(id) && before.value(id) == after.value(id);
            QVERIFY2(kept == (id != QStringLiteral("row_c4")), qPrintable(id));
        }
        // The old widget must actually be deleted, which the guarded pointer shows by reading
        // null.
        QVERIFY(!before.value(QStringLiteral("row_c4")));
        QCOMPARE(table.body().rowWidget(0)->findChildren<QLabel*>().at(1)->text(), QStringLiteral("100"));
        // Only the rows in view were looked at, each once, and the new row once more as built.
        if (byLook)
            QCOMPARE(looks, 8 + 1);
        for (int line = 0; line < 8; ++line)
            QCOMPARE(table.body().rowWidget(line)->objectName(), QStringLiteral("item_%1").arg(line));
        // A moved row's tap opens its record at its new place.
        QWidget* second = table.body().rowWidget(1);
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() / 2, second->height() / 2));
        QCOMPARE(tapped_.size(), 1);
        QCOMPARE(tapped_.first().id, QStringLiteral("c3"));

        // A change the rows do not show: records differ, looks do not.
        before = byId();
        rows[6].note = QStringLiteral("moved house");
        source_->add(rows);
        deliver();
        // Comparing records sees the changed note and rebuilds c6, so the old pointer is null and
        // the two differ. Comparing looks gets the same text and keeps the widget.
        QCOMPARE(before.value(QStringLiteral("row_c6")) == byId().value(QStringLiteral("row_c6")), byLook);

        // With looks, asking for the rows again builds only those that look different.
        before = byId();
        table.refreshRows();
        deliver();
        const QHash<QString, QPointer<QWidget>> refreshed = byId();
        // Unlike the test above without a look function, a refresh here can compare each row's
        // text with the earlier one, so in the looks case no row is rebuilt.
        for (const QString& id : refreshed.keys())
            QCOMPARE(before.value(id) && before.value(id) == refreshed.value(id), byLook);
    }

    void aRowTapReachesTheScreen()
    {
        AdvancedTableWidget<Child> table(params(), view(), *time_);
        table.resize(800, 600);
        table.show();
        source_->add(makeChildren(3));
        settle();
        QWidget* row = table.body().rowWidget(2);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
        QCOMPARE(tapped_.size(), 1);
        QCOMPARE(tapped_.first().id, QStringLiteral("c2"));
    }

    void exportSavesTheShownRowsAndReportsAFailedWrite()
    {
        AdvancedTableWidget<Child> table(params(), view(), *time_);
        table.resize(800, 600);
        table.show();
        source_->add(makeChildren(3));
        settle();
        QTest::mouseClick(named<QAbstractButton>(table, "table_widget::export_csv"), Qt::LeftButton);
        // Retries while events are processed, since the save may not have been recorded when the
        // click returns.
        QTRY_COMPARE(chooser_.saves.size(), 1);
        // Lines are joined with CRLF and there is none after the last row. The header comes from
        // the first half of the csvExport pair.
        QCOMPARE(
            chooser_.saves.first().bytes, QByteArray("Name,Tokens\r\nChild 0,0\r\nChild 1,7\r\nChild 2,14"));
        // The fake clock's start time, with dashes in place of the colons.
        QCOMPARE(chooser_.saves.first().suggestedName, QStringLiteral("2026-03-07 14-05-09.csv"));
        chooser_.saveFailure = Error(QStringLiteral("io"), QStringLiteral("Disk full"));
        QTest::mouseClick(named<QAbstractButton>(table, "table_widget::export_csv"), Qt::LeftButton);
        // Compares the whole list, so it also shows that the first, successful export reported no
        // failure. The text is the error's second argument.
        QTRY_COMPARE(failures_, QStringList({ "Disk full" }));
    }

    void theHeaderFilterAndItsTagOpenTheEnumPopup()
    {
        AdvancedTableWidget<Child> table(params(), view(), *time_);
        table.resize(900, 600);
        table.show();
        source_->add(makeChildren(5));
        settle();
        QTest::mouseClick(named<QWidget>(table, "popup_table_filter_icon_Name"), Qt::LeftButton);
        settle();
        // The cast is unchecked and relies on the filter icon being a direct child of its menu.
        auto* menu = named<QWidget>(table, "popup_table_filter_icon_Name")->parentWidget();
        QVERIFY(static_cast<CustomMenu*>(menu)->isOpen());
        // A live update of another length leaves the open popup alone.
        source_->add(makeChildren(6));
        settle();
        QCOMPARE(table.body().rowCount(), 6);
        auto* child1
            = table.window()->findChild<CheckboxTextField*>(QStringLiteral("enum_popup_filter_Child 1"));
        QVERIFY(child1 && child1->isVisible());
        table.grab().save(QStringLiteral("/tmp/tk_enum_popup.png"));
        // Clicking the label, not the box itself, must also tick the option. The choice takes
        // effect only through the apply button.
        QTest::mouseClick(child1->label(), Qt::LeftButton);
        settle();
        QTest::mouseClick(
            table.window()->findChild<QWidget*>(QStringLiteral("global::apply")), Qt::LeftButton);
        settle();
        QCOMPARE(table.state().filters(),
            QList<TableFilter>({ TableFilter(QStringLiteral("Name"), FilterValue(CellValue("Child 1"))) }));
        QCOMPARE(shownNames(table), QStringList({ "Child 1" }));
        QVERIFY(!table.window()->findChild<EnumPopup*>());
        QVERIFY(named<QToolButton>(table, "filter_tag_remove_Name_Child 1"));

        // The tag opens the same popup, starting from the current filter; cancel keeps it.
        QWidget* tag = named<QWidget>(table, "filter_tag_Name");
        QTest::mouseClick(tag, Qt::LeftButton, {}, QPoint(10, tag->height() / 2));
        settle();
        // The first popup was destroyed after apply, so its checkbox has to be looked up again. A
        // ticked value here shows the popup was filled from the active filter.
        child1 = table.window()->findChild<CheckboxTextField*>(QStringLiteral("enum_popup_filter_Child 1"));
        QVERIFY(child1 && child1->value());
        QTest::mouseClick(
            table.window()->findChild<QWidget*>(QStringLiteral("global::cancel")), Qt::LeftButton);
        settle();
        QVERIFY(!table.window()->findChild<EnumPopup*>());
        QCOMPARE(table.state().filters().size(), 1);

        QTest::mouseClick(named<QToolButton>(table, "filter_tag_remove_Name_Child 1"), Qt::LeftButton);
        settle();
        QVERIFY(table.state().filters().isEmpty());
        // Removing the tag brings back all six rows of the last update without a new emission, so
        // the table still holds the unfiltered list.
        QCOMPARE(table.body().rowCount(), 6);
    }
};

// Supplies main() and runs the private slots as tests. The generated moc source is included after
// it because the Q_OBJECT class is defined in this .cpp and its full definition must come first.
QTEST_MAIN(TestAdvancedTableWidget)
#include "test_advanced_table_widget.moc"
