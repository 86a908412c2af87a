// The PostgreSQL engine as two server processes on one database see it: each hears the other's
// commits from the database's change stream, its replication slot follows what it delivered,
// and commits that meet a serialisation failure are tried again.

#include "cloud/document_mutator.h"
#include "cloud/store_error.h"
#include "cloud_postgres/postgres_connection.h"
#include "cloud_postgres/postgres_document_store.h"
#include "support/cloud/postgres_test_cluster.h"
#include "support/foundation/wait_until.h"

#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

using namespace zentavo;

namespace {

// Upper limit passed to each waitUntil here. The change stream delivers on its own schedule, so
// tests wait for a state up to this limit and never sleep for a fixed time.
constexpr int kStreamWaitMs = 10'000;
// The raw SQL of the serialisation test names this family as account = 'fam1', so a change of the
// path has to be made there too.
const QString kThings = QStringLiteral("accounts/fam1/things");

// A store opened under its own slot name plays one server process, and opening the same name again
// plays that server restarted. Returns null after logging the error, so callers check the pointer
// before they use it.
std::shared_ptr<PostgresDocumentStore> openStore(const QString& slot)
{
    Outcome<std::shared_ptr<PostgresDocumentStore>> opened
        = PostgresDocumentStore::open(PostgresTestCluster::instance()->connectionString(), slot);
    if (!opened.ok()) {
        qWarning("%s", qPrintable(opened.error().toString()));
        return nullptr;
    }
    return opened.takeValue();
}

// Takes data by value and moves it into the write. The collection can be given so that a test can
// write into another family or a shared collection.
WriteOperation setOf(const QString& id, DocumentMap data, const QString& collection = kThings)
{
    WriteOperation write;
    write.kind = WriteOperation::Kind::Set;
    write.collectionPath = collection;
    write.id = id;
    write.data = std::move(data);
    return write;
}

WriteOperation deleteOf(const QString& id)
{
    WriteOperation write;
    write.kind = WriteOperation::Kind::Delete;
    write.collectionPath = kThings;
    write.id = id;
    return write;
}

// One write in a commit of its own, as admin. The result is known on return, so consecutive calls
// commit in the order they are made, whichever store makes them.
bool setN(PostgresDocumentStore& store, const QString& id, int n)
{
    return store.commit(Principal::admin(), { setOf(id, DocumentMap { { QStringLiteral("n"), n } }) }).ok();
}

// A slot's confirmed position in the database, 0 when there is none.
quint64 confirmedFlush(const QString& slot)
{
    // A fresh connection on each call reads what the database has recorded for the slot,
    // independent of what the store believes it has confirmed.
    PostgresConnection connection;
    if (!connection.open(PostgresTestCluster::instance()->connectionString())) {
        return 0;
    }
    // The position is cast to text, PostgreSQL's form of two hexadecimal halves such as 0/16B3748,
    // which parseLsn turns into a number that can be compared in log order.
    const PostgresConnection::Result row
        = connection.exec("SELECT confirmed_flush_lsn::text FROM pg_replication_slots WHERE slot_name = $1",
            { PostgresConnection::text(slot) });
    // A failed query, an unknown slot and a slot with no confirmed position all give 0, which lies
    // below any real log position. A wait for the slot to pass a position therefore simply goes
    // on.
    if (!row.ok() || row.rows() != 1 || row.isNull(0, 0)) {
        return 0;
    }
    return PostgresChangeStream::parseLsn(row.text(0, 0)).value_or(0);
}

// The end of the write-ahead log as it is now. A commit made after this call is logged beyond the
// returned value, so a slot at or below it cannot have confirmed that commit. 0 means the position
// could not be read.
quint64 logPosition(PostgresConnection& connection)
{
    const PostgresConnection::Result row = connection.exec("SELECT pg_current_wal_insert_lsn()::text");
    return row.ok() && row.rows() == 1 ? PostgresChangeStream::parseLsn(row.text(0, 0)).value_or(0) : 0;
}

// The n of every snapshot a document listener was given (-1: missing).
struct Seen {
    // One entry for each delivery, repeats included, so tests can check the exact sequence and not
    // just the final state. The tests write no negative n, which keeps -1 free for a missing
    // document.
    QList<int> values;
    QList<Error> errors;

    // The lambdas hold this, so the Seen must stay where it is and be alive whenever a snapshot or
    // an error can be delivered.
    ListenerCallbacks callbacks()
    {
        ListenerCallbacks callbacks;
        callbacks.onDocument = [this](const DocumentSnapshot& snapshot) {
            values.append(snapshot.exists()
                    ? static_cast<int>(snapshot.data().value(QStringLiteral("n")).toInteger())
                    : -1);
        };
        callbacks.onError = [this](const Error& error) { errors.append(error); };
        return callbacks;
    }
    // -2 means nothing was delivered yet, which differs from the -1 of a first snapshot that found
    // no document. Waiting for -1 is thus a wait for the listener's first answer.
    int last() const { return values.isEmpty() ? -2 : values.constLast(); }
};

// Called before the writes of a test that depends on a running stream. False when the stream has
// not started within the limit.
bool streaming(const PostgresDocumentStore& store)
{
    return waitUntil([&store]() { return store.changeStream().isStreaming(); }, kStreamWaitMs);
}

} // namespace

// Each slot is a test that Qt runs by name, and a slot ending in _data fills the rows for the test
// it is named after. Tests share one cluster and reuse slot names and document ids, so they depend
// on init to start from a cleared database.
class TestPostgresDocumentStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt calls this before each test and before each row of a test with data. Without a cluster
    // every test is skipped with the reason, not failed.
    void init()
    {
        PostgresTestCluster* cluster = PostgresTestCluster::instance();
        if (cluster == nullptr) {
            QSKIP(qPrintable(PostgresTestCluster::skipReason()));
        }
        // Tests reuse ids such as a and expect the first snapshot to find no document, so what an
        // earlier test stored has to be gone.
        QVERIFY(cluster->clear());
    }
    void anotherServersCommitsReachTheListeners();
    void aReadBeforeTheStreamLeavesNoListenerBehind();
    void eachDocumentsChangesArriveInCommitOrder();
    void theSlotMovesOnlyOnceAChangeIsDelivered();
    void aRestartedServerResumesWithoutOlderStates();
    void aLostStreamIsReadAgainFromTheSlot();
    void aSerialisationFailureIsTriedAgain_data();
    void aSerialisationFailureIsTriedAgain();
    void aPipelineAnswersInOrderAndStopsAtItsFirstFailure();
    void aStatementIsPreparedOnceAConnection();
    void aGroupCommitWaitsForTheDatabaseAFewTimes();
    void aGroupKeepsEachItemsOutcome_data();
    void aGroupKeepsEachItemsOutcome();
    void aLostConnectionPreparesItsStatementsAgain();
    void aReadWaitsOnlyForTheWritesItCouldSee_data();
    void aReadWaitsOnlyForTheWritesItCouldSee();
};

// The reader never writes here, so each change its listeners hear after their first snapshot was
// committed by the other store.
void TestPostgresDocumentStore::anotherServersCommitsReachTheListeners()
{
    const std::shared_ptr<PostgresDocumentStore> writer = openStore(QStringLiteral("test_writer"));
    const std::shared_ptr<PostgresDocumentStore> reader = openStore(QStringLiteral("test_reader"));
    QVERIFY(writer && reader);

    Seen document;
    reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("a"), document.callbacks());
    QList<QStringList> results;
    ListenerCallbacks onQuery;
    onQuery.onQuery = [&results](const QuerySnapshot& snapshot) {
        QStringList ids;
        for (const DocumentSnapshot& found : snapshot.documents()) {
            ids.append(found.id() + QLatin1Char('=')
                + QString::number(found.data().value(QStringLiteral("n")).toInteger()));
        }
        results.append(ids);
    };
    // With n of at least 10 as the filter, a=1 stays outside the result, b=12 enters it, and a
    // enters later when it is changed to 30.
    reader->listenQuery(1, Principal::admin(),
        QuerySpec(kThings).withFilter(
            FieldPath::fromDotted(QStringLiteral("n")), QueryOperator::GreaterOrEqual, 10),
        onQuery);
    // Both first snapshots must be in before anything is written. Otherwise a listener could start
    // with the document already there, and the exact list checked at the end would not begin with
    // -1.
    QVERIFY(waitUntil([&]() { return document.last() == -1 && !results.isEmpty(); }, kStreamWaitMs));

    // Made, changed, deleted by the other server; a document of another family in the same
    // collection name is not this query's.
    QVERIFY(setN(*writer, QStringLiteral("a"), 1));
    QVERIFY(waitUntil([&]() { return document.last() == 1; }, kStreamWaitMs));
    // The same id b is written in both families. The 50 of fam2 would pass the filter as well, so
    // a query that ignored the family would show b=50 or an extra entry.
    QVERIFY(setN(*writer, QStringLiteral("b"), 12));
    QVERIFY(writer
                ->commit(Principal::admin(),
                    { setOf(QStringLiteral("b"), DocumentMap { { QStringLiteral("n"), 50 } },
                        QStringLiteral("accounts/fam2/things")) })
                .ok());
    QVERIFY(waitUntil(
        [&]() { return results.constLast() == QStringList { QStringLiteral("b=12") }; }, kStreamWaitMs));
    QVERIFY(setN(*writer, QStringLiteral("a"), 30));
    // Waiting for the size alone leaves the order to the comparison below: rows come by n, the
    // filtered field, so 12 stands before 30 although a sorts before b by id.
    QVERIFY(
        waitUntil([&]() { return document.last() == 30 && results.constLast().size() == 2; }, kStreamWaitMs));
    QCOMPARE(results.constLast(), (QStringList { QStringLiteral("b=12"), QStringLiteral("a=30") }));
    QVERIFY(writer->commit(Principal::admin(), { deleteOf(QStringLiteral("a")) }).ok());
    QVERIFY(
        waitUntil([&]() { return document.last() == -1 && results.constLast().size() == 1; }, kStreamWaitMs));
    // The full history of a: missing, made, changed, deleted. A change delivered twice or left out
    // would alter this list, which a look at the last value would not show.
    QCOMPARE(document.values, (QList<int> { -1, 1, 30, -1 }));
    QVERIFY(document.errors.isEmpty());

    // The reader resumes a listener from its change number past the other server's changes.
    const qint64 before = reader->changeNumber();
    // The change number was taken after b's last change and before c's first, so only c may count
    // as changed since then.
    QVERIFY(setN(*writer, QStringLiteral("c"), 3));
    QVERIFY(waitUntil([&]() { return reader->changeNumber() > before; }, kStreamWaitMs));
    QVERIFY(reader->changedSince(before, kThings, QStringLiteral("c")));
    QVERIFY(!reader->changedSince(before, kThings, QStringLiteral("b")));
}

// The reader learns of a version by reading it before its stream reports it. The two reads must
// not mark the change as already announced, or the open listener would never be told.
void TestPostgresDocumentStore::aReadBeforeTheStreamLeavesNoListenerBehind()
{
    const std::shared_ptr<PostgresDocumentStore> writer = openStore(QStringLiteral("test_writer"));
    const std::shared_ptr<PostgresDocumentStore> reader = openStore(QStringLiteral("test_reader"));
    QVERIFY(writer && reader);
    QVERIFY(streaming(*reader));
    Seen seen;
    reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("a"), seen.callbacks());
    QVERIFY(waitUntil([&]() { return seen.last() == -1; }, kStreamWaitMs));
    // The reader's server reads the new version (another client's get, a query) before its
    // stream brings the change: the listener open before still hears of it.
    QVERIFY(setN(*writer, QStringLiteral("a"), 1));
    QVERIFY(reader->getDocument(Principal::admin(), kThings, QStringLiteral("a")).ok());
    // The query returns the new version too, so both ways of reading are tried between the commit
    // and the wait in which the listener hears of it.
    QVERIFY(reader->runQuery(Principal::admin(), QuerySpec(kThings)).ok());
    QVERIFY(waitUntil([&]() { return seen.last() == 1; }, kStreamWaitMs));
    // Exactly two entries: the change is neither lost because of the reads nor delivered a second
    // time when the stream brings it.
    QCOMPARE(seen.values, (QList<int> { -1, 1 }));
}

// Values may be skipped but must strictly rise. A history of 1, 3, 4 passes, while 3, 2 is an
// older state and 3, 3 is a repeat, and both fail.
void TestPostgresDocumentStore::eachDocumentsChangesArriveInCommitOrder()
{
    const std::shared_ptr<PostgresDocumentStore> writer = openStore(QStringLiteral("test_writer"));
    const std::shared_ptr<PostgresDocumentStore> reader = openStore(QStringLiteral("test_reader"));
    QVERIFY(writer && reader);
    QVERIFY(streaming(*reader));
    Seen seen;
    reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("a"), seen.callbacks());
    QVERIFY(waitUntil([&]() { return seen.last() == -1; }, kStreamWaitMs));
    // Both servers write the same document in turn; the reader hears its own commits at once
    // and the other's later, and never goes back to an older state.
    constexpr int kWrites = 40;
    // The reader writes the multiples of three, 3 to 39, and the writer the rest. The last write,
    // 40, is the writer's, so the final value can reach the reader's listener only from the other
    // server.
    for (int n = 1; n <= kWrites; ++n) {
        QVERIFY(setN(n % 3 == 0 ? *reader : *writer, QStringLiteral("a"), n));
        // Events run after writes 7, 14, 21, 28 and 35, so deliveries fall between the writes and
        // do not all wait until the loop is over.
        if (n % 7 == 0) {
            QCoreApplication::processEvents();
        }
    }
    QVERIFY(waitUntil([&]() { return seen.last() == kWrites; }, kStreamWaitMs));
    // The stream's echo of the reader's own last writes comes before a later commit's: it
    // must add nothing.
    Seen fence;
    // The fence document is written after all the others and the stream follows commit order. Once
    // the reader hears fence=1, it has also been through the echoes of its own writes, and the
    // history can be judged.
    reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("fence"), fence.callbacks());
    QVERIFY(waitUntil([&]() { return fence.last() == -1; }, kStreamWaitMs));
    QVERIFY(setN(*writer, QStringLiteral("fence"), 1));
    QVERIFY(waitUntil([&]() { return fence.last() == 1; }, kStreamWaitMs));
    for (qsizetype i = 1; i < seen.values.size(); ++i) {
        QVERIFY2(seen.values.at(i) > seen.values.at(i - 1),
            qPrintable(QStringLiteral("%1 after %2").arg(seen.values.at(i)).arg(seen.values.at(i - 1))));
    }
    QCOMPARE(seen.last(), kWrites);
}

// A slot that confirms a change before its delivery would lose that change if the server stopped
// in between, as the database need not send it again.
void TestPostgresDocumentStore::theSlotMovesOnlyOnceAChangeIsDelivered()
{
    const QString slot = QStringLiteral("test_reader");
    const std::shared_ptr<PostgresDocumentStore> writer = openStore(QStringLiteral("test_writer"));
    const std::shared_ptr<PostgresDocumentStore> reader = openStore(slot);
    QVERIFY(writer && reader);
    QVERIFY(streaming(*reader));
    // A separate connection for reading the log position, so the measurement does not go through
    // either store.
    PostgresConnection probe;
    QVERIFY(probe.open(PostgresTestCluster::instance()->connectionString()));

    Seen seen;
    quint64 confirmedAtDelivery = 0;
    ListenerCallbacks callbacks = seen.callbacks();
    // The original handler is copied into record before the member is replaced, so the new one
    // still fills seen and then measures at the very moment of delivery.
    callbacks.onDocument = [&, record = callbacks.onDocument](const DocumentSnapshot& snapshot) {
        record(snapshot);
        // The first snapshot, of the missing document, is not measured: only the delivery of the
        // write below counts.
        if (snapshot.exists()) {
            // The larger of the store's own confirmed position and the database's, so that either
            // one running ahead of the delivery is caught.
            confirmedAtDelivery = std::max(reader->changeStream().confirmed(), confirmedFlush(slot));
        }
    };
    reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("a"), callbacks);
    QVERIFY(waitUntil([&]() { return seen.last() == -1; }, kStreamWaitMs));

    // Read before the commit, so the change lies beyond it. The slot has to be at or below this
    // value during the delivery and above it some time later.
    const quint64 before = logPosition(probe);
    QVERIFY(setN(*writer, QStringLiteral("a"), 1));
    QVERIFY(waitUntil([&]() { return seen.last() == 1; }, kStreamWaitMs));
    // A 0 would mean that the position could not be read, and the comparisons with it would prove
    // nothing.
    QVERIFY(before > 0);
    QVERIFY2(confirmedAtDelivery <= before, "the slot moved past the change before it was delivered");
    // The confirmation reaches the database some time after the delivery, so it is waited for and
    // not checked at once.
    QVERIFY(waitUntil([&]() { return confirmedFlush(slot) > before; }, kStreamWaitMs));
}

void TestPostgresDocumentStore::aRestartedServerResumesWithoutOlderStates()
{
    const QString slot = QStringLiteral("test_reader");
    const std::shared_ptr<PostgresDocumentStore> writer = openStore(QStringLiteral("test_writer"));
    std::shared_ptr<PostgresDocumentStore> reader = openStore(slot);
    QVERIFY(writer && reader);
    QVERIFY(streaming(*reader));
    {
        Seen seen;
        reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("a"), seen.callbacks());
        // No wait for the first snapshot here: the part before the restart only has to end with 3
        // delivered, whatever was heard on the way.
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(setN(*writer, QStringLiteral("a"), n));
        }
        QVERIFY(waitUntil([&]() { return seen.last() == 3; }, kStreamWaitMs));
    }
    // What the database had recorded by now may lag behind the delivered 3, so the restarted
    // server can be sent changes it has already handled.
    const quint64 delivered = confirmedFlush(slot);
    // Ends the first server. The slot belongs to the database and keeps its position, so the store
    // opened below under the same name goes on from there.
    reader.reset();
    // Committed while the server is down: its slot still holds them.
    QVERIFY(setN(*writer, QStringLiteral("a"), 4));
    QVERIFY(setN(*writer, QStringLiteral("a"), 5));
    reader = openStore(slot);
    QVERIFY(reader);
    // Opening must take up the existing slot. A position below the earlier one, or 0, would mean
    // the slot was lost or set back.
    QVERIFY(confirmedFlush(slot) >= delivered);
    Seen seen;
    reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("a"), seen.callbacks());
    // The listener's first snapshot reads the table, which already holds 5, while the slot still
    // has the older commits to send.
    QVERIFY(waitUntil([&]() { return seen.last() == 5; }, kStreamWaitMs));
    QVERIFY(streaming(*reader));
    // This commit follows the resent ones in the stream, so when 6 arrives they have been dealt
    // with.
    QVERIFY(setN(*writer, QStringLiteral("a"), 6));
    QVERIFY(waitUntil([&]() { return seen.last() == 6; }, kStreamWaitMs));
    // Had the resent 4 or 5 reached the listener, it would stand between or beside these two
    // values.
    QCOMPARE(seen.values, (QList<int> { 5, 6 }));
    // The slot followed past what the server was sent again.
    PostgresConnection probe;
    QVERIFY(probe.open(PostgresTestCluster::instance()->connectionString()));
    // Taken before the last write, so a slot beyond it has moved past all the resent changes and
    // has not stayed at the position of the restart.
    const quint64 now = logPosition(probe);
    QVERIFY(setN(*writer, QStringLiteral("a"), 7));
    QVERIFY(waitUntil([&]() { return confirmedFlush(slot) > now; }, kStreamWaitMs));
}

// Here the server lives on and only its stream is cut, so the listener opened before the cut must
// continue without being registered again.
void TestPostgresDocumentStore::aLostStreamIsReadAgainFromTheSlot()
{
    const QString slot = QStringLiteral("test_reader");
    const std::shared_ptr<PostgresDocumentStore> writer = openStore(QStringLiteral("test_writer"));
    const std::shared_ptr<PostgresDocumentStore> reader = openStore(slot);
    QVERIFY(writer && reader);
    QVERIFY(streaming(*reader));
    Seen seen;
    reader->listenDocument(1, Principal::admin(), kThings, QStringLiteral("a"), seen.callbacks());
    QVERIFY(setN(*writer, QStringLiteral("a"), 1));
    QVERIFY(waitUntil([&]() { return seen.last() == 1; }, kStreamWaitMs));
    // The database ends the stream's connection (a restart of its sender, a network cut);
    // what is committed meanwhile comes once the stream is read again.
    QVERIFY(PostgresTestCluster::instance()->execute(
        "SELECT pg_terminate_backend(active_pid) FROM pg_replication_slots WHERE slot_name = 'test_reader'"));
    // These commits go through the writer's store, whose own connections are not the ones ended,
    // while the reader's stream is down or just coming back.
    QVERIFY(setN(*writer, QStringLiteral("a"), 2));
    QVERIFY(setN(*writer, QStringLiteral("a"), 3));
    QVERIFY(waitUntil([&]() { return seen.last() == 3; }, kStreamWaitMs));
    QVERIFY(streaming(*reader));
    // Hearing 3 could be the catching up alone. A further write shows that the stream is running
    // again after it.
    QVERIFY(setN(*writer, QStringLiteral("a"), 4));
    QVERIFY(waitUntil([&]() { return seen.last() == 4; }, kStreamWaitMs));
    // Reading again from the slot can bring changes already heard, such as 1. The strict rise
    // fails on any that reach the listener a second time, while a skipped 2 is allowed.
    for (qsizetype i = 1; i < seen.values.size(); ++i) {
        QVERIFY2(seen.values.at(i) > seen.values.at(i - 1),
            qPrintable(QStringLiteral("%1 after %2").arg(seen.values.at(i)).arg(seen.values.at(i - 1))));
    }
}

void TestPostgresDocumentStore::aSerialisationFailureIsTriedAgain_data()
{
    QTest::addColumn<int>("conflicts");
    QTest::addColumn<bool>("committed");
    QTest::newRow("once") << 1 << true;
    // As many conflicts as there are tries leaves no attempt undisturbed, so the commit has to
    // give up. Using the constant keeps the row right when the number of tries changes.
    QTest::newRow("at every try") << PostgresDocumentStore::commitTries << false;
}

void TestPostgresDocumentStore::aSerialisationFailureIsTriedAgain()
{
    QFETCH(int, conflicts);
    QFETCH(bool, committed);
    const std::shared_ptr<PostgresDocumentStore> store = openStore(QStringLiteral("test_writer"));
    QVERIFY(store);
    // The document read has n=10 and matches the query below, while written has 1 and is set to 2,
    // so the commit's own write never changes the query's result.
    QVERIFY(setN(*store, QStringLiteral("read"), 10));
    QVERIFY(setN(*store, QStringLiteral("written"), 1));
    const QuerySpec query = QuerySpec(kThings).withFilter(
        FieldPath::fromDotted(QStringLiteral("n")), QueryOperator::GreaterOrEqual, 10);
    const Outcome<QuerySnapshot> read = store->runQuery(Principal::admin(), query);
    QVERIFY(read.ok());
    QCOMPARE(read.value().size(), 1);

    // Another connection, while the commit is open: it reads the document the commit writes
    // and writes one the commit's query read (a new version, the same fields), so that each
    // transaction reads what the other writes: PostgreSQL fails the later one.
    PostgresConnection other;
    QVERIFY(other.open(PostgresTestCluster::instance()->connectionString()));
    // Counted in the hook, which runs once for each attempt. With one conflict the first try is
    // disturbed and the second returns early and commits, which makes two.
    int tries = 0;
    QStringList failures;
    store->setBeforeCommit([&]() {
        ++tries;
        if (tries > conflicts) {
            return;
        }
        // The chain stops at the first statement that fails. The rival has to commit before the
        // store does, as that makes the store's transaction the one PostgreSQL refuses. Its update
        // leaves data untouched, so the query finds the same fields on the next try.
        const bool ran = other.control("BEGIN ISOLATION LEVEL SERIALIZABLE")
            && other.exec("SELECT data FROM documents WHERE account = 'fam1' AND id = 'written'").ok()
            && other
                   .exec("UPDATE documents SET version = nextval('document_versions')"
                         " WHERE account = 'fam1' AND id = 'read'")
                   .ok()
            && other.control("COMMIT");
        if (!ran) {
            // A failed QVERIFY in here would only leave the lambda and the test would run on, so
            // the problem is noted and checked after the commit.
            failures.append(QStringLiteral("the conflicting transaction did not run"));
        }
    });
    // The query's earlier result goes along with the write, so the commit itself has to read what
    // the rival changes. Without that read there would be no circle of dependencies and no
    // failure.
    const Outcome<void> outcome = store->commit(Principal::admin(),
        { setOf(QStringLiteral("written"), DocumentMap { { QStringLiteral("n"), 2 } }) }, {},
        { QueryRead { query, read.value().documents() } });
    // The hook refers to local variables that are destroyed before the store is, so it is taken
    // out as soon as it has served.
    store->setBeforeCommit({});
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char(' '))));
    QCOMPARE(outcome.ok(), committed);
    QCOMPARE(tries, committed ? conflicts + 1 : PostgresDocumentStore::commitTries);
    if (!committed) {
        QCOMPARE(outcome.error().code(), QStringLiteral("aborted"));
    }
    const Outcome<DocumentSnapshot> written
        = store->getDocument(Principal::admin(), kThings, QStringLiteral("written"));
    QVERIFY(written.ok());
    // A commit that gave up must leave the old value 1, so none of its tries may have written part
    // of its work.
    QCOMPARE(written.value().data().value(QStringLiteral("n")).toInteger(), committed ? 2 : 1);
}

void TestPostgresDocumentStore::aPipelineAnswersInOrderAndStopsAtItsFirstFailure()
{
    PostgresConnection connection;
    QVERIFY(connection.open(PostgresTestCluster::instance()->connectionString()));
    // An explicit transaction, so that the failed statement leaves a state that can be observed
    // after the pipeline.
    QVERIFY(connection.control("BEGIN"));
    const QList<PostgresConnection::Result> results = connection.pipeline({
        { "SELECT $1::int8", { PostgresConnection::number(7) } },
        { "SELECT 1 / $1::int8", { PostgresConnection::number(0) } },
        { "SELECT 8::int8", {} },
    });
    // One result for each statement sent, including the one that never ran, so callers can match
    // results to statements by index.
    QCOMPARE(results.size(), 3);
    QVERIFY(results.at(0).ok());
    QCOMPARE(results.at(0).integer(0, 0), 7);
    QVERIFY(!results.at(1).ok());
    // 22012 is PostgreSQL's code for a division by zero. The statement's own error is kept and not
    // replaced by a general one for the pipeline.
    QCOMPARE(results.at(1).state(), QByteArray("22012"));
    QVERIFY2(!results.at(2).ok(), "a statement after the failure ran");
    // The failure leaves the transaction aborted, as a single statement's does.
    QCOMPARE(connection.exec("SELECT 1::int8").state(), QByteArray("25P02"));
    // PostgreSQL answers 25P02 to ordinary statements until the failed transaction ends, so this
    // has to come before the connection is used further.
    QVERIFY(connection.control("ROLLBACK"));

    // The connection is usable again, pipelined or not.
    const QList<PostgresConnection::Result> again
        = connection.pipeline({ { "SELECT 9::int8", {} }, { "SELECT 10::int8", {} } });
    QCOMPARE(again.size(), 2);
    QCOMPARE(again.at(0).integer(0, 0), 9);
    QCOMPARE(again.at(1).integer(0, 0), 10);
    QCOMPARE(connection.exec("SELECT 11::int8").integer(0, 0), 11);
}

namespace {

// How many statements of the connection's session are prepared with the text.
qint64 preparedWithText(PostgresConnection& connection, const char* text)
{
    // pg_prepared_statements shows only the session that asks, so the count must run on the
    // connection under test. This query has a parameter of its own, but its text differs from the
    // one counted. -1 means the count failed.
    const PostgresConnection::Result row
        = connection.exec("SELECT count(*)::int8 FROM pg_prepared_statements WHERE statement = $1",
            { PostgresConnection::text(QString::fromLatin1(text)) });
    return row.ok() && row.rows() == 1 ? row.integer(0, 0) : -1;
}

} // namespace

namespace {

// Queues each commit in one turn and commits them together (the read that follows commits
// what is queued before it); each one's outcome.
QList<Outcome<void>> commitTogether(PostgresDocumentStore& store, const QList<QList<WriteOperation>>& commits,
    const QList<QList<ReadVersion>>& expected = {}, const QList<QList<QueryRead>>& queries = {})
{
    // Sized in advance, so each callback fills the place of its own commit by index, whatever
    // order they finish in. An empty place means that the commit has not ended.
    QList<std::optional<Outcome<void>>> outcomes(commits.size());
    for (qsizetype i = 0; i < commits.size(); ++i) {
        // QList::value gives an empty list past the end, so callers with no expected versions or
        // query reads can leave both arguments out.
        QCoro::Task<Outcome<void>> task
            = store.queueCommit(Principal::admin(), commits.at(i), expected.value(i), queries.value(i));
        (void)task.then([&outcomes, i](const Outcome<void>& outcome) { outcomes[i] = outcome; });
    }
    (void)store.getDocument(Principal::admin(), kThings, QStringLiteral("none"));
    (void)waitUntil(
        [&]() {
            // A failed commit fills its place too, so this waits for every commit to end and not
            // for every one to succeed.
            return std::all_of(outcomes.cbegin(), outcomes.cend(),
                [](const std::optional<Outcome<void>>& outcome) { return outcome.has_value(); });
        },
        kStreamWaitMs);
    QList<Outcome<void>> done;
    for (const std::optional<Outcome<void>>& outcome : outcomes) {
        // The returned list keeps the size and order of commits even when the wait ran out, so
        // tests can compare it by position.
        done.append(outcome.value_or(Outcome<void>(
            StoreError::make(QStringLiteral("unavailable"), QStringLiteral("the commit did not end")))));
    }
    return done;
}

// The n of a document, -1 when missing, -2 when unreadable.
int valueOf(PostgresDocumentStore& store, const QString& id)
{
    // This read goes through the store, so it sees documents as a client of the store would.
    const Outcome<DocumentSnapshot> read = store.getDocument(Principal::admin(), kThings, id);
    if (!read.ok()) {
        return -2;
    }
    return read.value().exists()
        ? static_cast<int>(read.value().data().value(QStringLiteral("n")).toInteger())
        : -1;
}

} // namespace

void TestPostgresDocumentStore::aGroupCommitWaitsForTheDatabaseAFewTimes()
{
    const std::shared_ptr<PostgresDocumentStore> store = openStore(QStringLiteral("test_writer"));
    QVERIFY(store);
    QList<QList<WriteOperation>> commits;
    // Documents d0 to d39, each in a commit of its own. The first round makes them, so the
    // measured second round replaces documents that exist.
    for (int i = 0; i < 40; ++i) {
        commits.append({ setOf(QStringLiteral("d%1").arg(i), DocumentMap { { QStringLiteral("n"), i } }) });
    }
    QVERIFY(commitTogether(*store, commits).size() == 40); // the statements' texts are prepared
    for (QList<WriteOperation>& commit : commits) {
        commit.first().data = DocumentMap { { QStringLiteral("n"), 100 } };
    }
    // Only the difference counts, which leaves out the waits for opening the store and for the
    // first round. Forty commits made one by one would need at least forty waits, far above the
    // limit below.
    const quint64 before = store->databaseRoundTrips();
    const QList<Outcome<void>> outcomes = commitTogether(*store, commits);
    const quint64 waits = store->databaseRoundTrips() - before;
    for (const Outcome<void>& outcome : outcomes) {
        QVERIFY(outcome.ok());
    }
    // Forty documents that existed, with their key rows: their reads together, their writes
    // together, the commit, and the read that committed them.
    QVERIFY2(waits <= 6, qPrintable(QStringLiteral("%1 waits for the database").arg(waits)));
    // d39 held 39 after the first round, so 100 shows that the measured group really wrote its
    // last item.
    QCOMPARE(valueOf(*store, QStringLiteral("d39")), 100);
}

void TestPostgresDocumentStore::aGroupKeepsEachItemsOutcome_data()
{
    // Each case: the group's commits as "id=n" writes ("id=-" deletes, "id=big" writes more
    // than a document holds, "?id=v" expects the version v of id, "[v]" expects no document
    // to hold an n of v or more); the outcomes' codes ("ok" or the error's); the documents
    // after it; how many versions it took (-1: not counted).
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("versions");
    // Four writes in three commits take four versions, and a ends with 4: later items build on
    // earlier ones, and writes to one document are not merged into one.
    QTest::newRow("one document twice") << QStringList { "a=1", "a=2", "b=3 a=4" }
                                        << QStringList { "ok", "ok", "ok" } << QStringLiteral("a=4 b=3") << 4;
    // No document x exists, so version 99 cannot match and b is not written. The neighbours still
    // commit, one version each.
    QTest::newRow("a refused item between")
        << QStringList { "a=1", "?x=99 b=2", "c=3" } << QStringList { "ok", "aborted", "ok" }
        << QStringLiteral("a=1 b=-1 c=3") << 2;
    QTest::newRow("a too large document between")
        << QStringList { "a=1", "b=big", "c=3" } << QStringList { "ok", "invalid-argument", "ok" }
        << QStringLiteral("a=1 b=-1 c=3") << 2;
    // The query finds nothing when it is first read, but a=10 comes earlier in the same group and
    // would now match it, so the second item rests on an outdated result and is aborted.
    QTest::newRow("a query sees the earlier item's write")
        << QStringList { "a=10", "[10] b=2", "c=3" } << QStringList { "ok", "aborted", "ok" }
        << QStringLiteral("a=10 b=-1 c=3") << 2;
    // The delete takes a version as well, which makes three with the two writes. The document old
    // is there before the group starts.
    QTest::newRow("a delete and a write")
        << QStringList { "old=-", "a=1", "old=5" } << QStringList { "ok", "ok", "ok" }
        << QStringLiteral("old=5 a=1") << 3;
    // The versions are not counted because a sequence does not give numbers back on a rollback:
    // those drawn by a failed attempt stay used.
    QTest::newRow("a failure of the database in one item")
        << QStringList { "a=1", "poison=2", "c=3" } << QStringList { "ok", "unavailable", "ok" }
        << QStringLiteral("a=1 poison=-1 c=3") << -1;
}

void TestPostgresDocumentStore::aGroupKeepsEachItemsOutcome()
{
    QFETCH(QStringList, commits);
    QFETCH(QStringList, codes);
    QFETCH(QString, after);
    QFETCH(int, versions);
    const std::shared_ptr<PostgresDocumentStore> store = openStore(QStringLiteral("test_writer"));
    QVERIFY(store);
    // Gives the row that deletes old a document to delete. It is written before the version count
    // starts, so it does not add to it.
    QVERIFY(setN(*store, QStringLiteral("old"), 0));
    // The database itself refuses one document (a check of its own the engine cannot foresee).
    QVERIFY(PostgresTestCluster::instance()->execute(
        "CREATE OR REPLACE FUNCTION refuse_poison() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.id = 'poison' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"));
    QVERIFY(PostgresTestCluster::instance()->execute(
        "CREATE OR REPLACE TRIGGER refuse_poison BEFORE INSERT OR UPDATE ON documents"
        " FOR EACH ROW EXECUTE FUNCTION refuse_poison()"));
    // A failing check returns from the test early, and the guard still removes the trigger from
    // the table that the later tests write to.
    const auto dropTrigger = qScopeGuard([]() {
        (void)PostgresTestCluster::instance()->execute("DROP TRIGGER IF EXISTS refuse_poison ON documents");
    });
    PostgresConnection sequence;
    QVERIFY(sequence.open(PostgresTestCluster::instance()->connectionString()));
    // Reading last_value does not advance the sequence, so measuring does not change what is
    // measured.
    const auto lastVersion
        = [&sequence]() { return sequence.exec("SELECT last_value FROM document_versions").integer(0, 0); };
    const qint64 firstVersion = lastVersion();

    // Three lists with one entry for each commit at the same index, as commitTogether expects
    // them.
    QList<QList<WriteOperation>> writes;
    QList<QList<ReadVersion>> expected;
    QList<QList<QueryRead>> queries;
    for (const QString& commit : commits) {
        QList<WriteOperation> itemWrites;
        QList<ReadVersion> itemExpected;
        QList<QueryRead> itemQueries;
        for (const QString& part : commit.split(QLatin1Char(' '))) {
            // From "a=10" come the id a and the value 10. "[10]" has no equals sign, so the id is
            // the whole part and the value is empty.
            const QString id = part.section(QLatin1Char('='), 0, 0);
            const QString value = part.section(QLatin1Char('='), 1);
            if (id.startsWith(QLatin1Char('?'))) {
                itemExpected.append(ReadVersion { kThings, id.mid(1), value.toLongLong() });
            } else if (id.startsWith(QLatin1Char('['))) {
                // Drops the brackets: "[10]" has four characters, so the two from index 1 are
                // taken, giving 10.
                const QuerySpec query
                    = QuerySpec(kThings).withFilter(FieldPath::fromDotted(QStringLiteral("n")),
                        QueryOperator::GreaterOrEqual, id.mid(1, id.size() - 2).toInt());
                // Runs while the commits are still being put together and none is queued, so the
                // result is empty. It stands for what a client had read before the group.
                const Outcome<QuerySnapshot> read = store->runQuery(Principal::admin(), query);
                QVERIFY(read.ok());
                QCOMPARE(read.value().size(), 0);
                itemQueries.append(QueryRead { query, read.value().documents() });
            } else if (value == QStringLiteral("-")) {
                itemWrites.append(deleteOf(id));
            } else if (value == QStringLiteral("big")) {
                // The text alone has as many characters as a document may have bytes, so with its
                // field name the document is over the limit.
                itemWrites.append(setOf(id,
                    DocumentMap { { QStringLiteral("text"),
                        QString(DocumentMutator::maxDocumentBytes, QLatin1Char('x')) } }));
            } else {
                itemWrites.append(setOf(id, DocumentMap { { QStringLiteral("n"), value.toInt() } }));
            }
        }
        writes.append(itemWrites);
        expected.append(itemExpected);
        queries.append(itemQueries);
    }
    const QList<Outcome<void>> outcomes = commitTogether(*store, writes, expected, queries);
    QStringList got;
    for (const Outcome<void>& outcome : outcomes) {
        got.append(outcome.ok() ? QStringLiteral("ok") : outcome.error().code());
    }
    QCOMPARE(got, codes);

    // Each stored value is turned back into the notation of the table, so a document that was not
    // written reads b=-1 and a failure shows both texts.
    for (const QString& part : after.split(QLatin1Char(' '))) {
        QCOMPARE(QStringLiteral("%1=%2")
                     .arg(part.section(QLatin1Char('='), 0, 0))
                     .arg(valueOf(*store, part.section(QLatin1Char('='), 0, 0))),
            part);
    }
    // Each write of a document is a version of its own.
    if (versions >= 0) {
        // Counted in the sequence itself, so a write that drew a second number or shared another's
        // would show.
        QCOMPARE(lastVersion() - firstVersion, versions);
    }
}

// Preparation is checked from outside, by the session's own list of statements, along with what a
// rollback, an aborted transaction and a syntax error do to it.
void TestPostgresDocumentStore::aStatementIsPreparedOnceAConnection()
{
    PostgresConnection connection;
    QVERIFY(connection.open(PostgresTestCluster::instance()->connectionString()));
    const char* const plus = "SELECT $1::int8 + 1";
    QCOMPARE(connection.exec(plus, { PostgresConnection::number(1) }).integer(0, 0), 2);
    QCOMPARE(connection.exec(plus, { PostgresConnection::number(2) }).integer(0, 0), 3);
    // Two runs with different values leave one entry, as the text is what identifies a statement.
    QCOMPARE(preparedWithText(connection, plus), 1);
    // A statement without parameters is not kept.
    QCOMPARE(connection.exec("SELECT 4::int8").integer(0, 0), 4);
    QCOMPARE(preparedWithText(connection, "SELECT 4::int8"), 0);

    // Twice in one pipeline, and once more after it: prepared once.
    const char* const twice = "SELECT $1::int8 * 2";
    const QList<PostgresConnection::Result> doubled = connection.pipeline({
        { twice, { PostgresConnection::number(4) } },
        { plus, { PostgresConnection::number(7) } },
        { twice, { PostgresConnection::number(5) } },
    });
    // The text of twice is new when it is sent and comes up again before the pipeline has been
    // answered. The results are 4 * 2 = 8, 7 + 1 = 8 and 5 * 2 = 10, so the first two agree
    // although they come from different statements.
    QCOMPARE(doubled.size(), 3);
    QCOMPARE(doubled.at(0).integer(0, 0), 8);
    QCOMPARE(doubled.at(1).integer(0, 0), 8);
    QCOMPARE(doubled.at(2).integer(0, 0), 10);
    QCOMPARE(connection.exec(twice, { PostgresConnection::number(6) }).integer(0, 0), 12);
    QCOMPARE(preparedWithText(connection, twice), 1);

    // A statement prepared in a transaction that is rolled back stays prepared.
    const char* const minus = "SELECT $1::int8 - 1";
    QVERIFY(connection.control("BEGIN"));
    QCOMPARE(connection.exec(minus, { PostgresConnection::number(9) }).integer(0, 0), 8);
    QVERIFY(connection.control("ROLLBACK"));
    // PostgreSQL does not undo a preparation on ROLLBACK. Preparing again under the same name
    // would fail, so the connection has to go on using the one it has.
    QCOMPARE(connection.exec(minus, { PostgresConnection::number(3) }).integer(0, 0), 2);

    // An aborted transaction refuses a new text, alone or pipelined; it runs once the
    // transaction is over.
    const char* const thrice = "SELECT $1::int8 * 3";
    const char* const fourfold = "SELECT $1::int8 * 4";
    QVERIFY(connection.control("BEGIN"));
    QCOMPARE(connection.exec("SELECT 1 / $1::int8", { PostgresConnection::number(0) }).state(),
        QByteArray("22012"));
    // The text cannot be prepared in an aborted transaction, and the connection must not note it
    // as prepared. If it did, the run after the rollback would call a statement the session does
    // not have.
    QCOMPARE(connection.exec(thrice, { PostgresConnection::number(2) }).state(), QByteArray("25P02"));
    const QList<PostgresConnection::Result> refused
        = connection.pipeline({ { fourfold, { PostgresConnection::number(2) } } });
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).state(), QByteArray("25P02"));
    QVERIFY(connection.control("ROLLBACK"));
    QCOMPARE(connection.exec(thrice, { PostgresConnection::number(2) }).integer(0, 0), 6);
    // The pipelined text also has to be prepared afresh after its refusal, and then gives 2 * 4 =
    // 8.
    const QList<PostgresConnection::Result> run
        = connection.pipeline({ { fourfold, { PostgresConnection::number(2) } } });
    QCOMPARE(run.at(0).integer(0, 0), 8);

    // A text that does not parse fails as it did, and stops the pipeline there.
    const QList<PostgresConnection::Result> broken = connection.pipeline({
        { "SELEKT $1::int8", { PostgresConnection::number(1) } },
        { plus, { PostgresConnection::number(1) } },
    });
    QCOMPARE(broken.size(), 2);
    // 42601 is PostgreSQL's code for a syntax error: the failure to prepare is reported as the
    // statement's own result, at its own index.
    QCOMPARE(broken.at(0).state(), QByteArray("42601"));
    // The second statement was prepared long before and would have succeeded alone, so its failure
    // comes only from its place after the broken one.
    QVERIFY(!broken.at(1).ok());
    QCOMPARE(connection.exec(plus, { PostgresConnection::number(10) }).integer(0, 0), 11);
}

void TestPostgresDocumentStore::aLostConnectionPreparesItsStatementsAgain()
{
    PostgresConnection connection;
    QVERIFY(connection.open(PostgresTestCluster::instance()->connectionString()));
    const char* const plus = "SELECT $1::int8 + 1";
    const char* const pipelined = "SELECT $1::int8 + 2";
    // One text is prepared by exec and the other by pipeline, so both ways have to notice that the
    // session behind them is gone.
    QCOMPARE(connection.exec(plus, { PostgresConnection::number(1) }).integer(0, 0), 2);
    QCOMPARE(
        connection.pipeline({ { pipelined, { PostgresConnection::number(1) } } }).at(0).integer(0, 0), 3);
    // The process id identifies the session. It is used to end the session from outside and later
    // to tell the new one from it.
    const PostgresConnection::Result before = connection.exec("SELECT pg_backend_pid()::int8");
    QVERIFY(before.ok());

    // The database ends the connection's session (a restart, a cut): its prepared statements
    // are gone with it.
    PostgresConnection other;
    QVERIFY(other.open(PostgresTestCluster::instance()->connectionString()));
    QVERIFY(other
                .exec("SELECT pg_terminate_backend($1::int4)",
                    { PostgresConnection::number(before.integer(0, 0)) })
                .ok());
    // pg_terminate_backend only sends a signal and returns. Without this wait the next statement
    // could still be answered by the old session.
    QVERIFY(waitUntil(
        [&]() {
            const PostgresConnection::Result gone
                = other.exec("SELECT count(*)::int8 FROM pg_stat_activity WHERE pid = $1::int4",
                    { PostgresConnection::number(before.integer(0, 0)) });
            return gone.ok() && gone.integer(0, 0) == 0;
        },
        kStreamWaitMs));
    QVERIFY(!connection.exec(plus, { PostgresConnection::number(1) }).ok()); // the cut is seen
    // The call after the failed one runs on a new session, where the text has to be prepared
    // again: 5 + 1 = 6.
    QCOMPARE(connection.exec(plus, { PostgresConnection::number(5) }).integer(0, 0), 6);
    QCOMPARE(
        connection.pipeline({ { pipelined, { PostgresConnection::number(5) } } }).at(0).integer(0, 0), 7);
    const PostgresConnection::Result after = connection.exec("SELECT pg_backend_pid()::int8");
    QVERIFY(after.ok());
    // A different process id shows that the answers came from a new session and not from the old
    // one having survived.
    QVERIFY(after.integer(0, 0) != before.integer(0, 0));
    // The list now shows the new session only, so a count of 1 means that the text was prepared
    // there, and just once.
    QCOMPARE(preparedWithText(connection, plus), 1);
    QCOMPARE(preparedWithText(connection, pipelined), 1);
}

void TestPostgresDocumentStore::aReadWaitsOnlyForTheWritesItCouldSee_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    // True where the read has to commit the queued write before it answers, false where it may
    // leave the write in the queue.
    QTest::addColumn<bool>("committedFirst");
    const QString otherThings = QStringLiteral("accounts/fam2/things");
    QTest::newRow("its own family's write") << kThings << kThings << true;
    QTest::newRow("its family's own document") << QStringLiteral("accounts") << kThings << true;
    QTest::newRow("a shared collection's write") << QStringLiteral("users") << kThings << true;
    // The only row where the read may go ahead: a write in fam2 cannot change what a read in fam1
    // returns.
    QTest::newRow("another family's write") << otherThings << kThings << false;
    // A shared collection belongs to no single family, so reading it waits even for the write of a
    // family.
    QTest::newRow("a read of a shared collection") << otherThings << QStringLiteral("users") << true;
}

void TestPostgresDocumentStore::aReadWaitsOnlyForTheWritesItCouldSee()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(bool, committedFirst);
    const std::shared_ptr<PostgresDocumentStore> store = openStore(QStringLiteral("test_writer"));
    QVERIFY(store);
    // In the collection accounts the document is fam1 itself, the parent of the collection that is
    // read. Elsewhere any id will do.
    const QString id = written == QStringLiteral("accounts") ? QStringLiteral("fam1") : QStringLiteral("w");
    std::optional<Outcome<void>> outcome;
    // Only queues the write, so whether it is committed at the checks below depends on the two
    // reads that follow.
    QCoro::Task<Outcome<void>> task = store->queueCommit(
        Principal::admin(), { setOf(id, DocumentMap { { QStringLiteral("n"), 7 } }, written) }, {}, {});
    (void)task.then([&outcome](const Outcome<void>& done) { outcome = done; });

    // Both a document's read and a query of the read collection.
    QVERIFY(store->getDocument(Principal::admin(), read, QStringLiteral("r")).ok());
    QVERIFY(store->runQuery(Principal::admin(), QuerySpec(read)).ok());
    PostgresConnection other;
    QVERIFY(other.open(PostgresTestCluster::instance()->connectionString()));
    // Asks the table over another connection, which sees committed rows only. Asking through the
    // store could itself commit the queued write.
    const auto stored = [&]() {
        return other
            .exec("SELECT count(*) FROM documents WHERE coll = $1 AND id = $2",
                { PostgresConnection::text(written), PostgresConnection::text(id) })
            .integer(0, 0);
    };
    // Nothing before this check may let the event loop turn, as the queued write would then commit
    // and the row that expects 0 would fail.
    QCOMPARE(stored(), committedFirst ? 1 : 0);
    // The caller's outcome must agree with the table: not reported before the commit, and already
    // there once a read has forced it.
    QCOMPARE(outcome.has_value(), committedFirst);

    // A write the read did not wait for still commits on the next turn.
    QVERIFY(waitUntil([&outcome]() { return outcome.has_value(); }, kStreamWaitMs));
    QVERIFY(outcome->ok());
    QCOMPARE(stored(), 1);
}

// Runs the tests with a QCoreApplication and no GUI, which is enough for processEvents and for the
// waits on delivered events.
QTEST_GUILESS_MAIN(TestPostgresDocumentStore)
#include "test_postgres_document_store.moc"
