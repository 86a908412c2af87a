/*
 * Checks tabs, collapsing and expanding panels, a step indicator and an offline banner by building
 * them, clicking them and reading their state back. Tab views come from builder functions that can
 * count their runs, which shows when a view is made. The collapse tests run on a fake clock and
 * must advance it before an overflow is known. The banner listens to a stream that the test feeds
 * by hand. Callbacks append to lists, so both the values and the number of calls are checked.
 */
#include "foundation/stream_controller.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/scoped_localisations.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/collapse_widget.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/step_wise_navigator.h"
#include "widgets/layout/styled_expandable_panel.h"
#include "widgets/layout/swapping_expandable_panel.h"
#include "widgets/platform/online_status_source.h"
#include "widgets/tour/guide_data_holder.h"
#include "widgets/tour/guide_widget.h"
#include "widgets/waiting/offline_widget.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::ScopedLocalisations;
using zentavo::testing::WidgetTestWindow;

namespace {
// Hands out the stream of its own public controller, so a test can push a status at the moment it
// chooses.
class FakeOnlineStatus : public OnlineStatusSource {
public:
    Stream<NetworkStatusEnum> networkStatusStream() const override { return controller.stream(); }
    StreamController<NetworkStatusEnum> controller;
};

// Makes count tabs named by their index, with a builder for each view. A given counter goes up
// when a builder runs, not when the parameters are made; the builders hold its address, so it has
// to live for as long as they may run.
MaterialTabsNew::Params tabs(int count, int initialIndex, int* built = nullptr)
{
    MaterialTabsNew::Params params;
    for (int i = 0; i < count; ++i) {
        params.tabs.append(MaterialTab { QStringLiteral("Tab %1").arg(i) });
        params.views.append([i, built] {
            if (built)
                ++*built;
            auto* label = new QLabel(QStringLiteral("view %1").arg(i));
            label->setObjectName(QStringLiteral("view_%1").arg(i));
            return label;
        });
    }
    params.initialIndex = initialIndex;
    return params;
}

// A block of the given height.
QWidget* block(int height)
{
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}
} // namespace

class TestTabsAndPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialTabFromTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("index");
        QTest::newRow("desktop: no fragment") << "" << 1 << 1;
        // The address wins over the given index: tab=2 is taken although 0 was given.
        QTest::newRow("query picks a tab") << "https://app.example/#/child?tab=2" << 0 << 2;
        QTest::newRow("beyond the last tab") << "https://app.example/#/child?tab=9" << 0 << 3;
        // A number out of range is clamped to the nearer end, so -4 gives 0 and not the given 2;
        // with four tabs, 9 gives 3.
        QTest::newRow("negative") << "https://app.example/#/child?tab=-4" << 2 << 0;
        // Text that is no number counts as if no tab were named, and the given 2 stands.
        QTest::newRow("not a number") << "https://app.example/#/child?tab=abc" << 2 << 2;
        QTest::newRow("other key only") << "https://app.example/#/child?page=3" << 1 << 1;
        QTest::newRow("given index clamped") << "" << 7 << 3;
    }

    void initialTabFromTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(int, given);
        MaterialTabsNew::Params params = tabs(4, given);
        params.queryKey = QStringLiteral("tab");
        params.address = address;
        QTEST(MaterialTabsNew::getTabIndex(params), "index");
    }

    void onlyTheSelectedViewExistsAndChangesAreHeardTwice()
    {
        WidgetTestWindow w;
        int built = 0;
        QList<int> heard;
        MaterialTabsNew::Params params = tabs(3, 0, &built);
        params.onTabChanged = [&heard](int index) { heard.append(index); };
        auto* widget = new MaterialTabsNew(params, w.page());
        widget->resize(400, 300);
        widget->show();
        QCOMPARE(built, 1);
        // A QPointer turns null when its widget is deleted, which is how the check below sees that
        // the old view is gone.
        QPointer<QWidget> first = widget->currentView();
        QCOMPARE(first->objectName(), QStringLiteral("view_0"));
        MaterialTabBar* bar = widget->tabBar();
        WidgetTestWindow::click(bar, bar->tabRect(2).center());
        WidgetTestWindow::settle();
        QCOMPARE(widget->selectedIndex(), 2);
        QCOMPARE(widget->currentView()->objectName(), QStringLiteral("view_2"));
        QVERIFY(!first);
        QCOMPARE(built, 2);
        // One click is heard twice with the same index, so a handler must stand being called again
        // with an index it already has.
        QCOMPARE(heard, (QList<int> { 2, 2 }));
    }

    void tabsCarryTheirTestIdsTourFramesAndTrailingViews()
    {
        // The tour data outlives the window whose tabs use it.
        GuideDataHolder guide;
        WidgetTestWindow w;
        MaterialTabsNew::Params params = tabs(3, 0);
        params.guide = &guide;
        params.tabs[1].guideStepId = QStringLiteral("mobile_guide_activities_template_tab");
        params.tabs[2].trailing = [] {
            auto* count = new QLabel(QStringLiteral("4"));
            count->setObjectName(QStringLiteral("tab_count"));
            return count;
        };
        auto* widget = new MaterialTabsNew(params, w.page());
        widget->resize(600, 300);
        widget->show();
        MaterialTabBar* bar = widget->tabBar();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(bar->tab(i)->objectName(), QStringLiteral("Tab %1").arg(i));
        const QList<GuideWidget*> frames = bar->findChildren<GuideWidget*>();
        // The frame goes to the one tab with a guideStepId; the other two stay bare even though
        // the tour data is there.
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first()->guideKey(), QStringLiteral("mobile_guide_activities_template_tab"));
        QVERIFY(frames.first()->isAncestorOf(bar->tab(1)));
        QLabel* trailing = w.find<QLabel>(QStringLiteral("tab_count"));
        QVERIFY(trailing && bar->tab(2)->isAncestorOf(trailing));

        // A click on the tab's own widget selects it, framed or not.
        WidgetTestWindow::click(bar->tab(1));
        QCOMPARE(widget->selectedIndex(), 1);
        // The trailing label lies inside the third tab, so a click on it counts as a click on that
        // tab.
        WidgetTestWindow::click(trailing);
        QCOMPARE(widget->selectedIndex(), 2);

        // Without the tour's data no tab is framed.
        params.guide = nullptr;
        auto* plain = new MaterialTabsNew(params, w.page());
        QVERIFY(plain->tabBar()->findChildren<GuideWidget*>().isEmpty());
    }

    void rebuildingWithFewerTabsKeepsALegalIndex()
    {
        WidgetTestWindow w;
        QList<int> heard;
        MaterialTabsNew::Params params = tabs(3, 2);
        params.onTabChanged = [&heard](int index) { heard.append(index); };
        auto* widget = new MaterialTabsNew(params, w.page());
        QCOMPARE(widget->selectedIndex(), 2);
        MaterialTabsNew::Params fewer = tabs(2, 2);
        fewer.onTabChanged = params.onTabChanged;
        // Index 2 was legal with three tabs; with two it drops to 1, the last one, and
        // onTabChanged is not called for it.
        widget->update(fewer);
        QCOMPARE(widget->selectedIndex(), 1);
        QCOMPARE(widget->currentView()->objectName(), QStringLiteral("view_1"));
        QVERIFY(heard.isEmpty());
        // Same number of tabs, new initial index: moves there.
        MaterialTabsNew::Params moved = tabs(2, 0);
        widget->update(moved);
        QCOMPARE(widget->selectedIndex(), 0);
    }

    void changeTabNeedsTwoTabs()
    {
        WidgetTestWindow w;
        auto* single = new MaterialTabsNew(tabs(1, 0), w.page());
        single->changeTab();
        QCOMPARE(single->selectedIndex(), 0);
        auto* two = new MaterialTabsNew(tabs(2, 0), w.page());
        two->changeTab();
        QCOMPARE(two->selectedIndex(), 1);
    }

    void collapseOverflowsOnlyAboveFivePixels_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("overflows");
        // The two heights put the limit at 34: 39 is 5 over and still fits, 40 is 6 over and
        // counts as overflowing.
        QTest::newRow("5 px taller") << 39 << false;
        QTest::newRow("6 px taller") << 40 << true;
    }

    void collapseOverflowsOnlyAboveFivePixels()
    {
        QFETCH(int, height);
        FakeClock clock;
        WidgetTestWindow w;
        auto* collapse = CollapseWidget::wrapCollapsable(block(height));
        collapse->setParent(w.page());
        collapse->show();
        // No overflow is known yet, even in the row that will have one: the measurement waits for
        // the clock, and advancing by 0 is enough to run what is already due.
        QVERIFY(!collapse->isOverflowing());
        clock.advance(0);
        QTEST(collapse->isOverflowing(), "overflows");
        QTEST(collapse->isFading(), "overflows");
        // isHidden() looks at the link's own flag, so it does not depend on whether the window
        // itself is shown.
        QTEST(!collapse->link()->isHidden(), "overflows");
    }

    void moreAndLessToggle()
    {
        ScopedLocalisations loc(
            { { QStringLiteral("global"), QStringLiteral("more"), QStringLiteral("more") },
                { QStringLiteral("global"), QStringLiteral("less"), QStringLiteral("less") } });
        FakeClock clock;
        WidgetTestWindow w;
        QWidget* content = block(20);
        auto* collapse = new CollapseWidget(content, w.page());
        collapse->resize(300, 200);
        collapse->show();
        clock.advance(0);
        QVERIFY(!collapse->isOverflowing());
        // The content grows later: a periodic check finds it.
        content->setFixedHeight(120);
        // The growth is seen by the check due 1000 ms after the first one: nothing at 999, found
        // one millisecond later.
        clock.advance(999);
        QVERIFY(!collapse->isOverflowing());
        clock.advance(1);
        QVERIFY(collapse->isOverflowing());
        QCOMPARE(collapse->linkText(), QStringLiteral("more"));
        // Expanding takes the fade away and turns the link to "less"; a second click on the same
        // link brings both back.
        WidgetTestWindow::click(collapse->link());
        QVERIFY(collapse->isExpanded());
        QCOMPARE(collapse->linkText(), QStringLiteral("less"));
        QVERIFY(!collapse->isFading());
        WidgetTestWindow::click(collapse->link());
        QVERIFY(!collapse->isExpanded());
        QCOMPARE(collapse->linkText(), QStringLiteral("more"));
        QVERIFY(collapse->isFading());
    }

    void styledPanelToggles()
    {
        WidgetTestWindow w;
        auto* content = new QLabel(QStringLiteral("body"));
        auto* panel = new StyledExpandablePanel(
            QStringLiteral("tid_panel"), false,
            [](bool expanded) {
                return new QLabel(expanded ? QStringLiteral("open") : QStringLiteral("closed"));
            },
            content, w.page());
        panel->show();
        QVERIFY(!content->isVisible());
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_panel")));
        QVERIFY(panel->isExpanded());
        QVERIFY(content->isVisible());
        // Setting the initial value also acts on a panel that exists: true leaves the clicked-open
        // panel as it is, false closes it.
        panel->setInitiallyExpanded(true);
        QVERIFY(panel->isExpanded());
        panel->setInitiallyExpanded(false);
        QVERIFY(!panel->isExpanded());
    }

    void swappingPanelReportsTapsNotRebuilds()
    {
        WidgetTestWindow w;
        QList<bool> heard;
        auto* summary = new QLabel(QStringLiteral("summary"));
        auto* full = new QLabel(QStringLiteral("full"));
        auto* panel = new SwappingExpandablePanel(
            {
                .id = QStringLiteral("tid_swap"),
                .header = [](bool) { return new QLabel(QStringLiteral("header")); },
                .summary = summary,
                .full = full,
                .onExpansionChanged = [&heard](bool value) { heard.append(value); },
            },
            w.page());
        panel->show();
        QVERIFY(summary->isVisible());
        QVERIFY(!full->isVisible());
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_swap")));
        QVERIFY(full->isVisible());
        WidgetTestWindow::click(w.find<QWidget>(QStringLiteral("tid_swap")));
        QCOMPARE(heard, (QList<bool> { true, false }));
        panel->setInitiallyExpanded(true);
        QVERIFY(panel->isExpanded());
        // Opening the panel from code leaves the list at the two entries made by the taps.
        QCOMPARE(heard.size(), 2);

        auto* fixed = new SwappingExpandablePanel({ .id = QStringLiteral("tid_fixed"),
                                                      .summary = new QLabel,
                                                      .full = new QLabel,
                                                      .expandable = false },
            w.page());
        fixed->show();
        // A panel that cannot expand makes no header here, and header() returns null, so callers
        // have to check it.
        QVERIFY(!fixed->header());
    }

    void stepIndicator()
    {
        StepWiseNavigator one({ QStringLiteral("Only") }, 0);
        // Segments join neighbouring bubbles, so there is one fewer than there are steps: none for
        // one, two for three.
        QCOMPARE(one.segmentCount(), 0);
        StepWiseNavigator three({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }, 0);
        QCOMPARE(three.segmentCount(), 2);
        QVERIFY(!three.isSegmentDone(0));
        // The first number is the bubble, the second the current step: a bubble before the current
        // step is done, one after it is still to come.
        QCOMPARE(StepWiseNavigator::getBubble(0, 0), StepWiseNavigator::Bubble::current);
        QCOMPARE(StepWiseNavigator::getBubble(1, 0), StepWiseNavigator::Bubble::later);
        QCOMPARE(StepWiseNavigator::getBubble(0, 2), StepWiseNavigator::Bubble::done);
        StepWiseNavigator last({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }, 2);
        // Segment 1 joins steps 1 and 2 and is done once step 2 is current; at step 0, segment 0
        // was not.
        QVERIFY(last.isSegmentDone(1));
        // Segments run between bubble centres: columns of weight 2, gaps of weight 1.
        last.resize(800, last.sizeHint().height());
        // Three columns of 2 and two gaps of 1 make 8 parts, 100 pixels each in 800. The first
        // column spans 0 to 200 with its centre at 100, the last 600 to 800 with its centre at
        // 700.
        QCOMPARE(last.bubbleCentre(0).x(), 100.0);
        QCOMPARE(last.bubbleCentre(2).x(), 700.0);
    }

    void offlineBannerFollowsTheStatus()
    {
        WidgetTestWindow w;
        FakeOnlineStatus status;
        auto* banner = new OfflineWidget(status, w.page());
        banner->show();
        // Until the first status arrives the banner stays down.
        QVERIFY(!banner->isBannerShown());
        // An unknown status brings the banner up just as inactive does; active takes it away.
        status.controller.add(NetworkStatusEnum::unknown);
        QVERIFY(banner->isBannerShown());
        QVERIFY(w.find<QWidget>(QStringLiteral("offline_banner")));
        status.controller.add(NetworkStatusEnum::active);
        QVERIFY(!banner->isBannerShown());
        QVERIFY(!w.find<QWidget>(QStringLiteral("offline_banner")));
        status.controller.add(NetworkStatusEnum::inactive);
        QVERIFY(banner->isBannerShown());
        QCOMPARE(w.find<QWidget>(QStringLiteral("offline_banner"))->height(), 47);
    }
};

QTEST_MAIN(TestTabsAndPanels)
#include "test_tabs_and_panels.moc"
