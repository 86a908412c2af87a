#include "cloud/collection_reference.h"
#include "cloud/document_reference.h"
#include "cloud/field_value.h"
#include "cloud/query.h"
#include "cloud/remote_document_store.h"
#include "cloud/sqlite_document_store.h"
#include "support/cloud/power_cut_vfs.h"
#include "support/cloud/store_fixture.h"
#include "support/cloud/store_test_server.h"
#include "support/foundation/document_value_printing.h"
#include "support/foundation/fake_clock.h"

#include <QtTest>

using namespace zentavo;

namespace {

constexpr int kReconnectWaitMs = 10'000;

QStringList idsOf(const QuerySnapshot& snapshot)
{
    QStringList ids;
    for (const DocumentSnapshot& document : snapshot.documents()) {
        ids.append(document.id());
    }
    return ids;
}

// What a client waits on from a server that went silent (a link that drops every packet).
enum class Awaited { Write, Read, KeepAlive };

} // namespace

Q_DECLARE_METATYPE(Awaited)

// The client engine of a family server, beyond what the store's own suites check through it:
// its cache, its queue of writes and its connection.
class TestRemoteDocumentStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offlineReadsAnswerFromTheCache();
    void queuedWritesSurviveARestartAndArriveInOrder();
    void theServersDocumentsAreCachedUnsyncedAndQueuedWritesSynced();
    void aWriteAPowerCutBringsBackIsAppliedOnce();
    void transactionOfflineFailsUnavailable();
    void refusedWriteIsReportedAndUndoneInTheCache();
    void commitResentAfterALostAnswerIsAppliedOnce();
    void listenersResumeAfterTheServerRestarts();
    void pingsAfterQuietOnly();
    void aSilentServerIsGivenUpAfterTheAnswerWait_data();
    void aSilentServerIsGivenUpAfterTheAnswerWait();
    void answeredRequestsKeepTheConnectionOverQuiet();
    void anIdleConnectionPingsAtMostEveryThirtySeconds();
};

void TestRemoteDocumentStore::offlineReadsAnswerFromTheCache()
{
    StoreFixture fixture(StoreEngine::Remote);
    const CollectionReference items = fixture.admin->collection("items");
    QVERIFY(StoreFixture::await(items.doc("a").set({ { "n", 1 } })).ok());
    QVERIFY(StoreFixture::await(items.doc("b").set({ { "n", 2 } })).ok());
    const Outcome<QuerySnapshot> online = StoreFixture::await(items.get());
    QVERIFY(online.ok());
    QVERIFY(!online.value().fromCache());

    fixture.server()->stop();
    QVERIFY(waitUntil([&] { return !fixture.clients().first()->isConnected(); }, kReconnectWaitMs));
    const Outcome<QuerySnapshot> offline = StoreFixture::await(items.get());
    QVERIFY(offline.ok());
    QVERIFY(offline.value().fromCache());
    QCOMPARE(idsOf(offline.value()), (QStringList { "a", "b" }));
    const Outcome<DocumentSnapshot> document = StoreFixture::await(items.doc("b").get());
    QVERIFY(document.ok());
    QCOMPARE(document.value().data().value("n"), DocumentValue(2));

    // A listener made offline hears the cache, and of a write made offline at once.
    QList<QuerySnapshot> seen;
    const ListenerRegistration registration
        = items.snapshots([&](const QuerySnapshot& snapshot) { seen.append(snapshot); });
    QVERIFY(waitUntil([&] { return seen.size() == 1; }, 5'000));
    QVERIFY(seen.last().fromCache());
    QCOMPARE(idsOf(seen.last()), (QStringList { "a", "b" }));
    QVERIFY(StoreFixture::await(items.doc("c").set({ { "n", 3 } })).ok());
    QVERIFY(waitUntil([&] { return seen.size() == 2; }, 5'000));
    QCOMPARE(idsOf(seen.last()), (QStringList { "a", "b", "c" }));
    QVERIFY(seen.last().fromCache());
    registration.remove();
}

void TestRemoteDocumentStore::queuedWritesSurviveARestartAndArriveInOrder()
{
    StoreFixture fixture(StoreEngine::Remote);
    fixture.server()->stop();
    {
        std::shared_ptr<RemoteDocumentStore> client = fixture.openClient(Principal::admin(), 7, false);
        QVERIFY(client);
        const std::shared_ptr<DocumentDatabase> database
            = DocumentDatabase::create(client, Principal::admin());
        // Each write needs the one before it on the server: a create, then updates of it.
        QVERIFY(StoreFixture::await(database->doc("items/x").create({ { "step", 1 } })).ok());
        QVERIFY(StoreFixture::await(database->doc("items/x").update(DocumentMap { { "step", 2 } })).ok());
        QVERIFY(StoreFixture::await(
            database->doc("items/x").update(DocumentMap { { "log", FieldValue::arrayUnion({ "third" }) } }))
                    .ok());
        QCOMPARE(client->pendingWriteCount(), 3);
        QCOMPARE(client->getDocument(Principal::admin(), "items", "x").value().data().value("step"),
            DocumentValue(2));
        fixture.closeClient(client); // the program quits; its cache stays
    }
    std::shared_ptr<RemoteDocumentStore> restarted = fixture.openClient(Principal::admin(), 7, false);
    QVERIFY(restarted);
    QCOMPARE(restarted->pendingWriteCount(), 3);
    QVERIFY(fixture.server()->listen());
    QVERIFY(waitUntil([&] { return restarted->pendingWriteCount() == 0; }, kReconnectWaitMs));
    const Outcome<DocumentSnapshot> stored = fixture.store->getDocument(Principal::admin(), "items", "x");
    QVERIFY(stored.ok());
    QCOMPARE(stored.value().data(), (DocumentMap { { "step", 2 }, { "log", DocumentList { "third" } } }));
    QCOMPARE(fixture.server()->appliedCommits(), 3);
}

// The server holds the truth of what it sends: the cache keeps it without a sync of its file
// each time (a family's fan-out would otherwise wait on the disk once per client). A write of
// the program's own is acknowledged only once its queue row is synced, and that sync carries
// the copies before it.
void TestRemoteDocumentStore::theServersDocumentsAreCachedUnsyncedAndQueuedWritesSynced()
{
    PowerCutVfs disk;
    QTemporaryDir afterCut;
    StoreFixture fixture(StoreEngine::Remote);
    std::shared_ptr<RemoteDocumentStore> client = fixture.openClient(Principal::admin(), 7);
    QVERIFY(client);
    const QString cacheFile = client->cache().filePath();
    const std::shared_ptr<DocumentDatabase> database = DocumentDatabase::create(client, Principal::admin());
    QList<QuerySnapshot> seen;
    const ListenerRegistration registration = database->collection("items").snapshots(
        [&](const QuerySnapshot& snapshot) { seen.append(snapshot); });
    QVERIFY(waitUntil([&] { return !seen.isEmpty() && !seen.last().fromCache(); }, 5'000));

    // Another program writes, one commit at a time; each reaches the listener and the cache.
    // (The cache's first write after its log was started syncs the log's header once.)
    int syncsBefore = 0;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(
            StoreFixture::await(fixture.admin->doc(QStringLiteral("items/s%1").arg(i)).set({ { "n", i } }))
                .ok());
        QVERIFY(waitUntil([&] { return seen.last().size() == i + 1; }, 5'000));
        StoreFixture::settle();
        QVERIFY(
            client->getDocument(Principal::admin(), "items", QStringLiteral("s%1").arg(i)).value().exists());
        if (i == 0) {
            syncsBefore = disk.syncCount(cacheFile);
        }
    }
    QCOMPARE(disk.syncCount(cacheFile), syncsBefore);

    // Offline, the program's own write stays queued: acknowledged, so synced.
    fixture.server()->stop();
    QVERIFY(waitUntil([&] { return !client->isConnected(); }, kReconnectWaitMs));
    QVERIFY(StoreFixture::await(database->doc("items/mine").set({ { "n", 9 } })).ok());
    QCOMPARE(client->pendingWriteCount(), 1);
    QVERIFY(disk.syncCount(cacheFile) > syncsBefore);

    // A power cut now: the queued write and the copies before it are on the disk.
    disk.keepSynced(cacheFile, afterCut.path());
    std::shared_ptr<SqliteDocumentStore> survived
        = SqliteDocumentStore::open(afterCut.filePath(QFileInfo(cacheFile).fileName())).takeValue();
    QVERIFY(survived);
    QVERIFY(survived->integrityCheck());
    const Outcome<QuerySnapshot> queue
        = survived->runQuery(Principal::admin(), QuerySpec(RemoteDocumentStore::pendingWritesCollection));
    QVERIFY(queue.ok());
    QCOMPARE(queue.value().size(), 1);
    const Outcome<QuerySnapshot> items = survived->runQuery(Principal::admin(), QuerySpec("items"));
    QVERIFY(items.ok());
    QCOMPARE(idsOf(items.value()), (QStringList { "mine", "s0", "s1", "s2", "s3" }));
    registration.remove();
}

// An acknowledged write leaves the queue without a sync of its own: a power cut right after
// may bring its row back, and the write is sent again, which the server must not apply twice.
void TestRemoteDocumentStore::aWriteAPowerCutBringsBackIsAppliedOnce()
{
    PowerCutVfs disk;
    StoreFixture fixture(StoreEngine::Remote);
    std::shared_ptr<RemoteDocumentStore> client = fixture.openClient(Principal::admin(), 7);
    QVERIFY(client);
    const QString cacheFile = client->cache().filePath();
    const std::shared_ptr<DocumentDatabase> database = DocumentDatabase::create(client, Principal::admin());
    QVERIFY(StoreFixture::await(database->doc("items/n").set({ { "n", FieldValue::increment(1) } })).ok());
    StoreFixture::settle();
    QCOMPARE(client->pendingWriteCount(), 0);
    const int applied = fixture.server()->appliedCommits();

    const QString afterCut = fixture.folder.filePath("cache-8");
    QVERIFY(QDir().mkpath(afterCut));
    disk.keepSynced(cacheFile, afterCut);
    std::shared_ptr<RemoteDocumentStore> restarted = fixture.openClient(Principal::admin(), 8, false);
    QVERIFY(restarted);
    QCOMPARE(restarted->pendingWriteCount(), 1);
    QVERIFY(waitUntil([&] { return restarted->pendingWriteCount() == 0; }, kReconnectWaitMs));
    StoreFixture::settle();
    QCOMPARE(fixture.server()->appliedCommits(), applied);
    QCOMPARE(fixture.read("items", "n"), std::optional<DocumentMap>(DocumentMap { { "n", 1 } }));
}

void TestRemoteDocumentStore::transactionOfflineFailsUnavailable()
{
    StoreFixture fixture(StoreEngine::Remote);
    QVERIFY(StoreFixture::await(fixture.admin->doc("items/t").set({ { "n", 1 } })).ok());
    fixture.server()->stop();
    QVERIFY(waitUntil([&] { return !fixture.clients().first()->isConnected(); }, kReconnectWaitMs));
    const DocumentReference document = fixture.admin->doc("items/t");
    const Outcome<int> result = StoreFixture::await(
        fixture.admin->runTransaction<int>([document](Transaction& transaction) -> QCoro::Task<Outcome<int>> {
            const Outcome<DocumentSnapshot> read = co_await transaction.get(document);
            if (!read.ok()) {
                co_return read.error();
            }
            transaction.update(document, DocumentMap { { "n", 2 } });
            co_return 1;
        }));
    QVERIFY(!result.ok());
    QCOMPARE(result.error().code(), QStringLiteral("unavailable"));
    QVERIFY(fixture.store->getDocument(Principal::admin(), "items", "t").value().data()
        == (DocumentMap { { "n", 1 } }));
}

void TestRemoteDocumentStore::refusedWriteIsReportedAndUndoneInTheCache()
{
    StoreFixture fixture(StoreEngine::Remote);
    QVERIFY(StoreFixture::await(fixture.admin->doc("release_notes/r").set({ { "text", "old" } })).ok());
    const std::shared_ptr<DocumentDatabase> parent
        = fixture.handle(Principal::user("u1", DocumentMap { { "account_id", "A" } }));
    QVERIFY(StoreFixture::await(parent->doc("release_notes/r").get()).ok());
    const Outcome<void> refused
        = StoreFixture::await(parent->doc("release_notes/r").set({ { "text", "mine" } }));
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error().code(), QStringLiteral("permission-denied"));
    RemoteDocumentStore& client = *fixture.clients().last();
    QCOMPARE(client.pendingWriteCount(), 0);
    // The cache holds the server's document again.
    QVERIFY(waitUntil(
        [&] {
            return client.getDocument(Principal::admin(), "release_notes", "r").value().data().value("text")
                == DocumentValue("old");
        },
        5'000));
}

void TestRemoteDocumentStore::commitResentAfterALostAnswerIsAppliedOnce()
{
    StoreFixture fixture(StoreEngine::Remote);
    QVERIFY(StoreFixture::await(fixture.admin->doc("items/c").set({ { "n", 0 } })).ok());
    const int before = fixture.server()->appliedCommits();
    fixture.server()->dropAfterNextCommit();
    QVERIFY(StoreFixture::await(
        fixture.admin->doc("items/c").update(DocumentMap { { "n", FieldValue::increment(1) } }))
                .ok());
    RemoteDocumentStore& client = *fixture.clients().first();
    QVERIFY(
        waitUntil([&] { return client.isConnected() && client.pendingWriteCount() == 0; }, kReconnectWaitMs));
    QCOMPARE(fixture.server()->appliedCommits(), before + 1);
    QCOMPARE(fixture.store->getDocument(Principal::admin(), "items", "c").value().data().value("n"),
        DocumentValue(1));
}

void TestRemoteDocumentStore::listenersResumeAfterTheServerRestarts()
{
    StoreFixture fixture(StoreEngine::Remote);
    const CollectionReference items = fixture.admin->collection("items");
    QVERIFY(StoreFixture::await(items.doc("a").set({ { "n", 1 } })).ok());
    QList<QuerySnapshot> queries;
    QList<DocumentSnapshot> documents;
    const ListenerRegistration query = items.snapshots([&](const QuerySnapshot& s) { queries.append(s); });
    const ListenerRegistration document
        = items.doc("a").snapshots([&](const DocumentSnapshot& s) { documents.append(s); });
    QVERIFY(waitUntil([&] { return queries.size() == 1 && documents.size() == 1; }, 5'000));

    // Killed: the listeners go on from the cache, with nothing new to deliver.
    fixture.server()->stop();
    RemoteDocumentStore& client = *fixture.clients().first();
    QVERIFY(waitUntil([&] { return !client.isConnected(); }, kReconnectWaitMs));
    // Meanwhile another program of the family writes on the server's store.
    const std::shared_ptr<DocumentDatabase> server
        = DocumentDatabase::create(fixture.store, Principal::admin());
    QVERIFY(StoreFixture::await(server->doc("items/b").set({ { "n", 2 } })).ok());
    QVERIFY(fixture.server()->listen());
    QVERIFY(waitUntil([&] { return client.isConnected(); }, kReconnectWaitMs));
    QVERIFY(waitUntil([&] { return queries.size() == 2; }, 5'000));
    StoreFixture::settle();
    // The query heard of the new document once; the unchanged document nothing again.
    QCOMPARE(queries.size(), 2);
    QCOMPARE(idsOf(queries.last()), (QStringList { "a", "b" }));
    QVERIFY(!queries.last().fromCache());
    QCOMPARE(documents.size(), 1);

    // And they go on live.
    QVERIFY(StoreFixture::await(server->doc("items/a").update(DocumentMap { { "n", 5 } })).ok());
    QVERIFY(waitUntil([&] { return documents.size() == 2 && queries.size() == 3; }, 5'000));
    QCOMPARE(documents.last().data().value("n"), DocumentValue(5));
    query.remove();
    document.remove();
}

void TestRemoteDocumentStore::pingsAfterQuietOnly()
{
    FakeClock clock;
    StoreFixture fixture(StoreEngine::Remote);
    StoreTestServer& server = *fixture.server();
    clock.advance(RemoteDocumentStore::pingAfterMs - 1);
    StoreFixture::settle(); // settle's round trips are pings of their own
    const int quiet = server.pings();
    // Traffic puts the keep-alive off.
    QVERIFY(StoreFixture::await(fixture.admin->doc("items/p").set({ { "n", 1 } })).ok());
    clock.advance(RemoteDocumentStore::pingAfterMs - 1);
    QCoreApplication::processEvents();
    QCOMPARE(server.pings(), quiet);
    clock.advance(1);
    QVERIFY(waitUntil([&] { return server.pings() == quiet + 1; }, 5'000));
    // One more only after another quiet stretch (from the answer to the last).
    StoreFixture::settle();
    const int answered = server.pings();
    clock.advance(RemoteDocumentStore::pingAfterMs - 1);
    QCoreApplication::processEvents();
    QCOMPARE(server.pings(), answered);
    clock.advance(1);
    QVERIFY(waitUntil([&] { return server.pings() == answered + 1; }, 5'000));
}

void TestRemoteDocumentStore::aSilentServerIsGivenUpAfterTheAnswerWait_data()
{
    QTest::addColumn<Awaited>("awaited");
    QTest::newRow("a write's answer") << Awaited::Write;
    QTest::newRow("a read's answer") << Awaited::Read;
    QTest::newRow("the keep-alive's answer") << Awaited::KeepAlive;
}

void TestRemoteDocumentStore::aSilentServerIsGivenUpAfterTheAnswerWait()
{
    QFETCH(Awaited, awaited);
    FakeClock clock;
    StoreFixture fixture(StoreEngine::Remote);
    StoreTestServer& server = *fixture.server();
    RemoteDocumentStore& client = *fixture.clients().first();
    const CollectionReference items = fixture.admin->collection("items");
    QVERIFY(StoreFixture::await(items.doc("a").set({ { "n", 1 } })).ok());
    StoreFixture::settle();

    // The server reads on but answers nothing, and closes nothing.
    server.setHolding(true);
    std::optional<QCoro::Task<Outcome<void>>> write;
    std::optional<QCoro::Task<Outcome<QuerySnapshot>>> read;
    switch (awaited) {
    case Awaited::Write:
        write = items.doc("b").set({ { "n", 2 } });
        break;
    case Awaited::Read:
        read = items.get();
        break;
    case Awaited::KeepAlive:
        clock.advance(RemoteDocumentStore::pingAfterMs);
        QVERIFY(waitUntil([&] { return server.pings() > 0; }, 5'000));
        break;
    }
    clock.advance(RemoteDocumentStore::answerWaitMs - 1);
    QCoreApplication::processEvents();
    QVERIFY(client.isConnected());
    clock.advance(1);
    QVERIFY(waitUntil([&] { return !client.isConnected(); }, 5'000));
    // Given up: the write waits in the queue, the read is the cache's.
    if (write) {
        QVERIFY(StoreFixture::await(std::move(*write)).ok());
        QCOMPARE(client.pendingWriteCount(), 1);
    }
    if (read) {
        const Outcome<QuerySnapshot> answered = StoreFixture::await(std::move(*read));
        QVERIFY(answered.ok());
        QVERIFY(answered.value().fromCache());
        QCOMPARE(idsOf(answered.value()), QStringList { "a" });
    }

    // The server answers again: the client comes back and its write arrives once.
    server.setHolding(false);
    QVERIFY(waitUntil(
        [&] {
            clock.advance(RemoteDocumentStore::firstRetryMs);
            return client.isConnected() && client.pendingWriteCount() == 0;
        },
        kReconnectWaitMs));
    const Outcome<QuerySnapshot> after = StoreFixture::await(items.get());
    QVERIFY(after.ok());
    QVERIFY(!after.value().fromCache());
    QCOMPARE(
        idsOf(after.value()), awaited == Awaited::Write ? QStringList({ "a", "b" }) : QStringList { "a" });
}

void TestRemoteDocumentStore::answeredRequestsKeepTheConnectionOverQuiet()
{
    FakeClock clock;
    StoreFixture fixture(StoreEngine::Remote);
    StoreTestServer& server = *fixture.server();
    RemoteDocumentStore& client = *fixture.clients().first();
    const CollectionReference items = fixture.admin->collection("items");
    QVERIFY(StoreFixture::await(items.doc("a").set({ { "n", 1 } })).ok());
    // Answered at once, the requests leave nothing to wait for.
    clock.advance(RemoteDocumentStore::answerWaitMs - 1);
    QVERIFY(StoreFixture::await(items.get()).ok());
    clock.advance(2);
    QCoreApplication::processEvents();
    QVERIFY(client.isConnected());
    // Quiet for long, keep-alives answered (the clock held while an answer comes back).
    for (int i = 0; i < 3; ++i) {
        StoreFixture::settle();
        const int pings = server.pings();
        clock.advance(RemoteDocumentStore::pingAfterMs);
        QVERIFY(waitUntil([&] { return server.pings() > pings; }, 5'000));
        StoreFixture::settle();
        clock.advance(RemoteDocumentStore::answerWaitMs);
        QCoreApplication::processEvents();
        QVERIFY(client.isConnected());
    }
}

// An idle program's wake-ups: the keep-alive comes at most every 30 s, well inside the 75 s
// after which the server closes a silent connection.
void TestRemoteDocumentStore::anIdleConnectionPingsAtMostEveryThirtySeconds()
{
    FakeClock clock;
    StoreFixture fixture(StoreEngine::Remote);
    StoreTestServer& server = *fixture.server();
    StoreFixture::settle();
    const int quiet = server.pings();
    clock.advance(29'999);
    QCoreApplication::processEvents();
    // A write's answer: the server has read whatever the client sent before it.
    QVERIFY(StoreFixture::await(fixture.admin->doc("items/p").set({ { "n", 1 } })).ok());
    QCOMPARE(server.pings(), quiet);
    clock.advance(30'000);
    QVERIFY(waitUntil([&] { return server.pings() == quiet + 1; }, 5'000));
    QVERIFY(RemoteDocumentStore::pingAfterMs * 2 < StoreProtocol::idleCloseMilliseconds);
}

QTEST_GUILESS_MAIN(TestRemoteDocumentStore)
#include "test_remote_document_store.moc"
