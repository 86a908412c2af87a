/*
 * Checks the frame of the staff console against the web path published in the holder: the body it
 * places, the side bar entry it marks and the visitors it turns away. A test publishes a path,
 * shows a new view and waits for frame and body to exist. The rig's openers log the pages they
 * make and its list of opened routes tells where the user was sent, so the tests can also assert
 * that nothing was made or opened. The listener tracker is reached through static calls, so it is
 * reset around each test.
 */
#include "cloud/firestore_listener_tracker.h"
#include "foundation/app_shared_preferences.h"
#include "hub/global_data_holder.h"
#include "support/foundation/wait_until.h"
#include "support/ui/console_rig.h"
#include "ui/super_admin/super_admin_dashboard_view.h"
#include "ui/super_admin/super_admin_side_bar.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace zentavo;

// The console's frame: who may see it, the page each address places, the side bar.
class TestSuperAdminDashboardView : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> rig_;
    // Null before open() and again once the view is destroyed, which can happen when a visitor is
    // sent away.
    QPointer<SuperAdminDashboardView> view_;

    // The console at this path (none: no path yet), shown in the rig's navigator.
    void open(const std::optional<QString>& path)
    {
        // Published before the view is made, so the path is there when the view builds. A nullopt
        // is passed on as it is.
        rig_->screens.pins.holder().webPage().add(path);
        view_ = new SuperAdminDashboardView(*rig_->console);
        rig_->show(view_);
    }
    // view_ is tested at each poll, because it may turn null during the wait, and before its frame
    // and body are asked for.
    bool built()
    {
        return rig_->settle([this] { return view_ && view_->frame() && view_->body(); });
    }

private Q_SLOTS:
    void init()
    {
        FirestoreListenerTracker::resetForTesting();
        rig_ = std::make_unique<ConsoleRig>();
    }
    void cleanup()
    {
        // The rig goes first, so whatever it still does to the tracker while being destroyed is
        // wiped by the reset.
        rig_.reset();
        FirestoreListenerTracker::resetForTesting();
    }

    void eachAddressPlacesItsPage_data()
    {
        // An optional keeps "no path yet" apart from an empty path.
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("registered");
        // Pages count as registered unless a row says otherwise, which the "not built yet" row
        // does.
        const auto row
            = [](const char* name, std::optional<QString> path, const char* body, bool registered = true) {
                  QTest::newRow(name) << path << QString::fromLatin1(body) << registered;
              };
        row("families", QStringLiteral("/accounts"), "AccountsView");
        row("tools", QStringLiteral("/account_tools"), "AccountToolsView");
        row("localisation", QStringLiteral("/localisation"), "LocalisationView");
        row("releases", QStringLiteral("/releases"), "ReleasesView");
        row("testing", QStringLiteral("/testing"), "TestingView");
        row("component demo", QStringLiteral("/dev_tools"), "DemoWidgetsList");
        row("quiz bank", QStringLiteral("/quizzes_super"), "QuizzesView");
        // A page whose feature has not landed leaves the body empty.
        row("not built yet", QStringLiteral("/releases"), "", false);
        // The path has to match as a whole: "/accounts/more" does not fall back to the families
        // page.
        row("another path", QStringLiteral("/accounts/more"), "");
        row("no path yet", std::nullopt, "");
    }
    void eachAddressPlacesItsPage()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(QString, body);
        QFETCH(bool, registered);
        // Has to come before open(), because the body is made while the view builds.
        if (!registered)
            rig_->screens.openers.unmade.append(QStringLiteral("ReleasesView"));
        open(path);
        QVERIFY(built());
        // Both are empty when no page is placed, yet the body widget itself exists, or built()
        // would have failed.
        QCOMPARE(view_->bodyName(), body);
        QCOMPARE(view_->body()->objectName(), body);
        // The entry of the page shown is marked; none for another path.
        const QString route = path && SuperAdminDashboardView::bodyFor(path).size() ? *path : QString();
        // bodyFor() is asked with the path alone, so "/releases" is judged the same in both of its
        // rows, with or without its page. For "/accounts/more" it returns nothing, and no entry
        // may be marked.
        QCOMPARE(view_->sideBar()->selectedRoute(), route);
        QVERIFY(rig_->screens.openers.made.contains(QStringLiteral("SuperAdminTopBar accountView=false")));
        QVERIFY(rig_->opened().isEmpty());
    }

    // The tools read their first tab from the page's own address.
    void theToolsAreGivenTheAddress()
    {
        // Done without open(), because two addresses are needed: the published path
        // "/account_tools" picks the page, while the route shown below also carries the query with
        // the tab.
        rig_->screens.pins.holder().webPage().add(QStringLiteral("/account_tools"));
        view_ = new SuperAdminDashboardView(*rig_->console);
        rig_->show(view_, QSize(1280, 800), QStringLiteral("/account_tools?system_config_tab=2"));
        QVERIFY(built());
        QVERIFY(rig_->screens.openers.made.contains(
            QStringLiteral("AccountToolsView address=#/account_tools?system_config_tab=2")));
    }

    // A frame that is not on top (a family's console opened over it, or the next page already
    // published) keeps its page and reads nothing more.
    void aFrameBelowAnotherPageKeepsItsPage()
    {
        open(QStringLiteral("/accounts"));
        QVERIFY(built());
        rig_->navigator->pushNamed(QStringLiteral("/main?a=a-1"));
        // The route on top now says "/main?a=a-1" and the holder "/account_tools"; the covered
        // frame must follow neither.
        rig_->screens.pins.holder().webPage().add(QStringLiteral("/account_tools"));
        runEventsFor(200); // whatever the store would still deliver
        QCOMPARE(view_->bodyName(), QStringLiteral("AccountsView"));
        QVERIFY(
            !rig_->screens.openers.made.contains(QStringLiteral("AccountToolsView address=#/main?a=a-1")));
        // Wider than the check above: filter() matches part of an entry, so this rules out a tools
        // page made with any address.
        QCOMPARE(rig_->screens.openers.made.filter(QStringLiteral("AccountToolsView")).size(), 0);
    }

    // Someone who is not staff sees nothing of the console and is sent to the splash; nothing
    // is read or listened to on the way.
    void aVisitorIsSentAwayBeforeAnythingIsRead()
    {
        // With true the visitor is sent to the splash alone; the next test passes false and gets
        // the sign-in before it.
        rig_->asVisitor(true);
        rig_->putAccount(QStringLiteral("acc-9"), QStringLiteral("Lee"));
        open(QStringLiteral("/accounts"));
        QVERIFY(rig_->settle([this] { return !rig_->opened().isEmpty(); }));
        QCOMPARE(rig_->opened(), QStringList { QStringLiteral("/splash") });
        // The view may be gone already; if it is still there, it must not have built a frame.
        QVERIFY(!view_ || !view_->frame());
        QVERIFY(rig_->screens.openers.made.isEmpty());
        // Zero can be expected here because init() reset the tracker, so nothing from an earlier
        // test is counted.
        QCOMPARE(FirestoreListenerTracker::openListeners(), 0);
        QCOMPARE(FirestoreListenerTracker::readsInFlight(), 0);
        QVERIFY(FirestoreListenerTracker::topStarts().isEmpty());
    }

    void withoutAFamilyTheSignInComesFirst()
    {
        rig_->asVisitor(false);
        open(QStringLiteral("/accounts"));
        // Waits for both routes, since stopping at the first would compare a list that is still
        // growing.
        QVERIFY(rig_->settle([this] { return rig_->opened().size() == 2; }));
        QCOMPARE(rig_->opened(), (QStringList { QStringLiteral("/auth"), QStringLiteral("/splash") }));
        QCOMPARE(FirestoreListenerTracker::openListeners(), 0);
    }

    // Narrowed and widened again by the toggle; the holder keeps the choice for the next page.
    void theSideBarNarrowsAndTheChoiceStays()
    {
        open(QStringLiteral("/accounts"));
        QVERIFY(built());
        SuperAdminSideBar* bar = view_->sideBar();
        QCOMPARE(bar->width(), SuperAdminSideBar::expandedWidth);
        QToolButton* toggle = rig_->window().find<QToolButton>(SuperAdminSideBar::toggleId);
        QVERIFY(toggle);
        testing::WidgetTestWindow::click(toggle);
        QVERIFY(bar->isCollapsed());
        QCOMPARE(bar->width(), SuperAdminSideBar::collapsedWidth);
        // True stands for narrow: the toggle stores true here and false when it widens the bar
        // again below.
        QCOMPARE(rig_->screens.pins.holder().drawerState().value().value(SuperAdminSideBar::drawerKey), true);
        // The labels become tooltips.
        QWidget* families = bar->entryFor(QStringLiteral("/accounts"));
        QCOMPARE(families->toolTip(), QStringLiteral("page_super_admin::families_title"));

        // Another page: a new frame, still narrow.
        rig_->screens.pins.holder().webPage().add(QStringLiteral("/account_tools"));
        // Put on the page by hand rather than through rig_->show(), so the first frame and its
        // toggle stay in use for the second half of the test.
        auto* next = new SuperAdminDashboardView(*rig_->console);
        next->setParent(rig_->window().page());
        next->show();
        QVERIFY(rig_->settle([next] { return next->sideBar() != nullptr; }));
        QVERIFY(next->sideBar()->isCollapsed());
        QCOMPARE(next->sideBar()->selectedRoute(), QStringLiteral("/account_tools"));
        // Deleted now instead of with its parent page, so a single frame is left when the toggle
        // is clicked again.
        delete next;

        testing::WidgetTestWindow::click(toggle);
        QVERIFY(!bar->isCollapsed());
        QCOMPARE(bar->width(), SuperAdminSideBar::expandedWidth);
        QVERIFY(families->toolTip().isEmpty());
        QCOMPARE(
            rig_->screens.pins.holder().drawerState().value().value(SuperAdminSideBar::drawerKey), false);
    }

    void theBuildNoteNamesTheBuild()
    {
        open(QStringLiteral("/accounts"));
        QVERIFY(built());
        QLabel* note = view_->buildNote();
        QVERIFY(note->isVisible());
        // Mouse events pass through the note, so it does not block what lies under it in the
        // corner.
        QVERIFY(note->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(note->text().contains(AppSharedPreferences::buildType()));
        // The note's text is HTML, so the version is expected in escaped form; a raw "<" in it
        // would be read as markup.
        QVERIFY(note->text().contains(rig_->screens.pins.preferences().appVersion().toHtmlEscaped()));
        QVERIFY(note->text().contains(QStringLiteral("<b>update_available::build_type</b>")));
        QVERIFY(note->text().contains(QStringLiteral("<b>update_available::version</b>")));
        // In the frame's bottom right corner.
        QCOMPARE(note->geometry().right(), view_->width() - SuperAdminDashboardView::buildNoteInset - 1);
    }

    void everyEntryOpensItsPageAlone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("route");
        // The rows come from the side bar's own list, so an entry added there is tested without a
        // change here.
        for (const SuperAdminSideBar::Entry& entry : SuperAdminSideBar::entries())
            QTest::newRow(qPrintable(entry.labelKey)) << entry.labelKey << entry.route;
    }
    void everyEntryOpensItsPageAlone()
    {
        QFETCH(QString, key);
        QFETCH(QString, route);
        open(QStringLiteral("/accounts"));
        QVERIFY(built());
        // An entry's id is its label key behind the page's prefix, the same text that serves as
        // its tooltip when the bar is narrow.
        QWidget* entry = rig_->window().find(QStringLiteral("page_super_admin::") + key);
        QVERIFY(entry);
        testing::WidgetTestWindow::click(entry);
        QCOMPARE(rig_->opened(), QStringList { route });
        // The page opened replaces the one before it, so moving about by the side bar does not
        // pile up pages. This holds for "/accounts" too, which is already showing when its entry
        // is clicked.
        QCOMPARE(rig_->navigator->depth(), 1);
        QCOMPARE(rig_->topRoute(), route);
    }
};

QTEST_MAIN(TestSuperAdminDashboardView)
#include "test_super_admin_dashboard_view.moc"
