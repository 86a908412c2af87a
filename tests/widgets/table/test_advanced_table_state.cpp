/*
 * Drives an AdvancedTableState the way a screen would: rows come in through a stream, pass the
 * column filters, the text search and the sort, and are read back through rows(). Time comes from
 * a FakeClock and the filter passes run in turns of the event loop, so a test usually advances the
 * clock first and then calls settle(). The init slot builds fresh settings, clock, time service
 * and row source for every test and data row, and calls_ records the filters with which the table
 * asked for data. The value comparison behind filtering and sorting is also tested directly,
 * without a table.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/custom_date_range.h"
#include "foundation/stream_controller.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "widgets/table/advanced_table_state.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace zentavo;
using namespace std::chrono_literals;

namespace {

// Equality covers every field, so two rows that differ only in tag are unequal. minutes and
// created may be missing, which the columns turn into empty cells.
struct Row {
    QString id;
    QString name;
    std::optional<qint64> minutes;
    std::optional<Timestamp> created;
    QString tag;
    bool operator==(const Row&) const = default;
};

enum class Status { ACTIVE, PAUSED, ENDED };

} // namespace

namespace zentavo {
// A specialisation must stand in a namespace that encloses the template, so the unnamed namespace
// is closed before it and reopened after. The names follow the order of the enumerators: index 1
// is PAUSED in both.
template <> struct EnumTraits<Status> {
    static constexpr std::string_view typeName = "Status";
    static constexpr std::array<std::string_view, 3> names { "ACTIVE", "PAUSED", "ENDED" };
};
} // namespace zentavo

namespace {

// Months and days count from 1. The time is read as UTC, so the result does not depend on the zone
// of the machine.
qint64 utcMs(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toMSecsSinceEpoch();
}

// The number in a row gives its id, name and minutes: makeRows(2, "e1") yields r0 "Name 0" with 0
// minutes and r1 "Name 1" with 1 minute, both tagged "e1". Two calls with the same count differ in
// the tag only, which is how tests tell deliveries apart.
QList<Row> makeRows(int count, const QString& tag = {})
{
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append(
            Row { QStringLiteral("r%1").arg(i), QStringLiteral("Name %1").arg(i), i, std::nullopt, tag });
    return rows;
}

// Both ends belong to the range when it is used as a filter: with range(1000, 2000) a timestamp at
// 2000 passes and one at 2001 does not.
std::shared_ptr<const CustomDateRange> range(qint64 startMs, qint64 endMs)
{
    auto r = std::make_shared<CustomDateRange>();
    r->setStartDate(Timestamp::fromMillisecondsSinceEpoch(startMs));
    r->setEndDate(Timestamp::fromMillisecondsSinceEpoch(endMs));
    return r;
}

CellWidget<Row> nameColumn()
{
    return CellWidget<Row> { .columnName = QStringLiteral("Name"),
        .filterType = FilterTypeEnum::ENUM,
        .getValue = [](const Row& r) { return CellValue(r.name); },
        .sortable = true };
}

CellWidget<Row> minutesColumn()
{
    return CellWidget<Row> { .columnName = QStringLiteral("Minutes"),
        .filterType = FilterTypeEnum::DURATION,
        .getValue =
            [](const Row& r) {
                // A missing number becomes an empty cell, not a duration of zero. 45 minutes
                // become 2,700,000 ms.
                return r.minutes ? CellValue(std::chrono::milliseconds(std::chrono::minutes(*r.minutes)))
                                 : CellValue();
            },
        .sortable = true };
}

// Has no getValue, because a filter on this column is handed to the data source and not checked
// against the rows.
CellWidget<Row> dbColumn()
{
    return CellWidget<Row> { .columnName = QStringLiteral("Kind"), .filterType = FilterTypeEnum::ENUM_DB };
}

} // namespace

class TestAdvancedTableState : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<StreamController<QList<Row>>> source_;
    // One entry for each call of the data source, so its size counts the queries and its last
    // entry shows the filters of the newest one.
    QList<QList<TableFilter>> calls_;

    AdvancedTableParams<Row> params(QList<CellWidget<Row>> columns)
    {
        AdvancedTableParams<Row> p;
        p.columns = std::move(columns);
        // Every query gets the stream of the same controller and no rows come with it, so after a
        // new query the table waits until a test adds some.
        p.dataStream = [this](const QList<TableFilter>& filters) -> std::optional<Stream<QList<Row>>> {
            calls_.append(filters);
            return source_->stream();
        };
        return p;
    }

    // The table gets a reference to *time_, so it must be gone before cleanup() resets that. Tests
    // keep it in a local variable, which ends with the test function and thus before cleanup().
    std::unique_ptr<AdvancedTableState<Row>> started(AdvancedTableParams<Row> p)
    {
        auto table = std::make_unique<AdvancedTableState<Row>>(std::move(p), *time_);
        table->start();
        return table;
    }

    // One turn may queue the next piece of work, so a single processEvents call could stop in the
    // middle of a pass. The count is a fixed allowance, not a check that the work is done, and
    // clock_ is not moved.
    static void settle()
    {
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents();
    }

    // Gives an empty list both when rows() holds no list and when that list is empty. Tests that
    // must tell the two apart look at rows() directly.
    static QStringList names(const AdvancedTableState<Row>& table)
    {
        QStringList out;
        if (table.rows())
            for (const Row& r : *table.rows())
                out.append(r.name);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        clock_ = std::make_unique<FakeClock>(utcMs(2026, 3, 7, 14, 5, 9));
        time_ = std::make_unique<TimeService>(*prefs_);
        source_ = std::make_unique<StreamController<QList<Row>>>();
        calls_.clear();
        // The zone is global state. Resetting it here and in cleanup() keeps a zone set by one
        // test, such as Tokyo in the daily refresh test, out of the next.
        CurrentTimeZone::reset();
    }
    void cleanup()
    {
        CurrentTimeZone::reset();
        // Taken down in the reverse order of init(): time_ was built on *prefs_, so it goes before
        // prefs_.
        source_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
    }

    // Each event: (ms after the previous event, number of rows, tag); then the tag shown after
    // each event and at the end.
    void throttleTimelines_data()
    {
        // 0 stands for leaving the table's own throttle in place, which comes to 1000 ms in the
        // timelines below.
        QTest::addColumn<int>("throttle");
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<qint64>>("checkAt");
        QTest::addColumn<QStringList>("shown");
        // Event tags are "e0", "e1", ...; checkAt is measured from the first event.
        QTest::newRow("same length 400 ms later applied 600 ms after arrival")
            << 0 << QList<int> { 0, 400 } << QList<int> { 3, 3 } << QList<qint64> { 0, 400, 999, 1000 }
            << QStringList { "e0", "e0", "e0", "e1" };
        // The events arrive at 0, 400 and 500 ms. e1 has as many rows as e0 and is held back,
        // while e2 has 4 rows and shows at once. The check at 3000 proves that e1 was dropped and
        // does not replace e2 later.
        QTest::newRow("other length at once, deferred never applied")
            << 0 << QList<int> { 0, 400, 100 } << QList<int> { 3, 3, 4 } << QList<qint64> { 500, 1000, 3000 }
            << QStringList { "e2", "e2", "e2" };
        // The events arrive at 0, 2000, 2300 and 2600 ms. The wait is counted from the arrival
        // before: e3 comes 300 ms after e2, so it waits 1000 - 300 = 700 ms and shows at 3300. e2
        // would have been due at 3000, yet 3299 still shows e1, so a newer event replaces a
        // waiting one.
        QTest::newRow("two same-length events 300 ms apart")
            << 0 << QList<int> { 0, 2000, 300, 300 } << QList<int> { 3, 3, 3, 3 }
            << QList<qint64> { 2000, 2300, 2600, 3299, 3300 } << QStringList { "e1", "e1", "e1", "e1", "e3" };
        // The same rule with a longer throttle: e1 arrives at 4000 and waits the remaining 1000
        // ms.
        QTest::newRow("5 s throttle")
            << 5000 << QList<int> { 0, 4000 } << QList<int> { 3, 3 } << QList<qint64> { 4000, 4999, 5000 }
            << QStringList { "e0", "e0", "e1" };
        QTest::newRow("5 s throttle, first event at once")
            << 5000 << QList<int> { 0 } << QList<int> { 3 } << QList<qint64> { 0 } << QStringList { "e0" };
    }
    void throttleTimelines()
    {
        QFETCH(int, throttle);
        QFETCH(QList<int>, gaps);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<qint64>, checkAt);
        QFETCH(QStringList, shown);
        auto p = params({ nameColumn() });
        if (throttle > 0)
            p.updateThrottle = std::chrono::milliseconds(throttle);
        auto table = started(std::move(p));
        // Events and checks merged on one timeline.
        QList<std::pair<qint64, int>> events;
        // Turns the gaps into times since the first event: 0, 2000, 300, 300 become 0, 2000, 2300,
        // 2600.
        qint64 at = 0;
        for (int i = 0; i < gaps.size(); ++i) {
            at += gaps[i];
            events.append({ at, i });
        }
        qint64 now = 0;
        int nextEvent = 0;
        for (int c = 0; c < checkAt.size(); ++c) {
            // With <= an event due in the same millisecond as a check is delivered before it, as
            // with the event and the check at 400 ms in the first timeline.
            while (nextEvent < events.size() && events[nextEvent].first <= checkAt[c]) {
                // advance() takes a step and not a point in time, so now keeps the position
                // reached so far.
                clock_->advance(events[nextEvent].first - now);
                now = events[nextEvent].first;
                source_->add(makeRows(sizes[nextEvent], QStringLiteral("e%1").arg(nextEvent)));
                ++nextEvent;
            }
            clock_->advance(checkAt[c] - now);
            now = checkAt[c];
            settle();
            // Guards the first() call below, which must not run on an empty list.
            QVERIFY(!table->data().isEmpty());
            QCOMPARE(table->data().first().tag, shown[c]);
        }
    }

    void dataSourceIsCalledOnlyForDatabaseFilterChanges_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("calls");
        QTest::newRow("local filter") << 0 << 0;
        QTest::newRow("search") << 1 << 0;
        QTest::newRow("sort") << 2 << 0;
        QTest::newRow("database filter") << 3 << 1;
        // The second, equal list must not cause another query, so two setFilters calls still count
        // as one.
        QTest::newRow("equal database filters again") << 4 << 1;
    }
    void dataSourceIsCalledOnlyForDatabaseFilterChanges()
    {
        QFETCH(int, change);
        QFETCH(int, calls);
        auto table = started(params({ nameColumn(), dbColumn(), minutesColumn() }));
        source_->add(makeRows(5));
        settle();
        QCOMPARE(calls_.size(), 1);
        // No column here has a default filter, so the first query goes out with an empty list.
        QVERIFY(calls_.first().isEmpty());
        const TableFilter kind(QStringLiteral("Kind"), CellValue(QStringLiteral("web")));
        switch (change) {
        case 0:
            table->setColumnFilters(QStringLiteral("Name"),
                QList<TableFilter> { TableFilter(QStringLiteral("Name"), CellValue("Name 1")) });
            break;
        case 1:
            table->onTextSearch(QStringLiteral("name 2"));
            // Without this step the search would not have taken effect, and a count of zero
            // queries would prove nothing.
            clock_->advance(300);
            break;
        case 2:
            table->desktopOnTapSort(QStringLiteral("Name"));
            break;
        case 3:
            // Mixes a filter on a local column with one for the database. Only the second may
            // reach the data source, which the check on calls_.last() confirms.
            table->setFilters(
                QList<TableFilter> { TableFilter(QStringLiteral("Name"), CellValue("Name 1")), kind });
            // Checked before settle(): the table reports loading at once, and its rows are an
            // empty list, not a missing one.
            QVERIFY(table->isLoading());
            QVERIFY(table->rows() && table->rows()->isEmpty());
            break;
        case 4:
            table->setFilters(QList<TableFilter> { kind });
            table->setFilters(QList<TableFilter> { kind });
            break;
        }
        settle();
        // The query made at the start is left out, so the column counts only what the change
        // caused.
        QCOMPARE(calls_.size() - 1, calls);
        if (change >= 3)
            QCOMPARE(calls_.last(), QList<TableFilter> { kind });
    }

    void filterCompareValues_data()
    {
        QTest::addColumn<CellValue>("value");
        QTest::addColumn<QList<FilterValue>>("filters");
        QTest::addColumn<bool>("passes");
        const FilterValue fiveToTen(CustomDuration(5, 10, DurationType::MINS));
        const CellValue five(std::chrono::milliseconds(std::chrono::minutes(5)));
        const CellValue ten(std::chrono::milliseconds(std::chrono::minutes(10)));
        // 600,001 ms, the smallest step beyond the upper bound of 5 to 10 minutes, which is itself
        // included.
        const CellValue justOver(std::chrono::milliseconds(std::chrono::minutes(10)) + 1ms);
        QTest::newRow("duration at lower bound") << five << QList<FilterValue> { fiveToTen } << true;
        QTest::newRow("duration at upper bound") << ten << QList<FilterValue> { fiveToTen } << true;
        QTest::newRow("duration 1 ms over") << justOver << QList<FilterValue> { fiveToTen } << false;
        QTest::newRow("list of durations, one inside")
            << CellValue(CellValue::List { justOver, five }) << QList<FilterValue> { fiveToTen } << true;
        QTest::newRow("list of texts, one matches")
            << CellValue(CellValue::List { CellValue("a"), CellValue("b") })
            << QList<FilterValue> { CellValue("x"), CellValue("b") } << true;
        QTest::newRow("list of texts, none matches") << CellValue(CellValue::List { CellValue("a") })
                                                     << QList<FilterValue> { CellValue("x") } << false;
        QTest::newRow("enum value matches one")
            << CellValue::ofEnum(Status::PAUSED)
            << QList<FilterValue> { CellValue::ofEnum(Status::ACTIVE), CellValue::ofEnum(Status::PAUSED) }
            << true;
        QTest::newRow("enum value matches none")
            << CellValue::ofEnum(Status::ENDED) << QList<FilterValue> { CellValue::ofEnum(Status::ACTIVE) }
            << false;
        QTest::newRow("timestamp at the range's end millisecond")
            << CellValue(Timestamp::fromMillisecondsSinceEpoch(2000))
            << QList<FilterValue> { FilterValue(range(1000, 2000)) } << true;
        QTest::newRow("timestamp one ms past the end")
            << CellValue(Timestamp::fromMillisecondsSinceEpoch(2001))
            << QList<FilterValue> { FilterValue(range(1000, 2000)) } << false;
        // Only the instant counts: 1500 ms after the epoch lies in the range although the value
        // carries the Tokyo zone.
        QTest::newRow("zoned date-time inside")
            << CellValue(QDateTime::fromMSecsSinceEpoch(1500, QTimeZone("Asia/Tokyo")))
            << QList<FilterValue> { FilterValue(range(1000, 2000)) } << true;
        // An empty value has no text to compare, so it does not match the word "null" either.
        QTest::newRow("missing value") << CellValue() << QList<FilterValue> { CellValue("null") } << false;
        QTest::newRow("number by text form")
            << CellValue(qint64(42)) << QList<FilterValue> { CellValue("42") } << true;
        QTest::newRow("flag by text form")
            << CellValue(true) << QList<FilterValue> { CellValue("true") } << true;
        // Unlike the whole number 42, a real is not written as the bare digits, so 3.0 does not
        // match "3".
        QTest::newRow("real by text form")
            << CellValue(3.0) << QList<FilterValue> { CellValue("3") } << false;
    }
    void filterCompareValues()
    {
        QFETCH(CellValue, value);
        QFETCH(QList<FilterValue>, filters);
        QFETCH(bool, passes);
        // One match is enough: the filters are alternatives, and so are the elements of a list
        // value.
        QCOMPARE(TableValueCompare::filterCompareValues(value, filters), passes);
    }

    void sortingByDateThenName()
    {
        // The times are Carl 10:00:10, Anna 10:00:50 and Bert 10:02:00. Carl and Anna fall into
        // the same minute and tie, so the name decides between them and Anna comes first, although
        // her time is the later one.
        const qint64 base = utcMs(2026, 3, 1, 10, 0);
        QList<Row> rows {
            { "1", "Carl", 0, Timestamp::fromMillisecondsSinceEpoch(base + 10'000), {} },
            { "2", "Anna", 0, Timestamp::fromMillisecondsSinceEpoch(base + 50'000), {} },
            { "3", "Bert", 0, Timestamp::fromMillisecondsSinceEpoch(base + 120'000), {} },
            { "4", "Dora", 0, std::nullopt, {} },
        };
        auto created = CellWidget<Row> { .columnName = QStringLiteral("Created"),
            .getValue =
                [](const Row& r) {
                    // The cell is a list with one date or none, which brings in the rule that an
                    // empty list ranks after every date.
                    return r.created ? CellValue::List { CellValue(*r.created) } : CellValue::List {};
                },
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC) };
        auto name = nameColumn();
        // The number is the rank among the default sorts. Created has 0 and Name has 1, so Created
        // leads even though Name is the first column.
        name.defaultSortValue = Pair<int, SortTypeEnum>(1, SortTypeEnum::ASC);
        auto table = started(params({ name, created }));
        QCOMPARE(table->sorts(),
            (QList<TableSort> {
                TableSort("Created", SortTypeEnum::DESC), TableSort("Name", SortTypeEnum::ASC) }));
        source_->add(rows);
        settle();
        // An empty date list counts as the latest, so DESC puts it first; equal minutes by name.
        QCOMPARE(names(*table), QStringList({ "Dora", "Bert", "Anna", "Carl" }));
        table->reset();
        // From Created DESC, Name ASC this tap removes Created. The next one turns Name to DESC,
        // and the last adds Created again, now as ASC and behind Name. A column that drops out
        // therefore loses its rank.
        table->desktopOnTapSort(QStringLiteral("Created"));
        settle();
        table->desktopOnTapSort(QStringLiteral("Name"));
        table->desktopOnTapSort(QStringLiteral("Created"));
        settle();
        QCOMPARE(table->sorts(),
            (QList<TableSort> {
                TableSort("Name", SortTypeEnum::DESC), TableSort("Created", SortTypeEnum::ASC) }));
    }

    void sortCompareValues_data()
    {
        QTest::addColumn<CellValue>("x");
        QTest::addColumn<CellValue>("y");
        QTest::addColumn<int>("sign");
        QTest::newRow("empty date list after a dated one")
            << CellValue(CellValue::List {}) << CellValue(CellValue::List { CellValue(Timestamp(60, 0)) })
            << 1;
        // 60 and 119 seconds both lie in minute 1, so 59 seconds of difference count as none. 120
        // would begin the next minute.
        QTest::newRow("dates equal to the minute")
            << CellValue(Timestamp(60, 0)) << CellValue(Timestamp(119, 0)) << 0;
        QTest::newRow("enumerations by index")
            << CellValue::ofEnum(Status::ENDED) << CellValue::ofEnum(Status::PAUSED) << 1;
        QTest::newRow("flags as text") << CellValue(false) << CellValue(true) << -1;
        // "Z" has a lower code than "a", so capitals come before small letters whatever the
        // alphabet says.
        QTest::newRow("texts by code units") << CellValue("Zed") << CellValue("alpha") << -1;
        // A whole number and a real are compared as numbers. As texts "10" would come before
        // "9.5".
        QTest::newRow("numbers by value") << CellValue(qint64(10)) << CellValue(9.5) << 1;
        QTest::newRow("durations by length")
            << CellValue(std::chrono::milliseconds(5)) << CellValue(std::chrono::milliseconds(7)) << -1;
        QTest::newRow("missing after present") << CellValue() << CellValue("a") << 1;
        // The first element decides here: "b" ranks after "a", although the second list is longer.
        QTest::newRow("lists of texts by text form")
            << CellValue(CellValue::List { CellValue("b") })
            << CellValue(CellValue::List { CellValue("a"), CellValue("c") }) << 1;
    }
    void sortCompareValues()
    {
        QFETCH(CellValue, x);
        QFETCH(CellValue, y);
        QFETCH(int, sign);
        const int c = TableValueCompare::sortCompareValues(x, y);
        // Reduces the result to -1, 0 or 1, because only the sign matters: 5 gives 1 - 0 = 1 and
        // -3 gives 0 - 1 = -1.
        QCOMPARE((c > 0) - (c < 0), sign);
    }

    void threeHeaderTapsRestoreTheDeliveredOrder()
    {
        auto table = started(params({ nameColumn() }));
        QList<Row> rows = makeRows(3);
        // The rows arrive as 2, 1, 0, so the delivered order differs from the ascending one. It
        // equals the descending one, however, so after the third tap the empty sorts() is what
        // proves that sorting is off.
        std::swap(rows[0], rows[2]);
        source_->add(rows);
        settle();
        QCOMPARE(names(*table), QStringList({ "Name 2", "Name 1", "Name 0" }));
        table->desktopOnTapSort(QStringLiteral("Name"));
        // Read without settle(): for these few rows the new order has to be there when the tap
        // returns.
        QCOMPARE(names(*table), QStringList({ "Name 0", "Name 1", "Name 2" }));
        table->desktopOnTapSort(QStringLiteral("Name"));
        QCOMPARE(names(*table), QStringList({ "Name 2", "Name 1", "Name 0" }));
        table->desktopOnTapSort(QStringLiteral("Name"));
        settle();
        QVERIFY(table->sorts().isEmpty());
        QCOMPARE(names(*table), QStringList({ "Name 2", "Name 1", "Name 0" }));
    }

    void searchAndFiltersNarrowTheRows()
    {
        auto table = started(params({ nameColumn(), minutesColumn() }));
        source_->add(makeRows(450));
        settle();
        table->onTextSearch(QStringLiteral("  NAME 4  "));
        // Trimming and lower-casing happen at once, while the rows follow only after the delay.
        QCOMPARE(table->searchText(), QStringLiteral("name 4"));
        clock_->advance(300);
        settle();
        // "Name 4", "Name 4x", "Name 4xx": 1 + 10 + 50.
        QCOMPARE(table->rows()->size(), 61);
        // Works together with the search: the rows must contain "name 4" and last 40 to 45
        // minutes, both ends included, which leaves six.
        table->setColumnFilters(QStringLiteral("Minutes"),
            QList<TableFilter> {
                TableFilter("Minutes", FilterValue(CustomDuration(40, 45, DurationType::MINS))) });
        settle();
        QCOMPARE(
            names(*table), QStringList({ "Name 40", "Name 41", "Name 42", "Name 43", "Name 44", "Name 45" }));
        // Two filters on one column are alternatives, whereas different columns must all agree.
        // Name 41 or Name 44 passes, and both also lie within the minutes filter.
        table->setColumnFilters(QStringLiteral("Name"),
            QList<TableFilter> {
                TableFilter("Name", CellValue("Name 41")), TableFilter("Name", CellValue("Name 44")) });
        settle();
        QCOMPARE(names(*table), QStringList({ "Name 41", "Name 44" }));
    }

    // The search keeps each row's texts between passes: new rows and new columns are searched
    // afresh, and a search never matches across two cells.
    void theSearchFollowsNewRowsAndColumnsAndStaysInsideCells()
    {
        const auto tagColumn = [] {
            return CellWidget<Row> { .columnName = QStringLiteral("Tag"),
                .getValue = [](const Row& r) { return CellValue(r.tag); } };
        };
        auto table = started(params({ nameColumn(), tagColumn() }));
        source_->add(makeRows(3, QStringLiteral("blue")));
        settle();
        table->onTextSearch(QStringLiteral("blue"));
        clock_->advance(300);
        settle();
        QCOMPARE(table->rows()->size(), 3);
        // Row 2 has the cells "Name 2" and "blue". Only a search over the joined text "name 2blue"
        // would find this, so the result must be empty.
        table->onTextSearch(QStringLiteral("2blue"));
        clock_->advance(300);
        settle();
        QVERIFY(table->rows()->isEmpty());

        table->onTextSearch(QStringLiteral("green"));
        clock_->advance(300);
        settle();
        QVERIFY(table->rows()->isEmpty());
        // The next delivery again has three rows and would be held back within the throttle time.
        // Letting that time pass first makes it apply at once.
        clock_->advance(AdvancedTableCore::defaultThrottleMs);
        QList<Row> repainted = makeRows(3, QStringLiteral("blue"));
        // Id and name stay the same and only the tag changes, so the row is found only if its
        // stored search text is built anew. The capital letter checks that the new text is
        // lower-cased too.
        repainted[1].tag = QStringLiteral("Green");
        source_->add(repainted);
        settle();
        QCOMPARE(names(*table), QStringList({ "Name 1" }));

        // Without the Tag column nothing contains "green" any more. A search that still used the
        // texts of the old columns would go on showing Name 1.
        table->setColumns({ nameColumn() });
        table->onFilter(table->searchText());
        settle();
        QVERIFY(table->rows()->isEmpty());
    }

    // A delivery keeps the search texts of the rows it left as they were (in place, or moved by
    // rows added or removed in front) and reads the cells of new and changed rows only.
    void aDeliveryReadsTheCellsOfNewAndChangedRowsOnly_data()
    {
        QTest::addColumn<QString>("search");
        // Each row as "number=tag".
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("reads");
        const QStringList blue { "0=blue", "1=blue", "2=blue", "3=blue" };
        QTest::newRow("one changed") << "green" << blue
                                     << QStringList { "0=blue", "1=blue", "2=Green", "3=blue" }
                                     << QStringList { "Name 2" } << 1;
        // All four old rows move down one place. Matching them by position alone would read five
        // cells instead of one.
        QTest::newRow("one added in front")
            << "green" << blue << (QStringList { "9=green" } + blue) << QStringList { "Name 9" } << 1;
        QTest::newRow("one added at the end")
            << "green" << blue << (blue + QStringList { "9=green" }) << QStringList { "Name 9" } << 1;
        // The two rows that remain move up by two and are recognised there, so nothing is read.
        QTest::newRow("two removed in front")
            << "green" << QStringList { "0=blue", "1=blue", "2=blue", "3=green" }
            << QStringList { "2=blue", "3=green" } << QStringList { "Name 3" } << 0;
        QTest::newRow("nothing changed")
            << "blue" << blue << blue << QStringList { "Name 0", "Name 1", "Name 2", "Name 3" } << 0;
        // Rows 1 and 3 are new texts, hence two reads. Row 1 is the search text in capitals and
        // matches, while row 3 ends two letters early and does not.
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("gr\u00FCn \u03C3\u03BF\u03C6\u03AF\u03B1") << blue
            << QStringList { "0=blue", QStringLiteral("1=GR\u00DCN \u03A3\u039F\u03A6\u038A\u0391"), "2=blue",
                   QStringLiteral("3=gr\u00FCn \u03C3\u03BF\u03C6") }
            << QStringList { "Name 1" } << 2;
    }
    void aDeliveryReadsTheCellsOfNewAndChangedRowsOnly()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, shown);
        QFETCH(int, reads);
        const auto rows = [](const QStringList& entries) {
            QList<Row> out;
            for (const QString& entry : entries) {
                // "9=green" becomes the row r9, "Name 9", with 9 minutes and the tag "green".
                const QString number = entry.section(QLatin1Char('='), 0, 0);
                out.append(Row { QStringLiteral("r") + number, QStringLiteral("Name ") + number,
                    number.toLongLong(), std::nullopt, entry.section(QLatin1Char('='), 1) });
            }
            return out;
        };
        // Counts the calls of getValue. The table has only this one column, so the count equals
        // the number of rows that were read.
        int tagReads = 0;
        const CellWidget<Row> tagColumn { .columnName = QStringLiteral("Tag"),
            .getValue = [&tagReads](const Row& r) {
                ++tagReads;
                return CellValue(r.tag);
            } };
        auto table = started(params({ tagColumn }));
        source_->add(rows(before));
        settle();
        table->onTextSearch(search);
        clock_->advance(300);
        settle();
        // The first search has no stored texts to use and reads each row exactly once.
        QCOMPARE(tagReads, before.size());

        // Set back after the first pass, so the next count covers the second delivery alone.
        tagReads = 0;
        clock_->advance(AdvancedTableCore::defaultThrottleMs);
        source_->add(rows(after));
        settle();
        QCOMPARE(tagReads, reads);
        QCOMPARE(names(*table), shown);
    }

    void aSearchEqualAfterNormalisingRunsNoPass()
    {
        auto table = started(params({ nameColumn() }));
        source_->add(makeRows(5));
        settle();
        table->onTextSearch(QStringLiteral("name"));
        clock_->advance(300);
        settle();
        // The generation is compared before and after the second search. If " NAME " started a
        // pass although it comes down to "name" again, the number would differ.
        const quint64 generation = table->filterGeneration();
        table->onTextSearch(QStringLiteral(" NAME "));
        clock_->advance(300);
        settle();
        QCOMPARE(table->filterGeneration(), generation);
    }

    void aSlowPassShowsLoadingAndAnOvertakenPassNeverPublishes()
    {
        auto table = started(params({ nameColumn() }));
        source_->add(makeRows(1000));
        settle();
        QSignalSpy changed(table.get(), &AdvancedTableCore::changed);
        table->onTextSearch(QStringLiteral("name 1"));
        // The clock moves but settle() is not called, so the pass is due and yet gets no turn of
        // the event loop in which to finish.
        clock_->advance(300);
        // The pass has not had its turns yet; 500 ms later the loading view shows, no rows.
        clock_->advance(500);
        QVERIFY(table->isLoading());
        // While a slow pass is loading there is no list at all, unlike after a database filter
        // change, where the list is there but empty.
        QVERIFY(!table->rows());
        // A newer search overtakes it before its chunks ran.
        table->onTextSearch(QStringLiteral("name 99"));
        clock_->advance(300);
        settle();
        QVERIFY(!table->isLoading());
        // "name 99" fits 99 itself and 990 to 999, eleven rows. Rows that fit only the overtaken
        // search, such as Name 1, must not turn up.
        QCOMPARE(names(*table),
            QStringList({ "Name 99", "Name 990", "Name 991", "Name 992", "Name 993", "Name 994", "Name 995",
                "Name 996", "Name 997", "Name 998", "Name 999" }));
    }

    void aQuickPassNeverShowsLoading()
    {
        auto table = started(params({ nameColumn() }));
        source_->add(makeRows(300));
        settle();
        table->onTextSearch(QStringLiteral("name 2"));
        clock_->advance(300);
        settle();
        // The pass is finished by now. Going well beyond the 500 ms after which a slow pass shows
        // loading proves that the finished one does not switch it on late.
        clock_->advance(1000);
        QVERIFY(!table->isLoading());
        QVERIFY(table->rows());
    }

    void theDailyRefreshFollowsTheCorrectedZone()
    {
        // 23:58:30 in Tokyo while UTC (the system zone of the tests) is mid-afternoon.
        clock_->setNow(utcMs(2026, 3, 7, 14, 58, 30));
        CurrentTimeZone::setZone(QTimeZone("Asia/Tokyo"));
        auto created = CellWidget<Row> { .columnName = QStringLiteral("Created"),
            .filterType = FilterTypeEnum::DATE_DB,
            .getValue = [](const Row& r) { return r.created ? CellValue(*r.created) : CellValue(); },
            .defaultFilterValues = [this]() -> QList<FilterValue> {
                const QDateTime start = time_->nowAtDayStart();
                return { FilterValue(
                    range(start.toMSecsSinceEpoch(), time_->nowAtDayEnd().toMSecsSinceEpoch())) };
            } };
        auto name = nameColumn();
        name.defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC);
        auto table = started(params({ created, name }));
        source_->add(makeRows(3));
        settle();
        table->setColumnFilters(
            QStringLiteral("Name"), QList<TableFilter> { TableFilter("Name", CellValue("Name 1")) });
        settle();
        // The user's filter is on a local column, so the only query so far is the one made at the
        // start.
        QCOMPARE(calls_.size(), 1);
        const QList<TableFilter> before = calls_.first();
        // It is now 23:59:30 in Tokyo, still the same day, so no new query may go out. The next
        // minute leads to 00:00:30 and must bring exactly one.
        clock_->advance(60'000);
        settle();
        QCOMPARE(calls_.size(), 1);
        clock_->advance(60'000);
        settle();
        QCOMPARE(calls_.size(), 2);
        QVERIFY(calls_.last() != before);
        QCOMPARE(calls_.last().size(), 1);
        // 15:00 UTC on 7 March is 00:00 on 8 March in Tokyo, nine hours ahead. A range built in
        // UTC would start at another hour.
        QCOMPARE(calls_.last().first().last().dateRange().startDate()->toMillisecondsSinceEpoch(),
            utcMs(2026, 3, 7, 15, 0));
        // The user's filter on another column and the sort survive.
        QCOMPARE(table->filters().first().first(), QStringLiteral("Name"));
        QCOMPARE(table->sorts(), QList<TableSort> { TableSort("Name", SortTypeEnum::DESC) });
    }

    void resetRestoresDefaultsAndEmptiesTheSearch()
    {
        auto name = nameColumn();
        name.defaultFilterValues = [] {
            return QList<FilterValue> { CellValue("Name 1"), CellValue("Name 2") };
        };
        name.defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC);
        auto table = started(params({ name, minutesColumn() }));
        source_->add(makeRows(5));
        settle();
        QCOMPARE(names(*table), QStringList({ "Name 2", "Name 1" }));
        // From here filter, sort and search are each moved away from their defaults, so that
        // reset() has all three to restore.
        table->setColumnFilters(QStringLiteral("Name"), std::nullopt);
        table->desktopOnTapSort(QStringLiteral("Minutes"));
        table->onTextSearch(QStringLiteral("name"));
        clock_->advance(300);
        settle();
        table->reset();
        // A search that reset() had left waiting would run within this time and spoil the results
        // below.
        clock_->advance(300);
        settle();
        QCOMPARE(table->searchText(), QString());
        QCOMPARE(table->filters(), table->defaultFilters());
        QCOMPARE(table->sorts(), table->defaultSorts());
        QCOMPARE(names(*table), QStringList({ "Name 2", "Name 1" }));
    }

    void selectAllFollowsTheVisibleRows_data()
    {
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<std::optional<bool>>("value");
        QTest::addColumn<int>("selectedAfterTap");
        // The value has three states: false for no visible row ticked, empty for some, true for
        // all. A tap on a partly ticked table ticks the rest, and only a fully ticked one is
        // cleared.
        QTest::newRow("none ticked") << 10 << 0 << std::optional<bool>(false) << 10;
        QTest::newRow("4 of 10") << 10 << 4 << std::optional<bool>() << 10;
        QTest::newRow("10 of 10") << 10 << 10 << std::optional<bool>(true) << 0;
        // Without visible rows the answer is false and not "all ticked", and a tap selects
        // nothing.
        QTest::newRow("no visible rows") << 0 << 0 << std::optional<bool>(false) << 0;
    }
    void selectAllFollowsTheVisibleRows()
    {
        QFETCH(int, visible);
        QFETCH(int, ticked);
        QFETCH(std::optional<bool>, value);
        QFETCH(int, selectedAfterTap);
        auto p = params({ nameColumn() });
        p.selectionIdOf = [](const Row& r) { return r.id; };
        p.hasBulkActions = true;
        auto table = started(std::move(p));
        QVERIFY(table->isBulkSelectionEnabled());
        source_->add(makeRows(visible));
        settle();
        for (int i = 0; i < ticked; ++i)
            table->toggleRowSelection(QStringLiteral("r%1").arg(i), true);
        QCOMPARE(table->selectAllVisibleValue(), value);
        table->toggleSelectAllVisible();
        QCOMPARE(table->selectedIds().size(), selectedAfterTap);
    }

    void hiddenTickedRowsStayAndUndeliveredOnesGo()
    {
        auto p = params({ nameColumn() });
        p.selectionIdOf = [](const Row& r) { return r.id; };
        p.hasBulkActions = true;
        auto table = started(std::move(p));
        source_->add(makeRows(3));
        settle();
        table->toggleRowSelection(QStringLiteral("r0"), true);
        table->toggleRowSelection(QStringLiteral("r2"), true);
        table->onTextSearch(QStringLiteral("name 1"));
        clock_->advance(300);
        settle();
        QCOMPARE(names(*table), QStringList({ "Name 1" }));
        // Only r1 is visible. The first tap adds it to r0 and r2, which makes three, and the
        // second takes it away again. The ticks on the two hidden rows are left alone both times.
        table->toggleSelectAllVisible();
        QCOMPARE(table->selectedEntities().size(), 3);
        table->toggleSelectAllVisible();
        QCOMPARE(table->selectedEntities().size(), 2);
        QCOMPARE(table->selectedEntities().first().id, QStringLiteral("r0"));
        // r2 is no longer delivered (a different length applies at once).
        clock_->advance(5000);
        // Brings r0 and r1 only. Being hidden by a search keeps a tick, but being absent from the
        // delivery ends it.
        source_->add(makeRows(2));
        settle();
        QCOMPARE(table->selectedIds(), QSet<QString>({ "r0" }));
    }

    void selectionNeedsAnIdAndTheWideLayout()
    {
        auto p = params({ nameColumn() });
        p.hasBulkActions = true;
        // started() takes its parameters by value, so p can be changed and used again. First the
        // id function is missing; then it is there, but the mobile style alone rules selection
        // out.
        QVERIFY(!started(p)->isBulkSelectionEnabled());
        p.selectionIdOf = [](const Row& r) { return r.id; };
        p.mobileStyle = true;
        QVERIFY(!started(p)->isBulkSelectionEnabled());
    }

    void nothingTouchesTheTableAfterDispose()
    {
        auto table = started(params({ nameColumn() }));
        source_->add(makeRows(3));
        settle();
        // Attached after the first rows have settled, so it counts only the signals that come
        // later.
        QSignalSpy changed(table.get(), &AdvancedTableCore::changed);
        table->onTextSearch(QStringLiteral("name 1"));
        // The search is still waiting for its delay at this point, so dispose() has to cancel it.
        table->dispose();
        // Two minutes exceed every wait used in these tests: the search delay, the throttle and
        // the step across midnight.
        clock_->advance(120'000);
        // Four rows instead of three would show at once in a live table. data() stays readable
        // after dispose() and still holds the old three.
        source_->add(makeRows(4));
        settle();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(table->data().size(), 3);
    }

    void columnsReportWidthShareColourAndFilterKind()
    {
        auto column = dbColumn();
        column.width = 0.85;
        QCOMPARE(column.widthShare(), 85);
        column.width = 0.29;
        // The share is cut and not rounded: 0.29 * 100 gives slightly less than 29 in floating
        // point, so 28 remains. 0.85 * 100 comes out as exactly 85.
        QCOMPARE(column.widthShare(), 28);
        // A column without a width of its own counts as the full share.
        QCOMPARE(nameColumn().widthShare(), 100);
        QVERIFY(column.isDBFilter());
        QVERIFY(!nameColumn().isDBFilter());
        QCOMPARE(textForm(SortTypeEnum::DESC), QStringLiteral("SortTypeEnum.DESC"));
        QCOMPARE(CustomDuration(1, 2, DurationType::MINS).toString(), QStringLiteral("1-2 MINS"));
        QCOMPARE(CellValue::ofEnum(Status::ACTIVE).toString(), QStringLiteral("Status.ACTIVE"));
        // 65 minutes are written as hours, minutes and seconds with six decimal places, and the
        // hour is not padded.
        QCOMPARE(CellValue(std::chrono::milliseconds(std::chrono::minutes(65))).toString(),
            QStringLiteral("1:05:00.000000"));
    }
};

// The state is tested without widgets, so a QCoreApplication is enough, and settle() uses its
// event loop.
QTEST_GUILESS_MAIN(TestAdvancedTableState)
#include "test_advanced_table_state.moc"
