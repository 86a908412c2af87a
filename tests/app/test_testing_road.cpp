/*
 * Drives the testing page through its controls' ids and checks the saved test in two places: the
 * document in the store and the row in the page's table. The document's id, picked up while
 * waiting for the save, ties the two together. Each step builds on the one before, and a failed
 * QVERIFY ends the method there.
 */
#include "app/app_startup.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/query_snapshot.h"
#include "foundation/app_shared_preferences.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/cloud/store_fixture.h"
#include "ui/testing/automation_edit_table.h"
#include "widgets/table/advanced_table_widget.h"

#include <QTest>

using namespace zentavo;

// A staff member on the web build goes from the console's side bar to the testing page, switches
// the automation flag on and adds a web test: it is stored and listed.
class TestTestingRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void staffSwitchTheFlagAndAddAWebTest()
    {
        ProgramRig rig(ProgramRig::Build::web);
        QVERIFY(rig.start());
        QVERIFY(!ProgramRoads::newStaffToConsole(rig, ProgramRoads::email).isEmpty());
        QVERIFY(ProgramRoads::openConsolePage(rig, QStringLiteral("/testing")));
        QWidget* page = rig.find(QStringLiteral("TestingView"));
        QVERIFY(page);

        QVERIFY(rig.click(QStringLiteral("tid_page_settings::enable_automation")));
        // The click is done only once the preference has changed, so this is waited for before the
        // create button is used.
        QVERIFY(
            rig.waitFor([&rig] { return rig.services().get<AppSharedPreferences>().isAutomationEnabled(); }));
        QVERIFY(rig.click(QStringLiteral("global::btn_create")));
        QVERIFY(rig.type(QStringLiteral("page_super_admin::table_label_automation_suite_name"), "AT smoke"));
        QVERIFY(
            rig.type(QStringLiteral("page_super_admin::table_label_automation_test_name"), "Sign-in page"));
        QVERIFY(rig.click(QStringLiteral("tid_btn_save")));
        QString id;
        // The save may land after the click returns, so the query is repeated. A failed or empty
        // answer counts as "not yet", and id is set only when a document is there.
        QVERIFY(rig.waitFor([&rig, &id] {
            const Outcome<QuerySnapshot> all
                = StoreFixture::await(rig.store()->collection(QStringLiteral("web_automation")).get());
            if (!all.ok() || all.value().isEmpty())
                return false;
            id = all.value().documents().first().id();
            return true;
        }));
        const std::optional<DocumentMap> stored = rig.document(QStringLiteral("web_automation/") + id);
        QCOMPARE(stored->value(QStringLiteral("suiteName")), DocumentValue("AT smoke"));
        QCOMPARE(stored->value(QStringLiteral("name")), DocumentValue("Sign-in page"));
        // The test typed neither status nor version, so both values come from the program.
        QCOMPARE(stored->value(QStringLiteral("status")), DocumentValue("PENDING"));
        QCOMPARE(stored->value(QStringLiteral("version")), DocumentValue(1));
        // Listed: the web table shows it.
        auto* table = page->findChild<AutomationEditTable*>();
        QVERIFY(table);
        // The rows are an optional and may be unset at first. The size is checked before first(),
        // which must not be called on an empty list.
        QVERIFY(rig.waitFor([table, &id] {
            const std::optional<QList<AutomationTest>>& rows = table->table()->state().rows();
            return rows && rows->size() == 1 && rows->first().id() == id;
        }));
        // A row in the table's state need not be drawn yet, so its widget is checked too.
        QVERIFY(table->table()->rowWidget(0) && table->table()->rowWidget(0)->isVisible());
    }
};

QTEST_MAIN(TestTestingRoad)
#include "test_testing_road.moc"
