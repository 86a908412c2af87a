/*
 * Speaks the store protocol to a server in the same process, one binary WebSocket frame for each
 * message. A frame arrives at the loopback HTTP server, which hands the upgraded socket to the
 * protocol server; the replies are decoded into the test client's list, and the tests take them
 * out by request id or listener id. init() builds the clock, store, tokens and both servers anew
 * for each run, and cleanup() takes them down in the order their uses demand. Documents change
 * either through a client's commit, which the access rules judge, or through the fixture's admin
 * access. Time moves when a test advances the fake clock, while the waits for messages run in real
 * time.
 */
#include "backend/applied_write_ids.h"
#include "backend/loopback_http_server.h"
#include "backend/store_protocol_server.h"
#include "backend/token_service.h"
#include "backend/token_signing_key.h"
#include "cloud/claim_names.h"
#include "cloud/field_value.h"
#include "cloud/store_error.h"
#include "cloud/store_message_codec.h"
#include "cloud/value_codec.h"
#include "cloud/write_batch.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/document_value_printing.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/wait_until.h"

#include <QTest>
#include <QWebSocket>

#include <functional>

using namespace zentavo;

namespace {

// The longest wait for one condition, in real milliseconds; advancing the fake clock is no part of
// it.
constexpr int kProtocolWaitMs = 10'000;

// A client of the protocol's own, on a raw WebSocket: it sends messages as given and keeps
// every message it receives.
class RawProtocolClient {
public:
    // Connects the signals before it opens the socket, so that no early frame or closing is
    // missed. Opening only begins here; opened() waits for it.
    explicit RawProtocolClient(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray& frame) {
            Outcome<StoreMessage> message = StoreMessageCodec::decode(frame);
            // A failed check returns from this lambda and marks the test as failed; the broken
            // frame is not added to the list.
            QVERIFY2(message.ok(), "the server sent a message that does not read back");
            received.append(message.takeValue());
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] {
            closed = true;
            closeCode = socket.closeCode();
        });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/store/v1").arg(port)));
    }

    // False if the connection hasn't come up within the wait.
    bool opened()
    {
        return waitUntil(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; }, kProtocolWaitMs);
    }

    // Sends the message with the request id it has, or without one. request() is the way to have
    // an id chosen.
    void send(const StoreMessage& message) { socket.sendBinaryMessage(StoreMessageCodec::encode(message)); }

    // The first received message that passes, taken out of the list; none after the wait.
    std::optional<StoreMessage> take(const std::function<bool(const StoreMessage&)>& passes)
    {
        // Kept outside the lambda because the wait can also end without a message, when the
        // connection closes.
        std::optional<StoreMessage> found;
        waitUntil(
            [&] {
                // Looks from the oldest message on and removes the match, so that no message is
                // counted twice. Others stay for later: with a snapshot of listener 2 and the
                // answer to request 5 in the list, asking for the answer leaves the snapshot in
                // place.
                for (qsizetype i = 0; i < received.size(); ++i) {
                    if (passes(received.at(i))) {
                        found = received.takeAt(i);
                        return true;
                    }
                }
                // A closed connection brings nothing more, so the wait ends early. The list is
                // searched first, so an error sent just before the closing is still found.
                return closed;
            },
            kProtocolWaitMs);
        return found;
    }

    // Takes any type but a snapshot: a result, a welcome, a pong or an error all count as the
    // answer.
    std::optional<StoreMessage> answerTo(qint64 rid)
    {
        return take([rid](const StoreMessage& m) {
            return m.requestId == rid && m.type != StoreMessage::Type::Snapshot;
        });
    }

    // Sends the request with a request id of its own and waits for its answer.
    StoreMessage request(StoreMessage message)
    {
        // Replaces whatever id the message had, so the same message can be sent again and its
        // second answer told from the first.
        message.requestId = nextRid++;
        send(message);
        std::optional<StoreMessage> answer = answerTo(*message.requestId);
        // A missing answer becomes an error with a code of its own, so that callers can compare
        // type and code without testing for an empty optional first.
        if (!answer) {
            StoreMessage none;
            none.type = StoreMessage::Type::Error;
            none.error = Error(QStringLiteral("no-answer"), QStringLiteral("No answer came"));
            return none;
        }
        return *answer;
    }

    // A listener's refusal counts here as well, so a test that expects data has to look at the
    // type or at the document.
    std::optional<StoreMessage> snapshotOf(qint64 lid)
    {
        return take([lid](const StoreMessage& m) {
            return m.listenerId == lid
                && (m.type == StoreMessage::Type::Snapshot || m.type == StoreMessage::Type::ListenError);
        });
    }

    // Whether a snapshot of the listener is among what came before a ping's answer: anything the
    // server had queued for the client comes before it.
    bool hasSnapshotBeforePing(qint64 lid)
    {
        StoreMessage ping;
        ping.type = StoreMessage::Type::Ping;
        // The ping marks the end of the wait: once its answer is here, so is whatever was sent
        // ahead of it. This shows that nothing came without waiting for a fixed time.
        const StoreMessage pong = request(ping);
        // Without a pong nothing is proven. The tests expect false, so true makes them fail here
        // instead of passing on a dead connection.
        if (pong.type != StoreMessage::Type::Pong) {
            return true;
        }
        // Looks without removing. Snapshots that were expected have to be taken out beforehand, or
        // they would be counted here.
        for (const StoreMessage& m : std::as_const(received)) {
            if (m.listenerId == lid && m.type == StoreMessage::Type::Snapshot) {
                return true;
            }
        }
        return false;
    }

    bool waitClosed()
    {
        return waitUntil([this] { return closed; }, kProtocolWaitMs);
    }

    // Open to the tests, which use it for what send() doesn't do: text frames, raw bytes and
    // closing.
    QWebSocket socket;
    // What has arrived and not been taken yet, in the order of arrival.
    QList<StoreMessage> received;
    bool closed = false;
    // Means something only once closed is true; until then it is just the starting value.
    QWebSocketProtocol::CloseCode closeCode = QWebSocketProtocol::CloseCodeNormal;
    qint64 nextRid = 1;
};

// An empty token asks for a connection that is signed out, which the server welcomes too. The
// version is a parameter so that a test can ask for one the server doesn't speak.
StoreMessage helloWith(const QString& token, qint64 version = StoreProtocol::version)
{
    StoreMessage m;
    m.type = StoreMessage::Type::Hello;
    m.protocolVersion = version;
    m.token = token;
    return m;
}

StoreMessage getOf(const QString& collection, const QString& id)
{
    StoreMessage m;
    m.type = StoreMessage::Type::Get;
    m.collectionPath = collection;
    m.id = id;
    return m;
}

// The listener id is the client's choice and names the listener in its snapshots. Without a resume
// point the first snapshot comes in any case; with one, it comes only if something has changed
// since.
StoreMessage listenTo(
    qint64 lid, const QString& collection, const QString& id, std::optional<qint64> resume = {})
{
    StoreMessage m;
    m.type = StoreMessage::Type::ListenDocument;
    m.listenerId = lid;
    m.collectionPath = collection;
    m.id = id;
    m.resume = resume;
    return m;
}

StoreMessage listenToQuery(qint64 lid, const QuerySpec& query, std::optional<qint64> resume = {})
{
    StoreMessage m;
    m.type = StoreMessage::Type::ListenQuery;
    m.listenerId = lid;
    m.query = query;
    m.resume = resume;
    return m;
}

// Without a write id nothing marks the commit as a repetition, so the same message sent again is
// judged anew.
StoreMessage commitOf(QList<WriteOperation> writes, const QString& writeId = {})
{
    StoreMessage m;
    m.type = StoreMessage::Type::Commit;
    m.writes = std::move(writes);
    m.writeId = writeId;
    return m;
}

// Values in the data may be sentinels: an increment of 2 merged into a document whose n is 0
// leaves n at 2.
WriteOperation mergeInto(const QString& collection, const QString& id, const DocumentMap& data)
{
    return WriteOperation { WriteOperation::Kind::Merge, collection, id, data, {} };
}

// Empty if the message has no error, so a comparison with an expected code fails cleanly instead
// of reading an absent error.
QString protocolErrorCode(const StoreMessage& m)
{
    return m.error ? m.error->code() : QString();
}

const QString kProtocolDenied = QString::fromLatin1(StoreErrorCode::permissionDenied);
const QString kProtocolInvalid = QString::fromLatin1(StoreErrorCode::invalidArgument);

} // namespace

// The store server through a raw WebSocket client on loopback: each message's main path, the
// store's access rules deciding for the token's principal, write ids applied once, faulty input
// refused without harm to the connection's other work, limits, and listeners resumed.
class TestStoreProtocolServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The server on the store file, on a PostgreSQL database and on several of them.
    void initTestCase_data()
    {
        // Rows added here are global: Qt Test runs each test function for every one of them,
        // combined with the function's own rows. Three engines and three rows make nine runs.
        StoreFixture::addEngineRows({ StoreEngine::Sqlite, StoreEngine::Postgres, StoreEngine::Sharded });
    }
    void init();
    void cleanup();
    void everyRequestIsAnsweredOnItsMainPath();
    void anotherFamilysDocumentsAreRefusedWhileOwnWorkGoesOn();
    void aTokenThatDoesNotVerifyEndsTheConnection_data();
    void aTokenThatDoesNotVerifyEndsTheConnection();
    void aTokenRunOutLeavesTheConnectionSignedOut();
    void aCommitSentAgainIsAppliedOnce();
    void faultyMessagesGetAnErrorAndTheOtherListenersGoOn_data();
    void faultyMessagesGetAnErrorAndTheOtherListenersGoOn();
    void aFrameOverTheLimitClosesTheConnection();
    void aResumedListenerGetsOnlyWhatChanged_data();
    void aResumedListenerGetsOnlyWhatChanged();
    void aClosedConnectionEndsItsListeners();
    void aSilentConnectionIsClosed();
    void aPageOfAnotherSiteCannotOpenTheProtocol();
    void answersPastTheSendQueueAreRefusedAndListenersGoOn();

private:
    // The server's own token service signs it at the clock's present time, so a test that has
    // moved the clock far ahead needs a new one.
    QString tokenOf(const QString& uid, const QString& account) const
    {
        return tokens_->mint(TokenService::Kind::Id, uid,
            DocumentMap { { ClaimNames::accountId, account }, { ClaimNames::email, uid + "@example.com" } });
    }
    // A client said hello with the token, its welcome taken.
    std::unique_ptr<RawProtocolClient> signedIn(const QString& token)
    {
        // Gives null if the connection doesn't come up or the welcome is missing or of another
        // version, so callers check the pointer before they use it.
        auto client = std::make_unique<RawProtocolClient>(http_->port());
        if (!client->opened()) {
            return nullptr;
        }
        const StoreMessage welcome = client->request(helloWith(token));
        if (welcome.type != StoreMessage::Type::Welcome
            || welcome.protocolVersion != StoreProtocol::version) {
            return nullptr;
        }
        return client;
    }

    // Made before everything else and dropped last, so that the others live entirely in its time.
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<StoreFixture> fixture_;
    // The protocol server is built on this service, so it has to be gone before the service is.
    std::unique_ptr<TokenService> tokens_;
    // Its upgrade taker calls server_ through the test object, so it has to stop before the
    // protocol server goes.
    std::unique_ptr<LoopbackHttpServer> http_;
    std::unique_ptr<StoreProtocolServer> server_;
};

void TestStoreProtocolServer::init()
{
    // Skips the test when the engine of this row can't be used here. The members are still null
    // then, which cleanup() copes with.
    if (const QString reason = StoreFixture::engineUnavailable(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    // A fixed start, so that the tests don't depend on the day they run.
    clock_ = std::make_unique<FakeClock>(1'767'358'245'000);
    fixture_ = std::make_unique<StoreFixture>();
    tokens_ = std::make_unique<TokenService>(
        QByteArray("the server's own secret"), TokenSigningKey::generate().takeValue());
    // Two families of the same shape, so a refusal can't come from a missing document. User u1
    // belongs to A and u3 to B. In A's session n starts at 0, the number the tests count from.
    QVERIFY(fixture_
                ->seed({ { "accounts/A", { { "name", "Family A" } } },
                    { "accounts/B", { { "name", "Family B" } } },
                    { "accounts/A/sessions/s1", { { "open", true }, { "n", 0 } } },
                    { "accounts/B/sessions/s1", { { "open", true } } },
                    { "users/u1", { { "accountsMap", DocumentMap { { "A", "Family A" } } } } },
                    { "users/u3", { { "accountsMap", DocumentMap { { "B", "Family B" } } } } } })
                .ok());

    // The server takes these over, so the tests see them only through what repeated commits do.
    Outcome<std::unique_ptr<AppliedWriteIds>> writeIds = AppliedWriteIds::open({});
    QVERIFY(writeIds.ok());
    server_ = std::make_unique<StoreProtocolServer>(fixture_->engine, *tokens_, writeIds.takeValue());
    // Plain HTTP requests have no route here; only the upgrade set below leads to the store.
    http_ = std::make_unique<LoopbackHttpServer>([](HttpRequest) -> QCoro::Task<HttpReply> {
        co_return HttpReply { 404, {}, "no such route" };
    });
    // Set before listening, so that the first connection already finds it.
    http_->setUpgradeTaker(QString::fromLatin1(StoreProtocol::path),
        [this](QTcpSocket* socket) { server_->handleConnection(socket); });
    QVERIFY(http_->listen());
}

// First the HTTP server, which hands connections on, then the protocol server, and only then the
// store and the tokens it works with.
void TestStoreProtocolServer::cleanup()
{
    http_.reset();
    server_.reset();
    fixture_.reset();
    tokens_.reset();
    clock_.reset();
}

void TestStoreProtocolServer::everyRequestIsAnsweredOnItsMainPath()
{
    std::unique_ptr<RawProtocolClient> client = signedIn(tokenOf("u1", "A"));
    QVERIFY(client);

    const StoreMessage found = client->request(getOf("accounts/A/sessions", "s1"));
    QCOMPARE(found.type, StoreMessage::Type::Result);
    QVERIFY(found.document && found.document->exists());
    QCOMPARE(found.document->data().value("open"), DocumentValue(true));
    // Kept in found for the commit below, which is to apply only while the document still has this
    // version.
    QVERIFY(found.documentVersion > 0);
    // A document that doesn't exist is a result, not an error: it is marked as missing and has
    // version 0.
    const StoreMessage missing = client->request(getOf("accounts/A/sessions", "none"));
    QVERIFY(missing.document && !missing.document->exists());
    QCOMPARE(missing.documentVersion, 0);

    StoreMessage query;
    query.type = StoreMessage::Type::Query;
    query.query = QuerySpec("accounts/A/sessions")
                      .withFilter(FieldPath::fromDotted("open"), QueryOperator::Equal, true);
    const StoreMessage rows = client->request(query);
    QCOMPARE(rows.type, StoreMessage::Type::Result);
    QVERIFY(rows.querySnapshot);
    QCOMPARE(rows.querySnapshot->size(), 1);
    QCOMPARE(rows.querySnapshot->documents().first().id(), QStringLiteral("s1"));

    // A listener gets two messages, the result that accepts it and then its first snapshot.
    // request() takes the first and snapshotOf() the second.
    QCOMPARE(client->request(listenTo(1, "accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QCOMPARE(
        client->request(listenToQuery(2, QuerySpec("accounts/A/sessions"))).type, StoreMessage::Type::Result);
    std::optional<StoreMessage> first = client->snapshotOf(1);
    QVERIFY(first && first->document);
    QCOMPARE(first->document->data().value("n"), DocumentValue(0));
    QVERIFY(client->snapshotOf(2));

    // A commit with a sentinel and an expected version: applied, and heard by both listeners.
    StoreMessage commit
        = commitOf({ mergeInto("accounts/A/sessions", "s1", { { "n", FieldValue::increment(2) } }) });
    // The version read at the start of the test. Nothing has written to the document since, so it
    // still holds.
    commit.expected = { ReadVersion { "accounts/A/sessions", "s1", found.documentVersion } };
    const StoreMessage committed = client->request(commit);
    QVERIFY2(committed.type == StoreMessage::Type::Result, qPrintable(protocolErrorCode(committed)));
    // Read past the protocol: 0 and an increment of 2 make 2.
    QCOMPARE(fixture_->read("accounts/A/sessions", "s1")->value("n"), DocumentValue(2));
    std::optional<StoreMessage> changed = client->snapshotOf(1);
    QVERIFY(changed && changed->document);
    QCOMPARE(changed->document->data().value("n"), DocumentValue(2));
    // Resume points grow with the changes, so a later one covers all that an earlier one did.
    QVERIFY(*changed->resume > *first->resume);
    std::optional<StoreMessage> changedRows = client->snapshotOf(2);
    QVERIFY(changedRows && changedRows->querySnapshot);
    QCOMPARE(changedRows->querySnapshot->documents().first().data().value("n"), DocumentValue(2));

    // The same expected version again no longer holds.
    QCOMPARE(protocolErrorCode(client->request(commit)), QString::fromLatin1(StoreErrorCode::aborted));

    StoreMessage unlisten;
    unlisten.type = StoreMessage::Type::Unlisten;
    unlisten.listenerId = 1;
    QCOMPARE(client->request(unlisten).type, StoreMessage::Type::Result);
    // Written with the fixture's admin access and not by this client, so the listeners hear a
    // change that comes from elsewhere.
    QVERIFY(StoreFixture::await(fixture_->admin->doc("accounts/A/sessions/s1").update({ { "n", 3 } })).ok());
    QVERIFY(client->snapshotOf(2)); // the other listener goes on
    // Checked after the other listener has heard the change. By then it has been handed out, and
    // silence on listener 1 is due to its removal.
    QVERIFY(!client->hasSnapshotBeforePing(1));

    // Renews the sign-in on the open connection; no second hello is needed, and one would be
    // refused.
    StoreMessage renewed;
    renewed.type = StoreMessage::Type::Token;
    renewed.token = tokenOf("u1", "A");
    QCOMPARE(client->request(renewed).type, StoreMessage::Type::Result);
    QCOMPARE(client->request(getOf("accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
}

void TestStoreProtocolServer::anotherFamilysDocumentsAreRefusedWhileOwnWorkGoesOn()
{
    std::unique_ptr<RawProtocolClient> client = signedIn(tokenOf("u1", "A"));
    QVERIFY(client);
    // Set up before the refusals, so that the end of the test can show they did it no harm.
    QCOMPARE(client->request(listenTo(1, "accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QVERIFY(client->snapshotOf(1));

    QCOMPARE(protocolErrorCode(client->request(getOf("accounts/B/sessions", "s1"))), kProtocolDenied);
    StoreMessage query;
    query.type = StoreMessage::Type::Query;
    query.query = QuerySpec("accounts/B/sessions");
    QCOMPARE(protocolErrorCode(client->request(query)), kProtocolDenied);
    QCOMPARE(protocolErrorCode(client->request(
                 commitOf({ mergeInto("accounts/B/sessions", "s1", { { "open", false } }) }))),
        kProtocolDenied);
    // The store itself is asked, as a refusal sent to the client doesn't prove that nothing was
    // written.
    QCOMPARE(fixture_->read("accounts/B/sessions", "s1")->value("open"), DocumentValue(true));
    // A commit that holds one forbidden write applies none of its writes. (A store over several
    // databases refuses one that holds two of its shards before it asks the rules.)
    const QString refusal
        = protocolErrorCode(client->request(commitOf({ mergeInto("accounts/A/sessions", "s1", { { "n", 9 } }),
            mergeInto("accounts/B/sessions", "s2", { { "n", 9 } }) })));
    QVERIFY2(refusal == kProtocolDenied
            || (fixture_->isSharded() && refusal == QLatin1String(StoreErrorCode::failedPrecondition)),
        qPrintable(refusal));
    // The write to A would be allowed by itself and would have set n to 9. That it is still 0
    // shows the commit failed as a whole.
    QCOMPARE(fixture_->read("accounts/A/sessions", "s1")->value("n"), DocumentValue(0));

    // Even a forbidden listener is accepted with a result at first; the refusal follows on the
    // listener itself, as a listen error. Looking at the answer alone would miss it.
    QCOMPARE(client->request(listenTo(2, "accounts/B/sessions", "s1")).type, StoreMessage::Type::Result);
    std::optional<StoreMessage> refused = client->snapshotOf(2);
    QVERIFY(refused);
    QCOMPARE(refused->type, StoreMessage::Type::ListenError);
    QCOMPARE(protocolErrorCode(*refused), kProtocolDenied);

    // The own listener and writes go on.
    const StoreMessage own
        = client->request(commitOf({ mergeInto("accounts/A/sessions", "s1", { { "n", 1 } }) }));
    QCOMPARE(own.type, StoreMessage::Type::Result);
    std::optional<StoreMessage> heard = client->snapshotOf(1);
    QVERIFY(heard && heard->document);
    QCOMPARE(heard->document->data().value("n"), DocumentValue(1));

    // Signed out, the family's documents are not readable at all.
    std::unique_ptr<RawProtocolClient> stranger = signedIn(QString());
    QVERIFY(stranger);
    QCOMPARE(protocolErrorCode(stranger->request(getOf("accounts/A/sessions", "s1"))), kProtocolDenied);
}

void TestStoreProtocolServer::aTokenThatDoesNotVerifyEndsTheConnection_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("closeCode");
    // User and claims are in good form; only the secret and the key differ from the server's.
    const QString forged
        = TokenService(QByteArray("someone else's secret"), TokenSigningKey::generate().takeValue())
              .mint(TokenService::Kind::Id, "u1", DocumentMap { { ClaimNames::accountId, "B" } });
    QTest::newRow("signed with another key") << forged << StoreProtocol::version << "unauthenticated"
                                             << int(QWebSocketProtocol::CloseCodePolicyViolated);
    QTest::newRow("not a token") << "a.b.c" << StoreProtocol::version << "unauthenticated"
                                 << int(QWebSocketProtocol::CloseCodePolicyViolated);
    // The token is empty, which the server accepts by itself, so this refusal can only be due to
    // the version. It also closes with another code than a bad token does.
    QTest::newRow("another version") << QString() << qint64(2) << "failed-precondition"
                                     << int(QWebSocketProtocol::CloseCodeProtocolError);
}

void TestStoreProtocolServer::aTokenThatDoesNotVerifyEndsTheConnection()
{
    QFETCH(QString, token);
    QFETCH(qint64, version);
    QFETCH(QString, code);
    QFETCH(int, closeCode);
    // Made directly, since signedIn() gives null where this test expects a refusal.
    RawProtocolClient client(http_->port());
    QVERIFY(client.opened());
    // The error comes before the closing, so the client can tell the reason from the message and
    // not just from the close code.
    const StoreMessage refused = client.request(helloWith(token, version));
    QCOMPARE(refused.type, StoreMessage::Type::Error);
    QCOMPARE(protocolErrorCode(refused), code);
    QVERIFY(client.waitClosed());
    QCOMPARE(int(client.closeCode), closeCode);

    // Nothing but a hello opens a connection.
    RawProtocolClient early(http_->port());
    QVERIFY(early.opened());
    // A well-formed request, wrong only in being the first message. The same get is answered once
    // a hello has gone before.
    const StoreMessage first = early.request(getOf("accounts/A/sessions", "s1"));
    QCOMPARE(protocolErrorCode(first), QString::fromLatin1(StoreErrorCode::failedPrecondition));
    QVERIFY(early.waitClosed());
}

void TestStoreProtocolServer::aTokenRunOutLeavesTheConnectionSignedOut()
{
    std::unique_ptr<RawProtocolClient> client = signedIn(tokenOf("u1", "A"));
    QVERIFY(client);
    QCOMPARE(client->request(listenTo(1, "accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QVERIFY(client->snapshotOf(1));
    // The client keeps talking but never renews its token.
    StoreMessage ping;
    ping.type = StoreMessage::Type::Ping;
    // Moves on minute by minute and pings at each step, so that the connection isn't closed for
    // being silent. The bound is inclusive, which gives one step more than the lifetime: for 3600
    // seconds it would be 61 steps, a minute past the end.
    for (qint64 passed = 0; passed <= TokenService::lifetimeSeconds * 1000; passed += 60'000) {
        clock_->advance(60'000);
        QCOMPARE(client->request(ping).type, StoreMessage::Type::Pong);
    }
    // The listener is told that it has ended, while the connection stays open. The last pong in
    // the loop came over the same connection.
    std::optional<StoreMessage> ended = client->snapshotOf(1);
    QVERIFY(ended);
    QCOMPARE(ended->type, StoreMessage::Type::ListenError);
    QCOMPARE(protocolErrorCode(*ended), kProtocolDenied);
    QCOMPARE(protocolErrorCode(client->request(getOf("accounts/A/sessions", "s1"))), kProtocolDenied);
    // A renewed token opens the family's documents again.
    StoreMessage renewed;
    renewed.type = StoreMessage::Type::Token;
    // Minted now, at the advanced time, so it is good again where the first one has run out.
    renewed.token = tokenOf("u1", "A");
    QCOMPARE(client->request(renewed).type, StoreMessage::Type::Result);
    QCOMPARE(client->request(getOf("accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
}

void TestStoreProtocolServer::aCommitSentAgainIsAppliedOnce()
{
    const QString token = tokenOf("u1", "A");
    // An increment shows each time it is applied. A plain value would look the same after one
    // commit or three.
    const StoreMessage commit = commitOf(
        { mergeInto("accounts/A/sessions", "s1", { { "n", FieldValue::increment(1) } }) }, "write-1");
    {
        std::unique_ptr<RawProtocolClient> client = signedIn(token);
        QVERIFY(client);
        QCOMPARE(client->request(commit).type, StoreMessage::Type::Result);
        // The repetition is answered like the first, so a client that missed an answer can simply
        // send again. The request ids differ; it is the write id that marks the two as one.
        QCOMPARE(client->request(commit).type, StoreMessage::Type::Result);
    }
    // After a reconnect, as after an answer lost with the connection.
    std::unique_ptr<RawProtocolClient> again = signedIn(token);
    QVERIFY(again);
    QCOMPARE(again->request(commit).type, StoreMessage::Type::Result);
    // Sent three times, applied once: 0 and 1 make 1.
    QCOMPARE(fixture_->read("accounts/A/sessions", "s1")->value("n"), DocumentValue(1));
    // Another write id is another commit.
    QCOMPARE(again->request(commitOf(commit.writes, "write-2")).type, StoreMessage::Type::Result);
    QCOMPARE(fixture_->read("accounts/A/sessions", "s1")->value("n"), DocumentValue(2));
    // A commit that failed is not remembered: sent again once allowed, it applies.
    StoreMessage guarded = commitOf(commit.writes, "write-3");
    // The commits above have moved the document past this version, so the condition fails and the
    // commit is aborted.
    guarded.expected = { ReadVersion { "accounts/A/sessions", "s1", 1 } };
    QCOMPARE(protocolErrorCode(again->request(guarded)), QString::fromLatin1(StoreErrorCode::aborted));
    // The same write id without the condition. Had the failed try been remembered, this one would
    // be answered but not applied, and n would stay at 2.
    guarded.expected.clear();
    QCOMPARE(again->request(guarded).type, StoreMessage::Type::Result);
    QCOMPARE(fixture_->read("accounts/A/sessions", "s1")->value("n"), DocumentValue(3));
    // A day later the id is forgotten.
    clock_->advance(AppliedWriteIds::keepMs + 1);
    // The first token was minted before the clock jumped ahead, so this connection gets a new one.
    std::unique_ptr<RawProtocolClient> later = signedIn(tokenOf("u1", "A"));
    QVERIFY(later);
    // The write id of the very first commit, which now counts as new and raises n from 3 to 4.
    QCOMPARE(later->request(commit).type, StoreMessage::Type::Result);
    QCOMPARE(fixture_->read("accounts/A/sessions", "s1")->value("n"), DocumentValue(4));
}

void TestStoreProtocolServer::faultyMessagesGetAnErrorAndTheOtherListenersGoOn_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("asText");
    // The request id the error has to name. It is empty for frames from which the server takes
    // none, and the error then comes without one.
    QTest::addColumn<std::optional<qint64>>("rid");
    QTest::addColumn<QString>("code");

    const std::optional<qint64> none;
    // Encodes a map directly, so a frame can hold types and operators that a StoreMessage has no
    // value for.
    auto frameOf = [](const DocumentMap& map) { return ValueCodec::encodeDocument(map); };
    QTest::newRow("not the value encoding")
        << QByteArray("\x01\xff garbage") << false << none << kProtocolInvalid;
    // The type is one the protocol has, but in JSON and in a text frame; messages are taken from
    // binary frames.
    QTest::newRow("a text frame") << QByteArray(R"({"t":"ping"})") << true << none << kProtocolInvalid;
    QTest::newRow("an unknown type") << frameOf({ { "t", "drop" }, { "rid", 50 } }) << false
                                     << std::optional<qint64>(50) << kProtocolInvalid;
    QTest::newRow("an unknown operator") << frameOf({ { "t", "query" }, { "rid", 51 },
        { "query",
            DocumentMap { { "collection", "accounts/A/sessions" },
                { "filters",
                    DocumentList { DocumentMap {
                        { "field", DocumentList { "n" } }, { "op", "~" }, { "value", 1 } } } } } } })
                                         << false << std::optional<qint64>(51) << kProtocolInvalid;
    // The field alone has 1,572,864 bytes, over the 1,048,576 of a MiB. The frame has to stay
    // below the protocol's message limit, though, as passing that would close the connection.
    QTest::newRow("a document over 1 MiB") << StoreMessageCodec::encode([] {
        StoreMessage m = commitOf({ mergeInto("accounts/A/sessions", "big",
            { { "blob", DocumentValue::fromBytes(QByteArray(1536 * 1024, 'x')) } }) });
        m.requestId = 52;
        return m;
    }()) << false << std::optional<qint64>(52)
                                           << kProtocolInvalid;
    // A type the protocol knows, but only in the other direction.
    QTest::newRow("a server's message") << frameOf({ { "t", "result" }, { "rid", 53 } }) << false
                                        << std::optional<qint64>(53) << kProtocolInvalid;
    // As a later message this is an ordinary error and the connection goes on, unlike a wrong
    // first message, which ends it.
    QTest::newRow("a second hello") << StoreMessageCodec::encode([] {
        StoreMessage m = helloWith(QString());
        m.requestId = 54;
        return m;
    }()) << false << std::optional<qint64>(54)
                                    << QString::fromLatin1(StoreErrorCode::failedPrecondition);
    // The test function listens with id 1 before it sends the frame, so the id is taken, although
    // the document is another one.
    QTest::newRow("a listener id in use") << StoreMessageCodec::encode([] {
        StoreMessage m = listenTo(1, "accounts/A/sessions", "other");
        m.requestId = 55;
        return m;
    }()) << false << std::optional<qint64>(55)
                                          << kProtocolInvalid;
    // The double slash leaves an empty part in the path.
    QTest::newRow("a query of a bad path") << StoreMessageCodec::encode([] {
        StoreMessage m;
        m.type = StoreMessage::Type::Query;
        m.requestId = 56;
        m.query = QuerySpec("accounts//sessions");
        return m;
    }()) << false << std::optional<qint64>(56)
                                           << kProtocolInvalid;
}

void TestStoreProtocolServer::faultyMessagesGetAnErrorAndTheOtherListenersGoOn()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, asText);
    QFETCH(std::optional<qint64>, rid);
    QFETCH(QString, code);
    std::unique_ptr<RawProtocolClient> client = signedIn(tokenOf("u1", "A"));
    QVERIFY(client);
    QCOMPARE(client->request(listenTo(1, "accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QVERIFY(client->snapshotOf(1));

    if (asText) {
        client->socket.sendTextMessage(QString::fromUtf8(frame));
    } else {
        client->socket.sendBinaryMessage(frame);
    }
    // Looks for any error and not for an answer to a request id, because some of the rows have
    // none.
    std::optional<StoreMessage> refused
        = client->take([](const StoreMessage& m) { return m.type == StoreMessage::Type::Error; });
    QVERIFY(refused);
    QCOMPARE(refused->requestId, rid);
    QCOMPARE(protocolErrorCode(*refused), code);

    // From here on the test shows that the connection is unharmed: the listener set up before the
    // fault still hears changes, and a new request is answered.
    QVERIFY(StoreFixture::await(fixture_->admin->doc("accounts/A/sessions/s1").update({ { "n", 5 } })).ok());
    std::optional<StoreMessage> heard = client->snapshotOf(1);
    QVERIFY(heard && heard->document);
    QCOMPARE(heard->document->data().value("n"), DocumentValue(5));
    QCOMPARE(client->request(getOf("accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
}

void TestStoreProtocolServer::aFrameOverTheLimitClosesTheConnection()
{
    std::unique_ptr<RawProtocolClient> client = signedIn(tokenOf("u1", "A"));
    QVERIFY(client);
    // One byte over the limit. The content doesn't matter, as the size alone ends the connection.
    client->socket.sendBinaryMessage(QByteArray(StoreProtocol::maxMessageBytes + 1, 'x'));
    QVERIFY(client->waitClosed());
    QCOMPARE(int(client->closeCode), StoreProtocol::closeCodeTooBig);
    // The client was the only one, so the count going back to 0 shows that the server dropped the
    // session on its side as well.
    QVERIFY(waitUntil([this] { return server_->sessionCount() == 0; }, kProtocolWaitMs));
    // The server goes on for the others.
    QVERIFY(signedIn(tokenOf("u1", "A")));
}

void TestStoreProtocolServer::aResumedListenerGetsOnlyWhatChanged_data()
{
    QTest::addColumn<bool>("query");
    QTest::addColumn<QString>("collection");
    // Empty for the query row, which watches the whole collection.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("elsewhere"); // a document whose change is none of its business
    QTest::newRow("a document") << false << "accounts/A/sessions"
                                << "s1"
                                << "accounts/B/sessions/s1";
    QTest::newRow("a query") << true << "accounts/A/sessions"
                             << ""
                             << "accounts/B/sessions/s1";
    // Here both documents are in one collection, so telling by the collection that nothing of
    // interest changed would not be enough.
    QTest::newRow("a document of the root collections") << false << "users"
                                                        << "u1"
                                                        << "users/u3";
}

void TestStoreProtocolServer::aResumedListenerGetsOnlyWhatChanged()
{
    QFETCH(bool, query);
    QFETCH(QString, collection);
    QFETCH(QString, id);
    QFETCH(QString, elsewhere);
    const QString token = tokenOf("u1", "A");
    // Makes the listen message for either kind of row, so the steps below read the same for
    // documents and queries.
    auto listener = [&](qint64 lid, std::optional<qint64> resume) {
        return query ? listenToQuery(lid, QuerySpec(collection), resume)
                     : listenTo(lid, collection, id, resume);
    };
    qint64 resume = 0;
    {
        std::unique_ptr<RawProtocolClient> client = signedIn(token);
        QVERIFY(client);
        QCOMPARE(client->request(listener(1, std::nullopt)).type, StoreMessage::Type::Result);
        std::optional<StoreMessage> first = client->snapshotOf(1);
        QVERIFY(first && first->resume);
        // The point the later listeners start from. The block ends the first connection right
        // after, as if the client had gone away.
        resume = *first->resume;
    }
    // Nothing changed: re-attached, the listener sends nothing.
    std::unique_ptr<RawProtocolClient> client = signedIn(token);
    QVERIFY(client);
    QCOMPARE(client->request(listener(1, resume)).type, StoreMessage::Type::Result);
    // The listener was accepted, yet no snapshot came: silence tells the client that what it holds
    // is still right.
    QVERIFY(!client->hasSnapshotBeforePing(1));
    // A change in another family's documents (its sessions, its user) is none of its business either.
    QVERIFY(StoreFixture::await(fixture_->admin->doc(elsewhere).update({ { "n", 1 } })).ok());
    // Closes the old connection and attaches again with the first resume point, so the change
    // elsewhere lies between that point and now.
    client.reset();
    client = signedIn(token);
    QVERIFY(client);
    QCOMPARE(client->request(listener(1, resume)).type, StoreMessage::Type::Result);
    QVERIFY(!client->hasSnapshotBeforePing(1));
    // Something changed while it was away: the new result comes.
    client.reset();
    // The document that is to change: the listener's own, or s1 for the query, which gives
    // "accounts/A/sessions/s1".
    const QString watched = collection + '/' + (query ? QStringLiteral("s1") : id);
    QVERIFY(StoreFixture::await(fixture_->admin->doc(watched).update({ { "n", 7 } })).ok());
    client = signedIn(token);
    QVERIFY(client);
    QCOMPARE(client->request(listener(1, resume)).type, StoreMessage::Type::Result);
    std::optional<StoreMessage> news = client->snapshotOf(1);
    QVERIFY(news && news->resume);
    QVERIFY(*news->resume > resume);
    // The collection holds just the one session, so the first document of the query is the changed
    // one.
    const DocumentMap data = query ? news->querySnapshot->documents().first().data() : news->document->data();
    QCOMPARE(data.value("n"), DocumentValue(7));
    // A resume point this server never gave (another file's) counts as changed.
    std::unique_ptr<RawProtocolClient> stranger = signedIn(token);
    QVERIFY(stranger);
    // Lies ahead of every point handed out so far. The server can't tell what the client has seen,
    // so it sends the present state instead of staying silent.
    QCOMPARE(stranger->request(listener(1, *news->resume + 1000)).type, StoreMessage::Type::Result);
    QVERIFY(stranger->snapshotOf(1));
}

void TestStoreProtocolServer::aClosedConnectionEndsItsListeners()
{
    std::unique_ptr<RawProtocolClient> client = signedIn(tokenOf("u1", "A"));
    std::unique_ptr<RawProtocolClient> other = signedIn(tokenOf("u1", "A"));
    QVERIFY(client && other);
    QCOMPARE(client->request(listenTo(1, "accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QCOMPARE(
        client->request(listenToQuery(2, QuerySpec("accounts/A/sessions"))).type, StoreMessage::Type::Result);
    // Uses listener id 1 as the first client does. The ids belong to a connection, so the two
    // don't collide.
    QCOMPARE(other->request(listenTo(1, "accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QVERIFY(client->snapshotOf(1));
    QVERIFY(other->snapshotOf(1));
    QCOMPARE(server_->sessionCount(), 2);
    client->socket.close();
    // Waits until the server has noticed the closing; a change made earlier could still meet the
    // old session.
    QVERIFY(waitUntil([this] { return server_->sessionCount() == 1; }, kProtocolWaitMs));
    // The change reaches the other connection's listener, and none of the ended session's (the
    // sanitizer would see a delivery to it).
    QVERIFY(StoreFixture::await(fixture_->admin->doc("accounts/A/sessions/s1").update({ { "n", 8 } })).ok());
    std::optional<StoreMessage> heard = other->snapshotOf(1);
    QVERIFY(heard && heard->document);
    QCOMPARE(heard->document->data().value("n"), DocumentValue(8));
}

void TestStoreProtocolServer::aSilentConnectionIsClosed()
{
    std::unique_ptr<RawProtocolClient> talking = signedIn(tokenOf("u1", "A"));
    std::unique_ptr<RawProtocolClient> silent = signedIn(tokenOf("u1", "A"));
    QVERIFY(talking && silent);
    StoreMessage ping;
    ping.type = StoreMessage::Type::Ping;
    // Three keep-alive periods pass. One client pings in each of them, the other sends nothing, so
    // the silence is all that differs.
    for (int i = 0; i < 3; ++i) {
        clock_->advance(StoreProtocol::keepAliveMilliseconds);
        QCOMPARE(talking->request(ping).type, StoreMessage::Type::Pong);
    }
    QVERIFY(silent->waitClosed());
    // The close code tells the client that the server gave it up, not that it broke the protocol.
    QCOMPARE(silent->closeCode, QWebSocketProtocol::CloseCodeGoingAway);
    QVERIFY(!talking->closed);
}

void TestStoreProtocolServer::aPageOfAnotherSiteCannotOpenTheProtocol()
{
    // A browser adds the page's origin to the WebSocket it opens; the HTTP server's rules apply.
    QWebSocket foreign(QStringLiteral("http://pages.example"));
    bool ended = false;
    // A refused handshake may show as an error or as a disconnect, so either one ends the wait.
    connect(&foreign, &QWebSocket::disconnected, this, [&ended] { ended = true; });
    connect(&foreign, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [&ended] { ended = true; });
    foreign.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/store/v1").arg(http_->port())));
    QVERIFY(waitUntil([&ended] { return ended; }, kProtocolWaitMs));
    QVERIFY(foreign.state() != QAbstractSocket::ConnectedState);
    // No session was begun, so the refusal came before the protocol server had taken the socket.
    QCOMPARE(server_->sessionCount(), 0);
    // The web application's own origin opens it.
    http_->setTrustedOrigins({ QUrl(QStringLiteral("http://app.example")) });
    QWebSocket own(QStringLiteral("http://app.example"));
    own.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/store/v1").arg(http_->port())));
    QVERIFY(waitUntil([&own] { return own.state() == QAbstractSocket::ConnectedState; }, kProtocolWaitMs));
}

void TestStoreProtocolServer::answersPastTheSendQueueAreRefusedAndListenersGoOn()
{
    // Small enough for the answers of the burst below to go past it, and set before the client
    // connects.
    server_->setSendQueueLimit(2048);
    std::unique_ptr<RawProtocolClient> client = signedIn(tokenOf("u1", "A"));
    QVERIFY(client);
    QCOMPARE(client->request(listenTo(1, "accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QVERIFY(client->snapshotOf(1));
    // Requests sent together are answered together, before the socket writes any answer.
    constexpr int burst = 24;
    for (int i = 0; i < burst; ++i) {
        StoreMessage get = getOf("accounts/A/sessions", "s1");
        // Ids from 100 to 123, set by hand because request() would wait for each answer. They stay
        // clear of those request() counts up from 1.
        get.requestId = 100 + i;
        client->send(get);
    }
    int results = 0;
    int refused = 0;
    for (int i = 0; i < burst; ++i) {
        // Each request gets an answer, a refused one too, so a client isn't left waiting for one
        // that was dropped.
        std::optional<StoreMessage> answer = client->answerTo(100 + i);
        QVERIFY(answer);
        if (answer->type == StoreMessage::Type::Result) {
            ++results;
        } else {
            QCOMPARE(protocolErrorCode(*answer), QString::fromLatin1(StoreErrorCode::resourceExhausted));
            ++refused;
        }
    }
    // Both kinds have to occur. Without results the queue would have let nothing in, and without
    // refusals the burst would not have reached the limit.
    QVERIFY(results > 0);
    QVERIFY(refused > 0);
    // Once the queue drained, the connection serves as before.
    QVERIFY(StoreFixture::await(fixture_->admin->doc("accounts/A/sessions/s1").update({ { "n", 6 } })).ok());
    std::optional<StoreMessage> heard = client->snapshotOf(1);
    QVERIFY(heard && heard->document);
    QCOMPARE(heard->document->data().value("n"), DocumentValue(6));
    QCOMPARE(client->request(getOf("accounts/A/sessions", "s1")).type, StoreMessage::Type::Result);
    QVERIFY(!client->closed);
}

QTEST_GUILESS_MAIN(TestStoreProtocolServer)
#include "test_store_protocol_server.moc"
