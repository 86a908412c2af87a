#include "backend/action_code_registry.h"
#include "backend/background_worker.h"
#include "backend/embedded_default.h"
#include "backend/identity_registry.h"
#include "backend/local_backend.h"
#include "backend/outbox.h"
#include "backend/token_service.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/document_snapshot.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "foundation/json_codec.h"
#include "foundation/slow_digest.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

DocumentMap settingsMap()
{
    const DocumentMap buckets { { "storageBucket", "main-bucket" }, { "storageBucketLogs", "logs-bucket" },
        { "storageBucketShareDrive", "share-bucket" } };
    return DocumentMap { { "baseUrl", "http://127.0.0.1:8781/web" },
        { "functionsBaseUrl", "http://127.0.0.1:8781/functions" },
        { "storageEndpoint", "http://127.0.0.1:8781/storage" }, { "publicIpAddress", "127.0.0.1" },
        { "firebase", buckets } };
}

} // namespace

// Two programs of one family on this machine, each with its own data folder and one family
// folder between them (in one process here: each opens the cloud as its program would).
class TestFamilyFolder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EmbeddedDefault> m_first;
    std::unique_ptr<EmbeddedDefault> m_second;

    QString folder(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    QString servingFile() const
    {
        return QDir(folder("family")).filePath(QStringLiteral("backend/") + BackgroundWorker::servingFile);
    }

    std::unique_ptr<EmbeddedDefault> open(const QString& data)
    {
        EmbeddedDefault::Settings settings { folder(data), settingsMap(), false, folder("family") };
        auto opened = EmbeddedDefault::open(std::move(settings));
        if (!opened.ok()) {
            qWarning("%s", qPrintable(opened.error().toString()));
            return nullptr;
        }
        return opened.takeValue();
    }

    static FirebaseAuth& auth(EmbeddedDefault& cloud) { return *cloud.auth().auth(); }

private Q_SLOTS:
    void initTestCase() { SlowDigest::setIterations(1000); }

    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000);
        m_dir = std::make_unique<QTemporaryDir>();
        m_first = open("first");
        QVERIFY(m_first);
        QTRY_VERIFY(m_first->backend().worker()->holdsLease());
        m_second = open("second");
        QVERIFY(m_second);
    }

    void cleanup()
    {
        m_second.reset();
        m_first.reset();
        m_dir.reset();
        m_clock.reset();
    }

    // One store and one set of identities; a sign-in of each program's own.
    void aSignUpSignsInInTheOtherProgramAtOnce()
    {
        QVERIFY(QFile::exists(folder("family/store.sqlite")));
        QVERIFY(!QFile::exists(folder("first/store.sqlite")));
        QVERIFY(
            finish(auth(*m_first).createUserWithEmailAndPassword("parent@example.com", "pw-123456")).ok());
        QVERIFY(QFile::exists(folder("first/session.json")));
        QVERIFY(!QFile::exists(folder("second/session.json")));

        const Outcome<AuthUser> signedIn
            = finish(auth(*m_second).signInWithEmailAndPassword("parent@example.com", "pw-123456"));
        QVERIFY2(signedIn.ok(), signedIn.ok() ? "" : qPrintable(signedIn.error().toString()));
        QVERIFY(QFile::exists(folder("second/session.json")));
        // The token the second program holds is good for the first program's backend.
        const Outcome<QString> token = finish(auth(*m_second).getIdToken(true));
        QVERIFY(token.ok());
        QVERIFY(m_first->backend().tokens().verify(TokenService::Kind::Id, token.value()).ok());

        // The identity made by the program that serves is set up there, and a second sign-up
        // of the address is refused in the other program.
        QVERIFY(
            !finish(auth(*m_second).createUserWithEmailAndPassword("parent@example.com", "other-pw")).ok());
        // A new password set through one program ends the other's sign-in.
        const QString uid = m_first->backend().identities().byEmail("parent@example.com")->uid;
        m_clock->advance(2000);
        QVERIFY(finish(m_first->backend().identities().setPassword(uid, "new-pw-123")).ok());
        QVERIFY(!finish(auth(*m_second).getIdToken(true)).ok());
    }

    // A program that does not serve makes an identity: the serving one sets it up.
    void anIdentityMadeElsewhereIsSetUpByTheServingProgram()
    {
        QVERIFY(!m_second->backend().worker()->holdsLease());
        QVERIFY(
            finish(auth(*m_second).createUserWithEmailAndPassword("other@example.com", "pw-123456")).ok());
        const QString uid = m_second->backend().identities().byEmail("other@example.com")->uid;
        QTRY_VERIFY_WITH_TIMEOUT(
            finish(m_first->backend().store()->doc("users/" + uid).get()).value().exists(), 10'000);
    }

    // An e-mail code one program issued the other accepts, once.
    void actionCodesAreUsedOnceAcrossPrograms()
    {
        const auto issued = m_first->backend().actionCodes().issue("signIn", "parent@example.com");
        QVERIFY(issued.ok());
        QVERIFY(m_second->backend().actionCodes().check(issued.value().code).ok());
        QVERIFY(m_second->backend().actionCodes().consume(issued.value().code, "signIn").ok());
        QVERIFY(!m_first->backend().actionCodes().consume(issued.value().code, "signIn").ok());
        QVERIFY(!m_second->backend().actionCodes().check(issued.value().code).ok());
    }

    // Changes made by both programs, one after another on stale copies, are all kept.
    void changesOfBothProgramsAreKept()
    {
        IdentityRegistry one(folder("shared-identities.json"));
        IdentityRegistry two(folder("shared-identities.json"));
        for (int i = 0; i < 5; ++i) {
            QVERIFY(finish(one.create(QStringLiteral("a%1@example.com").arg(i), "", "password")).ok());
            QVERIFY(finish(two.create(QStringLiteral("b%1@example.com").arg(i), "", "password")).ok());
        }
        QCOMPARE(one.all().size(), 10);
        QCOMPARE(IdentityRegistry(folder("shared-identities.json")).all().size(), 10);
    }

    // An address another program wrote in capitals or with spaces still finds its identity, so
    // its owner signs in and nobody takes the address again (found by fuzzing the file).
    void anAddressWrittenOtherwiseStillFindsItsIdentity()
    {
        QFile file(folder("written-otherwise.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"([{"uid":"u1","email":"PARENT@example.com","providers":["password"]},)"
                   R"({"uid":"u2","email":" other@example.com "}])");
        file.close();
        IdentityRegistry identities(file.fileName());
        QCOMPARE(identities.byEmail("parent@example.com").value_or(Identity {}).uid, QStringLiteral("u1"));
        QCOMPARE(identities.byEmail("Parent@Example.com").value_or(Identity {}).uid, QStringLiteral("u1"));
        QCOMPARE(identities.byEmail("other@example.com").value_or(Identity {}).uid, QStringLiteral("u2"));
        QVERIFY(!finish(identities.create("parent@example.com", "", "password")).ok());
    }

    // A mail whose address another program wrote in capitals or with blanks is still the one
    // found for that address (the input the outbox's fuzz target failed on).
    void aMailWrittenOtherwiseIsFoundForItsAddress()
    {
        const QString root = qEnvironmentVariable("ZENTAVO_SOURCE_DIR", QStringLiteral("."));
        QFile found(root + "/fuzz/backend/crashes/outbox/address_in_capitals");
        QVERIFY(found.open(QIODevice::ReadOnly));
        const QString mails = folder("outbox");
        QVERIFY(QDir().mkpath(mails));
        QFile file(QDir(mails).filePath("000000000000001-000001.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(found.readAll());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const Outbox outbox(mails);
        QCOMPARE(outbox.all().size(), 1);
        for (const QString& address :
            { QStringLiteral("parent@example.com"), QStringLiteral(" PARENT@example.com ") })
            QCOMPARE(outbox.latestTo(address).value_or(Outbox::Mail {}).subject, QStringLiteral("Your code"));
    }

    // The serving program says so in the family folder; when it ends the other takes over.
    void theOtherProgramTakesOverWhenTheServingOneEnds()
    {
        QVERIFY(QFile::exists(servingFile()));
        QVERIFY(!m_second->backend().worker()->holdsLease());
        m_first.reset();
        QVERIFY(!QFile::exists(servingFile()));
        // In one process the first program's process still runs: the lease runs out instead.
        m_clock->advance(BackgroundWorker::leaseMs + BackgroundWorker::renewMs);
        QTRY_VERIFY(m_second->backend().worker()->holdsLease());
        QTRY_VERIFY(QFile::exists(servingFile()));
        QFile file(servingFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(JsonCodec::parse(file.readAll()).toMap().value("pid").toInteger(),
            QCoreApplication::applicationPid());
    }
};

QTEST_GUILESS_MAIN(TestFamilyFolder)
#include "test_family_folder.moc"
