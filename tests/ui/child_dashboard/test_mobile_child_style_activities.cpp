/*
 * Opens the child's activity history sheet over stored activities and checks which ones it lists,
 * how it groups them by day and what each day's header adds up. Activities go into the rig before
 * open() starts the family and builds the sheet, and the tests then wait on history(). Ages are
 * set back from the rig's clock, and dayText() uses that same clock, so expected headers match the
 * sheet's. Labels are found by ids built from the first part of a day's header.
 */
#include "foundation/loc_key.h"
#include "foundation/tz_date_time_extensions.h"
#include "support/ui/child_dashboard_rig.h"
#include "ui/child_dashboard/mobile_child_style_activities.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/layout/material_tabs_new.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

constexpr qint64 day = 86'400'000;

} // namespace

class TestMobileChildStyleActivities : public QObject {
    Q_OBJECT

    std::unique_ptr<ChildDashboardRig> rig_;

    // Makes an activity last modified modifiedMsAgo before the rig's current time; its id is also
    // its name. The status can be overridden, so the result need not be approved. In the reward,
    // gems come second and tokens last.
    Activity approved(const QString& id, qint64 modifiedMsAgo, double tokens, double gems = 0,
        ActivityStatusEnum status = ActivityStatusEnum::approved)
    {
        Activity a = rig_->activity(id, id, status);
        return a.copyWith({ .id = a.id(),
            .lastModifyAt = std::optional(
                Timestamp::fromMillisecondsSinceEpoch(rig_->pins.clock().nowMs() - modifiedMsAgo)),
            .reward = std::optional(ActivityReward(0, gems, 0, tokens)) });
    }

    // Starts the family before building the sheet, which belongs to the rig's page and goes away
    // with it.
    MobileChildStyleActivities* open()
    {
        rig_->startFamily();
        auto* sheet
            = new MobileChildStyleActivities(rig_->services(), PinFamily::kid, rig_->pins.window->page());
        sheet->resize(700, 500);
        sheet->show();
        return sheet;
    }

    // Names in listed order. A history still loading gives an empty list, the same as one without
    // entries, so wait for history() first.
    QStringList shownNames(MobileChildStyleActivities* sheet) const
    {
        QStringList names;
        for (const Activity& activity : sheet->history().value_or(QList<Activity>()))
            names << activity.instance().displayName();
        return names;
    }

    // Tabs are found by their localised title, so the caller passes the text and not its key.
    void chooseTab(const QString& title) const
    {
        QWidget* tab = rig_->pins.window->find(title);
        QVERIFY2(tab, qPrintable(title));
        testing::WidgetTestWindow::click(tab);
    }

    // The header text the sheet should show for a moment msAgo back, formatted against the same
    // "now".
    QString dayText(qint64 msAgo) const
    {
        const QDateTime now = rig_->pins.time().dateTimeNow();
        return TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(now.addMSecs(-msAgo), now);
    }

private Q_SLOTS:
    void init() { rig_ = std::make_unique<ChildDashboardRig>(); }
    void cleanup() { rig_.reset(); }

    void listsApprovedWorkOfThreeMonthsNewestFirst()
    {
        rig_->putActivity(approved(QStringLiteral("yesterday"), day, 1));
        rig_->putActivity(approved(QStringLiteral("this morning"), 3'600'000, 1));
        // Just outside the range, while the 89 days used in a later test are inside.
        rig_->putActivity(approved(QStringLiteral("91 days ago"), 91 * day + 14 * 3'600'000, 1));
        // Has the age and status of "this morning", so its calendar is the one thing that keeps it
        // out.
        Activity schedule = approved(QStringLiteral("schedule"), 3'600'000, 1);
        rig_->putActivity(schedule.copyWith(
            { .id = schedule.id(), .calendars = QList<Calendar> { Calendar(Calendar::Fields {}) } }));
        rig_->putActivity(
            rig_->activity(QStringLiteral("due"), QStringLiteral("due"), ActivityStatusEnum::due));
        MobileChildStyleActivities* sheet = open();
        QVERIFY(rig_->settle([sheet] { return sheet->history().has_value(); }));
        QTRY_COMPARE(shownNames(sheet), (QStringList { "this morning", "yesterday" }));
        // Each group pairs a header text with its activities, newest day first: an hour ago and a
        // day ago give two groups.
        const auto groups
            = MobileChildStyleActivities::groupByDay(*sheet->history(), rig_->pins.time().dateTimeNow());
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.first().first, dayText(3'600'000));
        QTRY_VERIFY(rig_->pins.window->window()->findChild<GeneralActivityCard*>());
    }

    // Both activities fall on the same day, 100 seconds apart, so one header adds 3 and 4.5 to
    // "+7.5". A sum of 0 has no sign.
    void headersSumTheDay()
    {
        rig_->putActivity(approved(QStringLiteral("a"), 3'600'000, 3, 0));
        rig_->putActivity(approved(QStringLiteral("b"), 3'700'000, 4.5, 0));
        MobileChildStyleActivities* sheet = open();
        QVERIFY(rig_->settle([sheet] { return sheet->history() && sheet->history()->size() == 2; }));
        // The part before the first comma, so "Today, Fri 2 Jan" gives "Today". A text without a
        // comma stays whole.
        const QString suffix = dayText(3'600'000).section(QLatin1Char(','), 0, 0);
        QTRY_VERIFY(rig_->pins.window->find<QLabel>(QStringLiteral("tid_sum_tokens_") + suffix));
        QCOMPARE(rig_->pins.window->find<QLabel>(QStringLiteral("tid_sum_tokens_") + suffix)->text(),
            QStringLiteral("+7.5"));
        QCOMPARE(rig_->pins.window->find<QLabel>(QStringLiteral("tid_sum_gems_") + suffix)->text(),
            QStringLiteral("0"));
    }

    void sumTextsAndIds_data()
    {
        QTest::addColumn<double>("sum");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << 7.5 << "+7.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -2.0 << "-2";
    }
    // A plus is added to sums above zero, while a negative one brings its own sign. Whole sums
    // show no decimals: -2.0 becomes "-2".
    void sumTextsAndIds()
    {
        QFETCH(double, sum);
        QFETCH(QString, text);
        QCOMPARE(MobileChildStyleActivities::sumText(sum), text);
        QCOMPARE(MobileChildStyleActivities::idSuffix(QStringLiteral("Today, Fri 2 Jan")),
            QStringLiteral("Today"));
        QCOMPARE(
            MobileChildStyleActivities::idSuffix(QStringLiteral("Fri 2 Jan")), QStringLiteral("Fri 2 Jan"));
    }

    // The range is fixed when the sheet opens and does not move with the clock.
    void theRangeStaysWhileTheSheetIsOpen()
    {
        rig_->putActivity(approved(QStringLiteral("old"), 89 * day, 1));
        MobileChildStyleActivities* sheet = open();
        QVERIFY(rig_->settle([sheet] { return sheet->history() && sheet->history()->size() == 1; }));
        // The activity was 89 days old when the sheet opened and is 91 now, which a freshly opened
        // sheet would leave out.
        rig_->pins.clock().advance(2 * day);
        // Made after the range's end: not listed; the old one, now 91 days back, stays.
        rig_->putActivity(approved(QStringLiteral("new"), 0, 1));
        // Gives the new activity time to arrive; otherwise the unchanged list could just mean that
        // nothing had been delivered yet.
        rig_->pins.hub.pump(60);
        QCOMPARE(shownNames(sheet), QStringList { QStringLiteral("old") });
        QVERIFY(sheet->isQueryOpen());
    }

    // Done and waiting for a parent counts as finished work: listed with the approved, but a
    // day's sums count only what was approved.
    void workWaitingForAParentIsListedNotSummed()
    {
        rig_->putActivity(approved(QStringLiteral("approved"), 3'600'000, 3, 1));
        // Half an hour old against the other's hour, so it is listed first.
        rig_->putActivity(
            approved(QStringLiteral("waiting"), 1'800'000, 4, 2, ActivityStatusEnum::approval_required));
        MobileChildStyleActivities* sheet = open();
        QVERIFY(rig_->settle([sheet] { return sheet->history() && sheet->history()->size() == 2; }));
        QCOMPARE(shownNames(sheet), (QStringList { "waiting", "approved" }));
        const QString suffix = dayText(3'600'000).section(QLatin1Char(','), 0, 0);
        QTRY_VERIFY(rig_->pins.window->find<QLabel>(QStringLiteral("tid_sum_tokens_") + suffix));
        // 3 and not 7, and for the gems below 1 and not 3: the waiting 4 tokens and 2 gems are
        // left out.
        QCOMPARE(rig_->pins.window->find<QLabel>(QStringLiteral("tid_sum_tokens_") + suffix)->text(),
            QStringLiteral("+3"));
        QCOMPARE(rig_->pins.window->find<QLabel>(QStringLiteral("tid_sum_gems_") + suffix)->text(),
            QStringLiteral("+1"));
    }

    // Titled as the button that opens it; the second tab holds the child's ledger, and the
    // first comes back with its list when chosen again.
    void titledAsItsButtonWithTheLedgerOnTheSecondTab()
    {
        rig_->putActivity(approved(QStringLiteral("approved"), 3'600'000, 3));
        MobileChildStyleActivities* sheet = open();
        QVERIFY(rig_->settle([sheet] { return sheet->history() && sheet->history()->size() == 1; }));
        QCOMPARE(rig_->pins.window->find<QLabel>(QStringLiteral("child_style_activities_title"))->text(),
            LocKey(QStringLiteral("activity_mobile_widget"), QStringLiteral("my_activities_history")).text());
        QVERIFY(sheet->tabs());
        QTRY_VERIFY(rig_->pins.window->window()->findChild<GeneralActivityCard*>());

        chooseTab(
            LocKey(QStringLiteral("mobile_child_style_transactions"), QStringLiteral("page_title")).text());
        QTRY_COMPARE(sheet->tabs()->selectedIndex(), 1);
        QTRY_VERIFY(rig_->opened.contains(QStringLiteral("MobileChildStyleTransactions ") + PinFamily::kid));
        // The list exists while its tab is chosen: it is null here and there again after the way
        // back.
        QVERIFY(!sheet->list());

        chooseTab(LocKey(QStringLiteral("child_style_activities"), QStringLiteral("my_activities")).text());
        QTRY_VERIFY(sheet->list());
        QTRY_VERIFY(rig_->pins.window->window()->findChild<GeneralActivityCard*>());
    }

    // A loaded but empty history, as opposed to one not loaded, brings up the message.
    void anEmptyHistoryShowsTheNoRecordsMessage()
    {
        MobileChildStyleActivities* sheet = open();
        QVERIFY(rig_->settle([sheet] { return sheet->history().has_value(); }));
        QTRY_VERIFY(rig_->pins.window->find(QStringLiteral("no_records_message")));
    }
};

QTEST_MAIN(TestMobileChildStyleActivities)
#include "test_mobile_child_style_activities.moc"
