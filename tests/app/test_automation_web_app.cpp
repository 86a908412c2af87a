#include "app/app_startup.h"
#include "app/automation_web_app.h"
#include "app/service_registry.h"
#include "app/web_app.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/json_codec.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/finish_task.h"
#include "ui/automation/test_controller_custom.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/state/automation_registry.h"

#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

AutomationWebApp* runnerOf(ProgramRig& rig)
{
    return qobject_cast<AutomationWebApp*>(rig.startup()->root()->child());
}

} // namespace

// The web build inside the UI test runner, as web builds outside production and staging start:
// wrapped without a controller while the flag is off; with it on at start, a stored test runs
// from the runner's page after a reset that rebuilds the application, and its report shows.
class TestAutomationWebApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStoredTestRunsFromTheRunnersPage()
    {
        ProgramRig rig(ProgramRig::Build::automationWeb);
        QVERIFY(rig.start());
        QVERIFY(rig.waitFor([&rig] { return rig.route() == DesktopRouter::authRoute; }));
        AutomationWebApp* runner = runnerOf(rig);
        QVERIFY(runner && runner->webApp());
        QVERIFY(!runner->automationEnabled());
        QVERIFY(!runner->controller());
        // No element hooks while the flag is off.
        QVERIFY(rig.waitForControl(QStringLiteral("tid_switch_to_sign_up")));
        QVERIFY(!AutomationRegistry::instance().find(QStringLiteral("tid_switch_to_sign_up")));

        // The flag is read when the program starts.
        QVERIFY(finish(rig.services().get<AppSharedPreferences>().setAutomation(true)));
        const DocumentMap test = JsonCodec::parse(R"({"name": "Sign-in page", "suiteName": "AT smoke",
            "active": true, "version": 2, "steps": [
                {"id": "ensure_exists", "values": {"testableId": "tid_switch_to_sign_up", "timeout": 20}},
                {"id": "ensure_not_exists", "values": {"testableId": "tid_no_such_control", "timeout": 1}}]})")
                                     .toMap();
        QVERIFY(StoreFixture::await(rig.store()->doc(QStringLiteral("web_automation/t1")).set(test)).ok());
        // Staff read the tests.
        QVERIFY(!ProgramRoads::newStaffToConsole(rig, ProgramRoads::email).isEmpty());
        runner = runnerOf(rig);
        QVERIFY(runner->automationEnabled() && runner->controller());
        const QString firstKey = runner->viewKey();
        QPointer<WebApp> firstApp = runner->webApp();

        QTest::keyClick(&rig.startup()->root()->window(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(rig.waitFor([&rig] { return rig.route() == QStringLiteral("/automation_tests"); }));
        QVERIFY(rig.click(QStringLiteral("tid_runner_run_0")));
        QVERIFY(rig.waitFor([&rig] { return rig.route() == TestControllerCustom::testReportRoute; }, 60'000));
        QVERIFY(rig.waitForControl(QStringLiteral("tid_report_all_passed")));
        QVERIFY(runner->viewKey() != firstKey);
        QVERIFY(!firstApp);
        const QString rule(69, QLatin1Char('-'));
        QCOMPARE(rig.console(),
            (QStringList { rule, ">>>>> AT smoke:Sign-in page", rule, ">>>>> Reset. Suite Name: AT smoke" }));
    }
};

QTEST_MAIN(TestAutomationWebApp)
#include "test_automation_web_app.moc"
