/*
 * Drives TestingView inside a widget test window and checks both what it shows and what it stores.
 * A test calls open(), which gives the rig an address, builds the view from the rig and waits
 * until the view reports itself initialised; clicks then go through the window by widget name.
 * Results are read back from the view's tabs and tables and from the preferences. The rig is made
 * anew for each test and must outlive the view.
 */
#include "foundation/app_shared_preferences.h"
#include "support/ui/testing_rig.h"
#include "ui/testing/automation_edit_table.h"
#include "ui/testing/testing_view.h"
#include "widgets/fields/switch_field.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

// The testing page: the automation flag and the two collections' tables, one tab each.
class TestTestingView : public QObject {
    Q_OBJECT

    std::unique_ptr<TestingRig> rig_;
    TestingView* view_ = nullptr;

    // The search starts at the rig's window, so it finds the view's parts only after open() has
    // shown the view.
    template <class T = QWidget> T* find(const QString& name) const
    {
        return rig_->screens.pins.window->find<T>(name);
    }
    // With no argument the address is empty, which selects the first tab.
    void open(const QString& address = {})
    {
        // The address is set before the view is built, as it decides the first tab. The lambda
        // holds its own copy, so it stays valid after open() returns.
        rig_->testing->address = [address] { return address; };
        view_ = new TestingView(*rig_->testing);
        rig_->screens.show(view_, 1200);
        QVERIFY(rig_->screens.settle([this] { return view_->initialised(); }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<TestingRig>();
        rig_->screens.pinEnglish();
    }
    void cleanup()
    {
        // The view was built on the rig's testing object, so it goes first; resetting the rig
        // earlier would leave the view with a dangling reference.
        delete view_;
        view_ = nullptr;
        rig_.reset();
    }

    // The switch writes the flag to the preferences' file at once, and only the flag.
    void theFlagIsStoredAtOnce()
    {
        open();
        QVERIFY(!view_->flagSwitch()->value());
        // The spy is connected before the click, or the signal could pass unseen.
        QSignalSpy written(view_, &TestingView::flagWritten);
        WidgetTestWindow::click(find(TestingView::flagTestId));
        QVERIFY(rig_->screens.settle([&] { return written.size() == 1; }));
        QCOMPARE(written.first().first(), QVariant(true));
        QVERIFY(rig_->screens.pins.preferences().isAutomationEnabled());
        // What a program started afresh on the same folder reads.
        AppSharedPreferences reread;
        // A second preferences object on the same folder has no memory of the click, so a true
        // value here must come from storage.
        reread.initialize(rig_->screens.pins.hub.clocked.dir.path());
        QVERIFY(reread.isAutomationEnabled());
        QVERIFY(view_->flagSwitch()->value());
    }

    void theFirstTabComesFromTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("collection");
        QTest::newRow("none") << "" << 0 << "web_automation";
        QTest::newRow("testing_tab 1")
            << "http://127.0.0.1:8780/#/testing?testing_tab=1" << 1 << "mobile_automation";
        // An index past the end is brought down to the last tab: 9 becomes 1, as the two tabs are
        // 0 and 1.
        QTest::newRow("testing_tab 9, the last tab") << "#/testing?testing_tab=9" << 1 << "mobile_automation";
        QTest::newRow("not a number") << "#/testing?testing_tab=web" << 0 << "web_automation";
    }
    void theFirstTabComesFromTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(int, tab);
        QFETCH(QString, collection);
        open(address);
        QCOMPARE(view_->tabs()->selectedIndex(), tab);
        QVERIFY(view_->table(tab));
        QCOMPARE(view_->table(tab)->collectionName(), collection);
        // With two tabs, 1 - tab is the other one: its table must not exist until that tab is
        // opened.
        QVERIFY(!view_->table(1 - tab));
    }

    // Each collection's table is made once and keeps its search across tabs and redraws.
    void eachTableIsKeptAcrossTabsAndRedraws()
    {
        rig_->putTest(QStringLiteral("web_automation"), "w1", TestingRig::testFields("Login", "Opens"));
        rig_->putTest(QStringLiteral("mobile_automation"), "m1", TestingRig::testFields("Login", "Opens"));
        open();
        AutomationEditTable* webTable = view_->table(0);
        // The rows must have arrived before the search is typed, so the test works on a loaded
        // table.
        QVERIFY(
            rig_->screens.advanceUntil([webTable] { return webTable->table()->state().rows().has_value(); }));
        auto* search = webTable->findChild<QLineEdit*>(QStringLiteral("table_widget::search"));
        QTest::keyClicks(search, QStringLiteral("logi"));
        WidgetTestWindow::click(find(QStringLiteral("Mobile")));
        QCOMPARE(view_->tabs()->selectedIndex(), 1);
        QVERIFY(view_->table(1));
        QVERIFY(!webTable->isVisible());
        WidgetTestWindow::click(find(QStringLiteral("Web")));
        // Comparing pointers proves that it is the same table object, not a new one with the same
        // content.
        QCOMPARE(view_->table(0), webTable);
        QVERIFY(webTable->isVisible());
        QCOMPARE(search->text(), QStringLiteral("logi"));
        // Writing the flag makes the view react while the table is open; the table and its typed
        // search must survive that.
        WidgetTestWindow::click(find(TestingView::flagTestId));
        QVERIFY(
            rig_->screens.settle([this] { return rig_->screens.pins.preferences().isAutomationEnabled(); }));
        QCOMPARE(view_->table(0), webTable);
        QCOMPARE(search->text(), QStringLiteral("logi"));
    }
};

QTEST_MAIN(TestTestingView)
#include "test_testing_view.moc"
