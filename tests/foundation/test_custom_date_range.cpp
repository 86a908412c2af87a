/*
 * Checks a date filter store that holds two sets of values: the pending ones, changed by
 * updateSelection and the setTemp calls, and the saved ones, which take them over in onSaveFilter.
 * The first tests look at the windows and validity a type gives by itself, the later ones at
 * labels, signals, saving and copying. Every test runs against the texts, the Berlin zone and the
 * fixed clock that init sets up, and cleanup takes them away again. Expected values are built with
 * local(), so they are wall-clock times in that same zone.
 */
#include "foundation/current_time_zone.h"
#include "foundation/custom_date_range.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"

#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

namespace {

// The zone behind both local() and the current zone set in init. If the two differed, the expected
// midnights would no longer match the day boundaries the store works out.
const char* const berlin = "Europe/Berlin";

// Reads its arguments as Berlin wall-clock time, and parts left out mean midnight. For example,
// local(2025, 3, 5) is 23:00 UTC on 4 March, because Berlin is one hour ahead in winter.
Timestamp local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return Timestamp::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone(berlin)));
}

// Rows of page, key and text. The yesterday, last_7_days and last_30_days types have no row here,
// since presetWindows compares their label with title() of the same type and not with a fixed
// text.
testing::ScopedLocalisations::Rows words()
{
    const QString page = QStringLiteral("date_selection_type");
    return { { page, "any_time", "Any time" }, { page, "today", "Today" }, { page, "before", "Before" },
        { page, "after", "After" }, { page, "on", "On" }, { page, "date_range", "Date range" } };
}

} // namespace

class TestCustomDateRange : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::ScopedLocalisations> texts_;
    std::unique_ptr<FakeClock> clock_;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // a store text, zone or time left by another.
    void init()
    {
        texts_ = std::make_unique<testing::ScopedLocalisations>(words());
        CurrentTimeZone::setZone(QTimeZone(berlin));
        // The fixed time lies in 2025, which decides the labels: a day of 2025 is written without
        // its year, a day of 2024 with it.
        clock_ = std::make_unique<FakeClock>(local(2025, 3, 5, 10, 30).toMillisecondsSinceEpoch());
    }
    void cleanup()
    {
        clock_.reset();
        texts_.reset();
        CurrentTimeZone::reset();
    }

    void presetWindows_data()
    {
        QTest::addColumn<DateSelectionType>("type");
        QTest::addColumn<Timestamp>("now");
        QTest::addColumn<Timestamp>("start");
        QTest::addColumn<Timestamp>("end");
        // Today is the one preset here whose end is the last millisecond of the day. The other
        // rows end on a midnight, the first moment after the window.
        QTest::newRow("today ends on its last millisecond")
            << DateSelectionType::today << local(2025, 3, 5, 10, 30) << local(2025, 3, 5)
            << local(2025, 3, 5, 23, 59, 59, 999);
        QTest::newRow("yesterday") << DateSelectionType::yesterday << local(2025, 3, 5, 10, 30)
                                   << local(2025, 3, 4) << local(2025, 3, 5);
        // Seven days back from midnight on 5 March is 26 February, and the end is the midnight
        // after today. The window therefore touches eight calendar days, today included.
        QTest::newRow("last 7 days") << DateSelectionType::last_7_days << local(2025, 3, 5, 10, 30)
                                     << local(2025, 2, 26) << local(2025, 3, 6);
        // Summer time began on 30 March: seven fixed days back from local midnight is 23:00.
        QTest::newRow("last 7 days across summer time")
            << DateSelectionType::last_7_days << local(2025, 4, 2, 9, 0) << local(2025, 3, 25, 23, 0)
            << local(2025, 4, 3);
        QTest::newRow("last 30 days") << DateSelectionType::last_30_days << local(2025, 3, 5, 10, 30)
                                      << local(2025, 2, 3) << local(2025, 3, 6);
    }
    void presetWindows()
    {
        QFETCH(DateSelectionType, type);
        QFETCH(Timestamp, now);
        QFETCH(Timestamp, start);
        QFETCH(Timestamp, end);
        const auto store = CustomDateRange::fromSelectionType(type, now);
        QCOMPARE(store->startDate(), std::optional(start));
        QCOMPARE(store->endDate(), std::optional(end));
        // The factory fills the pending dates as well as the saved ones, so a new store starts
        // with nothing left to save.
        QCOMPARE(store->tempStartDate(), std::optional(start));
        QCOMPARE(store->tempEndDate(), std::optional(end));
        QCOMPARE(store->selectionType(), type);
        QCOMPARE(store->stringValueNew(), title(type));
    }

    void pendingValidity_data()
    {
        QTest::addColumn<DateSelectionType>("type");
        QTest::addColumn<bool>("hasStart");
        QTest::addColumn<bool>("hasEnd");
        QTest::addColumn<bool>("valid");
        // Before has its start from the beginning and lacks only the end, while after is the
        // mirror image: its end is set and its start is missing. Each stays invalid until the
        // missing side is picked.
        QTest::newRow("before waits for its day") << DateSelectionType::before << true << false << false;
        QTest::newRow("after waits for its day") << DateSelectionType::after << false << true << false;
        QTest::newRow("any time is valid without dates")
            << DateSelectionType::any_time << false << false << true;
        QTest::newRow("date range waits for both")
            << DateSelectionType::date_range << false << false << false;
    }
    void pendingValidity()
    {
        QFETCH(DateSelectionType, type);
        QFETCH(bool, hasStart);
        QFETCH(bool, hasEnd);
        QFETCH(bool, valid);
        CustomDateRange store;
        store.updateSelection(type, local(2025, 3, 5, 10, 30));
        QCOMPARE(store.tempStartDate().has_value(), hasStart);
        QCOMPARE(store.tempEndDate().has_value(), hasEnd);
        QCOMPARE(store.isTempSelectionValid(), valid);
        // The open side of before is a default-built Timestamp, not an empty optional, so the
        // start counts as present.
        if (type == DateSelectionType::before)
            QCOMPARE(store.tempStartDate(), std::optional(Timestamp()));
        // The open end of after is counted from midnight, not from the 10:30 passed in:
        // 6,307,200,000 seconds are 73,000 days of 86,400 seconds.
        if (type == DateSelectionType::after)
            QCOMPARE(store.tempEndDate(),
                std::optional(Timestamp(local(2025, 3, 5).seconds() + 6'307'200'000, 0)));
    }

    void labelsOfPickedWindows_data()
    {
        QTest::addColumn<DateSelectionType>("type");
        QTest::addColumn<Timestamp>("start");
        QTest::addColumn<Timestamp>("end");
        QTest::addColumn<QString>("label");
        // The end is the midnight after the last included day, so an end of 11 March must be shown
        // as 10 March. The date range row follows the same rule: 4 March becomes "3 Mar".
        QTest::newRow("before shows the last included day")
            << DateSelectionType::before << Timestamp() << local(2025, 3, 11) << "Before 10 Mar";
        QTest::newRow("date range without blanks")
            << DateSelectionType::date_range << local(2025, 3, 1) << local(2025, 3, 4) << "1 Mar-3 Mar";
        QTest::newRow("on") << DateSelectionType::on << local(2025, 3, 7) << local(2025, 3, 8) << "7 Mar";
        QTest::newRow("after") << DateSelectionType::after << local(2025, 3, 7) << local(2200, 1, 1)
                               << "After 7 Mar";
        QTest::newRow("another year shows it")
            << DateSelectionType::on << local(2024, 12, 31) << local(2025, 1, 1) << "31 Dec 2024";
    }
    void labelsOfPickedWindows()
    {
        QFETCH(DateSelectionType, type);
        QFETCH(Timestamp, start);
        QFETCH(Timestamp, end);
        QFETCH(QString, label);
        CustomDateRange store;
        store.updateSelection(type, local(2025, 3, 5));
        // These setters must follow updateSelection, which fills in pending dates of its own for
        // types such as before and after and would overwrite earlier picks.
        store.setTempStartDate(start);
        store.setTempEndDate(end);
        store.onSaveFilter();
        QCOMPARE(store.stringValueNew(), label);
    }

    void titlesOfPickedTypesEndInDots()
    {
        // The row for this key is plain "Before", so the dots are added by title(). Types that
        // need a picked date get them, and today does not.
        QCOMPARE(title(DateSelectionType::before), QStringLiteral("Before..."));
        QCOMPARE(title(DateSelectionType::date_range), QStringLiteral("Date range..."));
        QCOMPARE(title(DateSelectionType::today), QStringLiteral("Today"));
    }

    void updateAfterSaveKeepsTheSavedWindow()
    {
        const auto store
            = CustomDateRange::fromSelectionType(DateSelectionType::yesterday, local(2025, 3, 5, 10));
        // The spy is attached after the factory has filled the store, so it counts only what
        // updateSelection does to the saved start.
        QSignalSpy saved(store.get(), &CustomDateRange::startDateChanged);
        store->updateSelection(DateSelectionType::last_30_days, local(2025, 3, 5, 10));
        QCOMPARE(store->startDate(), std::optional(local(2025, 3, 4)));
        QCOMPARE(store->endDate(), std::optional(local(2025, 3, 5)));
        QCOMPARE(store->selectionType(), DateSelectionType::yesterday);
        QCOMPARE(store->tempSelectionType(), DateSelectionType::last_30_days);
        QCOMPARE(saved.count(), 0);
    }

    void equalWritesSignalNothing()
    {
        CustomDateRange store;
        QSignalSpy type(&store, &CustomDateRange::tempSelectionTypeChanged);
        QSignalSpy start(&store, &CustomDateRange::tempStartDateChanged);
        store.updateSelection(DateSelectionType::today, local(2025, 3, 5, 10));
        // Eight hours later on the same day the window still starts at midnight on 5 March. Type
        // and start are both unchanged, so neither signal may fire a second time.
        store.updateSelection(DateSelectionType::today, local(2025, 3, 5, 18));
        QCOMPARE(type.count(), 1);
        QCOMPARE(start.count(), 1);
    }

    void newStoreAndCopies()
    {
        CustomDateRange store;
        QCOMPARE(store.stringValueNew(), QStringLiteral("Any time"));
        // The text is compared whole, including the line break and the four spaces at its end.
        QCOMPARE(store.toString(),
            QStringLiteral("startDate: null,\nendDate: null,\ntempStartDate: null,\ntempEndDate: null,\n"
                           "tempSelectionType: DateSelectionType.any_time,\nselectionType: "
                           "DateSelectionType.any_time\n    "));
        store.updateSelection(DateSelectionType::today, local(2025, 3, 5, 10));
        // With no arguments the copy takes over the pending values. Saving it must not reach back
        // into the source store, whose saved type stays any_time.
        const auto copy = store.copyWith();
        copy->onSaveFilter();
        QCOMPARE(copy->selectionType(), DateSelectionType::today);
        QCOMPARE(store.selectionType(), DateSelectionType::any_time);
        QCOMPARE(copy->tempStartDate(), store.tempStartDate());
    }
};

QTEST_GUILESS_MAIN(TestCustomDateRange)
#include "test_custom_date_range.moc"
