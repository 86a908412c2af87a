#include "app/app_startup.h"
#include "backend/background_worker.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/identity_setup.h"
#include "backend/local_backend.h"
#include "backend/outbox.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/principal.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/action_type.h"
#include "foundation/json_codec.h"
#include "foundation/timestamp.h"
#include "model/action.h"
#include "support/app/family_peer.h"
#include "support/app/program_rig.h"
#include "support/app/program_roads.h"
#include "support/foundation/finish_task.h"
#include "widgets/navigation/desktop_router.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// The peers run this test again, in the layer's runner.
const QStringList peerArguments { QStringLiteral("test_family_programs") };

QString json(const DocumentMap& map)
{
    return QString::fromUtf8(JsonCodec::serialize(DocumentValue(map)));
}

} // namespace

// Several programs of one family at once on this machine, each in its own process with its own
// data folder, on one family folder.
class TestFamilyPrograms : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString folder(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A peer started and opened on the family folder with a data folder of its own.
    static bool openPeer(FamilyPeer& peer, const QString& data, const QString& family)
    {
        return peer.start() && peer.command("open " + data + " " + family) == QLatin1String("ok");
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(FamilyPeer::environmentName)) {
            QCOMPARE(FamilyPeer::serve(), 0);
            QSKIP("A peer of another test");
        }
    }

    // The parent's console on another program sends this PC's child to another mode.
    void aChangeOfModeFromAnotherProgramIsAppliedHere()
    {
        const QString family = folder("mode-family");
        ProgramRig rig;
        rig.setFamilyFolder(family);
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToChildDashboard(rig));
        const QString child = ProgramRoads::childAvatarId(rig);
        const std::optional<Identity> parent
            = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
        QVERIFY(parent);
        const QString account
            = rig.document("users/" + parent->uid)->value("accountsMap").toMap().keys().value(0);
        const QString accountPath = "accounts/" + account;
        const std::optional<DocumentMap> avatar = rig.document(accountPath + "/avatars/" + child);
        std::optional<DocumentMap> mode
            = rig.document(accountPath + "/profiles/" + IdentitySetup::starterModeId);
        std::optional<DocumentMap> pc = rig.document("devices/" + ProgramRig::deviceId);
        QVERIFY(avatar && mode && pc);

        // The parent's program: its own data folder, the family's store and backend. Its device
        // joins the family beside this PC, then it adds a mode and sends the child there.
        FamilyPeer console(peerArguments);
        QVERIFY(openPeer(console, folder("console"), family));
        pc->insert("name", "Parent's PC");
        QCOMPARE(console.command("set devices/console-pc " + json(*pc)), QStringLiteral("ok"));
        mode->insert("name", "Homework");
        QCOMPARE(console.command("set " + accountPath + "/profiles/homework " + json(*mode)),
            QStringLiteral("ok"));
        Action::Fields request;
        request.id = "to-homework";
        request.action = wireValue(ActionType::changeModeRequest);
        request.userId = parent->uid;
        request.deviceId = "console-pc";
        request.targetDeviceId = ProgramRig::deviceId;
        request.createdAt = Timestamp::fromMillisecondsSinceEpoch(rig.clock().nowMs());
        request.payload = DocumentValue(DocumentMap { { "targetAvatarId", child },
            { "targetUserId", avatar->value("userId") }, { "targetModeId", "homework" } });
        QCOMPARE(console.command(
                     "set " + accountPath + "/actions/to-homework " + json(Action(request).forRequest())),
            QStringLiteral("ok"));

        // Applied here within two seconds: the child's session runs in the new mode.
        const auto runningIn = [&](const QString& modeId) {
            const Outcome<QuerySnapshot> sessions
                = finish(rig.store()->collection(accountPath + "/sessions").get());
            if (!sessions.ok())
                return false;
            for (const DocumentSnapshot& session : sessions.value().documents()) {
                const DocumentMap& data = session.data();
                if (data.value("deviceId").toText() == ProgramRig::deviceId
                    && data.value("profileId").toText() == modeId && !data.value("finished").toBool())
                    return true;
            }
            return false;
        };
        QVERIFY(rig.waitFor([&] { return runningIn("homework"); }, 2000));
        QVERIFY(console.end());
    }

    // A second PC that nobody signed in to shows its pairing code; the parent types it under
    // "Add device" on the family's first PC and the second PC signs in. Also once the parent
    // chose a password through the welcome mail: the PC that signed up keeps its sign-in.
    void aSecondPcJoinsWithTheCodeItShows_data()
    {
        QTest::addColumn<bool>("welcomePassword");
        QTest::newRow("right after the sign-up") << false;
        QTest::newRow("after the welcome mail's password") << true;
    }
    void aSecondPcJoinsWithTheCodeItShows()
    {
        QFETCH(bool, welcomePassword);
        const QString family = folder(welcomePassword ? "pairing-welcome-family" : "pairing-family");
        ProgramRig rig;
        rig.setFamilyFolder(family);
        QVERIFY(rig.start());
        QVERIFY(ProgramRoads::newFamilyToParentHome(rig));
        if (welcomePassword) {
            std::optional<Outbox::Mail> welcome;
            for (const Outbox::Mail& mail : rig.outbox().all())
                if (mail.to == ProgramRoads::email && mail.subject.startsWith(QLatin1String("Welcome")))
                    welcome = mail;
            QVERIFY(welcome && !welcome->links.isEmpty());
            // Set in the browser, a little after this PC signed in.
            rig.clock().advance(5'000);
            FirebaseAuth& auth = *rig.startup()->cloud()->auth().auth();
            QVERIFY(finish(auth.confirmPasswordReset(FirebaseAuth::actionCodeOf(welcome->links.first()),
                               QStringLiteral("chosen-pw-1")))
                        .ok());
        }

        FamilyPeer secondPc(peerArguments);
        QVERIFY(secondPc.start());
        QCOMPARE(secondPc.command("clock " + QString::number(rig.clock().nowMs())), QStringLiteral("ok"));
        QCOMPARE(secondPc.command("open " + folder(welcomePassword ? "pc-w" : "pc") + " " + family),
            QStringLiteral("ok"));
        const QString paired = secondPc.command("pair Kids-PC");
        QVERIFY2(paired.startsWith("ok "), qPrintable(paired));
        const QString code = paired.mid(3);
        QCOMPARE(code.size(), 5);

        QVERIFY(rig.click(QStringLiteral("app_constants::pagetitle_devices")));
        QVERIFY(rig.click(QStringLiteral("page_device_view::link_mobile_device")));
        for (int i = 0; i < code.size(); ++i)
            QVERIFY(rig.type(QStringLiteral("tid_code_") + QString::number(i), code.mid(i, 1)));
        QVERIFY(rig.click(QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig.waitForControl(QStringLiteral("DesktopLinkDeviceDialog")));
        QVERIFY(rig.waitFor([&rig] {
            return rig.find(QStringLiteral("pairing_success")) || rig.find(QStringLiteral("pairing_failure"));
        }));
        const auto* failure = qobject_cast<QLabel*>(rig.find(QStringLiteral("pairing_failure_text")));
        QVERIFY2(rig.find(QStringLiteral("pairing_success")), failure ? qPrintable(failure->text()) : "");
        const std::optional<Identity> parent
            = rig.startup()->cloud()->backend().identities().byEmail(ProgramRoads::email);
        QVERIFY(parent);
        QCOMPARE(secondPc.command("paired 10000"), "ok " + parent->uid);
        QVERIFY(secondPc.end());

        // This PC is still signed in, also at its next renewal.
        FirebaseAuth& auth = *rig.startup()->cloud()->auth().auth();
        QVERIFY(finish(auth.getIdToken(true)).ok());
        QVERIFY(rig.route() != DesktopRouter::authRoute);
    }

    // A sign-up in one program signs in in another at once; the lease and the loopback server
    // move to another program when the serving one ends; nothing acknowledged is lost.
    void theBackendMovesWhenItsProgramEnds()
    {
        const QString family = folder("lease-family");
        FamilyPeer first(peerArguments);
        FamilyPeer second(peerArguments);
        FamilyPeer third(peerArguments);
        QVERIFY(openPeer(first, folder("first"), family));
        QVERIFY(first.command("lease 10000").startsWith("ok"));
        QVERIFY(openPeer(second, folder("second"), family));
        QVERIFY(openPeer(third, folder("third"), family));

        const QString signedUp = first.command("signup parent@example.com pw-123456");
        QVERIFY2(signedUp.startsWith("ok "), qPrintable(signedUp));
        QCOMPARE(second.command("signin parent@example.com pw-123456"), signedUp);
        QCOMPARE(first.command("writes kept-first 50 first"), QStringLiteral("ok 50"));

        QVERIFY(first.end());
        // The serving program said it ends: one of the others takes the lease at once.
        FamilyPeer* holder = nullptr;
        for (int round = 0; round < 25 && !holder; ++round) {
            if (second.command("lease 100").startsWith("ok"))
                holder = &second;
            else if (third.command("lease 100").startsWith("ok"))
                holder = &third;
        }
        QVERIFY2(holder, "nobody took the lease over");
        FamilyPeer& other = holder == &second ? third : second;
        QCOMPARE(other.command("writes kept-other 50 other"), QStringLiteral("ok 50"));
        QCOMPARE(holder->command("writes kept-holder 50 holder"), QStringLiteral("ok 50"));
        QCOMPARE(other.command("signin parent@example.com pw-123456"), signedUp);
        QVERIFY(second.end());
        QVERIFY(third.end());

        // The store opens whole (its check passes) with every acknowledged write.
        auto store = SqliteDocumentStore::open(QDir(family).filePath(AppStartup::storeFileName));
        QVERIFY(store.ok());
        auto database = DocumentDatabase::create(store.value(), Principal::admin());
        for (const QString& collection : { "kept-first", "kept-other", "kept-holder" })
            QCOMPARE(finish(database->collection(collection).get()).value().size(), 50);
    }

    // Two programs writing the same documents at once: every acknowledged write stays, and the
    // live queries of both end on what the store holds.
    void twoProgramsWritingAtOnceAgree()
    {
        const QString family = folder("race-family");
        FamilyPeer one(peerArguments);
        FamilyPeer two(peerArguments);
        QVERIFY(openPeer(one, folder("one"), family));
        QVERIFY(openPeer(two, folder("two"), family));
        QCOMPARE(one.command("watch race"), QStringLiteral("ok"));
        QCOMPARE(two.command("watch race"), QStringLiteral("ok"));
        one.send("writes race 500 one");
        two.send("writes race 500 two");
        QCOMPARE(one.answer(60'000), QStringLiteral("ok 500"));
        QCOMPARE(two.answer(60'000), QStringLiteral("ok 500"));
        QCOMPARE(one.command("settled race"), QStringLiteral("ok 500"));
        QCOMPARE(two.command("settled race"), QStringLiteral("ok 500"));
    }
};

QTEST_MAIN(TestFamilyPrograms)
#include "test_family_programs.moc"
