/*
 * Checks that the document store keeps its promises when another process commits to the same
 * SQLite file, when a writer is killed or the power fails, and when the file is damaged or has the
 * wrong tables. main chooses the role: with "child" as first argument the process runs one task in
 * runChild, otherwise it runs the tests. A test launches its own executable through start, passing
 * the task, the path of the store file and the task's values. The child answers with its exit code
 * and, for the increment and acknowledge tasks, with lines on standard output. The tests then look
 * at what their own listeners heard, or open the file again and look at what it holds.
 */
#include "cloud/document_mutator.h"
#include "cloud/field_value.h"
#include "cloud/store_change_watch.h"
#include "cloud/store_file_check.h"
#include "support/cloud/member_listener_rig.h"
#include "support/cloud/power_cut_vfs.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <sqlite3.h>

#include <cstdio>

using namespace zentavo;

// The test binary doubles as the second program on the store file: started with "child" and
// a task, it opens the file itself and works on it.
namespace {

// start puts this word in front of the task and main looks for it, so both sides must use the same
// constant.
constexpr char kChild[] = "child";

// Argument 0 is the program, 1 the word "child", 2 the task, 3 the store file, and from 4 on the
// task's own values. A missing argument reads as an empty string, and as 0 where a number is
// wanted. The exit code is 0 for work done, 1 for a failed write, 2 for a store that did not open
// and 3 for an unknown task.
int runChild(const QStringList& arguments)
{
    const QString task = arguments.value(2);
    const QString file = arguments.value(3);
    Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(file);
    if (!opened.ok()) {
        // The reason goes to standard error because the tests parse standard output as results.
        std::fprintf(stderr, "%s\n", qPrintable(opened.error().toString()));
        return 2;
    }
    const std::shared_ptr<DocumentDatabase> database
        = DocumentDatabase::create(opened.value(), Principal::admin());
    if (task == QLatin1String("write")) {
        // The tests recognise this write by the value "child" in the field "from".
        const Outcome<void> written
            = StoreFixture::await(database->doc(arguments.value(4)).set({ { "from", "child" } }));
        return written.ok() ? 0 : 1;
    }
    if (task == QLatin1String("batch")) {
        // One commit of many documents: "items/b0" ... with n = the round given plus the index.
        const int count = arguments.value(4).toInt();
        const int round = arguments.value(5).toInt();
        WriteBatch batch = database->batch();
        // With a count of 70 and a round of 1000, "items/b0" gets 1000 and "items/b69" gets 1069.
        // The parent works out the same numbers to check what it heard.
        for (int i = 0; i < count; ++i) {
            batch.set(database->doc(QStringLiteral("items/b%1").arg(i)), { { "n", round + i } });
        }
        return StoreFixture::await(batch.commit()).ok() ? 0 : 1;
    }
    if (task == QLatin1String("unmember")) {
        // The kind of removal travels as the enum's number. Parent and child are the same
        // executable, so both read the number alike.
        const auto removal = static_cast<MemberListenerRig::Removal>(arguments.value(4).toInt());
        return MemberListenerRig::remove(*database, removal).ok() ? 0 : 1;
    }
    if (task == QLatin1String("change-profiles")) {
        return MemberListenerRig::changeProfiles(*database).ok() ? 0 : 1;
    }
    if (task == QLatin1String("increment")) {
        const int count = arguments.value(4).toInt();
        // Counts the transactions that reported success. A failed one does not end the task, so
        // the total can be below the count asked for, and the parent compares the counter with
        // this total.
        int done = 0;
        const DocumentReference counter = database->doc("counters/shared");
        for (int i = 0; i < count; ++i) {
            // The success is counted after the outcome is known, outside the transaction's body,
            // so a body that runs several times for one increment still counts once.
            const Outcome<bool> result = StoreFixture::await(
                database->runTransaction<bool>([&](Transaction& transaction) -> QCoro::Task<Outcome<bool>> {
                    const Outcome<DocumentSnapshot> read = co_await transaction.get(counter);
                    if (!read.ok()) {
                        co_return read.error();
                    }
                    // The counter need not exist beforehand: a missing "n" reads as 0, so the
                    // first increment writes 1. The value must come from the read inside this
                    // transaction, or two processes could both write the same next number.
                    transaction.set(counter, { { "n", read.value().data().value("n", 0).toInteger() + 1 } });
                    co_return true;
                }));
            done += result.ok() ? 1 : 0;
        }
        // The parent converts the whole output to one integer, so this task must print nothing
        // else there.
        std::printf("%d\n", done);
        std::fflush(stdout);
        return 0;
    }
    if (task == QLatin1String("acknowledge")) {
        // This loop has no end of its own; the task runs until the parent kills the process.
        for (int i = 0;; ++i) {
            const QString id = QStringLiteral("w%1").arg(i);
            const Outcome<void> written = StoreFixture::await(
                database->doc("acks/" + id)
                    .set({ { "i", i }, { "payload", QString(200, QLatin1Char('x')) } }));
            // An id is printed only after its write has succeeded, and flushed at once because
            // output to a pipe is otherwise held in a buffer that dies with the process. Each line
            // the parent reads therefore names an acknowledged write. The reverse does not hold: a
            // kill between commit and print leaves a stored write that was never announced.
            if (written.ok()) {
                std::printf("%s\n", qPrintable(id));
                std::fflush(stdout);
            }
        }
    }
    return 3;
}

// Appends the lines that have arrived whole and returns the length of the entire list, not the
// number just read, so a caller can poll it until enough have come. A line still without its
// newline stays in the process's buffer, so an id cut short by a kill is not taken for a real one.
qsizetype readLines(QProcess& process, QStringList& lines)
{
    while (process.canReadLine()) {
        lines.append(QString::fromUtf8(process.readLine()).trimmed());
    }
    return lines.size();
}

} // namespace

// Test data columns carry their values in QVariant, which needs the enum known as a metatype. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MemberListenerRig::Removal)

class TestStoreProcesses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not
    // a test but supplies the rows for the slot it is named after.
    void childWriteReachesParentListener();
    void aCommitPublishedAfterItsNoticeIsFoundWithoutAnotherNotice();
    void everyDocumentOfAChildBatchReachesTheParent();
    void ownWritesTakeNoLooksWhileAnotherProcessesCommitArrives();
    void aLongLogIsCheckpointedIntoTheFile();
    void memberRemovedByAnotherProcessHearsNothingMore_data();
    void memberRemovedByAnotherProcessHearsNothingMore();
    void twoProcessesIncrementExactlyInTransactions();
    void killedWriterLosesNoAcknowledgedWrite();
    void powerCutLosesNoAcknowledgedWrite();
    void damagedFileIsNeverOverwritten();
    void damagedFileWithLeftoverLogIsLeftAsItWas();
    void damagedRecordClaimingGigabytesCostsTheCheckLittle();
    void storeOfTheLargestDocumentsPassesTheCheck();
    void fileOfAnotherShapeIsLeftAsItWas_data();
    void fileOfAnotherShapeIsLeftAsItWas();

private:
    // Kept out of the slots section so that Qt Test does not take it for a test.
    static std::unique_ptr<QProcess> start(const QStringList& arguments);
};

// Returns without waiting, which lets two children run side by side. A child that could not be
// started shows up later, when waitForFinished returns false. The caller owns the process, and
// destroying a QProcess kills it if it still runs, so a test that returns early at a failed check
// leaves no child behind.
std::unique_ptr<QProcess> TestStoreProcesses::start(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QCoreApplication::applicationFilePath(), QStringList { kChild } + arguments);
    return process;
}

void TestStoreProcesses::childWriteReachesParentListener()
{
    StoreFixture fixture;
    QList<DocumentSnapshot> seen;
    QList<QuerySnapshot> queries;
    fixture.admin->doc("devices/d1").snapshots([&](const DocumentSnapshot& s) { seen.append(s); });
    fixture.admin->collection("devices").snapshots([&](const QuerySnapshot& s) { queries.append(s); });
    // The first snapshot tells of a document that does not exist yet. Waiting for it before the
    // child starts makes the child's write a second snapshot of its own instead of part of the
    // first.
    QTRY_COMPARE(seen.size(), 1);
    const std::unique_ptr<QProcess> child = start({ "write", fixture.filePath(), "devices/d1" });
    QVERIFY(child->waitForFinished(30000));
    QCOMPARE(child->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 10000);
    QCOMPARE(seen.last().data().value("from"), DocumentValue("child"));
    // Only the content of the latest query result counts here, not how many snapshots led to it.
    QTRY_COMPARE_WITH_TIMEOUT(queries.last().size(), 1, 10000);
}

// On a busy machine the file-change notice of a commit can come, and its quick looks pass, before
// the writer has published the commit; no notice follows the last commit of a burst. The store
// looks again later by itself, long before its slow poll.
void TestStoreProcesses::aCommitPublishedAfterItsNoticeIsFoundWithoutAnotherNotice()
{
    // Declared before the fixture so that the fake clock is there when the store is made and goes
    // away after it.
    FakeClock clock;
    StoreFixture fixture;
    // Deliveries through the clock, so that nothing below needs the event loop (whose file
    // notices would find the commit anyway).
    fixture.store->faults().setDeliveryDelay(1);
    QList<DocumentSnapshot> seen;
    fixture.admin->doc("devices/d1").snapshots([&](const DocumentSnapshot& s) { seen.append(s); });
    // Each try moves the fake clock by 1 ms, the delivery delay set above; without that the first
    // snapshot would stay undelivered.
    QVERIFY(waitUntil(
        [&] {
            clock.advance(1);
            return !seen.isEmpty();
        },
        5000));

    // The order makes the case: the store is woken as if by a notice, 25 ms pass with nothing to
    // find, and only then does the child commit.
    fixture.store->wake();
    clock.advance(25);
    const std::unique_ptr<QProcess> child = start({ "write", fixture.filePath(), "devices/d1" });
    // waitForFinished does not run this process's event loop, so a file notice caused by the child
    // stays unhandled until the checks below are done.
    QVERIFY(child->waitForFinished(30000));
    QCOMPARE(child->exitCode(), 0);
    // Goes past the last look, with 5 ms to spare for the 1 ms delivery delay. The comparison
    // after it does not wait, so the snapshot must have been delivered while the clock advanced.
    clock.advance(StoreChangeWatch::lastLookMs + 5);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last().data().value("from"), DocumentValue("child"));
}

void TestStoreProcesses::everyDocumentOfAChildBatchReachesTheParent()
{
    // More documents than the change log takes in one statement, and not a multiple of it.
    constexpr int count = 70;
    StoreFixture fixture;
    // One document exists beforehand, so the first batch mixes one update with 69 new documents,
    // while the second batch updates all 70.
    QVERIFY(StoreFixture::await(fixture.admin->doc("items/b0").set({ { "n", -1 } })).ok());
    QList<QuerySnapshot> queries;
    QList<DocumentSnapshot> last;
    fixture.admin->collection("items").snapshots([&](const QuerySnapshot& s) { queries.append(s); });
    fixture.admin->doc(QStringLiteral("items/b%1").arg(count - 1)).snapshots([&](const DocumentSnapshot& s) {
        last.append(s);
    });
    QTRY_COMPARE(last.size(), 1);

    for (const int round : { 1000, 2000 }) {
        const std::unique_ptr<QProcess> child
            = start({ "batch", fixture.filePath(), QString::number(count), QString::number(round) });
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitCode(), 0);
        // For the first round the last document must reach 1000 + 70 - 1 = 1069.
        QTRY_COMPARE_WITH_TIMEOUT(last.last().data().value("n"), DocumentValue(round + count - 1), 10000);
        // True once the latest query result holds exactly the batch's documents with this round's
        // values. The index is the id without its first letter: "b42" gives 42, so round 1000
        // expects 1042. It is asked repeatedly, so results on the way there may be incomplete.
        const auto heardAll = [&]() {
            if (queries.last().size() != count) {
                return false;
            }
            for (const DocumentSnapshot& document : queries.last().documents()) {
                const qint64 index = document.id().mid(1).toLongLong();
                if (document.data().value("n") != DocumentValue(round + index)) {
                    return false;
                }
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(heardAll(), 10000);
        // This process's own next write is numbered after the child's batch and read back.
        QVERIFY(StoreFixture::await(fixture.admin->doc("items/own").set({ { "round", round } })).ok());
        // Removed again because the next round expects the query to hold 70 documents, not 71.
        QVERIFY(StoreFixture::await(fixture.admin->doc("items/own").remove()).ok());
    }
}

// The file-change notices of this process's own writes, a commit or the index a query builds on
// a field first asked for, tell of nothing new and start no looks; a commit of another process
// on the same file still reaches the listeners at once.
void TestStoreProcesses::ownWritesTakeNoLooksWhileAnotherProcessesCommitArrives()
{
    FakeClock clock;
    StoreFixture fixture;
    const auto write = [&](const QString& id, int n) {
        return fixture.store->commit(Principal::admin(),
            { WriteOperation { WriteOperation::Kind::Set, "items", id, { { "n", n } }, {} } });
    };
    QVERIFY(write("a", 1).ok()); // makes the log, whose coming is news once
    // The test's own watcher on the log. It has to come after the first write, since
    // QFileSystemWatcher cannot watch a file that does not exist yet.
    QFileSystemWatcher notices({ fixture.filePath() + QStringLiteral("-wal") });
    QSignalSpy noticed(&notices, &QFileSystemWatcher::fileChanged);
    const auto settled = [&]() {
        // Whatever the store's own watcher was told has been handled once this one was told too
        // and the loop ran dry; then every look the notices started has its timer.
        const bool told = noticed.wait(5000);
        StoreFixture::settle();
        noticed.clear();
        return told;
    };
    StoreFixture::settle();
    // Lets the looks started by the first write run out, so that the number taken next counts only
    // the timers that stand while nothing happens. An equal number later means that a write has
    // started no look.
    clock.advance(StoreChangeWatch::lastLookMs + 5);
    const qsizetype idle = clock.pendingTimers();

    QVERIFY(write("b", 2).ok());
    QVERIFY(settled());
    QCOMPARE(clock.pendingTimers(), idle);
    // No document here has the field "m", so the query finds nothing; it is run for the index it
    // builds, which writes to the log as a commit does.
    const QuerySpec byField
        = QuerySpec(QStringLiteral("items")).withFilter(FieldPath::fromDotted("m"), QueryOperator::Equal, 2);
    QVERIFY(fixture.store->runQuery(Principal::admin(), byField).ok()); // builds the field's index
    QVERIFY(settled());
    QCOMPARE(clock.pendingTimers(), idle);

    std::optional<DocumentSnapshot> seen;
    fixture.admin->doc("items/c").snapshots([&](const DocumentSnapshot& s) { seen = s; });
    // The child may start only once the listener has told that the document is missing. The later
    // wait then sees the change from missing to present, and reading the optional is valid by that
    // time.
    QVERIFY(waitUntil([&] { return seen.has_value(); }, 5000));
    const std::unique_ptr<QProcess> child = start({ "write", fixture.filePath(), "items/c" });
    QVERIFY(child->waitForFinished(30000));
    QCOMPARE(child->exitCode(), 0);
    // The test moves no fake time from here on, so the snapshot does not depend on a timer the
    // test has let run out.
    QVERIFY(waitUntil([&] { return seen->exists(); }, 10000));
    QCOMPARE(seen->data().value("from"), DocumentValue("child"));
}

// The store's connection keeps SQLite's automatic checkpoint: once a commit leaves the log long,
// its pages reach the file itself.
void TestStoreProcesses::aLongLogIsCheckpointedIntoTheFile()
{
    StoreFixture fixture;
    // Text that no encoding shortens: about 5 MB in all, some 1400 pages of the log.
    const auto text = [](int i) {
        QString made;
        // The seed is i + 1, so each document has its own text, and calling with the same i gives
        // the same text again, which the last comparison relies on.
        quint32 state = static_cast<quint32>(i) + 1;
        for (int c = 0; c < 2400; ++c) {
            // The multiplication wraps at 32 bits, which is well defined for unsigned numbers. The
            // letter comes from the top eight bits because the low bits of such a generator repeat
            // after a short time.
            state = state * 1'664'525u + 1'013'904'223u;
            made.append(QLatin1Char('a' + static_cast<char>((state >> 24) % 26)));
        }
        return made;
    };
    // Five commits of 400 documents, each adding roughly 280 pages to the log. SQLite checkpoints
    // by default once the log reaches 1000 pages, so the fourth commit, at about 1120, should set
    // it off.
    for (int from = 0; from < 2000; from += 400) {
        QList<WriteOperation> writes;
        for (int i = from; i < from + 400; ++i) {
            writes.append(WriteOperation { WriteOperation::Kind::Set, "items", QStringLiteral("i%1").arg(i),
                { { "text", text(i) } }, {} });
        }
        QVERIFY(fixture.store->commit(Principal::admin(), writes).ok());
    }
    // Measures the main file without its log, while the store is still open. After a close the
    // size would prove nothing, since SQLite also checkpoints when the last connection closes.
    QVERIFY(QFileInfo(fixture.filePath()).size() > 1'000'000);
    QCOMPARE(fixture.read("items", "i1999")->value("text"), DocumentValue(text(1999)));
}

void TestStoreProcesses::memberRemovedByAnotherProcessHearsNothingMore_data()
{
    QTest::addColumn<MemberListenerRig::Removal>("removal");
    // Says whether the removal must end the member's listeners. The last row is the counter-case:
    // losing a different family must leave them running.
    QTest::addColumn<bool>("ended");

    QTest::newRow("family taken from the user document")
        << MemberListenerRig::Removal::AccountsMapEntry << true;
    QTest::newRow("user document deleted") << MemberListenerRig::Removal::UserDeleted << true;
    QTest::newRow("another family taken") << MemberListenerRig::Removal::OtherFamilyOnly << false;
}

void TestStoreProcesses::memberRemovedByAnotherProcessHearsNothingMore()
{
    QFETCH(MemberListenerRig::Removal, removal);
    QFETCH(bool, ended);

    StoreFixture fixture;
    QVERIFY(MemberListenerRig::seed(*fixture.admin).ok());
    MemberListenerRig rig(fixture.handle(MemberListenerRig::member()));
    // Both first snapshots must be in before the removal, or the exact counts further down would
    // depend on timing.
    QTRY_COMPARE(rig.querySnapshots, 1);
    QTRY_COMPARE(rig.documentSnapshots, 1);

    // The backend in another program takes the family away.
    const std::unique_ptr<QProcess> backend
        = start({ "unmember", fixture.filePath(), QString::number(static_cast<int>(removal)) });
    QVERIFY(backend->waitForFinished(30000));
    QCOMPARE(backend->exitCode(), 0);
    if (ended) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.queryErrors.size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.documentErrors.size(), 1, 10000);
        QCOMPARE(rig.queryErrors.first().code(), QStringLiteral("permission-denied"));
        QCOMPARE(rig.documentErrors.first().code(), QStringLiteral("permission-denied"));
    }

    // These commits touch what the listeners were watching, so a listener that had not really
    // ended would report them.
    const std::unique_ptr<QProcess> changes = start({ "change-profiles", fixture.filePath() });
    QVERIFY(changes->waitForFinished(30000));
    QCOMPARE(changes->exitCode(), 0);
    if (ended) {
        // Whatever the file-change notice did, the parent has taken the commits in now.
        fixture.store->checkForExternalChanges();
        // To show that nothing arrives, deliveries already queued must get their chance first; a
        // few turns of the event loop give it to them.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(rig.querySnapshots, 1);
        QCOMPARE(rig.documentSnapshots, 1);
        // One error for each of the two listeners: the end is told once and not repeated by the
        // later commits.
        QCOMPARE(rig.queryErrors.size() + rig.documentErrors.size(), 2);
    } else {
        // Exactly two: the removal of the other family brought no snapshot, and the profile change
        // brought one to each listener.
        QTRY_COMPARE_WITH_TIMEOUT(rig.querySnapshots, 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.documentSnapshots, 2, 10000);
        QVERIFY(rig.queryErrors.isEmpty() && rig.documentErrors.isEmpty());
    }
}

void TestStoreProcesses::twoProcessesIncrementExactlyInTransactions()
{
    StoreFixture fixture;
    // Both children are started before either is waited for, so that their transactions overlap
    // and compete for the same document.
    const std::unique_ptr<QProcess> first = start({ "increment", fixture.filePath(), "60" });
    const std::unique_ptr<QProcess> second = start({ "increment", fixture.filePath(), "60" });
    QVERIFY(first->waitForFinished(60000));
    QVERIFY(second->waitForFinished(60000));
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(second->exitCode(), 0);
    const int done = first->readAllStandardOutput().trimmed().toInt()
        + second->readAllStandardOutput().trimmed().toInt();
    // One child can report at most 60, so a sum above 60 also proves that both of them got
    // increments through.
    QVERIFY(done > 60); // contention may abort a few after five attempts, never many
    const Outcome<DocumentSnapshot> counter
        = StoreFixture::await(fixture.admin->doc("counters/shared").get());
    // A lost update would leave the counter below the sum; an increment stored although it was
    // reported as failed would push it above.
    QCOMPARE(counter.value().data().value("n"), DocumentValue(done));
}

void TestStoreProcesses::killedWriterLosesNoAcknowledgedWrite()
{
    StoreFixture fixture;
    const QString file = fixture.filePath();
    // The parent gives up its own store and database, so the child works on the file alone and the
    // parent comes back to it only after the kill, through reopen.
    fixture.store.reset();
    fixture.admin.reset();
    const std::unique_ptr<QProcess> child = start({ "acknowledge", file });
    QStringList acknowledged;
    QTRY_VERIFY_WITH_TIMEOUT(readLines(*child, acknowledged) >= 40, 30000);
    child->kill(); // SIGKILL: no chance to finish anything
    QVERIFY(child->waitForFinished(10000));
    // Lines printed before the kill may still have been on their way. They count as acknowledged
    // too, so they are collected before the check.
    readLines(*child, acknowledged);
    fixture.reopen();
    QVERIFY(fixture.store->integrityCheck());
    for (const QString& id : std::as_const(acknowledged)) {
        QVERIFY2(
            StoreFixture::await(fixture.admin->doc("acks/" + id).get()).value().exists(), qPrintable(id));
    }
}

void TestStoreProcesses::powerCutLosesNoAcknowledgedWrite()
{
    QTemporaryDir folder;
    QTemporaryDir afterCut;
    const QString path = folder.filePath("store.sqlite");
    QStringList acknowledged;
    {
        // The disk is not handed to open, but it must exist before the store does, and the inner
        // block makes sure the store is closed before the disk goes. The synced state is taken
        // inside that block while the store is still open, because an orderly close could write
        // out more than a power cut would leave.
        PowerCutVfs disk;
        {
            std::shared_ptr<SqliteDocumentStore> store = SqliteDocumentStore::open(path).takeValue();
            const std::shared_ptr<DocumentDatabase> admin
                = DocumentDatabase::create(store, Principal::admin());
            // One by one, and many at once (committed together).
            for (int i = 0; i < 10; ++i) {
                const QString id = QStringLiteral("one%1").arg(i);
                if (StoreFixture::await(admin->doc("acks/" + id).set({ { "i", i } })).ok()) {
                    acknowledged.append(id);
                }
            }
            // A QCoro task starts running when it is created, so all 20 writes are under way
            // before the first is awaited. Awaiting each in the loop that creates it would turn
            // them back into single commits.
            std::vector<std::pair<QString, QCoro::Task<Outcome<void>>>> together;
            for (int i = 0; i < 20; ++i) {
                const QString id = QStringLiteral("many%1").arg(i);
                together.emplace_back(id, admin->doc("acks/" + id).set({ { "i", i } }));
            }
            for (auto& [id, task] : together) {
                if (StoreFixture::await(std::move(task)).ok()) {
                    acknowledged.append(id);
                }
            }
            // Copies of another store's documents, unsynced on their own, in the commit of an
            // acknowledged write: the write's sync holds them too.
            WriteOperation copied;
            copied.collectionPath = "copies";
            copied.id = "c";
            copied.data = DocumentMap { { "i", 1 } };
            // The copy and the acknowledged write are both queued before either is awaited, which
            // lets them share a commit. Awaiting the copy first would have it committed alone.
            auto copy = store->queueCopyCommit(Principal::admin(), { copied });
            auto shared = admin->doc("acks/shared").set({ { "i", 0 } });
            QVERIFY(StoreFixture::await(std::move(copy)).ok());
            if (StoreFixture::await(std::move(shared)).ok()) {
                acknowledged.append("shared");
            }
            // The power goes while the program runs: only what was synced is on the disk.
            disk.keepSynced(path, afterCut.path());
        }
    }
    // 10 single writes, 20 made together and the shared one. Without this check, writes that
    // failed would drop out of the list and the loop below would prove less than it seems to.
    QCOMPARE(acknowledged.size(), 31);
    std::shared_ptr<SqliteDocumentStore> store
        = SqliteDocumentStore::open(afterCut.filePath("store.sqlite")).takeValue();
    QVERIFY(store->integrityCheck());
    for (const QString& id : std::as_const(acknowledged)) {
        QVERIFY2(store->getDocument(Principal::admin(), "acks", id).value().exists(), qPrintable(id));
    }
    QVERIFY(store->getDocument(Principal::admin(), "copies", "c").value().exists());
}

void TestStoreProcesses::damagedFileIsNeverOverwritten()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("store.sqlite");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first 16 bytes are those of a real SQLite file, so the damage only shows further in. The
    // closing zero byte belongs to that header and is added separately because a string literal
    // ends at its first zero.
    const QByteArray junk = QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4096, '\x5a');
    file.write(junk);
    file.close();
    const Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(path);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().code(), QStringLiteral("data-loss"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), junk);
}

void TestStoreProcesses::damagedFileWithLeftoverLogIsLeftAsItWas()
{
    StoreFixture fixture;
    {
        WriteBatch batch = fixture.admin->batch();
        for (int i = 0; i < 300; ++i) {
            batch.set(
                fixture.admin->doc(QStringLiteral("docs/d%1").arg(i)), { { "payload", QString(2000, 'x') } });
        }
        QVERIFY(StoreFixture::await(batch.commit()).ok());
    }
    fixture.reopen(); // everything is in the file itself now
    // The last commits only in the write-ahead log, as a program killed after them leaves it.
    QVERIFY(StoreFixture::await(fixture.admin->doc("docs/latest").set({ { "n", 1 } })).ok());
    QTemporaryDir crashed;
    const QString path = crashed.filePath("store.sqlite");
    // Copied while the fixture's store is still open. Closing it would fold the log into the file
    // and delete both side files, leaving nothing to copy.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        QVERIFY2(QFile::copy(fixture.filePath() + suffix, path + suffix), qPrintable(suffix));
    }
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Overwrites bytes 40960 to 163839. The start of the file with its header stays intact, so
        // the damage cannot be seen from the head alone.
        QVERIFY(file.seek(4096 * 10));
        file.write(QByteArray(4096 * 30, '\x5a'));
    }
    // Taken after the damage and before the store is opened, with one entry for each suffix, as
    // the state all three files must keep.
    QHash<QString, QByteArray> before;
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        QFile file(path + suffix);
        QVERIFY(file.open(QIODevice::ReadOnly));
        before.insert(suffix, file.readAll());
    }
    // With an empty log the test would say nothing about commits that exist only there.
    QVERIFY(!before.value("-wal").isEmpty());

    const Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(path);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().code(), QStringLiteral("data-loss"));
    // The message has to name the side files as well, so that whoever rescues the data knows that
    // they belong to it.
    QVERIFY(opened.error().detail().contains(path + "-wal"));
    QVERIFY(opened.error().detail().contains(path + "-shm"));
    // An ordinary SQLite connection may rebuild the -shm file and, when it closes, merge the log
    // and delete it. Equal bytes in all three files show that the failed open did none of this.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        QFile file(path + suffix);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(suffix));
        QVERIFY2(file.readAll() == before.value(suffix), qPrintable(suffix));
    }
    // Nothing else was left beside them.
    QCOMPARE(
        QDir(crashed.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}

void TestStoreProcesses::damagedRecordClaimingGigabytesCostsTheCheckLittle()
{
    // Found by fuzzing: a 7.5 KB file whose schema row claims a record of 3 GiB. Reading the
    // row past its page, SQLite made and cleared a 52 MB table of the record's overflow pages
    // for each statement that read the schema, seconds under the sanitizers.
    const QString root = qEnvironmentVariable("ZENTAVO_SOURCE_DIR", QStringLiteral("."));
    QFile fixture(root + "/fuzz/cloud/crashes/store_file/schema_row_claiming_3_gib");
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray damaged = fixture.readAll();
    QTemporaryDir folder;
    const QString path = folder.filePath("store.sqlite");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    const qint64 before = sqlite3_memory_used();
    // Passing 1 resets SQLite's high-water mark to the memory now in use, so the second call
    // returns the peak reached during the open. The counters cover the whole process, which is why
    // the amount held before is subtracted.
    sqlite3_memory_highwater(1);
    const Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(path);
    const qint64 peak = sqlite3_memory_highwater(1) - before;
    QVERIFY(!opened.ok());
    QCOMPARE(opened.error().code(), QStringLiteral("data-loss"));
    // The limit is the check's own heap allowance plus 1 MiB for whatever else the open needs.
    QVERIFY2(peak < StoreFileCheck::checkHeapBytes + 1024 * 1024, qPrintable(QString::number(peak)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == damaged);
}

// The counterpart to the damaged record above: limits that stop a false size must still let real
// documents of nearly the greatest size through.
void TestStoreProcesses::storeOfTheLargestDocumentsPassesTheCheck()
{
    StoreFixture fixture;
    // 1024 bytes are left free for the field's name and the encoding around the text, so that the
    // document stays within its limit.
    const qsizetype room = DocumentMutator::maxDocumentBytes - 1024;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(StoreFixture::await(fixture.admin->doc(QStringLiteral("big/d%1").arg(i))
                                        .set({ { "payload", QString(room, QLatin1Char('a' + i)) } }))
                    .ok());
    }
    // Opening the file again sends the large documents through the check an existing file gets.
    fixture.reopen();
    QVERIFY(fixture.store->integrityCheck());
    QCOMPARE(fixture.read("big", "d2").value().value("payload").toText().size(), room);
}

void TestStoreProcesses::fileOfAnotherShapeIsLeftAsItWas_data()
{
    // A store file of the first format, as an earlier program left it (no write-ahead log),
    // then changed by each row.
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<bool>("opens");
    QTest::newRow("unchanged: opens and is brought up to date") << QByteArray() << true;
    // Found by fuzzing: the store switched the file to its log and moved it to format 2
    // before it found the column missing.
    QTest::newRow("change log without its sequence column") << QByteArray(
        "DROP TABLE changes; CREATE TABLE changes(smq INTEGER PRIMARY KEY, coll TEXT,"
        " id TEXT, deleted INTEGER);") << false;
    QTest::newRow("documents without their data")
        << QByteArray("DROP TABLE documents; CREATE TABLE documents(coll INTEGER, id TEXT, version INTEGER);")
        << false;
    // The view has the expected column names "coll" and "field", so comparing names alone would
    // not tell it from the table.
    QTest::newRow("a view in a store table's place") << QByteArray(
        "DROP TABLE indexed_fields; CREATE VIEW indexed_fields AS SELECT 1 AS coll, 2 AS field;")
                                                     << false;
    QTest::newRow("an index in a store table's place")
        << QByteArray("DROP TABLE indexed_fields; CREATE INDEX indexed_fields ON meta(value);") << false;
    // The tables are all correct here. RAISE(IGNORE) silently skips the insert, so a store that
    // accepted this file would see its writes succeed while no new document was kept.
    QTest::newRow("a trigger on the store's writes")
        << QByteArray("CREATE TRIGGER quiet BEFORE INSERT ON documents BEGIN SELECT RAISE(IGNORE); END;")
        << false;
}

void TestStoreProcesses::fileOfAnotherShapeIsLeftAsItWas()
{
    QFETCH(QByteArray, change);
    QFETCH(bool, opens);
    QTemporaryDir folder;
    const QString path = folder.filePath("store.sqlite");
    // The file is made with plain SQLite calls, so nothing of the store's own code has touched it
    // before the open under test.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray made
        = "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
          "INSERT INTO meta VALUES('format', '1'), ('index_generation', '0');"
          "CREATE TABLE collections(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE);"
          "CREATE TABLE fields(id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE);"
          "CREATE TABLE documents(coll INTEGER NOT NULL, id TEXT NOT NULL,"
          " version INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(coll, id));"
          "CREATE TABLE field_index(coll INTEGER NOT NULL, field INTEGER NOT NULL,"
          " key BLOB NOT NULL, id TEXT NOT NULL, PRIMARY KEY(coll, field, key, id)) WITHOUT ROWID;"
          "CREATE TABLE changes(seq INTEGER PRIMARY KEY AUTOINCREMENT,"
          " coll TEXT NOT NULL, id TEXT NOT NULL, deleted INTEGER NOT NULL);"
          "CREATE TABLE indexed_fields(coll INTEGER NOT NULL, field INTEGER NOT NULL,"
          " PRIMARY KEY(coll, field)) WITHOUT ROWID;"
        + change;
    QCOMPARE(sqlite3_exec(db, made.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the bytes are read, so that they are final and no lock is left for the store
    // to meet.
    sqlite3_close(db);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(path);
    QCOMPARE(opened.ok(), opens);
    // A file that opens is brought up to date, which changes its bytes, so the comparison below
    // applies only to refused files.
    if (opens) {
        QVERIFY(opened.value()->integrityCheck());
        return;
    }
    QCOMPARE(opened.error().code(), QStringLiteral("data-loss"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
    // The store file must be alone in its folder: a refused open may leave no log, shared memory
    // or journal beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "store.sqlite" });
}

// Written out instead of using Qt Test's macro because the role must be settled before Qt Test
// reads the arguments; it would take "child" for the name of a test function.
int main(int argc, char** argv)
{
    // Needed in both roles: the child awaits its writes with it, and the parent runs its event
    // loop and asks it for the path of the executable.
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kChild) == 0) {
        return runChild(app.arguments());
    }
    TestStoreProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_processes.moc"
