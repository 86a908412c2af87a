#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/server_endpoint.h"
#include "foundation/build_environment.h"
#include "foundation/loc_key.h"
#include "support/app/family_server_rig.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

const QString certificateLine = QStringLiteral("mobile_setup_device::server_certificate");

QStringList toastsShown()
{
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (DismissibleToast* toast : window->findChildren<DismissibleToast*>())
            texts.append(toast->text());
    return texts;
}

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

    // A server that offers another certificate than the one this PC pinned is refused: the
    // program says so on the screen and starts as it would offline, without waiting on it.
    void aChangedCertificateOfTheServerIsRefusedOnTheScreen()
    {
        FamilyServerRig server(BuildEnvironment::env());
        QVERIFY(server.start());
        ProgramRig rig;
        rig.setFamilyServer(server.url());
        const QString pins = QDir(rig.dataFolder()).filePath(ServerEndpoint::pinsFileName);
        {
            ServerEndpoint earlier(server.url(), pins);
            QVERIFY(finish(earlier.trust(), 20'000).ok());
        }
        const QString pinned = ServerEndpoint::fingerprintOf(server.certificate().certificate());
        server.stop();
        server.useCertificate(FamilyServerRig::makeCertificate());
        QVERIFY(server.start());
        QVERIFY(rig.start());
        const QString refusal
            = LocKey(QStringLiteral("global"), QStringLiteral("server_certificate_refused")).text();
        QVERIFY2(rig.waitFor([&refusal] { return toastsShown().contains(refusal); }),
            qPrintable(toastsShown().join(QLatin1Char('\n'))));
        QVERIFY(rig.waitFor([&rig] { return rig.route() == DesktopRouter::authRoute; }));
        // The pin stays: the next start refuses the new certificate as well.
        QCOMPARE(ServerEndpoint(server.url(), pins).pinnedFingerprint(), std::optional<QString>(pinned));
    }
};

QTEST_MAIN(TestFamilyServerRoad)
#include "test_family_server_road.moc"
