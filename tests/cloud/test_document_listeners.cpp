/*
 * Checks when listeners on documents and queries are called, what they are given and what ends
 * them. A typical test registers a listener, settles to take its first result, writes, settles
 * again and then looks at what the callback collected. Deliveries are queued rather than made
 * inside the write call, so an assertion placed before settling still sees the old state. Each
 * test builds its own StoreFixture, and the handles taken from one fixture share an engine, which
 * lets a write by one principal reach or end a listener held by another.
 */
#include "cloud/claim_names.h"
#include "support/cloud/member_listener_rig.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"

#include <QtTest>

using namespace zentavo;

namespace {

// Keeps the order of the snapshot, so comparing the list with an expected one checks the sorting
// of a result as well as its members.
QStringList idsOf(const QuerySnapshot& snapshot)
{
    QStringList ids;
    for (const DocumentSnapshot& document : snapshot.documents()) {
        ids.append(document.id());
    }
    return ids;
}

void settle()
{
    StoreFixture::settle();
}

} // namespace

// Qt needs the type known to its meta-type system before a data table can carry it. The macro
// specialises a Qt template, so it has to stand at global scope, which is why the unnamed
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(MemberListenerRig::Removal)

namespace {

// One write of a score ("" removes the document).
struct ScoreWrite {
    QString id;
    // An empty optional stands for removal, so { "b", {} } removes b, while { "e", 0 } writes a
    // real score of zero.
    std::optional<int> score;
};

} // namespace

Q_DECLARE_METATYPE(QList<ScoreWrite>)

class TestDocumentListeners : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows added here are global data in Qt Test: each test function runs once for each engine
    // row, multiplied by the rows of its own table where it has one.
    void initTestCase_data() { StoreFixture::addEngineRows(); }
    // Runs before each test function and data row. Skipping here leaves out the body for an engine
    // that cannot be used, without failing the whole run.
    void init()
    {
        if (const QString reason = StoreFixture::engineUnavailable(); !reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
    }
    void neverDeliversSynchronously();
    void silentOnUnrelatedAndNoOpWrites();
    // Qt Test pairs a slot with the one of the same name ending in _data, which fills the table.
    // Renaming one of the two without the other breaks the pairing, and QFETCH then finds no
    // columns.
    void exactChangesReachListeners_data();
    void exactChangesReachListeners();
    void changesHearWhatSnapshotsHear_data();
    void changesHearWhatSnapshotsHear();
    void changesKeepNoDocuments();
    void missingDocumentThenCreation();
    void documentLeavingLimitedResultLetsNextIn();
    void limitedOrderedResultFollowsEveryWrite_data();
    void limitedOrderedResultFollowsEveryWrite();
    void commitsBetweenDeliveriesMerge();
    void removingDropsQueuedDelivery();
    void documentListenerHearsAfterItsNeighboursLeave();
    void callbackRemovesItselfAndAnother();
    void callbackMayWrite();
    void errorEndsListenerOnce();
    void signingOutEndsProtectedListenersOfThatHandleOnly();
    void removedMemberHearsNothingMore_data();
    void removedMemberHearsNothingMore();
    void deviceHandedToAnotherFamilyEndsItsAppListeners();
    void networkFlagMarksSnapshotsWithoutDeliveringAlone();
    void injectedDelayHoldsDeliveries();
};

// Registering must not call back before it returns, and neither must a write. Both are checked by
// comparing the counts before and after settling. A missing document still gives a first snapshot,
// one that does not exist.
void TestDocumentListeners::neverDeliversSynchronously()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("devices").doc("d1");
    QList<DocumentSnapshot> seen;
    QList<QuerySnapshot> queries;
    const ListenerRegistration registration
        = document.snapshots([&](const DocumentSnapshot& s) { seen.append(s); });
    const ListenerRegistration query
        = fixture.admin->collection("devices").snapshots([&](const QuerySnapshot& s) { queries.append(s); });
    QCOMPARE(seen.size(), 0);
    QCOMPARE(queries.size(), 0);
    settle();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(queries.size(), 1);
    QVERIFY(!seen.first().exists());

    QVERIFY(StoreFixture::await(document.set({ { "a", 1 } })).ok());
    settle();
    // Taken after settling, so the delivery of a = 1 is already counted and the next write can add
    // exactly one.
    const qsizetype before = seen.size();
    auto task = document.set({ { "a", 2 } });
    QCOMPARE(seen.size(), before); // not inside the write call
    // A get right after the write sees it.
    QCOMPARE(fixture.engine->getDocument(Principal::admin(), "devices", "d1").value().data().value("a"),
        DocumentValue(2));
    settle();
    QCOMPARE(seen.size(), before + 1);
    QCOMPARE(seen.last().data().value("a"), DocumentValue(2));
    QCOMPARE(idsOf(queries.last()), QStringList { "d1" });
    registration.remove();
    query.remove();
}

void TestDocumentListeners::silentOnUnrelatedAndNoOpWrites()
{
    StoreFixture fixture;
    const CollectionReference devices = fixture.admin->collection("devices");
    QVERIFY(
        StoreFixture::await(devices.doc("d1").set({ { "a", 1 }, { "b", DocumentMap { { "x", 1 } } } })).ok());
    int documentDeliveries = 0;
    int queryDeliveries = 0;
    // The returned registration is dropped here, yet the first delivery is still expected below.
    // Letting go of a registration does not end its listener; calling remove does.
    devices.doc("d1").snapshots([&](const DocumentSnapshot&) { ++documentDeliveries; });
    devices.where("a", QueryOperator::Equal, 1).snapshots([&](const QuerySnapshot&) { ++queryDeliveries; });
    settle();
    QCOMPARE(documentDeliveries, 1);
    QCOMPARE(queryDeliveries, 1);
    QVERIFY(StoreFixture::await(devices.doc("d2").set({ { "a", 2 } })).ok()); // not matching
    QVERIFY(StoreFixture::await(fixture.admin->collection("other").doc("d1").set({ { "a", 1 } }))
                .ok()); // other collection
    // Writes the whole document again with equal content. The merge after it names only a, so b
    // stays and the stored document is again the same. Both listeners must stay at one delivery.
    QVERIFY(StoreFixture::await(devices.doc("d1").set({ { "a", 1 }, { "b", DocumentMap { { "x", 1 } } } }))
                .ok()); // no-op
    QVERIFY(
        StoreFixture::await(devices.doc("d1").set({ { "a", 1 } }, SetOptions::Merge)).ok()); // no-op merge
    settle();
    QCOMPARE(documentDeliveries, 1);
    QCOMPARE(queryDeliveries, 1);
}

// Each row changes a document in a way that a loose comparison could take for no change: the type
// of a number, the order of keys, or a null field that goes missing. All of them must be
// delivered.
void TestDocumentListeners::exactChangesReachListeners_data()
{
    QTest::addColumn<DocumentMap>("before");
    QTest::addColumn<DocumentMap>("after");
    QTest::newRow("7 rewritten as 7.0") << DocumentMap { { "n", 7 } } << DocumentMap { { "n", 7.0 } };
    QTest::newRow("reordered map") << DocumentMap { { "m", DocumentMap { { "a", 1 }, { "b", 2 } } } }
                                   << DocumentMap { { "m", DocumentMap { { "b", 2 }, { "a", 1 } } } };
    QTest::newRow("null to missing") << DocumentMap { { "n", 1 }, { "x", nullptr } }
                                     << DocumentMap { { "n", 1 } };
}

void TestDocumentListeners::exactChangesReachListeners()
{
    QFETCH(DocumentMap, before);
    QFETCH(DocumentMap, after);
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("items").doc("i");
    QVERIFY(StoreFixture::await(document.set(before)).ok());
    QList<DocumentSnapshot> seen;
    QList<QuerySnapshot> queries;
    document.snapshots([&](const DocumentSnapshot& s) { seen.append(s); });
    fixture.admin->collection("items").snapshots([&](const QuerySnapshot& s) { queries.append(s); });
    settle();
    QVERIFY(StoreFixture::await(document.set(after)).ok());
    settle();
    QCOMPARE(seen.size(), 2);
    // Asks for identical content because the rows differ in number type or key order. The count of
    // two alone would not show that the new form arrived, for instance 7.0 rather than the earlier
    // 7.
    QVERIFY(seen.last().data().identical(after));
    QCOMPARE(queries.size(), 2);
    QVERIFY(queries.last().documents().first().data().identical(after));
}

// A listener of changes only is told of a write exactly when a listener of the same query's
// snapshots is given a new result, though it keeps no documents to compare with.
void TestDocumentListeners::changesHearWhatSnapshotsHear_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<std::optional<DocumentMap>>("write"); // none removes the document
    QTest::addColumn<bool>("heard");

    // The collection starts with a = {open, n 1} and b = {open, n 2}; the query: open ones.
    const auto open = [](const DocumentValue& n) { return DocumentMap { { "open", true }, { "n", n } }; };
    QTest::newRow("one comes in") << "c" << std::optional(open(3)) << true;
    QTest::newRow("one changes") << "a" << std::optional(open(5)) << true;
    QTest::newRow("one written as it was") << "a" << std::optional(open(1)) << false;
    QTest::newRow("1 rewritten as 1.0") << "a" << std::optional(open(1.0)) << true;
    QTest::newRow("keys reordered") << "a" << std::optional(DocumentMap { { "n", 1 }, { "open", true } })
                                    << true;
    QTest::newRow("one leaves") << "b" << std::optional(DocumentMap { { "open", false } }) << true;
    QTest::newRow("one removed") << "b" << std::optional<DocumentMap>() << true;
    // z fails the filter both before and after this write, so the query's result is untouched and
    // neither listener may hear of it.
    QTest::newRow("one outside changes") << "z" << std::optional(DocumentMap { { "open", false } }) << false;
}

void TestDocumentListeners::changesHearWhatSnapshotsHear()
{
    QFETCH(QString, id);
    QFETCH(std::optional<DocumentMap>, write);
    QFETCH(bool, heard);
    StoreFixture fixture;
    const CollectionReference items = fixture.admin->collection("items");
    QVERIFY(fixture
                .seed({ { "items/a", { { "open", true }, { "n", 1 } } },
                    { "items/b", { { "open", true }, { "n", 2 } } }, { "items/z", { { "open", false } } } })
                .ok());
    const Query query = items.where("open", QueryOperator::Equal, true);
    int changes = 0;
    int snapshots = 0;
    // Both listeners watch the same query in the same store, so one write tests them side by side.
    // The changes callback takes no arguments, and a count is all that it can record.
    const ListenerRegistration changed = query.changes([&] { ++changes; });
    const ListenerRegistration snapshot = query.snapshots([&](const QuerySnapshot&) { ++snapshots; });
    settle();
    QCOMPARE(changes, 1); // the first result
    QCOMPARE(snapshots, 1);
    // An empty optional from the row selects removal; otherwise the map replaces the whole
    // document. In the row "one leaves", b loses n as well and no longer matches the filter.
    QVERIFY(StoreFixture::await(write ? items.doc(id).set(*write) : items.doc(id).remove()).ok());
    settle();
    QCOMPARE(snapshots, heard ? 2 : 1);
    QCOMPARE(changes, snapshots);
    changed.remove();
    snapshot.remove();
}

// Measures what the store holds for its listeners: little for one that only hears of changes, and
// the documents themselves for one that receives snapshots. The figure is specific to the SQLite
// store, so other engines skip the test.
void TestDocumentListeners::changesKeepNoDocuments()
{
    StoreFixture fixture;
    if (!fixture.isSqlite()) {
        QSKIP("the SQLite store's own results");
    }
    const CollectionReference sessions = fixture.admin->collection("sessions");
    QList<std::pair<QString, DocumentMap>> seeded;
    for (int i = 0; i < 50; ++i) {
        seeded.append({ QStringLiteral("sessions/s%1").arg(i),
            { { "paid", false }, { "note", QString(1000, QLatin1Char('x')) } } });
    }
    QVERIFY(fixture.seed(seeded).ok());
    const Query unpaid = sessions.where("paid", QueryOperator::Equal, false);
    int changes = 0;
    const ListenerRegistration changed = unpaid.changes([&] { ++changes; });
    settle();
    const qsizetype kept = fixture.store->listenerResultBytes();
    // The 50 notes alone come to 50,000 characters. Holding less than 5,000 bytes, or 100 for each
    // document, shows that their content is not kept.
    QVERIFY2(kept < 50 * 100, qPrintable(QString::number(kept)));
    QVERIFY(StoreFixture::await(sessions.doc("s7").update(DocumentMap { { "paid", true } })).ok());
    settle();
    QCOMPARE(changes, 2);
    // s7 no longer matches once it is paid, and what was held for it must be released. The figure
    // has to fall, not just stay level.
    QVERIFY(fixture.store->listenerResultBytes() < kept);

    // What a listener of snapshots holds, for the scale.
    const ListenerRegistration snapshots = unpaid.snapshots([](const QuerySnapshot&) {});
    settle();
    // 49 unpaid documents remain, each with a note of 1,000 characters, so a listener that keeps
    // them must hold more than 49,000 bytes.
    QVERIFY(fixture.store->listenerResultBytes() > 49 * 1000);
    changed.remove();
    snapshots.remove();
}

// Follows one document through missing, created and removed, with one delivery for each state. The
// missing snapshot still carries the id that was asked for, so a callback can tell which document
// is absent.
void TestDocumentListeners::missingDocumentThenCreation()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("authentication").doc("h1");
    QList<DocumentSnapshot> seen;
    document.snapshots([&](const DocumentSnapshot& s) { seen.append(s); });
    settle();
    QCOMPARE(seen.size(), 1);
    QVERIFY(!seen.first().exists());
    QCOMPARE(seen.first().id(), QStringLiteral("h1"));
    QVERIFY(StoreFixture::await(document.set({ { "customToken", "t" } })).ok());
    settle();
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen.last().exists());
    QVERIFY(StoreFixture::await(document.remove()).ok());
    settle();
    QCOMPARE(seen.size(), 3);
    QVERIFY(!seen.last().exists());
}

// A limited result has to be refilled from documents it did not show before. With a to d open and
// a limit of two, closing a turns a, b into b, c, although c itself was not written.
void TestDocumentListeners::documentLeavingLimitedResultLetsNextIn()
{
    StoreFixture fixture;
    const CollectionReference pending = fixture.admin->collection("pending");
    for (const char* id : { "a", "b", "c", "d" }) {
        QVERIFY(StoreFixture::await(pending.doc(id).set({ { "open", true } })).ok());
    }
    QList<QuerySnapshot> seen;
    pending.where("open", QueryOperator::Equal, true).limit(2).snapshots([&](const QuerySnapshot& s) {
        seen.append(s);
    });
    settle();
    QCOMPARE(idsOf(seen.last()), (QStringList { "a", "b" }));
    QVERIFY(StoreFixture::await(pending.doc("a").update(DocumentMap { { "open", false } })).ok());
    settle();
    QCOMPARE(idsOf(seen.last()), (QStringList { "b", "c" }));
    QVERIFY(StoreFixture::await(pending.doc("d").update(DocumentMap { { "note", 1 } }))
                .ok()); // outside the limit
    settle();
    // d matches the filter but stands behind the two that are shown, so its change adds no third
    // delivery to the first result and the one after a left.
    QCOMPARE(seen.size(), 2);
}

// A limited, ordered result is kept up to date without running the query again where the
// change allows it: after every write the listener shows what a fresh query returns.
void TestDocumentListeners::limitedOrderedResultFollowsEveryWrite_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("limit");
    QTest::addColumn<std::optional<int>>("atLeast"); // a range filter on the ordered field
    QTest::addColumn<QList<ScoreWrite>>("writes");
    QTest::addColumn<QStringList>("expected");

    // The collection starts with a=10, b=20, c=30, d=40, e=50.
    QTest::newRow("a new first one pushes the last one out")
        << false << 3 << std::optional<int>() << QList<ScoreWrite> { { "f", 5 } }
        << QStringList { "f", "a", "b" };
    QTest::newRow("a new one after the last stays out")
        << false << 3 << std::optional<int>() << QList<ScoreWrite> { { "f", 35 } }
        << QStringList { "a", "b", "c" };
    // c goes from 30 to 45 and so passes d at 40. The order becomes a 10, b 20, d 40, c 45, and
    // the limit of three now ends at d, a document that this write did not touch.
    QTest::newRow("the last moving past an outside one lets it in")
        << false << 3 << std::optional<int>() << QList<ScoreWrite> { { "c", 45 } }
        << QStringList { "a", "b", "d" };
    QTest::newRow("a member moving inside keeps the others")
        << false << 3 << std::optional<int>() << QList<ScoreWrite> { { "a", 25 } }
        << QStringList { "b", "a", "c" };
    QTest::newRow("a member removed lets the next one in")
        << false << 3 << std::optional<int>() << QList<ScoreWrite> { { "b", {} } }
        << QStringList { "a", "c", "d" };
    QTest::newRow("an outside one moving in before the last")
        << false << 3 << std::optional<int>() << QList<ScoreWrite> { { "e", 1 } }
        << QStringList { "e", "a", "b" };
    // e drops from 50 to 0 and becomes the lowest. Read from the top, d 40 and c 30 are the first
    // two.
    QTest::newRow("descending: the top one falling out")
        << true << 2 << std::optional<int>() << QList<ScoreWrite> { { "e", 0 } } << QStringList { "d", "c" };
    // The single place changes hands three times: a at 60 leaves b at 20 first, a at 15 takes it
    // back, and b at 12 wins it again.
    QTest::newRow("a limit of one follows its only member down and up")
        << false << 1 << std::optional<int>() << QList<ScoreWrite> { { "a", 60 }, { "a", 15 }, { "b", 12 } }
        << QStringList { "b" };
    // Five documents never fill a limit of ten, so nothing waits outside. f at 25 goes between b
    // and c, a is removed, and g at 99 goes last.
    QTest::newRow("a result below its limit takes new ones and loses removed ones")
        << false << 10 << std::optional<int>() << QList<ScoreWrite> { { "f", 25 }, { "a", {} }, { "g", 99 } }
        << QStringList { "b", "f", "c", "d", "e", "g" };
    // The filter keeps scores of 25 and above. e at 24 falls out and leaves d 40, c 30; b at 26
    // comes into range but stays behind them; removing d then lets b in, giving c, b.
    QTest::newRow("a range on the ordered field bounds the result")
        << true << 2 << std::optional<int>(25) << QList<ScoreWrite> { { "e", 24 }, { "b", 26 }, { "d", {} } }
        << QStringList { "c", "b" };
}

void TestDocumentListeners::limitedOrderedResultFollowsEveryWrite()
{
    QFETCH(bool, descending);
    QFETCH(int, limit);
    QFETCH(std::optional<int>, atLeast);
    QFETCH(QList<ScoreWrite>, writes);
    QFETCH(QStringList, expected);

    StoreFixture fixture;
    const CollectionReference scores = fixture.admin->collection("scores");
    const QList<std::pair<QString, int>> start { { "a", 10 }, { "b", 20 }, { "c", 30 }, { "d", 40 },
        { "e", 50 } };
    for (const auto& [id, score] : start) {
        QVERIFY(StoreFixture::await(scores.doc(id).set({ { "score", score } })).ok());
    }
    Query query = scores;
    // The range is optional, so rows without it test ordering and limit alone. Each builder call
    // returns a new query, which is why the result is assigned back.
    if (atLeast) {
        query = query.where("score", QueryOperator::GreaterOrEqual, DocumentValue(*atLeast));
    }
    query = query.orderBy("score", descending).limit(limit);
    QList<QuerySnapshot> seen;
    const ListenerRegistration registration
        = query.snapshots([&](const QuerySnapshot& s) { seen.append(s); });
    settle();
    // Compares after each single write, not just at the end, so an intermediate result that a
    // later write happens to correct still fails. A write that changes nothing in the result
    // brings no new snapshot, and the last one must then still equal the fresh query.
    for (const ScoreWrite& write : writes) {
        const DocumentReference document = scores.doc(write.id);
        QVERIFY(
            StoreFixture::await(write.score ? document.set({ { "score", *write.score } }) : document.remove())
                .ok());
        settle();
        const Outcome<QuerySnapshot> fresh = StoreFixture::await(query.get());
        QVERIFY(fresh.ok());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(idsOf(seen.last()), idsOf(fresh.value()));
    }
    // The expected list is fixed by hand, which catches the case where the listener and the fresh
    // query agree on the same wrong result.
    QCOMPARE(idsOf(seen.last()), expected);
}

void TestDocumentListeners::commitsBetweenDeliveriesMerge()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("items").doc("i");
    QList<DocumentSnapshot> seen;
    document.snapshots([&](const DocumentSnapshot& s) { seen.append(s); });
    settle();
    // No settling comes between these three writes, so they all land before the queued delivery
    // runs. The listener gets one snapshot with n = 3 and never sees 1 or 2, which brings the
    // count from one to two.
    auto first = document.set({ { "n", 1 } });
    auto second = document.set({ { "n", 2 } });
    auto third = document.set({ { "n", 3 } });
    settle();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last().data().value("n"), DocumentValue(3));
    // A change and its undo before the delivery deliver nothing.
    auto away = document.set({ { "n", 4 } });
    auto back = document.set({ { "n", 3 } });
    settle();
    QCOMPARE(seen.size(), 2);
}

// Removal must also cancel what is already waiting. The write queues a delivery, the listener is
// removed before settling, and the count stays at the one from the first result.
void TestDocumentListeners::removingDropsQueuedDelivery()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("items").doc("i");
    int deliveries = 0;
    const ListenerRegistration registration
        = document.snapshots([&](const DocumentSnapshot&) { ++deliveries; });
    settle();
    auto write = document.set({ { "n", 1 } });
    registration.remove();
    settle();
    QCOMPARE(deliveries, 1);
    registration.remove(); // twice is harmless
}

void TestDocumentListeners::documentListenerHearsAfterItsNeighboursLeave()
{
    // The listeners of one collection come and go in any order: a document's listener still
    // hears its document once the others (another document's, the collection's query) left.
    StoreFixture fixture;
    const CollectionReference items = fixture.admin->collection("items");
    QList<int> heard;
    const auto scoreOf = [&heard](const DocumentSnapshot& s) {
        if (s.exists()) {
            heard.append(s.data().value("n").toInteger());
        }
    };
    const ListenerRegistration other = items.doc("a").snapshots([](const DocumentSnapshot&) {});
    const ListenerRegistration query = items.snapshots([](const QuerySnapshot&) {});
    // Not const, unlike the two neighbours, because a new registration is assigned to it later in
    // the test.
    ListenerRegistration kept = items.doc("b").snapshots(scoreOf);
    settle();
    other.remove();
    query.remove();
    auto first = items.doc("b").set({ { "n", 1 } });
    settle();
    QCOMPARE(heard, QList<int>({ 1 }));

    // The collection's last document listener gone, a new one hears again.
    kept.remove();
    // Written while no document listener is left in the collection. The next one must start from
    // this state and still be told of later writes.
    auto unheard = items.doc("b").set({ { "n", 2 } });
    settle();
    kept = items.doc("b").snapshots(scoreOf);
    settle();
    auto second = items.doc("b").set({ { "n", 3 } });
    settle();
    QCOMPARE(heard, QList<int>({ 1, 2, 3 })); // 2 is the new listener's first state
}

void TestDocumentListeners::callbackRemovesItselfAndAnother()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("items").doc("i");
    int firstDeliveries = 0;
    int secondDeliveries = 0;
    // Declared before the callbacks so that these can capture them by reference. The callback runs
    // only on settling, after both have been assigned.
    ListenerRegistration first;
    ListenerRegistration second;
    first = document.snapshots([&](const DocumentSnapshot& s) {
        ++firstDeliveries;
        // The first delivery is of the missing document and must not remove anything. On n = 1 the
        // first listener runs ahead of the second and removes both, so it ends with two deliveries
        // and the other with one.
        if (s.exists()) {
            first.remove();
            second.remove();
        }
    });
    second = document.snapshots([&](const DocumentSnapshot&) { ++secondDeliveries; });
    settle();
    auto write = document.set({ { "n", 1 } });
    settle();
    auto later = document.set({ { "n", 2 } });
    settle();
    QCOMPARE(firstDeliveries, 2);
    QCOMPARE(secondDeliveries, 1); // its queued delivery of n = 1 was dropped
}

// A write made from inside a callback must go through, and its own delivery must arrive within the
// same settling. The callback listens to source and writes to copy, so it does not set itself off
// again.
void TestDocumentListeners::callbackMayWrite()
{
    StoreFixture fixture;
    const DocumentReference source = fixture.admin->collection("items").doc("source");
    const DocumentReference copy = fixture.admin->collection("items").doc("copy");
    source.snapshots([&](const DocumentSnapshot& s) {
        if (s.exists()) {
            auto written = copy.set(s.data());
        }
    });
    QList<DocumentSnapshot> copies;
    copy.snapshots([&](const DocumentSnapshot& s) { copies.append(s); });
    settle();
    auto write = source.set({ { "n", 5 } });
    settle();
    QCOMPARE(copies.last().data().value("n"), DocumentValue(5));
}

// An error is final for a listener: after it come neither snapshots nor a second error. Two errors
// are raised before settling, and only the first, "gone", is reported; the write that follows is
// not delivered.
void TestDocumentListeners::errorEndsListenerOnce()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("items").doc("i");
    int deliveries = 0;
    QList<Error> errors;
    document.snapshots(
        [&](const DocumentSnapshot&) { ++deliveries; }, [&](const Error& e) { errors.append(e); });
    settle();
    fixture.engine->raiseListenerError("items/", Error("unavailable", "gone"));
    fixture.engine->raiseListenerError("items/", Error("unavailable", "again"));
    auto write = document.set({ { "n", 1 } });
    settle();
    QCOMPARE(deliveries, 1);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().message(), QStringLiteral("gone"));

    // An injected failure of the listen itself ends it the same way.
    fixture.engine->faults().failNext(FaultInjector::Operation::Listen, "items/i", "unavailable");
    errors.clear();
    document.snapshots(
        [&](const DocumentSnapshot&) { ++deliveries; }, [&](const Error& e) { errors.append(e); });
    settle();
    // Still one, the count left by the earlier listener: a listen that fails gives its error in
    // place of a first snapshot, not after it.
    QCOMPARE(deliveries, 1);
    QCOMPARE(errors.size(), 1);
}

// The program's handle may read the family's document because its claim names account A. Replacing
// that handle's principal ends the listener registered through it, while the admin's listener on
// the same document goes on.
void TestDocumentListeners::signingOutEndsProtectedListenersOfThatHandleOnly()
{
    StoreFixture fixture;
    QVERIFY(StoreFixture::await(fixture.admin->collection("accounts").doc("A").set({ { "name", "Family" } }))
                .ok());
    const std::shared_ptr<DocumentDatabase> program
        = fixture.handle(Principal::user("u1", DocumentMap { { ClaimNames::accountId, "A" } }));
    QList<Error> programErrors;
    QList<Error> adminErrors;
    int programDeliveries = 0;
    int adminDeliveries = 0;
    program->collection("accounts")
        .doc("A")
        .snapshots([&](const DocumentSnapshot&) { ++programDeliveries; },
            [&](const Error& e) { programErrors.append(e); });
    fixture.admin->collection("accounts")
        .doc("A")
        .snapshots([&](const DocumentSnapshot&) { ++adminDeliveries; },
            [&](const Error& e) { adminErrors.append(e); });
    settle();
    QCOMPARE(programDeliveries, 1);
    program->setPrincipal(Principal::signedOut());
    settle();
    QCOMPARE(programErrors.size(), 1);
    QCOMPARE(programErrors.first().code(), QStringLiteral("permission-denied"));
    QVERIFY(programErrors.first().message().startsWith(QLatin1String(permissionDeniedMarker)));
    QVERIFY(adminErrors.isEmpty());
    // This write tells the two apart: the admin's count rises to two and the program's stays at
    // one.
    auto write = fixture.admin->collection("accounts").doc("A").set({ { "name", "Renamed" } });
    settle();
    QCOMPARE(adminDeliveries, 2);
    QCOMPARE(programDeliveries, 1);
}

void TestDocumentListeners::removedMemberHearsNothingMore_data()
{
    QTest::addColumn<MemberListenerRig::Removal>("removal");
    QTest::addColumn<bool>("ended");

    QTest::newRow("family taken from the user document")
        << MemberListenerRig::Removal::AccountsMapEntry << true;
    QTest::newRow("user document deleted") << MemberListenerRig::Removal::UserDeleted << true;
    // The control case: the member loses a family other than the one the listeners depend on, so
    // both must live on and hear the later change.
    QTest::newRow("another family taken") << MemberListenerRig::Removal::OtherFamilyOnly << false;
}

void TestDocumentListeners::removedMemberHearsNothingMore()
{
    QFETCH(MemberListenerRig::Removal, removal);
    QFETCH(bool, ended);

    // Two handles on one engine: the backend's admin and the member's program.
    StoreFixture fixture;
    QVERIFY(MemberListenerRig::seed(*fixture.admin).ok());
    // The member's handle keeps its principal throughout. What changes is the stored data on which
    // its access rests, so the store has to check running listeners again after the admin's write.
    MemberListenerRig rig(fixture.handle(MemberListenerRig::member()));
    settle();
    QCOMPARE(rig.documentSnapshots, 1);
    QCOMPARE(rig.querySnapshots, 1);

    QVERIFY(MemberListenerRig::remove(*fixture.admin, removal).ok());
    // Checked at once, not at the next change of what they watch.
    settle();
    QCOMPARE(rig.documentErrors.size(), ended ? 1 : 0);
    QCOMPARE(rig.queryErrors.size(), ended ? 1 : 0);
    for (const Error& error : rig.documentErrors + rig.queryErrors) {
        QCOMPARE(error.code(), QStringLiteral("permission-denied"));
    }

    // A removal, a change and a new document: none reaches a removed member.
    QVERIFY(MemberListenerRig::changeProfiles(*fixture.admin).ok());
    settle();
    // A member whose access ended stays at the first snapshot, while one who kept it gets a second
    // from each listener.
    QCOMPARE(rig.documentSnapshots, ended ? 1 : 2);
    QCOMPARE(rig.querySnapshots, ended ? 1 : 2);
    // Two errors in all means one from the document listener and one from the query, with none
    // added by the change made after they ended.
    QCOMPARE(rig.documentErrors.size() + rig.queryErrors.size(), ended ? 2 : 0);
}

// Reading a device's applications depends on the accountIds of the device above them. Handing d1
// from A to B must therefore end the listener of A's member, although no document in the watched
// collection was written.
void TestDocumentListeners::deviceHandedToAnotherFamilyEndsItsAppListeners()
{
    StoreFixture fixture;
    QVERIFY(StoreFixture::await(
        fixture.admin->doc("devices/d1").set({ { "accountIds", DocumentList { "A" } }, { "name", "Desk" } }))
                .ok());
    QVERIFY(StoreFixture::await(fixture.admin->doc("devices/d1/applications/a1").set({ { "name", "Game" } }))
                .ok());
    const std::shared_ptr<DocumentDatabase> parent
        = fixture.handle(Principal::user("u1", DocumentMap { { ClaimNames::accountId, "A" } }));
    int deliveries = 0;
    QList<Error> errors;
    const ListenerRegistration apps = parent->collection("devices/d1/applications")
                                          .snapshots([&](const QuerySnapshot&) { ++deliveries; },
                                              [&](const Error& error) { errors.append(error); });
    settle();
    QCOMPARE(deliveries, 1);
    QVERIFY(StoreFixture::await(
        fixture.admin->doc("devices/d1").update(DocumentMap { { "accountIds", DocumentList { "B" } } }))
                .ok());
    settle();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().code(), QStringLiteral("permission-denied"));
    // This removal would change the watched result, so the unchanged count shows that the listener
    // has really ended and was not merely idle.
    QVERIFY(StoreFixture::await(fixture.admin->doc("devices/d1/applications/a1").remove()).ok());
    settle();
    QCOMPARE(deliveries, 1);
    apps.remove();
}

// Turning the network off is no change of data, so it delivers nothing by itself. The flag shows
// in the next snapshot that a write brings about, and in direct reads.
void TestDocumentListeners::networkFlagMarksSnapshotsWithoutDeliveringAlone()
{
    StoreFixture fixture;
    const CollectionReference items = fixture.admin->collection("items");
    QList<QuerySnapshot> seen;
    items.snapshots([&](const QuerySnapshot& s) { seen.append(s); });
    settle();
    QVERIFY(StoreFixture::await(fixture.admin->disableNetwork()).ok());
    settle();
    QCOMPARE(seen.size(), 1);
    QVERIFY(StoreFixture::await(items.doc("i").set({ { "n", 1 } })).ok()); // writes go on
    settle();
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen.last().fromCache());
    QVERIFY(StoreFixture::await(items.get()).value().fromCache());
    // The injected fault is used up by one toggle: the first attempt to enable the network reports
    // it, and the second succeeds and clears the cache flag for later reads.
    fixture.engine->faults().failNext(FaultInjector::Operation::NetworkToggle, QString(), "unavailable");
    QCOMPARE(
        StoreFixture::await(fixture.admin->enableNetwork()).error().code(), QStringLiteral("unavailable"));
    QVERIFY(StoreFixture::await(fixture.admin->enableNetwork()).ok());
    QVERIFY(!StoreFixture::await(items.get()).value().fromCache());
}

void TestDocumentListeners::injectedDelayHoldsDeliveries()
{
    // Declared before the fixture, so the clock is in place when the store is built and is
    // destroyed after it.
    FakeClock clock;
    StoreFixture fixture;
    fixture.engine->faults().setDeliveryDelay(200);
    int deliveries = 0;
    fixture.admin->collection("items").doc("i").snapshots([&](const DocumentSnapshot&) { ++deliveries; });
    settle();
    QCOMPARE(deliveries, 0);
    // Settling alone does not release a delayed delivery; the clock has to reach the 200 set
    // above. Only then does the first snapshot arrive, and just once.
    clock.advance(200);
    settle();
    QCOMPARE(deliveries, 1);
}

QTEST_GUILESS_MAIN(TestDocumentListeners)
#include "test_document_listeners.moc"
