/*
 * Runs a document store, spread over one root database and up to three shard databases, against a
 * live PostgreSQL cluster, and checks where each family's documents end up. Tests write through
 * the document API or the store's own commit, then count rows over separate connections, so a
 * wrong placement can't hide behind the store's routing. The cases cover placement when the shard
 * map changes, queries and listeners merged over shards, commits across databases, recovery of
 * prepared commits, access rules and map parsing. Before each test the databases are cleared and a
 * store with shards a and b is opened, which some tests then replace.
 */
#include "cloud/claim_names.h"
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/query.h"
#include "cloud/store_error.h"
#include "cloud/transaction.h"
#include "cloud/value_codec.h"
#include "cloud/write_batch.h"
#include "cloud_postgres/postgres_connection.h"
#include "cloud_postgres/shard_map.h"
#include "cloud_postgres/sharded_document_store.h"
#include "support/cloud/postgres_test_cluster.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/wait_until.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace zentavo;

namespace {

// These names are shared by the cluster setup, the generated map and the row counts, so a database
// is renamed here alone.
const QString kRootDatabase = QStringLiteral("zentavo_shard_root");
const QStringList kShardDatabases = { QStringLiteral("zentavo_shard_a"), QStringLiteral("zentavo_shard_b"),
    QStringLiteral("zentavo_shard_c") };
// Runs parallel to kShardDatabases: index i in one belongs to index i in the other. mapJson and
// databaseOf both depend on this, so a new shard needs an entry at the same position in each list.
const QStringList kShardNames = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };

// A map of the root and the first `count` shards; those in `closed` take no new families.
QByteArray mapJson(int count, const QStringList& closed = {})
{
    PostgresTestCluster* cluster = PostgresTestCluster::instance();
    QJsonArray shards;
    // Takes shards from the front of the lists, so a count of 2 gives a and b and a count of 3
    // adds c after them. The count must not exceed the length of kShardNames, since at() does no
    // wrapping.
    for (int i = 0; i < count; ++i) {
        shards.append(QJsonObject { { "name", kShardNames.at(i) },
            { "database", cluster->connectionString(kShardDatabases.at(i)) },
            { "newFamilies", !closed.contains(kShardNames.at(i)) } });
    }
    return QJsonDocument(
        QJsonObject { { "root", cluster->connectionString(kRootDatabase) }, { "shards", shards } })
        .toJson();
}

// Goes through the same JSON parsing as a real map instead of building a ShardMap by hand. Either
// failure is logged and becomes a null pointer, so a caller has to check the result before it
// creates a DocumentDatabase on it.
std::shared_ptr<ShardedDocumentStore> openShards(int count, const QStringList& closed = {})
{
    const Outcome<ShardMap> map = ShardMap::parse(mapJson(count, closed));
    if (!map.ok()) {
        qWarning() << map.error().toString();
        return nullptr;
    }
    Outcome<std::shared_ptr<ShardedDocumentStore>> store = ShardedDocumentStore::open(map.value());
    if (!store.ok()) {
        qWarning() << store.error().toString();
        return nullptr;
    }
    return store.takeValue();
}

// The documents one database holds of an account ("" for the root collections).
qint64 rowsIn(const QString& database, const QString& account)
{
    PostgresConnection connection;
    if (!connection.open(PostgresTestCluster::instance()->connectionString(database))) {
        return -1;
    }
    const PostgresConnection::Result rows = connection.exec(
        "SELECT count(*) FROM documents WHERE account = $1", { PostgresConnection::text(account) });
    return rows.ok() && rows.rows() == 1 ? rows.integer(0, 0) : -1;
}

// Whether the root database records a shard for the family.
bool isPlaced(const QString& account)
{
    PostgresConnection connection;
    if (!connection.open(PostgresTestCluster::instance()->connectionString(kRootDatabase))) {
        return false;
    }
    const PostgresConnection::Result rows = connection.exec(
        "SELECT count(*) FROM family_shards WHERE account = $1", { PostgresConnection::text(account) });
    return rows.ok() && rows.rows() == 1 && rows.integer(0, 0) == 1;
}

// Accepts the root's name or one from kShardNames. Another name would make indexOf return -1,
// which is out of range for at().
QString databaseOf(const QString& shard)
{
    return shard == ShardedDocumentStore::rootName() ? kRootDatabase
                                                     : kShardDatabases.at(kShardNames.indexOf(shard));
}

// What went wrong, for a failed check's message (an outcome that succeeded has no error).
template <class T> QString failureOf(const Outcome<T>& outcome)
{
    return outcome.ok() ? QString() : outcome.error().toString();
}

// The commits prepared on the cluster and not finished.
qint64 preparedLeft()
{
    PostgresConnection connection;
    if (!connection.open(PostgresTestCluster::instance()->connectionString(kRootDatabase))) {
        return -1;
    }
    const PostgresConnection::Result rows = connection.exec("SELECT count(*) FROM pg_prepared_xacts");
    return rows.ok() && rows.rows() == 1 ? rows.integer(0, 0) : -1;
}

// Rolls back what a failed test left prepared, which would hold its rows' locks.
void rollBackPrepared()
{
    for (const QString& database : QStringList { kRootDatabase } + kShardDatabases) {
        PostgresConnection connection;
        if (!connection.open(PostgresTestCluster::instance()->connectionString(database))) {
            continue;
        }
        const PostgresConnection::Result names
            = connection.exec("SELECT gid FROM pg_prepared_xacts WHERE database = current_database()");
        for (int row = 0; names.ok() && row < names.rows(); ++row) {
            (void)connection.control(("ROLLBACK PREPARED '" + names.text(row, 0) + "'").toUtf8().constData());
        }
    }
}

// The number isn't padded, so ids sort as text and not by number: family-10 comes before family-2.
// The expected order of the query by id relies on the same text comparison.
QString familyId(int n)
{
    return QStringLiteral("family-%1").arg(n);
}

// The role claim is what sets this principal apart: it may query the whole accounts collection,
// which a user with only an account id claim is refused.
Principal staff()
{
    return Principal::user("staff", DocumentMap { { ClaimNames::role, ClaimNames::superAdminRole } });
}

// Keeps the order of the snapshot, so comparing the result with a list checks the sorting and the
// limit as well as the members.
QStringList idsOf(const QuerySnapshot& snapshot)
{
    QStringList ids;
    for (const DocumentSnapshot& document : snapshot.documents()) {
        ids.append(document.id());
    }
    return ids;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here, and a slot ending in _data
// supplies the rows for the slot of the same name. The init and cleanup slots run around each row
// too, so no row sees documents of the one before.
class TestShardedDocumentStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void familiesLiveOnTheShardTheirAccountHashesTo();
    void aShardAddedLaterMovesNoFamily();
    void aShardClosedToNewFamiliesKeepsItsFamilies();
    void aStaffQueryOfAccountsIsAnsweredFromEveryShard_data();
    void aStaffQueryOfAccountsIsAnsweredFromEveryShard();
    void aListenerOfAccountsHearsEveryShard();
    void aFamilysCommitStaysInItsShard();
    void aCommitSpanningShardsIsRefused();
    void aRefusedCommitPlacesNoFamily_data();
    void aRefusedCommitPlacesNoFamily();
    void aUsersDocumentCommitsWithItsFamilysInBothDatabases();
    void aRefusedPartOfACommitAcrossDatabasesLeavesNothing_data();
    void aRefusedPartOfACommitAcrossDatabasesLeavesNothing();
    void aCommitACrashLeftPreparedIsFinishedAtTheNextStart();
    void rulesOfAFamilysShardReadTheRootCollections();
    void theShardMapIsChecked_data();
    void theShardMapIsChecked();

private:
    // Families 0…11 with a name (for the staff's queries) and a mode each, in one commit each.
    void seedFamilies(const std::shared_ptr<DocumentDatabase>& admin, int count = 12);

    // Opened anew for each test. Tests that change the map assign a new store here, and must then
    // create admin_ again, because the old handle was made on the old store.
    std::shared_ptr<ShardedDocumentStore> store_;
    // An admin handle on store_, used for seeding and reading back where access rules are not the
    // subject of the test.
    std::shared_ptr<DocumentDatabase> admin_;
};

void TestShardedDocumentStore::initTestCase()
{
    // A null instance means no cluster is available. Skipping here skips the whole class, which
    // the helpers count on: they use the instance without checking it.
    PostgresTestCluster* cluster = PostgresTestCluster::instance();
    if (cluster == nullptr) {
        QSKIP(qPrintable(PostgresTestCluster::skipReason()));
    }
    QVERIFY(cluster->createDatabase(kRootDatabase));
    for (const QString& database : kShardDatabases) {
        QVERIFY(cluster->createDatabase(database));
    }
}

void TestShardedDocumentStore::init()
{
    PostgresTestCluster* cluster = PostgresTestCluster::instance();
    // Has to come before the clearing, because the locks of a prepared transaction outlive the
    // connection that made it and could block the deletion of its rows. It also keeps an earlier
    // test's leftovers from being finished when the store opens.
    rollBackPrepared();
    QVERIFY(cluster->clear(kRootDatabase));
    // All three shard databases are cleared although only two are opened below, since
    // aShardAddedLaterMovesNoFamily also writes to the third.
    for (const QString& database : kShardDatabases) {
        QVERIFY(cluster->clear(database));
    }
    store_ = openShards(2);
    QVERIFY(store_);
    admin_ = DocumentDatabase::create(store_, Principal::admin());
}

void TestShardedDocumentStore::cleanup()
{
    // The handle was created on the store, so it is let go first.
    admin_.reset();
    store_.reset();
}

// Each family gets its own batch because a commit that touches two shards is refused. Calling this
// again with a larger count sets the earlier families to the same values and adds the new ones, so
// their row counts stay at two. A failed check here leaves only this helper: the test is marked as
// failed, but the caller carries on.
void TestShardedDocumentStore::seedFamilies(const std::shared_ptr<DocumentDatabase>& admin, int count)
{
    for (int n = 0; n < count; ++n) {
        WriteBatch batch = admin->batch();
        // Since 7 and 12 share no factor, families 0 to 11 get twelve different letters in a
        // scrambled order: 0 is A, 1 is H, 2 is C, 3 is J. Ordering by name thus differs from
        // ordering by id and has no ties. From 12 on the letters repeat. Sizes cycle through 0 to
        // 3.
        batch.set(admin->doc("accounts/" + familyId(n)),
            { { "name", QStringLiteral("Family %1").arg(QChar('A' + (n * 7) % 12)) }, { "size", n % 4 } });
        batch.set(admin->doc("accounts/" + familyId(n) + "/profiles/school"), { { "name", "School" } });
        const Outcome<void> committed = StoreFixture::await(batch.commit());
        QVERIFY2(committed.ok(), qPrintable(failureOf(committed)));
    }
}

void TestShardedDocumentStore::familiesLiveOnTheShardTheirAccountHashesTo()
{
    seedFamilies(admin_);
    QVERIFY(StoreFixture::await(admin_->doc("users/u1").set({ { "name", "Ann" } })).ok());
    QSet<QString> used;
    // A second map parsed from the same JSON gives the expected shard independently of the open
    // store.
    const ShardMap map = ShardMap::parse(mapJson(2)).value();
    for (int n = 0; n < 12; ++n) {
        const QString shard = store_->shardOf("accounts", familyId(n)).value();
        QCOMPARE(shard, map.shardForNewFamily(familyId(n)));
        // A path below the family must lead to the same shard as the family's own document, or its
        // documents would be scattered.
        QCOMPARE(store_->shardOf("accounts/" + familyId(n) + "/profiles", "school").value(), shard);
        used.insert(shard);
        // The family's documents are in its shard's database, and in no other.
        QCOMPARE(rowsIn(databaseOf(shard), familyId(n)), 2);
        const QString other = shard == "a" ? "b" : "a";
        QCOMPARE(rowsIn(databaseOf(other), familyId(n)), 0);
        QCOMPARE(rowsIn(kRootDatabase, familyId(n)), 0);
    }
    // Guards the test itself: if the twelve ids all hashed to one shard, the checks above would
    // say nothing about distribution.
    QCOMPARE(used, (QSet<QString> { "a", "b" }));
    // The root collections have a database of their own.
    QCOMPARE(store_->shardOf("users", "u1").value(), ShardedDocumentStore::rootName());
    // The single row is users/u1. Documents outside a family are stored with an empty account,
    // which is why the empty string selects them.
    QCOMPARE(rowsIn(kRootDatabase, QString()), 1);
    QCOMPARE(rowsIn(kShardDatabases.at(0), QString()), 0);
    QCOMPARE(rowsIn(kShardDatabases.at(1), QString()), 0);
    // Read back through the engine, from whichever shard.
    const Outcome<DocumentSnapshot> read = StoreFixture::await(admin_->doc("accounts/" + familyId(3)).get());
    QVERIFY(read.ok() && read.value().exists());
    QCOMPARE(read.value().data().value("size").toInteger(), 3);
}

void TestShardedDocumentStore::aShardAddedLaterMovesNoFamily()
{
    seedFamilies(admin_);
    QHash<QString, QString> before;
    // Notes the placement made with two shards, to compare it after the store is reopened with
    // three.
    for (int n = 0; n < 12; ++n) {
        before.insert(familyId(n), store_->shardOf("accounts", familyId(n)).value());
    }
    admin_.reset();
    store_ = openShards(3);
    QVERIFY(store_);
    admin_ = DocumentDatabase::create(store_, Principal::admin());
    const ShardMap three = ShardMap::parse(mapJson(3)).value();
    int movedByTheHash = 0;
    for (int n = 0; n < 12; ++n) {
        // The recorded placement has to win over the hash. Were the shard computed again from the
        // larger map, a family that now hashes elsewhere would be looked up in a database without
        // its documents.
        QCOMPARE(store_->shardOf("accounts", familyId(n)).value(), before.value(familyId(n)));
        // Counts the families whose hash result changes with the third shard. If there were none,
        // the comparison above would hold even for a store that records nothing.
        movedByTheHash += three.shardForNewFamily(familyId(n)) != before.value(familyId(n)) ? 1 : 0;
        const Outcome<DocumentSnapshot> read
            = StoreFixture::await(admin_->doc("accounts/" + familyId(n)).get());
        QVERIFY(read.ok() && read.value().exists());
    }
    QVERIFY2(movedByTheHash > 0, "the hash over three shards should place some of these families elsewhere");
    // New families take the new shard too.
    seedFamilies(admin_, 24);
    QSet<QString> used;
    for (int n = 12; n < 24; ++n) {
        used.insert(store_->shardOf("accounts", familyId(n)).value());
    }
    QVERIFY(used.contains("c"));
    // The collection query has to find each family exactly once over three shards: 12 from before
    // and 12 new ones make 24.
    QCOMPARE(
        Outcome<QuerySnapshot>(StoreFixture::await(admin_->collection("accounts").get())).value().size(), 24);
}

void TestShardedDocumentStore::aShardClosedToNewFamiliesKeepsItsFamilies()
{
    seedFamilies(admin_);
    // Needs at least one family on the shard about to be closed, otherwise the loop over onA would
    // check nothing.
    QStringList onA;
    for (int n = 0; n < 12; ++n) {
        if (store_->shardOf("accounts", familyId(n)).value() == "a") {
            onA.append(familyId(n));
        }
    }
    QVERIFY(!onA.isEmpty());
    admin_.reset();
    store_ = openShards(2, { "a" });
    QVERIFY(store_);
    admin_ = DocumentDatabase::create(store_, Principal::admin());
    for (const QString& family : std::as_const(onA)) {
        QCOMPARE(store_->shardOf("accounts", family).value(), QString("a"));
        QVERIFY(
            StoreFixture::await(admin_->doc("accounts/" + family + "/profiles/home").set({ { "on", true } }))
                .ok());
        // The account document, profiles/school from the seeding and the new profiles/home make
        // three: closing a shard stops new families, not new documents of families already there.
        QCOMPARE(rowsIn(kShardDatabases.at(0), family), 3);
    }
    seedFamilies(admin_, 20);
    // With a closed, b is the only shard left that takes new families, so 12 to 19 must all land
    // there whatever their hash.
    for (int n = 12; n < 20; ++n) {
        QCOMPARE(store_->shardOf("accounts", familyId(n)).value(), QString("b"));
    }
}

void TestShardedDocumentStore::aStaffQueryOfAccountsIsAnsweredFromEveryShard_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size"); // a filter on the size, or -1
    QTest::newRow("by name, the first five") << "name" << false << 5 << -1;
    QTest::newRow("by name, the last three") << "name" << true << 3 << -1;
    QTest::newRow("by id, all") << "" << false << 0 << -1;
    QTest::newRow("size 2 by name") << "name" << false << 0 << 2;
    QTest::newRow("size 1 by name, the first two") << "name" << true << 2 << 1;
}

void TestShardedDocumentStore::aStaffQueryOfAccountsIsAnsweredFromEveryShard()
{
    QFETCH(QString, order);
    QFETCH(bool, descending);
    QFETCH(int, limit);
    QFETCH(int, size);
    seedFamilies(admin_);
    // What one database would answer: all families, ordered and cut here.
    QList<std::pair<QString, QString>> all; // (order key, id)
    // Rebuilds the seeded names and sizes with the same formulas as seedFamilies, so the two must
    // change together. Ordered by name, the first five are families 0, 7, 2, 9 and 4 (A to E), and
    // the last three are 5, 10 and 3 (L, K, J).
    for (int n = 0; n < 12; ++n) {
        if (size >= 0 && n % 4 != size) {
            continue;
        }
        const QString name = QStringLiteral("Family %1").arg(QChar('A' + (n * 7) % 12));
        all.append({ order.isEmpty() ? familyId(n) : name, familyId(n) });
    }
    std::sort(all.begin(), all.end());
    if (descending) {
        std::reverse(all.begin(), all.end());
    }
    QStringList expected;
    for (const auto& [key, id] : std::as_const(all)) {
        expected.append(id);
    }
    // Cut only after sorting and reversing, as the limit applies to the merged order and not to
    // each shard. For size 1, descending with a limit of 2, families 5 (L) and 1 (H) remain and 9
    // (D) drops out.
    if (limit > 0) {
        expected = expected.mid(0, limit);
    }
    QSet<QString> shards;
    for (const QString& id : std::as_const(expected)) {
        shards.insert(store_->shardOf("accounts", id).value());
    }
    // Filtered rows are left out, since their few families need not be spread over both shards.
    if (size < 0 && expected.size() > 2) {
        QCOMPARE(shards.size(), 2); // the answer needs both shards
    }

    const std::shared_ptr<DocumentDatabase> staffHandle = DocumentDatabase::create(store_, staff());
    Query query = staffHandle->collection("accounts");
    if (size >= 0) {
        query = query.where("size", QueryOperator::Equal, size);
    }
    if (!order.isEmpty()) {
        query = query.orderBy(order, descending);
    }
    if (limit > 0) {
        query = query.limit(limit);
    }
    const Outcome<QuerySnapshot> answer = StoreFixture::await(query.get());
    QVERIFY2(answer.ok(), qPrintable(failureOf(answer)));
    QCOMPARE(idsOf(answer.value()), expected);
    // A parent may not ask it, of any shard.
    const std::shared_ptr<DocumentDatabase> parent = DocumentDatabase::create(
        store_, Principal::user("u1", DocumentMap { { ClaimNames::accountId, familyId(0) } }));
    const Outcome<QuerySnapshot> refused = StoreFixture::await(parent->collection("accounts").get());
    QVERIFY(!refused.ok());
    QVERIFY(refused.error().message().contains("permission-denied"));
}

void TestShardedDocumentStore::aListenerOfAccountsHearsEveryShard()
{
    seedFamilies(admin_, 4);
    const std::shared_ptr<DocumentDatabase> staffHandle = DocumentDatabase::create(store_, staff());
    QList<QStringList> heard;
    ListenerRegistration listening
        = staffHandle->collection("accounts")
              .orderBy("size", true)
              .limit(3)
              .snapshots([&heard](const QuerySnapshot& snapshot) { heard.append(idsOf(snapshot)); });
    QVERIFY(waitUntil([&heard] { return !heard.isEmpty(); }, 10'000));
    QCOMPARE(heard.last(), (QStringList { familyId(3), familyId(2), familyId(1) }));
    // A family on each shard joins; each time the merged top three changes.
    QString onA;
    QString onB;
    // Tries ids from 100 up, clear of the seeded ones, until each shard has one. shardOf answers
    // for families that have no documents yet, and the first id found for a shard is kept.
    for (int n = 100; onA.isEmpty() || onB.isEmpty(); ++n) {
        QString& slot = store_->shardOf("accounts", familyId(n)).value() == "a" ? onA : onB;
        if (slot.isEmpty()) {
            slot = familyId(n);
        }
    }
    QVERIFY(StoreFixture::await(admin_->doc("accounts/" + onA).set({ { "size", 10 } })).ok());
    // Compares only the latest snapshot, so extra ones in between do no harm. Calling last() needs
    // a non-empty list, which the first wait has ensured.
    QVERIFY(waitUntil([&] { return heard.last() == QStringList { onA, familyId(3), familyId(2) }; }, 10'000));
    QVERIFY(StoreFixture::await(admin_->doc("accounts/" + onB).set({ { "size", 9 } })).ok());
    QVERIFY(waitUntil([&] { return heard.last() == QStringList { onA, onB, familyId(3) }; }, 10'000));
    listening.remove();
}

void TestShardedDocumentStore::aFamilysCommitStaysInItsShard()
{
    const QString family = familyId(5);
    WriteBatch batch = admin_->batch();
    batch.set(admin_->doc("accounts/" + family), { { "name", "Five" } });
    batch.set(admin_->doc("accounts/" + family + "/devices/d1"), { { "name", "Desk" } });
    batch.set(admin_->doc("accounts/" + family + "/sessions/s1"), { { "open", true } });
    QVERIFY(StoreFixture::await(batch.commit()).ok());
    const QString shard = store_->shardOf("accounts", family).value();
    QCOMPARE(rowsIn(databaseOf(shard), family), 3);
    QCOMPARE(rowsIn(databaseOf(shard == "a" ? "b" : "a"), family), 0);
    // A transaction of the family reads and writes in its shard alone.
    const Outcome<void> moved = StoreFixture::await(
        admin_->runTransaction<void>([this, family](Transaction& tx) -> QCoro::Task<Outcome<void>> {
            const Outcome<DocumentSnapshot> session
                = co_await tx.get(admin_->doc("accounts/" + family + "/sessions/s1"));
            if (!session.ok()) {
                co_return session.error();
            }
            tx.update(admin_->doc("accounts/" + family + "/sessions/s1"), DocumentMap { { "open", false } });
            tx.set(admin_->doc("accounts/" + family + "/sessions/s2"), DocumentMap { { "open", true } });
            co_return Outcome<void>::success();
        }));
    QVERIFY2(moved.ok(), qPrintable(failureOf(moved)));
    QCOMPARE(rowsIn(databaseOf(shard), family), 4);
}

void TestShardedDocumentStore::aCommitSpanningShardsIsRefused()
{
    seedFamilies(admin_);
    QString onA;
    QString onB;
    // Later families overwrite earlier ones, which leaves the last family of each shard in the two
    // variables.
    for (int n = 0; n < 12; ++n) {
        (store_->shardOf("accounts", familyId(n)).value() == "a" ? onA : onB) = familyId(n);
    }
    QVERIFY(!onA.isEmpty() && !onB.isEmpty());
    const QString secondPath = "accounts/" + onB + "/profiles/extra";
    WriteBatch batch = admin_->batch();
    batch.set(admin_->doc("accounts/" + onA + "/profiles/extra"), { { "n", 1 } });
    batch.set(admin_->doc(secondPath), { { "n", 2 } });
    const Outcome<void> refused = StoreFixture::await(batch.commit());
    QVERIFY(!refused.ok());
    QVERIFY2(refused.error().message().contains("failed-precondition"), qPrintable(failureOf(refused)));
    QVERIFY(refused.error().message().contains("two shards"));
    // Nothing of it was written, on either side.
    QVERIFY(!StoreFixture::await(admin_->doc("accounts/" + onA + "/profiles/extra").get()).value().exists());
    QVERIFY(!StoreFixture::await(admin_->doc(secondPath).get()).value().exists());
    // The same refusal through a direct commit with a read of the other side.
    const Outcome<void> direct = store_->commit(Principal::admin(),
        { WriteOperation {
            WriteOperation::Kind::Set, "accounts/" + onA + "/profiles", "x", { { "n", 1 } }, {} } },
        { ReadVersion { "accounts/" + onB + "/profiles", "school", 1 } });
    QVERIFY(!direct.ok());
    QVERIFY(direct.error().message().contains("two shards"));
}

void TestShardedDocumentStore::aRefusedCommitPlacesNoFamily_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("by the rules") << "permission-denied";
    QTest::newRow("a read since changed") << "aborted";
    QTest::newRow("two families of two shards") << "failed-precondition";
}

void TestShardedDocumentStore::aRefusedCommitPlacesNoFamily()
{
    QFETCH(QString, refusal);
    // Two families not placed yet, which the map would put on different shards.
    const ShardMap map = ShardMap::parse(mapJson(2)).value();
    const QString first = familyId(0);
    QString second;
    // Searches for an id that hashes to the other shard, so the two together form a commit over
    // two shards. The map is asked here because neither family has been placed.
    for (int n = 1; second.isEmpty(); ++n) {
        if (map.shardForNewFamily(familyId(n)) != map.shardForNewFamily(first)) {
            second = familyId(n);
        }
    }
    const WriteOperation write { WriteOperation::Kind::Set, "accounts/" + first + "/profiles", "home",
        { { "on", true } }, {} };
    Outcome<void> refused = Outcome<void>::success();
    if (refusal == "permission-denied") {
        // Through a handle, whose writes are queued.
        const std::shared_ptr<DocumentDatabase> stranger = DocumentDatabase::create(
            store_, Principal::user("u9", DocumentMap { { ClaimNames::accountId, second } }));
        refused = StoreFixture::await(
            stranger->doc("accounts/" + first + "/profiles/home").set({ { "on", true } }));
    } else if (refusal == "aborted") {
        // The document was never written, so a read version of 5 can't match and the commit is
        // refused as stale.
        refused = store_->commit(
            Principal::admin(), { write }, { ReadVersion { write.collectionPath, write.id, 5 } });
    } else {
        refused = store_->commit(Principal::admin(),
            { write,
                WriteOperation {
                    WriteOperation::Kind::Set, "accounts", second, { { "name", "Two" } }, {} } });
    }
    QVERIFY(!refused.ok());
    QVERIFY2(refused.error().message().contains(refusal), qPrintable(failureOf(refused)));
    QVERIFY(!isPlaced(first));
    QVERIFY(!isPlaced(second));
    QCOMPARE(preparedLeft(), 0);
    // The first commit that succeeds places the family, with its documents.
    QVERIFY(store_->commit(Principal::admin(), { write }).ok());
    QVERIFY(isPlaced(first));
    QCOMPARE(rowsIn(databaseOf(map.shardForNewFamily(first)), first), 1);
    QCOMPARE(preparedLeft(), 0);
}

void TestShardedDocumentStore::aUsersDocumentCommitsWithItsFamilysInBothDatabases()
{
    // As sign-up does: the user's document in "users" (the root database) and the family's
    // in its shard, in one transaction that read both.
    const QString family = familyId(7);
    QList<DocumentSnapshot> heardUser;
    QList<DocumentSnapshot> heardFamily;
    ListenerRegistration user
        = admin_->doc("users/u7").snapshots([&heardUser](const DocumentSnapshot& snapshot) {
              heardUser.append(snapshot);
          });
    ListenerRegistration account
        = admin_->doc("accounts/" + family).snapshots([&heardFamily](const DocumentSnapshot& snapshot) {
              heardFamily.append(snapshot);
          });
    // Waits for the first snapshot of both listeners before committing, so that what arrives later
    // can be put down to the commit and last() has an element.
    QVERIFY(waitUntil([&] { return !heardUser.isEmpty() && !heardFamily.isEmpty(); }, 10'000));
    const Outcome<void> signedUp = StoreFixture::await(
        admin_->runTransaction<void>([this, family](Transaction& tx) -> QCoro::Task<Outcome<void>> {
            const Outcome<DocumentSnapshot> known = co_await tx.get(admin_->doc("users/u7"));
            const Outcome<DocumentSnapshot> taken = co_await tx.get(admin_->doc("accounts/" + family));
            if (!known.ok() || !taken.ok()) {
                co_return StoreError::make("unavailable", "read failed");
            }
            tx.set(admin_->doc("users/u7"),
                DocumentMap { { "accountsMap", DocumentMap { { family, "Seven" } } } });
            tx.set(admin_->doc("accounts/" + family), DocumentMap { { "name", "Seven" } });
            tx.set(admin_->doc("accounts/" + family + "/avatars/a1"), DocumentMap { { "name", "Ann" } });
            co_return Outcome<void>::success();
        }));
    QVERIFY2(signedUp.ok(), qPrintable(failureOf(signedUp)));
    const QString shard = store_->shardOf("accounts", family).value();
    // The user's document is the one row in the root database; the account document and the avatar
    // are the two in the shard. Unlike two shards, the root and one shard may share a commit.
    QCOMPARE(rowsIn(kRootDatabase, QString()), 1);
    QCOMPARE(rowsIn(databaseOf(shard), family), 2);
    QCOMPARE(preparedLeft(), 0);
    // Both databases' listeners hear of it.
    QVERIFY(waitUntil([&] { return heardUser.last().exists() && heardFamily.last().exists(); }, 10'000));
    QCOMPARE(heardFamily.last().data().value("name"), DocumentValue("Seven"));
    user.remove();
    account.remove();
}

void TestShardedDocumentStore::aRefusedPartOfACommitAcrossDatabasesLeavesNothing_data()
{
    QTest::addColumn<bool>("rootRefuses"); // else the family's part
    QTest::newRow("the root's part is stale") << true;
    QTest::newRow("the family's part is stale") << false;
}

void TestShardedDocumentStore::aRefusedPartOfACommitAcrossDatabasesLeavesNothing()
{
    QFETCH(bool, rootRefuses);
    seedFamilies(admin_, 1);
    QVERIFY(StoreFixture::await(admin_->doc("users/u0").set({ { "n", 0 } })).ok());
    const QString family = familyId(0);
    qint64 userVersion = 0;
    qint64 familyVersion = 0;
    // Fetches the current versions, of which one is then raised by 1000 so that it no longer
    // matches. The other part stays valid and could commit alone, so each row checks that a good
    // part is undone with the bad one.
    QVERIFY(store_->getDocument(Principal::admin(), "users", "u0", &userVersion).ok());
    QVERIFY(store_->getDocument(Principal::admin(), "accounts", family, &familyVersion).ok());
    (rootRefuses ? userVersion : familyVersion) += 1000; // read before a change that came since
    const Outcome<void> refused = store_->commit(Principal::admin(),
        { WriteOperation { WriteOperation::Kind::Set, "users", "u0", { { "n", 1 } }, {} },
            WriteOperation { WriteOperation::Kind::Set, "accounts", family, { { "n", 1 } }, {} } },
        { ReadVersion { "users", "u0", userVersion }, ReadVersion { "accounts", family, familyVersion } });
    QVERIFY(!refused.ok());
    QVERIFY2(refused.error().message().contains("aborted"), qPrintable(failureOf(refused)));
    QCOMPARE(preparedLeft(), 0);
    // The old value 0 must still be in the root, and the family must have no field n, since the
    // seeding writes only name and size.
    QCOMPARE(StoreFixture::await(admin_->doc("users/u0").get()).value().data().value("n"), DocumentValue(0));
    QVERIFY(!StoreFixture::await(admin_->doc("accounts/" + family).get()).value().data().contains("n"));
}

void TestShardedDocumentStore::aCommitACrashLeftPreparedIsFinishedAtTheNextStart()
{
    // Two commits across databases a crash left with their shard's part prepared: the first
    // decided (its decision recorded in the root database), the second not.
    seedFamilies(admin_, 1);
    const QString family = familyId(0);
    const QString database = databaseOf(store_->shardOf("accounts", family).value());
    // Closes the store before the leftovers are made by hand, so that the opening further down is
    // what finds them.
    admin_.reset();
    store_.reset();
    // Each pass prepares one insert on the family's shard. Once prepared, a transaction no longer
    // belongs to its session, so it stays pending when the connection closes at the end of the
    // pass, as after a crash.
    for (const QString& commit : { QStringLiteral("zentavo-decided"), QStringLiteral("zentavo-undecided") }) {
        PostgresConnection shard;
        QVERIFY(shard.open(PostgresTestCluster::instance()->connectionString(database)));
        QVERIFY(shard.control("BEGIN"));
        const PostgresConnection::Result written = shard.exec(
            "INSERT INTO documents(account, coll, id, version, data)"
            " VALUES($1, $2, $3, nextval('document_versions'), $4)",
            { PostgresConnection::text(family), PostgresConnection::text("accounts/" + family + "/profiles"),
                PostgresConnection::text(commit.mid(8)),
                PostgresConnection::blob(ValueCodec::encodeDocument(DocumentMap { { "name", commit } })) });
        QVERIFY2(written.ok(), qPrintable(written.message()));
        // The prepared name is the commit's name plus "-s", while the decision is recorded under
        // the name without the suffix. Recovery has to match the two, so this spelling must follow
        // the store's.
        QVERIFY(shard.control(("PREPARE TRANSACTION '" + commit + "-s'").toUtf8().constData()));
    }
    {
        PostgresConnection root;
        QVERIFY(root.open(PostgresTestCluster::instance()->connectionString(kRootDatabase)));
        QVERIFY(root.control("INSERT INTO shard_decisions(name) VALUES('zentavo-decided')"));
    }
    QCOMPARE(preparedLeft(), 2);
    store_ = openShards(2);
    QVERIFY(store_);
    admin_ = DocumentDatabase::create(store_, Principal::admin());
    // Checked before any document is read: opening the store alone must settle both leftovers, the
    // recorded one by committing it and the other by rolling it back.
    QCOMPARE(preparedLeft(), 0);
    QVERIFY(
        StoreFixture::await(admin_->doc("accounts/" + family + "/profiles/decided").get()).value().exists());
    QVERIFY(!StoreFixture::await(admin_->doc("accounts/" + family + "/profiles/undecided").get())
                 .value()
                 .exists());
}

void TestShardedDocumentStore::rulesOfAFamilysShardReadTheRootCollections()
{
    // The parent's token names family 0; that they belong to family 1 too is in "users", in
    // the root database, while family 1's documents are in its shard. The shard's rules must
    // find it there, also while its write is still queued on the root database.
    seedFamilies(admin_, 3);
    // The task is kept and not awaited yet, so the parent's read below can meet the membership
    // write while it is still under way. Awaiting it here would leave only the easier case, where
    // the write is finished.
    QCoro::Task<Outcome<void>> joining
        = admin_->doc("users/u1")
              .set({ { "accountsMap",
                  DocumentMap { { familyId(0), "Family" }, { familyId(1), "Family" } } } });
    const std::shared_ptr<DocumentDatabase> parent = DocumentDatabase::create(store_,
        Principal::user("u1",
            DocumentMap { { ClaimNames::accountId, familyId(0) }, { ClaimNames::email, "p@example.com" } }));
    const Outcome<DocumentSnapshot> mode
        = StoreFixture::await(parent->doc("accounts/" + familyId(1) + "/profiles/school").get());
    QVERIFY2(mode.ok(), qPrintable(failureOf(mode)));
    QVERIFY(mode.value().exists());
    // Awaited only after the read, to confirm that the membership was written before the checks
    // that follow.
    QVERIFY(StoreFixture::await(std::move(joining)).ok());
    QVERIFY(StoreFixture::await(
        parent->doc("accounts/" + familyId(1) + "/profiles/home").set({ { "name", "Home" } }))
                .ok());
    const Outcome<QuerySnapshot> modes
        = StoreFixture::await(parent->collection("accounts/" + familyId(1) + "/profiles").get());
    QVERIFY2(modes.ok(), qPrintable(failureOf(modes)));
    // The two are school from the seeding and home, which the parent has just written.
    QCOMPARE(modes.value().size(), 2);
    // And still not a family they do not belong to.
    const Outcome<DocumentSnapshot> other
        = StoreFixture::await(parent->doc("accounts/" + familyId(2) + "/profiles/school").get());
    QVERIFY(!other.ok());
}

void TestShardedDocumentStore::theShardMapIsChecked_data()
{
    // Each row pairs a map with a piece of the message expected for it. The piece must be specific
    // enough to tell the refusals apart, because the test looks only for that text.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("not json") << QByteArray("{") << "not a JSON object";
    QTest::newRow("no root") << QByteArray(R"({"shards":[{"name":"a","database":"postgresql://h/a"}]})")
                             << "no root";
    QTest::newRow("no shard") << QByteArray(R"({"root":"postgresql://h/r","shards":[]})") << "no shard";
    QTest::newRow("a shard without a name")
        << QByteArray(R"({"root":"postgresql://h/r","shards":[{"database":"postgresql://h/a"}]})")
        << "needs a";
    // The databases differ, so the repeated name is the only thing to complain about. The row
    // after the next does the reverse with distinct roles but one database.
    QTest::newRow("two shards of one name") << QByteArray(R"({"root":"postgresql://h/r","shards":[)"
                                                          R"({"name":"a","database":"postgresql://h/a"},)"
                                                          R"({"name":"a","database":"postgresql://h/b"}]})")
                                            << "Two shards are named a";
    QTest::newRow("a shard on the root database")
        << QByteArray(R"({"root":"postgresql://h/r","shards":[{"name":"a","database":"postgresql://h/r"}]})")
        << "named twice";
    // The map is well formed and its one shard is closed, so a new family would have nowhere to
    // go.
    QTest::newRow("every shard closed") << QByteArray(
        R"({"root":"postgresql://h/r","shards":[{"name":"a","database":"postgresql://h/a","newFamilies":false}]})")
                                        << "No shard of the map takes new families";
}

void TestShardedDocumentStore::theShardMapIsChecked()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, complaint);
    const Outcome<ShardMap> map = ShardMap::parse(json);
    QVERIFY(!map.ok());
    QVERIFY2(map.error().message().contains(complaint), qPrintable(failureOf(map)));
}

// Provides a main with an event loop but no GUI. The moc output has to be included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestShardedDocumentStore)
#include "test_sharded_document_store.moc"
