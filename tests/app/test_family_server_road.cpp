#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/server_endpoint.h"
#include "foundation/build_environment.h"
#include "support/app/family_server_rig.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/navigation/desktop_router.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

const QString certificateLine = QStringLiteral("mobile_setup_device::server_certificate");

} // namespace

// A PC set up by a parent as a new user would, on the embedded default and on a family's
// server. Each program here runs alone: the embedded one first, the one on the server last.
class TestFamilyServerRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // On this machine alone there is no server and no certificate to compare.
    void thePcSetUpOnTheEmbeddedDefaultNamesNoCertificate()
    {
        ProgramRig rig;
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::signUpByEmail(rig));
        QVERIFY(ProgramRoads::finishWizardWithOneChild(rig));
        QVERIFY(rig.waitForControl(QStringLiteral("mobile_setup_device::device_name")));
        QVERIFY(!rig.find(certificateLine));
    }

    // On a family's server with a certificate of its own, the PC's set-up shows the fingerprint
    // pinned on first use (the one the server prints), and the PC is registered on the server.
    void thePcSetUpOnTheFamilysServerShowsItsPinnedCertificate()
    {
        FamilyServerRig server(BuildEnvironment::env());
        QVERIFY(server.start());
        ProgramRig rig;
        rig.setFamilyServer(server.url());
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::signUpByEmail(rig));
        QVERIFY(ProgramRoads::finishWizardWithOneChild(rig));
        auto* line = qobject_cast<QLabel*>(rig.waitForControl(certificateLine));
        QVERIFY(line);
        const QString print = ServerEndpoint::shownFingerprint(
            ServerEndpoint::fingerprintOf(server.certificate().certificate()));
        QVERIFY2(line->text()
                     .remove(QLatin1Char('\n'))
                     .contains(print.section(QLatin1Char(':'), 0, 15) + print.section(QLatin1Char(':'), 16)),
            qPrintable(line->text()));
        QVERIFY(ProgramRoads::setUpThisPc(rig));
        QVERIFY(rig.waitFor([&server] {
            const Outcome<DocumentSnapshot> read
                = finish(server.store()->doc(QStringLiteral("devices/") + ProgramRig::deviceId).get());
            return read.ok() && read.value().exists();
        }));
    }
};

QTEST_MAIN(TestFamilyServerRoad)
#include "test_family_server_road.moc"
