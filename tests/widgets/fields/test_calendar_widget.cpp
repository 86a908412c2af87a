/*
 * Clicks through a calendar and checks what lands in the date range behind it. A calendar slot
 * gives a store its selection type, lets show() lay a calendar over it on the window's page,
 * clicks days in the month grid through tap(), and compares the store's temporary start and end as
 * milliseconds. init() pins the zone to Auckland and the clock to 20 March 2024 before each slot,
 * so the expected days do not depend on the machine's own date.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/custom_date_range.h"
#include "foundation/time_service.h"
#include "support/foundation/fake_clock.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/fields/calendar_widget.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/month_grid.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {
// 20 March 2024, 10:00 in Auckland (UTC+13): still 19 March in UTC.
const QTimeZone auckland("Pacific/Auckland");
const qint64 nowMs = QDateTime(QDate(2024, 3, 20), QTime(10, 0), auckland).toMSecsSinceEpoch();

// The offset is worked out for each date: 20 March counts with UTC+13, 18 June with UTC+12 because
// daylight saving has ended by then.
qint64 midnightMs(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), auckland).toMSecsSinceEpoch();
}

// An empty time becomes -1, so a comparison with a midnight fails with a readable number instead
// of reading an empty optional.
qint64 ms(const std::optional<Timestamp>& t)
{
    return t ? t->toMillisecondsSinceEpoch() : -1;
}
} // namespace

class TestCalendarWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        prefs_.initialize(dir_.path());
        QVERIFY(auckland.isValid());
    }

    void init()
    {
        CurrentTimeZone::setZone(auckland);
        clock_ = std::make_unique<FakeClock>(nowMs);
        window_ = std::make_unique<WidgetTestWindow>(QSize(420, 560));
        time_ = std::make_unique<TimeService>(prefs_);
    }

    // The window goes first because calendars on its page were given *time_. The service itself
    // stays until the next init() replaces it.
    void cleanup()
    {
        window_.reset();
        clock_.reset();
        CurrentTimeZone::reset();
    }

    // The end is exclusive: choosing 5 March stores midnight of the 5th and midnight of the 6th,
    // while the field shows the 5th alone.
    void onSetsTheDayAndTheNextMidnight()
    {
        CustomDateRange store;
        store.updateSelection(DateSelectionType::on, time_->now());
        CalendarWidget* calendar = show(&store);
        QCOMPARE(calendar->grid()->shownMonth(), QDate(2024, 3, 1));
        tap(calendar, QDate(2024, 3, 5));
        QCOMPARE(ms(store.tempStartDate()), midnightMs(2024, 3, 5));
        QCOMPARE(ms(store.tempEndDate()), midnightMs(2024, 3, 6));
        QCOMPARE(calendar->fromField()->text(), QStringLiteral("5 March 2024"));
        QVERIFY(!calendar->toField()->isVisible());

        WidgetTestWindow::click(calendar->clearLink());
        QCOMPARE(store.tempStartDate(), std::nullopt);
        QCOMPARE(store.tempEndDate(), std::nullopt);
        QCOMPARE(calendar->fromField()->text(), QString());
    }

    // Choosing 31 January stores 1 February 00:00 as the end. Both the text and the month shown
    // must step back to the last included day, or the calendar would jump to February. The second
    // calendar has only the store to go by and must still open on January.
    void beforeSetsOnlyTheEndAndReopensOnThatMonth()
    {
        CustomDateRange store;
        store.updateSelection(DateSelectionType::before, time_->now());
        const std::optional<Timestamp> start = store.tempStartDate();
        CalendarWidget* calendar = show(&store);
        WidgetTestWindow::click(calendar->grid(), calendar->grid()->previousRect().center());
        WidgetTestWindow::click(calendar->grid(), calendar->grid()->previousRect().center());
        QCOMPARE(calendar->grid()->shownMonth(), QDate(2024, 1, 1));
        tap(calendar, QDate(2024, 1, 31));
        QCOMPARE(ms(store.tempEndDate()), midnightMs(2024, 2, 1));
        QCOMPARE(store.tempStartDate(), start);
        QCOMPARE(calendar->fromField()->text(), QStringLiteral("31 January 2024"));
        QCOMPARE(calendar->grid()->shownMonth(), QDate(2024, 1, 1));

        CalendarWidget* again = show(&store);
        QCOMPARE(again->grid()->shownMonth(), QDate(2024, 1, 1));
    }

    // The end is whatever updateSelection() put there; the slot only asks that a tap leaves it
    // alone.
    void afterSetsOnlyTheStart()
    {
        CustomDateRange store;
        store.updateSelection(DateSelectionType::after, time_->now());
        const std::optional<Timestamp> end = store.tempEndDate();
        CalendarWidget* calendar = show(&store);
        tap(calendar, QDate(2024, 3, 12));
        QCOMPARE(ms(store.tempStartDate()), midnightMs(2024, 3, 12));
        QCOMPARE(store.tempEndDate(), end);
    }

    // The first tap leaves the end empty, so a half-made range can be told from a one-day one. The
    // second tap on the 9th stores midnight of the 10th.
    void rangeTakesTwoTaps()
    {
        CustomDateRange store;
        store.updateSelection(DateSelectionType::date_range, time_->now());
        CalendarWidget* calendar = show(&store);
        QVERIFY(calendar->toField()->isVisible());
        tap(calendar, QDate(2024, 3, 4));
        QCOMPARE(ms(store.tempStartDate()), midnightMs(2024, 3, 4));
        QCOMPARE(store.tempEndDate(), std::nullopt);
        QCOMPARE(calendar->fromField()->text(), QStringLiteral("4 March 2024"));
        QCOMPARE(calendar->toField()->text(), QString());
        tap(calendar, QDate(2024, 3, 9));
        QCOMPARE(ms(store.tempEndDate()), midnightMs(2024, 3, 10));
        QCOMPARE(calendar->toField()->text(), QStringLiteral("9 March 2024"));

        WidgetTestWindow::click(calendar->clearLink());
        QCOMPARE(calendar->fromField()->text(), QString());
        QCOMPARE(calendar->toField()->text(), QString());
        const QString path = QDir::temp().filePath(QStringLiteral("zentavo_calendar.png"));
        tap(calendar, QDate(2024, 3, 11));
        tap(calendar, QDate(2024, 3, 15));
        QVERIFY(calendar->grab().save(path));
    }

    // The 19th has a rectangle in the grid, which tap() verifies, and yet clicking it stores
    // nothing. The 18th is the last day accepted, so the limit is checked from both sides.
    void daysBeyondNinetyDaysCannotBeChosen()
    {
        CustomDateRange store;
        store.updateSelection(DateSelectionType::on, time_->now());
        CalendarWidget* calendar = show(&store);
        for (int i = 0; i < 3; ++i)
            WidgetTestWindow::click(calendar->grid(), calendar->grid()->nextRect().center());
        QCOMPARE(calendar->grid()->shownMonth(), QDate(2024, 6, 1));
        // 20 March + 90 days is 18 June.
        tap(calendar, QDate(2024, 6, 19));
        QCOMPARE(store.tempStartDate(), std::nullopt);
        tap(calendar, QDate(2024, 6, 18));
        QCOMPARE(ms(store.tempStartDate()), midnightMs(2024, 6, 18));
    }

    // The instant has to be moved into the current zone before it is cut to midnight. Cut in UTC
    // first, it would fall on 19 March.
    void normalizeUsesTheCurrentZoneNotTheSystemOne()
    {
        // 19 March 23:30 UTC is 20 March 12:30 in Auckland.
        const QDateTime instant(QDate(2024, 3, 19), QTime(23, 30), Qt::UTC);
        QCOMPARE(CalendarWidget::normalize(instant).toMSecsSinceEpoch(), midnightMs(2024, 3, 20));
        CustomDateRange store;
        store.updateSelection(DateSelectionType::on, time_->now());
        CalendarWidget* calendar = show(&store);
        // Today is the 20th here although the system zone (UTC) still has the 19th.
        QCOMPARE(calendar->grid()->shownMonth(), QDate(2024, 3, 1));
        tap(calendar, QDate(2024, 3, 20));
        QCOMPARE(calendar->fromField()->text(), QStringLiteral("20 March 2024"));
    }

    // Seven weekdays share the width: 140 / 7 gives 20, while 700 / 7 would give 100 and is held
    // at 30.
    void weekdaySquaresFollowTheWidthUpToThirty_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("side");
        QTest::newRow("narrow") << 140 << 20;
        QTest::newRow("wide") << 700 << 30;
    }

    void weekdaySquaresFollowTheWidthUpToThirty()
    {
        QFETCH(int, width);
        MonthGrid grid;
        grid.resize(width, grid.sizeHint().height());
        QTEST(grid.squareSide(), "side");
    }

private:
    CalendarWidget* show(CustomDateRange* store)
    {
        auto* calendar = new CalendarWidget(store, *time_, window_->page());
        calendar->setGeometry(window_->page()->rect());
        calendar->show();
        WidgetTestWindow::settle();
        return calendar;
    }

    // The day needs a rectangle in the month shown, so callers page the grid there first. A failed
    // check here leaves tap() only; the calling slot runs on.
    static void tap(CalendarWidget* calendar, QDate day)
    {
        const QRect r = calendar->grid()->dayRect(day);
        QVERIFY(!r.isEmpty());
        WidgetTestWindow::click(calendar->grid(), r.center());
    }

    // Members are destroyed in reverse order, so the preferences kept in this directory are gone
    // before the directory is removed.
    QTemporaryDir dir_;
    AppSharedPreferences prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<WidgetTestWindow> window_;
    std::unique_ptr<TimeService> time_;
};

QTEST_MAIN(TestCalendarWidget)
#include "test_calendar_widget.moc"
