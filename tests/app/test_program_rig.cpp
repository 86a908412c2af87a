#include "app/app_startup.h"
#include "app/globals_provider.h"
#include "app/service_registry.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/session.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "widgets/navigation/desktop_router.h"

#include <QTest>
#include <QWidget>

using namespace zentavo;

namespace {

// A session of the child on this PC that has not finished, as the program's hub holds it.
bool childSessionRuns(ProgramRig& rig, const QString& avatarId)
{
    const std::optional<QList<Session>>& sessions = rig.services()
                                                        .get<SelectedDependenciesService>()
                                                        .streams()
                                                        .listOfTodaysAccountSessions.currentValue();
    if (!sessions)
        return false;
    for (const Session& session : *sessions) {
        if (session.fields().avatarId == avatarId && session.fields().deviceId == ProgramRig::deviceId
            && !session.fields().finished)
            return true;
    }
    return false;
}

} // namespace

// The whole program driven as a person would, on its embedded cloud.
class TestProgramRig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewFamilyReachesTheChildsDashboardAndARestartReturnsThere()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        const QString child = ProgramRoads::childAvatarId(rig);
        QVERIFY(rig.waitForControl(QStringLiteral("MobileChildStyleDashboard")));
        QVERIFY(rig.waitFor([&] { return childSessionRuns(rig, child); }));
        QVERIFY(rig.document(QStringLiteral("devices/") + ProgramRig::deviceId));

        QVERIFY(rig.restart());
        QVERIFY(rig.waitFor([&] { return rig.route() == DesktopRouter::mainRoute; }));
        QVERIFY(rig.waitForControl(QStringLiteral("MobileChildStyleDashboard")));
        QVERIFY(rig.waitFor([&] { return childSessionRuns(rig, child); }));
    }

    // The rig clicks what lies under the control's centre, as a person's click would.
    void aControlUnderAnOverlayCannotBeClicked()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.waitFor([&] { return rig.route() == DesktopRouter::authRoute; }));
        QWidget* control = rig.waitForControl(QStringLiteral("tid_switch_to_sign_up"));
        QVERIFY(control);
        auto cover = std::make_unique<QWidget>(control->window());
        cover->setGeometry(control->window()->rect());
        cover->show();
        cover->raise();
        QVERIFY(!rig.click(QStringLiteral("tid_switch_to_sign_up"), 500));
        rig.wait(100);
        QVERIFY(!rig.find(QStringLiteral("SignUpPanel")));
        cover.reset();
        QVERIFY(rig.click(QStringLiteral("tid_switch_to_sign_up")));
        QVERIFY(rig.waitForControl(QStringLiteral("SignUpPanel")));
    }
};

QTEST_MAIN(TestProgramRig)
#include "test_program_rig.moc"
