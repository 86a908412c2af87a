#include "backend/background_worker.h"
#include "backend/device_function_handlers.h"
#include "backend/embedded_default.h"
#include "backend/local_backend.h"
#include "backend/loopback_http_server.h"
#include "backend/outbox.h"
#include "backend/pin_code_function_handler.h"
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/firebase_auth.h"
#include "cloud/firebase_auth_provider_impl.h"
#include "cloud/firebase_storage.h"
#include "cloud/firebase_storage_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/function_error_codes.h"
#include "cloud/http_error_codes.h"
#include "cloud/network_http_client.h"
#include "cloud/public_ip_lookup.h"
#include "cloud/query.h"
#include "cloud/query_snapshot.h"
#include "cloud/storage_metadata.h"
#include "cloud/storage_upload_task.h"
#include "foundation/json_codec.h"
#include "foundation/slow_digest.h"
#include "foundation/timestamp.h"
#include "model/avatar.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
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

// The status of the reply to `request` sent as it stands to the loopback server on `port`, as a
// web page or a script on this machine would send it; 0 without a reply.
int rawStatus(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    waitUntil([&] { return received.contains("\r\n\r\n"); }, 10'000);
    const QList<QByteArray> statusLine = received.left(received.indexOf("\r\n")).split(' ');
    return statusLine.size() >= 2 ? statusLine.at(1).toInt() : 0;
}

// A POST of a function, with these header lines ("Name: value\r\n" each).
QByteArray functionRequest(const QByteArray& function, const QByteArray& headerLines)
{
    const QByteArray body = "{}";
    return "POST /functions/" + function + " HTTP/1.1\r\n" + headerLines
        + "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

// The embedded default as start-up builds it, and the functions that need the store.
class TestEmbeddedDefault : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EmbeddedDefault> m_cloud;

    std::shared_ptr<DocumentDatabase> admin() const { return m_cloud->backend().store(); }

    // A person of family "acc-1" with an avatar of the role.
    void addPerson(const QString& uid, const QString& address, UserType role)
    {
        const DocumentMap user { { "accountsMap", DocumentMap { { "acc-1", "Family" } } },
            { "avatarsMap", DocumentMap {} }, { "email", address }, { "name", uid } };
        QVERIFY(finish(admin()->doc("users/" + uid).set(user)).ok());
        Avatar::Fields fields;
        fields.userType = role;
        fields.userId = uid;
        fields.name = uid;
        QVERIFY(finish(
            admin()->doc("accounts/acc-1/avatars/av-" + uid).set(Avatar("av-" + uid, fields).forRequest()))
                    .ok());
    }

    // The program closed and started again on the same folder, its backend with it.
    void restart()
    {
        m_cloud.reset();
        auto opened = EmbeddedDefault::open({ m_dir->path(), settingsMap(), false });
        QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().toString()));
        m_cloud = opened.takeValue();
    }

    QList<DocumentSnapshot> heartbeats()
    {
        return finish(admin()->collection(DeviceFunctionHandlers::heartbeatCollection).get())
            .value()
            .documents();
    }

private Q_SLOTS:
    void initTestCase() { SlowDigest::setIterations(1000); }

    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000);
        m_dir = std::make_unique<QTemporaryDir>();
        auto opened = EmbeddedDefault::open({ m_dir->path(), settingsMap(), false });
        QVERIFY2(opened.ok(), opened.ok() ? "" : qPrintable(opened.error().toString()));
        m_cloud = opened.takeValue();
    }

    void cleanup()
    {
        m_cloud.reset();
        m_dir.reset();
        m_clock.reset();
    }

    // A parent of "acc-1" signed in on this program, and the family's PC "pc-1".
    void signInParentWithPc()
    {
        auto& auth = *m_cloud->auth().auth();
        QVERIFY(finish(auth.createUserWithEmailAndPassword("parent@example.com", "pw-123456")).ok());
        Identity identity = *m_cloud->backend().identities().byEmail("parent@example.com");
        identity.claims.insert(QLatin1String(ClaimNames::accountId), "acc-1");
        QVERIFY(m_cloud->backend().identities().update(identity).ok());
        QVERIFY(finish(auth.getIdToken(true)).ok());
        QVERIFY(
            finish(admin()->doc("devices/pc-1").set({ { "accountIds", DocumentList { "acc-1" } } })).ok());
        QVERIFY(
            finish(admin()->doc("devices/pc-2").set({ { "accountIds", DocumentList { "acc-2" } } })).ok());
    }

    void heartbeatsKeepOneSamplePerDeviceAndMinute()
    {
        signInParentWithPc();
        const DocumentMap beat { { "deviceId", "pc-1" }, { "accountId", "acc-1" }, { "userId", "u-1" },
            { "ip", "127.0.0.1" }, { "avatarId", "kid-1" }, { "deviceTimezone", "none" },
            { "deviceTime", 1'767'358'245 }, { "appVersion", "1.0.0 + 7" } };
        const auto send = [this](const DocumentMap& body) {
            return finish(m_cloud->functions().callPlain(
                              "heartbeatDesktop", body, 0, FunctionClient::Bearer::IfSignedIn))
                .value()
                .status;
        };
        QCOMPARE(send(beat), 200);
        m_clock->advance(10'000); // the same minute
        QCOMPARE(send(beat), 200);
        QList<DocumentSnapshot> samples = heartbeats();
        QCOMPARE(samples.size(), 1);
        const DocumentMap& sample = samples.first().data();
        QCOMPARE(sample.value("deviceId"), DocumentValue("pc-1"));
        QCOMPARE(sample.value("accountId"), DocumentValue("acc-1"));
        QCOMPARE(sample.value("avatarId"), DocumentValue("kid-1"));
        QCOMPARE(sample.value("lastHeartBeatAt"),
            DocumentValue(Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs())));
        QVERIFY(!sample.contains("isDeviceLocked"));
        // The beat marks the PC as running, for its last active time.
        const DocumentMap pc = finish(admin()->doc("devices/pc-1").get()).value().data();
        QCOMPARE(pc.value("desktopData").toMap().value("lastRunningAt"),
            DocumentValue(Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs())));
        QCOMPARE(pc.value("accountIds"), DocumentValue(DocumentList { "acc-1" }));

        // A beat of the family's member that names no account is kept, its account null.
        m_clock->advance(60'000);
        QCOMPARE(send(DocumentMap { { "deviceId", "pc-1" } }), 200);
        QCOMPARE(heartbeats().size(), 2);
        QVERIFY(heartbeats().last().data().value("accountId").isNull());

        // A month later only the new sample is left (the wall clock jumps: running a month
        // of the store's 100 ms change polls one by one would take hours).
        m_clock->setNow(m_clock->nowMs() + DeviceFunctionHandlers::heartbeatRetentionMs + 60'000);
        QCOMPARE(send(beat), 200);
        QCOMPARE(heartbeats().size(), 1);

        QCOMPARE(send(DocumentMap {}), 400);

        // Nobody signed in: the beat carries no token and is not recorded.
        QVERIFY(finish(m_cloud->auth().auth()->signOut()).ok());
        m_clock->advance(60'000);
        QCOMPARE(send(DocumentMap { { "deviceId", "pc-1" } }), 401);
        QCOMPARE(heartbeats().size(), 1);
    }

    // Every beat needs the ID token of a member of the device's family: a script on the PC
    // cannot keep a stopped program's device looking alive on the parents' chart.
    void heartbeatsNeedAMemberOfTheDevicesFamily_data()
    {
        QTest::addColumn<QString>("token"); // "own", "none", "forged", "other family" or "no family"
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<int>("status");
        QTest::newRow("the member's token, the family's PC") << "own"
                                                             << "acc-1"
                                                             << "pc-1" << 200;
        QTest::newRow("a token of another account") << "own"
                                                    << "acc-2"
                                                    << "pc-2" << 403;
        QTest::newRow("no token with an account") << "none"
                                                  << "acc-1"
                                                  << "pc-1" << 401;
        QTest::newRow("a token that does not verify") << "forged"
                                                      << "acc-1"
                                                      << "pc-1" << 401;
        QTest::newRow("another family's PC") << "own"
                                             << "acc-1"
                                             << "pc-2" << 403;
        QTest::newRow("an unknown PC") << "own"
                                       << "acc-1"
                                       << "pc-9" << 403;
        QTest::newRow("another family's member's token") << "other family"
                                                         << "acc-1"
                                                         << "pc-1" << 403;
        QTest::newRow("a token of nobody's family") << "no family"
                                                    << ""
                                                    << "pc-1" << 403;
        // A beat that names no account.
        QTest::newRow("no token, no account") << "none"
                                              << ""
                                              << "pc-1" << 401;
        QTest::newRow("a bad token, no account") << "forged"
                                                 << ""
                                                 << "pc-1" << 401;
        QTest::newRow("another family's token for its own PC, no account") << "other family"
                                                                           << ""
                                                                           << "pc-1" << 403;
        QTest::newRow("the member's token, no account") << "own"
                                                        << ""
                                                        << "pc-1" << 200;
    }

    void heartbeatsNeedAMemberOfTheDevicesFamily()
    {
        QFETCH(QString, token);
        QFETCH(QString, accountId);
        QFETCH(QString, deviceId);
        QFETCH(int, status);
        signInParentWithPc();
        DocumentMap beat { { "deviceId", deviceId } };
        if (!accountId.isEmpty())
            beat.insert("accountId", accountId);
        const QByteArray body = JsonCodec::serialize(DocumentValue(beat));
        QList<QPair<QByteArray, QByteArray>> headers;
        if (token == "own") {
            const QString idToken = finish(m_cloud->auth().auth()->getIdToken()).value();
            headers.append(QPair<QByteArray, QByteArray>("Authorization", "Bearer " + idToken.toUtf8()));
        } else if (token == "other family" || token == "no family") {
            // A member of "acc-2", or somebody who signed up and has no family yet.
            auto made = finish(
                m_cloud->backend().identities().create("other@example.com", "pw-123456", "password"));
            QVERIFY(made.ok());
            Identity other = made.value();
            other.claims.remove(QLatin1String(ClaimNames::accountId));
            if (token == "other family")
                other.claims.insert(QLatin1String(ClaimNames::accountId), "acc-2");
            QVERIFY(m_cloud->backend().identities().update(other).ok());
            const QString idToken = m_cloud->backend().authority().mintIdToken(other);
            headers.append(QPair<QByteArray, QByteArray>("Authorization", "Bearer " + idToken.toUtf8()));
        } else if (token == "forged") {
            headers.append(
                QPair<QByteArray, QByteArray>("Authorization", "Bearer eyJhbGciOiJIUzI1NiJ9.e30.forged"));
        }
        const auto reply = finish(
            m_cloud->http().postJson(m_cloud->functions().functionUrl("heartbeatDesktop"), body, headers, 0));
        QCOMPARE(reply.value().status, status);
        // A refused beat leaves no sample for the device's chart, nor a last running time.
        QCOMPARE(heartbeats().size(), status == 200 ? 1 : 0);
        const DocumentMap pc = finish(admin()->doc("devices/pc-1").get()).value().data();
        const DocumentValue desktop = pc.value("desktopData");
        QCOMPARE(desktop.isMap() && desktop.toMap().contains("lastRunningAt"),
            status == 200 && !accountId.isEmpty());
    }

    void pairingCodesLeaveAHandOffForTenMinutes()
    {
        const auto reply = finish(m_cloud->functions().callPlain(
            "requestPairing", DocumentMap { { "deviceName", "DESK" }, { "platform", "Win32" } }));
        QCOMPARE(reply.value().status, 200);
        const DocumentMap answer = JsonCodec::parse(reply.value().body).toMap();
        const QString code = answer.value("pairingCode").toText();
        QVERIFY(QRegularExpression("^[A-Z0-9]{5}$").match(code).hasMatch());
        QCOMPARE(answer.value("url"), DocumentValue("http://127.0.0.1:8781/web"));
        const auto handOff = finish(admin()->doc("authentication/" + code).get());
        QVERIFY(handOff.value().exists());
        const DocumentMap& data = handOff.value().data();
        QCOMPARE(data.value("deviceName"), DocumentValue("DESK"));
        QCOMPARE(data.value("platform"), DocumentValue("Win32"));
        const Timestamp created = data.value("createdAt").toTimestamp();
        QCOMPARE(created, Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs()));
        QCOMPARE(data.value("ttl").toTimestamp(),
            Timestamp::fromMillisecondsSinceEpoch(m_clock->nowMs() + 600'000));

        QSet<QString> codes;
        for (int i = 0; i < 200; ++i) {
            codes.insert(DeviceFunctionHandlers::newPairingCode());
        }
        QVERIFY(codes.size() > 190);
        // Read off one screen and typed into another: nothing that passes for another sign.
        for (const QString& each : codes) {
            QCOMPARE(each.size(), 5);
            for (const QChar sign : each) {
                QVERIFY2(!QStringLiteral("O0I1").contains(sign), qPrintable(each));
                QVERIFY2(QString::fromLatin1(DeviceFunctionHandlers::pairingCodeAlphabet).contains(sign),
                    qPrintable(each));
            }
        }
    }

    void downloadAddressesAreServedOnLoopback_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tokenChange");
        QTest::addColumn<int>("status");
        QTest::addRow("matching token") << "report_issue/shot.png"
                                        << "" << 200;
        QTest::addRow("wrong token") << "report_issue/shot.png"
                                     << "wrong" << 403;
        QTest::addRow("no token, private folder") << "report_issue/shot.png"
                                                  << "none" << 403;
        QTest::addRow("no token, public picture") << "avatar/kid.png"
                                                  << "none" << 200;
        QTest::addRow("missing object") << "report_issue/gone.png"
                                        << "" << 404;
        QTest::addRow("encoded dot dot") << "%2e%2e%2Fsecret"
                                         << "" << 400;
        QTest::addRow("encoded slash dot dot") << "avatar%2F..%2F..%2Fx"
                                               << "" << 400;
    }

    void downloadAddressesAreServedOnLoopback()
    {
        QFETCH(QString, path);
        QFETCH(QString, tokenChange);
        QFETCH(int, status);
        m_cloud->database()->setPrincipal(Principal::user("staff",
            DocumentMap {
                { QLatin1String(ClaimNames::role), QString::fromLatin1(ClaimNames::superAdminRole) } }));
        std::shared_ptr<FirebaseStorage> storage = m_cloud->storage().storage();
        StorageMetadata metadata;
        metadata.contentType = QStringLiteral("image/png");
        for (const QString& seeded :
            { QStringLiteral("report_issue/shot.png"), QStringLiteral("avatar/kid.png") }) {
            QVERIFY(finish(storage->ref(seeded).putData("PNGDATA", metadata)->result()).ok());
        }
        QString address;
        if (path.contains("shot.png") || path.contains("kid.png")) {
            address = finish(storage->ref(path).getDownloadURL()).value();
        } else {
            address = "http://127.0.0.1:8781/storage/v0/b/main-bucket/o/" + path + "?alt=media&token=x";
        }
        QVERIFY(address.startsWith("http"));
        if (tokenChange == "wrong") {
            address = address.section("&token=", 0, 0) + "&token=00000000-0000-4000-8000-000000000000";
        } else if (tokenChange == "none") {
            address = address.section("&token=", 0, 0);
        }

        LoopbackHttpServer server(
            [this](HttpRequest request) { return m_cloud->backend().serve(std::move(request)); });
        QVERIFY(server.listen());
        QUrl url(address, QUrl::StrictMode);
        url.setPort(server.port());
        NetworkHttpClient network;
        const auto reply = finish(network.get(url));
        QVERIFY2(reply.ok(), qPrintable(reply.ok() ? QString() : reply.error().toString()));
        QCOMPARE(reply.value().status, status);
        if (status == 200) {
            QCOMPARE(reply.value().body, QByteArray("PNGDATA"));
            QCOMPARE(reply.value().header("Content-Type"), QByteArray("image/png"));
        }
    }

    // The loopback port of the settings may be another program's: this backend then serves on a
    // free one, and the links it mails (and the pairing link) name the port that reaches it.
    void mailedLinksNameThePortThisBackendServes_data()
    {
        QTest::addColumn<bool>("portTaken");
        QTest::newRow("configured port free") << false;
        QTest::newRow("configured port held by another program") << true;
    }
    void mailedLinksNameThePortThisBackendServes()
    {
        QFETCH(bool, portTaken);
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost));
        const quint16 configured = other.serverPort();
        if (!portTaken)
            other.close();
        QTemporaryDir dir;
        DocumentMap settings = settingsMap();
        const QString base = "http://127.0.0.1:" + QString::number(configured);
        settings.insert("baseUrl", base + "/web");
        settings.insert("functionsBaseUrl", base + "/functions");
        auto opened = EmbeddedDefault::open({ dir.path(), settings, true });
        QVERIFY(opened.ok());
        const std::unique_ptr<EmbeddedDefault> cloud = opened.takeValue();
        QVERIFY(cloud->server());
        const quint16 served = cloud->server()->port();
        QCOMPARE(served == configured, !portTaken);

        QVERIFY(finish(cloud->functions().sendSignInLink("mia@example.com", "acc-1", "/confirm")).ok());
        const auto mail = cloud->backend().outbox().latestTo("mia@example.com");
        QVERIFY(mail && !mail->links.isEmpty());
        const QString servedBase = "http://127.0.0.1:" + QString::number(served);
        QVERIFY2(
            mail->links.first().startsWith(servedBase + "/web/confirm?"), qPrintable(mail->links.first()));

        // That port reaches this backend: a pairing code asked for over it names it as well.
        NetworkHttpClient network;
        const auto reply = finish(network.postJson(QUrl(servedBase + "/functions/requestPairing"),
            JsonCodec::serialize(
                DocumentValue(DocumentMap { { "deviceName", "PC" }, { "platform", "Win32" } }))));
        QVERIFY2(reply.ok(), qPrintable(reply.ok() ? QString() : reply.error().toString()));
        QCOMPARE(reply.value().status, 200);
        QCOMPARE(JsonCodec::parse(reply.value().body).toMap().value("url").toText(), servedBase + "/web");
    }

    // In a family folder a program that does not serve (another holds the family's lease) names
    // the serving program's port.
    void aProgramThatDoesNotServeNamesTheFamilysServer()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost));
        const QString base = "http://127.0.0.1:" + QString::number(other.serverPort());
        DocumentMap settings = settingsMap();
        settings.insert("baseUrl", base + "/web");
        settings.insert("functionsBaseUrl", base + "/functions");
        QTemporaryDir family;
        QTemporaryDir first;
        QTemporaryDir second;
        auto serving = EmbeddedDefault::open({ first.path(), settings, true, family.path() });
        QVERIFY(serving.ok());
        const std::unique_ptr<EmbeddedDefault> holder = serving.takeValue();
        // The lease is taken a moment after the start.
        for (int i = 0; i < 200 && !holder->server(); ++i) {
            QCoreApplication::processEvents();
            m_clock->advance(50);
        }
        QVERIFY(holder->server());
        auto opened = EmbeddedDefault::open({ second.path(), settings, true, family.path() });
        QVERIFY(opened.ok());
        const std::unique_ptr<EmbeddedDefault> follower = opened.takeValue();
        QVERIFY(!follower->server());

        QVERIFY(finish(follower->functions().sendSignInLink("mia@example.com", "acc-1", "/confirm")).ok());
        const auto mail = follower->backend().outbox().latestTo("mia@example.com");
        QVERIFY(mail && !mail->links.isEmpty());
        QVERIFY2(mail->links.first().startsWith(
                     "http://127.0.0.1:" + QString::number(holder->server()->port()) + "/web/confirm?"),
            qPrintable(mail->links.first()));
    }

    // The loopback server answers only requests meant for it: the Host names it, and an Origin,
    // when there is one, is its own or the web application's. A page open in a browser on this
    // machine (or one whose name was made to resolve to 127.0.0.1) cannot drive the backend.
    void requestsAreAnsweredOnlyForThisServerAndItsOrigins_data()
    {
        QTest::addColumn<QString>("host"); // "%p" stands for the port served
        QTest::addColumn<QString>("origin"); // none when empty
        QTest::addColumn<int>("status");
        QTest::newRow("own host, no origin") << "127.0.0.1:%p"
                                             << "" << 200;
        QTest::newRow("own host by name") << "localhost:%p"
                                          << "" << 200;
        QTest::newRow("a foreign host") << "rebound.example:%p"
                                        << "" << 421;
        QTest::newRow("the loopback on another port") << "127.0.0.1:1"
                                                      << "" << 421;
        QTest::newRow("no host") << ""
                                 << "" << 400;
        QTest::newRow("own origin") << "127.0.0.1:%p"
                                    << "http://127.0.0.1:%p" << 200;
        QTest::newRow("own origin by name") << "127.0.0.1:%p"
                                            << "http://localhost:%p" << 200;
        QTest::newRow("a foreign origin") << "127.0.0.1:%p"
                                          << "https://games.example" << 403;
        QTest::newRow("another program's origin on loopback") << "127.0.0.1:%p"
                                                              << "http://127.0.0.1:1" << 403;
        QTest::newRow("a local file or sandboxed frame") << "127.0.0.1:%p"
                                                         << "null" << 403;
        QTest::newRow("the web application's origin") << "127.0.0.1:%p"
                                                      << "https://console.zentavo.example" << 200;
        QTest::newRow("the web application's host on another scheme")
            << "127.0.0.1:%p"
            << "http://console.zentavo.example" << 403;
    }
    void requestsAreAnsweredOnlyForThisServerAndItsOrigins()
    {
        QFETCH(QString, host);
        QFETCH(QString, origin);
        QFETCH(int, status);
        QTemporaryDir dir;
        DocumentMap settings = settingsMap();
        // The web application lives elsewhere; its pages call the backend.
        settings.insert("baseUrl", "https://console.zentavo.example/web");
        auto opened = EmbeddedDefault::open({ dir.path(), settings, true });
        QVERIFY(opened.ok());
        const std::unique_ptr<EmbeddedDefault> cloud = opened.takeValue();
        QVERIFY(cloud->server());
        const QString port = QString::number(cloud->server()->port());
        QByteArray headers;
        if (!host.isEmpty())
            headers += "Host: " + QString(host).replace("%p", port).toLatin1() + "\r\n";
        if (!origin.isEmpty())
            headers += "Origin: " + QString(origin).replace("%p", port).toLatin1() + "\r\n";
        const int before = cloud->server()->requestCount();
        QCOMPARE(rawStatus(cloud->server()->port(), functionRequest("getAppTime", headers)), status);
        // A refused request never reaches the backend.
        QCOMPARE(cloud->server()->requestCount() - before, status == 200 ? 1 : 0);
    }

    // Two programs on two data folders (two accounts of the machine, or two families) get two
    // backends, each on a port of its own, named in its folder; each reaches its own backend, in
    // process and over its port, and the other's address refuses the other's host.
    void twoDataFoldersServeTwoBackendsEachOnItsOwnPort()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 configuredPort = probe.serverPort();
        const QString configured = "http://127.0.0.1:" + QString::number(configuredPort);
        probe.close();
        DocumentMap settings = settingsMap();
        settings.insert("baseUrl", configured + "/web");
        settings.insert("functionsBaseUrl", configured + "/functions");
        QTemporaryDir firstFolder;
        QTemporaryDir secondFolder;
        auto firstOpened = EmbeddedDefault::open({ firstFolder.path(), settings, true });
        auto secondOpened = EmbeddedDefault::open({ secondFolder.path(), settings, true });
        QVERIFY(firstOpened.ok() && secondOpened.ok());
        std::unique_ptr<EmbeddedDefault> first = firstOpened.takeValue();
        std::unique_ptr<EmbeddedDefault> second = secondOpened.takeValue();
        QVERIFY(first->server() && second->server());
        QVERIFY(first->server()->port() != second->server()->port());

        NetworkHttpClient network;
        for (EmbeddedDefault* cloud : { first.get(), second.get() }) {
            const QString base = "http://127.0.0.1:" + QString::number(cloud->server()->port());
            // The folder names the address it serves, for the programs and rules that reach it.
            QFile serving(
                QDir(cloud->backend().settings().dataFolder).filePath(BackgroundWorker::servingFile));
            QVERIFY(serving.open(QIODevice::ReadOnly));
            QCOMPARE(
                JsonCodec::parse(serving.readAll()).toMap().value("address").toText(), base + "/functions");

            // In process: the program's own call.
            const auto own = finish(cloud->functions().callPlain(
                "requestPairing", DocumentMap { { "deviceName", "PC" }, { "platform", "Linux" } }));
            QVERIFY(own.ok());
            QCOMPARE(own.value().status, 200);
            const DocumentMap ownReply = JsonCodec::parse(own.value().body).toMap();
            QCOMPARE(ownReply.value("url").toText(), base + "/web");
            // Over its port: the code asked for lands in this program's store, not the other's.
            const auto remote = finish(network.postJson(QUrl(base + "/functions/requestPairing"),
                JsonCodec::serialize(DocumentValue(DocumentMap { { "deviceName", "PC" } }))));
            QVERIFY2(remote.ok(), qPrintable(remote.ok() ? QString() : remote.error().toString()));
            QCOMPARE(remote.value().status, 200);
            const QString code = JsonCodec::parse(remote.value().body).toMap().value("pairingCode").toText();
            EmbeddedDefault* other = cloud == first.get() ? second.get() : first.get();
            QVERIFY(finish(cloud->backend().store()->doc("authentication/" + code).get()).value().exists());
            QVERIFY(!finish(other->backend().store()->doc("authentication/" + code).get()).value().exists());
            // The other program's address is not this server's.
            const QByteArray misdirected
                = "Host: 127.0.0.1:" + QByteArray::number(other->server()->port()) + "\r\n";
            QCOMPARE(rawStatus(cloud->server()->port(), functionRequest("getAppTime", misdirected)), 421);
        }

        // The port is the folder's own: the program that had to move keeps its port across a
        // restart, also once the configured one is free, so the links it mailed still lead to it.
        const quint16 firstPort = first->server()->port();
        const quint16 secondPort = second->server()->port();
        QCOMPARE(firstPort, configuredPort);
        first.reset();
        second.reset();
        auto reopened = EmbeddedDefault::open({ secondFolder.path(), settings, true });
        QVERIFY(reopened.ok());
        QVERIFY(reopened.value()->server());
        QCOMPARE(reopened.value()->server()->port(), secondPort);
    }

    void publicAddressComesFromTheSettingsOrTheLookup_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addRow("configured answer") << "127.0.0.1" << 0 << QByteArray() << "127.0.0.1";
        QTest::addRow("looked up") << "" << 200 << QByteArray("203.0.113.7\n") << "203.0.113.7";
        QTest::addRow("not an address") << "" << 200 << QByteArray("<html>") << function_error::invalidReply;
        QTest::addRow("IPv6 is not asked for")
            << "" << 200 << QByteArray("2001:db8::1") << function_error::invalidReply;
        QTest::addRow("server error")
            << "" << 500 << QByteArray("203.0.113.7") << function_error::invalidReply;
        QTest::addRow("unreachable") << "" << -1 << QByteArray() << http_error::unavailable;
        QTest::addRow("timeout") << "" << -2 << QByteArray() << http_error::timeout;
    }

    void publicAddressComesFromTheSettingsOrTheLookup()
    {
        QFETCH(QString, configured);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const QUrl service("https://ip.example/");
        FakeHttpClient http;
        if (status > 0) {
            http.reply("GET", service, status, body);
        } else if (status == -2) {
            http.fail("GET", service, http_error::timeout);
        }
        PublicIpLookup lookup(http, configured, service);
        const auto outcome = finish(lookup.lookup());
        QCOMPARE(outcome.ok() ? outcome.value() : outcome.error().code(), expected);
        QCOMPARE(http.requests().size(), configured.isEmpty() ? 1 : 0);
        if (!configured.isEmpty()) {
            // The set address stays for every later lookup.
            QCOMPARE(finish(lookup.lookup()).value(), configured);
            QCOMPARE(http.requests().size(), 0);
            return;
        }
        QCOMPARE(http.lastRequest().timeoutMs, PublicIpLookup::timeoutMs);
    }

    void pinCodesGoOnlyToManagersAFewTimesAnHour_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("accountId");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addRow("manager") << "Parent@Example.com"
                                 << "acc-1"
                                 << "3,0,25,7" << 200;
        QTest::addRow("child of the account") << "kid@example.com"
                                              << "acc-1"
                                              << "3,0,25,7" << 403;
        QTest::addRow("manager of another account") << "parent@example.com"
                                                    << "acc-2"
                                                    << "3,0,25,7" << 403;
        QTest::addRow("unknown address") << "nobody@example.com"
                                         << "acc-1"
                                         << "3,0,25,7" << 403;
        QTest::addRow("letter out of range") << "parent@example.com"
                                             << "acc-1"
                                             << "3,0,26,7" << 400;
        QTest::addRow("three letters") << "parent@example.com"
                                       << "acc-1"
                                       << "3,0,25" << 400;
    }

    void pinCodesGoOnlyToManagersAFewTimesAnHour()
    {
        QFETCH(QString, email);
        QFETCH(QString, accountId);
        QFETCH(QString, code);
        QFETCH(int, status);
        addPerson("u-parent", "parent@example.com", UserType::ACCOUNT_MANAGER);
        addPerson("u-kid", "kid@example.com", UserType::CHILD);

        const DocumentMap request { { "email", email }, { "accountId", accountId },
            { "verificationCode", code } };
        const auto sent = finish(m_cloud->functions().sendPinVerificationCode(email, accountId, code));
        QCOMPARE(finish(m_cloud->functions().callPlain("sendPinVerificationCode", request)).value().status,
            status);
        QCOMPARE(sent.value().has_value(), status != 200);
        const auto mail = m_cloud->backend().outbox().latestTo(email);
        QCOMPARE(mail.has_value(), status == 200);
        if (status != 200) {
            return;
        }
        QVERIFY(mail->text.contains("DAZH"));
        QVERIFY(!mail->text.contains("3,0,25,7"));
        // Two sent so far; the third passes, the fourth within the hour does not.
        QCOMPARE(
            finish(m_cloud->functions().callPlain("sendPinVerificationCode", request)).value().status, 200);
        QCOMPARE(
            finish(m_cloud->functions().callPlain("sendPinVerificationCode", request)).value().status, 429);
        m_clock->advance(PinCodeFunctionHandler::windowMs);
        QCOMPARE(
            finish(m_cloud->functions().callPlain("sendPinVerificationCode", request)).value().status, 200);
    }

    void pinCodeLimitSurvivesARestart()
    {
        addPerson("u-parent", "parent@example.com", UserType::ACCOUNT_MANAGER);
        const DocumentMap request { { "email", "parent@example.com" }, { "accountId", "acc-1" },
            { "verificationCode", "3,0,25,7" } };
        const auto status = [this, &request] {
            return finish(m_cloud->functions().callPlain("sendPinVerificationCode", request)).value().status;
        };
        QCOMPARE(status(), 200);
        QCOMPARE(status(), 200);
        restart();
        QCOMPARE(status(), 200);
        restart();
        QCOMPARE(status(), 429);
        m_clock->advance(PinCodeFunctionHandler::windowMs);
        restart();
        QCOMPARE(status(), 200);
    }

    void signedInUsersReachStorageWithTheirClaims()
    {
        auto& auth = *m_cloud->auth().auth();
        QVERIFY(finish(auth.createUserWithEmailAndPassword("parent@example.com", "pw-123456")).ok());
        Identity identity = *m_cloud->backend().identities().byEmail("parent@example.com");
        identity.claims.insert(QLatin1String(ClaimNames::accountId), "acc-1");
        QVERIFY(m_cloud->backend().identities().update(identity).ok());
        std::shared_ptr<FirebaseStorage> logs = m_cloud->storage().storageFor("logs-bucket");
        const StorageReference own = logs->ref("zentavo_logs/acc-1/pc-1/log.txt");
        QCOMPARE(finish(own.putString("x")->result()).error().code(), QStringLiteral("unauthorized"));
        QVERIFY(finish(auth.getIdToken(true)).ok());
        QVERIFY(finish(own.putString("x")->result()).ok());
        QVERIFY(!finish(logs->ref("zentavo_logs/acc-2/pc-1/log.txt").putString("x")->result()).ok());
        QVERIFY(finish(auth.signOut()).ok());
        QVERIFY(!finish(own.putString("y")->result()).ok());
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedDefault)
#include "test_embedded_default.moc"
