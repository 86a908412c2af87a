#include "app/app_startup.h"
#include "backend/embedded_default.h"
#include "backend/local_backend.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/network_http_client.h"
#include "cloud/server_endpoint.h"
#include "cloud/storage_buckets.h"
#include "cloud/storage_error_codes.h"
#include "cloud/storage_folder.h"
#include "cloud/storage_upload_task.h"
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
#include <QTemporaryDir>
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

    // The family's stored files are the server's: a picture a program on the server stores is
    // opened on another machine by the address the program hands out, and the program reads what
    // was stored on the server by others. Nothing lands in the program's own backend folder.
    void aProgramOnTheFamilysServerKeepsItsFilesOnTheServer()
    {
        FamilyServerRig server(BuildEnvironment::env());
        QVERIFY(server.start());
        ProgramRig rig;
        rig.setFamilyServer(server.url());
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::signUpByEmail(rig));
        EmbeddedDefault& cloud = *rig.startup()->cloud();
        const std::shared_ptr<FirebaseStorage> storage = cloud.storage().storage();
        const QString bucket = StorageBuckets::fromSettings(BuildEnvironment::env()).defaultBucket;
        const QString picture = QStringLiteral("avatar/mia.png");

        const Outcome<StorageTaskSnapshot> stored
            = finish(storage->ref(picture).putData(QByteArray("mia's picture"))->result(), 20'000);
        QVERIFY2(stored.ok(), stored.ok() ? "" : qPrintable(stored.error().toString()));
        QVERIFY(server.storageFolder()->metadata(bucket, picture).ok());
        QCOMPARE(cloud.backend().storageFolder()->metadata(bucket, picture).error().code(),
            storage_error::objectNotFound);

        const Outcome<QString> address = finish(storage->ref(picture).getDownloadURL(), 20'000);
        QVERIFY2(address.ok(), address.ok() ? "" : qPrintable(address.error().toString()));
        QTemporaryDir otherMachine;
        NetworkHttpClient other;
        other.setServer(std::make_shared<ServerEndpoint>(
            server.url(), QDir(otherMachine.path()).filePath(ServerEndpoint::pinsFileName)));
        const Outcome<HttpReply> opened = finish(other.get(QUrl(address.value())), 20'000);
        QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().toString()));
        QCOMPARE(opened.value().status, 200);
        QCOMPARE(opened.value().body, QByteArray("mia's picture"));

        QVERIFY(
            server.storageFolder()->write(bucket, QStringLiteral("quiz/q1.png"), "a quiz picture", {}).ok());
        const Outcome<QByteArray> read
            = finish(storage->ref(QStringLiteral("quiz/q1.png")).getData(), 20'000);
        QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().toString()));
        QCOMPARE(read.value(), QByteArray("a quiz picture"));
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
