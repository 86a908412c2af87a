/*
 * Runs queries against a document store on each engine the fixture lists, and checks the ids that
 * come back, their order and the error codes of refused queries. The table test pairs a function
 * that builds a query with its expected ids or error. Its rows only read, so init() fills one
 * store with seven small items and keeps it until the engine changes. The two index tests write
 * documents and so build stores of their own: one updates a document and queries again, the other
 * lets two engines write to the same SQLite file.
 */
#include "cloud/field_value.h"
#include "support/cloud/store_fixture.h"

#include <QtTest>

#include <cmath>
#include <functional>

using namespace zentavo;

using QueryMaker = std::function<Query(const CollectionReference&)>;
// A row holds a function and not a finished Query, because a query starts from a collection and
// the rows are written without one; results() calls it with the collection of the current engine's
// store. The declaration lets QtTest carry the type through addColumn() and QFETCH, and it has to
// stand at global scope.
Q_DECLARE_METATYPE(QueryMaker)

class TestDocumentQueries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Global data: QtTest runs the test functions below once for each row added here, so init()
    // can ask for the current engine before every case.
    void initTestCase_data() { StoreFixture::addEngineRows(); }
    void init();
    void results_data();
    void results();
    void heartbeatLikeQueriesUseTheIndexAfterUpdates();
    void indexBuiltOnFirstUseFollowsEveryConnectionsWrites();

private:
    // Outlives a single case, since QtTest uses one object of this class for the whole run. The
    // tests that write further documents shadow it with a local fixture, which keeps the items as
    // init() wrote them.
    std::unique_ptr<StoreFixture> fixture_;
};

void TestDocumentQueries::init()
{
    // A QSKIP in init() skips the test function that would follow, so an engine that can't run
    // here counts as skipped and not as failed.
    if (const QString reason = StoreFixture::engineUnavailable(); !reason.isEmpty()) {
        QSKIP(qPrintable(reason));
    }
    // One store of the items for all the cases of an engine.
    if (fixture_ && fixture_->engineKind() == StoreFixture::engineOfTest()) {
        return;
    }
    // The old store goes first: make_unique alone would build the new one while the old one was
    // still alive.
    fixture_.reset();
    fixture_ = std::make_unique<StoreFixture>();
    const CollectionReference items = fixture_->admin->collection("items");
    WriteBatch batch = fixture_->admin->batch();
    // a and d store null under nul, b stores 5 and the other four have no such field, which lets
    // the null queries tell a stored null from a missing field.
    batch.set(items.doc("a"),
        { { "n", 1 }, { "s", "x" }, { "tags", DocumentList { "red", "blue" } }, { "t", Timestamp(100, 0) },
            { "nul", nullptr }, { "arr", DocumentList {} } });
    // This n is a double, while d holds the text "3": a query for the integer 3 has to find b and
    // pass over d.
    batch.set(items.doc("b"),
        { { "n", 3.0 }, { "s", "y" }, { "tags", DocumentList { "green" } }, { "nul", 5 },
            { "arr", DocumentList { 1 } } });
    // Here t is the plain number 200, so a timestamp range must leave c out. The empty s is a
    // present value and sorts before the other texts.
    batch.set(items.doc("c"),
        { { "n", 2 }, { "s", "" }, { "accountsMap", DocumentMap { { "acc1", "Name" } } }, { "t", 200 },
            { "arr", DocumentList {} } });
    batch.set(items.doc("d"),
        { { "n", "3" }, { "accountsMap", DocumentMap { { "acc1", 5 } } }, { "nul", nullptr },
            { "tags", DocumentList {} } });
    batch.set(items.doc("e"),
        { { "s", "z" }, { "n", nullptr }, { "accountsMap", DocumentMap { { "acc2", "Other" } } } });
    // f and g tie on n and on rank, so a second sort field or the id has to decide between them.
    // As text, "1.10.0" comes before "1.9.0", because '1' is below '9' at the third character.
    batch.set(items.doc("f"),
        { { "n", 10 }, { "s", "w" }, { "t", Timestamp(300, 0) }, { "version", "1.10.0" }, { "rank", 1 } });
    batch.set(
        items.doc("g"), { { "n", 10 }, { "version", "1.9.0" }, { "rank", 1 }, { "nan", std::nan("") } });
    QVERIFY(StoreFixture::await(batch.commit()).ok());
}

void TestDocumentQueries::results_data()
{
    QTest::addColumn<QueryMaker>("query");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("errorCode");

    using Op = QueryOperator;
    // A row without an error leaves errorCode empty, and results() then demands success with
    // exactly these ids in this order. With an error the ids are not looked at.
    auto row = [](const char* name, QueryMaker query, QStringList ids, QString error = {}) {
        QTest::newRow(name) << query << ids << error;
    };
    row("== null matches stored null only", [](auto c) { return c.where("nul", Op::Equal, DocumentValue()); },
        { "a", "d" });
    row("!= null matches present non-null",
        [](auto c) { return c.where("nul", Op::NotEqual, DocumentValue()); }, { "b" });
    // d and g have no s. The others sort as "", "w", "y", "z", which gives c, f, b, e: an
    // inequality orders by its own field even without an orderBy.
    row("!= skips missing and orders by the field", [](auto c) { return c.where("s", Op::NotEqual, "x"); },
        { "c", "f", "b", "e" });
    row("not-in skips missing",
        [](auto c) {
            return c.where("s", Op::NotIn, DocumentList { "x", "y" });
        },
        { "c", "f", "e" });
    row("== 3.0 finds stored 3.0 and 3, not text", [](auto c) { return c.where("n", Op::Equal, 3); },
        { "b" });
    // Each list entry is compared in its own kind: 1 finds a and the text "3" finds d, but not b
    // with its number 3.0.
    row("in with mixed kinds",
        [](auto c) {
            return c.where("n", Op::In, DocumentList { 1, "3" });
        },
        { "a", "d" });
    // c has a text under acc1, d has the number 5 and e has only acc2. The bound "" lets in any
    // text, yet a range stays within the kind of its operand, so d is left out.
    row("map path >= empty text keeps text entries",
        [](auto c) { return c.where("accountsMap.acc1", Op::GreaterOrEqual, ""); }, { "c" });
    row("timestamp range never matches a number",
        [](auto c) { return c.where("t", Op::GreaterOrEqual, Timestamp(0, 0)); }, { "a", "f" });
    // The text in d and the null in e are of other kinds, and 1 is not above 1. That leaves 2,
    // 3.0, 10 and 10: c, b, then f and g by id.
    row("number range in number order", [](auto c) { return c.where("n", Op::Greater, 1); },
        { "c", "b", "f", "g" });
    // The value order puts NaN below all other numbers, so a range taken from that order alone
    // would wrongly return g.
    row("NaN takes part in no range", [](auto c) { return c.where("nan", Op::LessOrEqual, 1e300); }, {});
    row("== NaN finds NaN", [](auto c) { return c.where("nan", Op::Equal, std::nan("")); }, { "g" });
    row("== []", [](auto c) { return c.where("arr", Op::Equal, DocumentList {}); }, { "a", "c" });
    row("!= []", [](auto c) { return c.where("arr", Op::NotEqual, DocumentList {}); }, { "b" });
    row("array-contains", [](auto c) { return c.where("tags", Op::ArrayContains, "red"); }, { "a" });
    row("array-contains-any",
        [](auto c) {
            return c.where("tags", Op::ArrayContainsAny, DocumentList { "green", "blue" });
        },
        { "a", "b" });
    row("limit without orderBy keeps lowest ids", [](auto c) { return c.limit(2); }, { "a", "b" });
    // Matches are b, c, f and g. Sorting by n comes before the cut, so 2 and 3.0 give c, b; plain
    // id order would give b, c.
    row("implicit order under a range, then limit",
        [](auto c) { return c.where("n", Op::GreaterOrEqual, 2).limit(2); }, { "c", "b" });
    row("orderBy leaves out documents lacking the field", [](auto c) { return c.orderBy("rank"); },
        { "f", "g" });
    row("multi-field order, text versions", [](auto c) { return c.orderBy("rank").orderBy("version", true); },
        { "g", "f" });
    row("descending order breaks ties by id descending", [](auto c) { return c.orderBy("rank", true); },
        { "g", "f" });
    // Text ranks above numbers, so d with "3" leads in descending order. f and g share the 10, and
    // the id tie-break runs downwards too, so the limit keeps g.
    row("descending limit across types", [](auto c) { return c.orderBy("n", true).limit(2); }, { "d", "g" });
    row("descending limit with a filter",
        [](auto c) { return c.where("s", Op::Equal, "w").orderBy("n", true).limit(1); }, { "f" });
    row("equality, range and descending order",
        [](auto c) {
            return c.where("rank", Op::Equal, 1).where("n", Op::GreaterOrEqual, 10).orderBy("n", true);
        },
        { "g", "f" });
    // A std::nullopt operand means no condition at all, unlike DocumentValue(), which asks for a
    // stored null. With both conditions gone, the limit picks the lowest id.
    row("absent conditions are dropped",
        [](auto c) {
            return c.where("s", Op::Equal, std::nullopt).where("n", Op::In, std::nullopt).limit(1);
        },
        { "a" });
    // An id without a document, here "zz", adds nothing and is no error. Results follow the ids,
    // not the order of the list.
    row("document id in",
        [](auto c) {
            return c.whereDocumentId(Op::In, DocumentList { "c", "a", "zz" });
        },
        { "a", "c" });
    row("document id range", [](auto c) { return c.whereDocumentId(Op::GreaterOrEqual, "f"); }, { "f", "g" });
    row(
        "in with 0 values refused", [](auto c) { return c.where("n", Op::In, DocumentList {}); }, {},
        "invalid-argument");
    row(
        "in with 31 values refused",
        [](auto c) {
            DocumentList values;
            for (int i = 0; i < 31; ++i) {
                values.append(i);
            }
            return c.where("n", Op::In, values);
        },
        {}, "invalid-argument");
    // The trailing dot leaves a second segment with no name.
    row(
        "empty field path segment refused",
        [](auto c) { return c.where("accountsMap.", Op::GreaterOrEqual, ""); }, {}, "invalid-argument");
    // Equality with null is a valid question, as the first rows show, but a range from null or NaN
    // is refused instead of returning nothing.
    row(
        "< null refused", [](auto c) { return c.where("nul", Op::Less, DocumentValue()); }, {},
        "invalid-argument");
    row(
        ">= null refused", [](auto c) { return c.where("n", Op::GreaterOrEqual, DocumentValue()); }, {},
        "invalid-argument");
    row(
        "> NaN refused", [](auto c) { return c.where("nan", Op::Greater, std::nan("")); }, {},
        "invalid-argument");
    row(
        "<= NaN refused", [](auto c) { return c.where("n", Op::LessOrEqual, std::nan("")); }, {},
        "invalid-argument");
    // The operands from here on are write instructions, not values to compare with. The last two
    // rows hide one in a list and in a map, so a check of the outer operand alone would miss them.
    row(
        "server time as an operand refused",
        [](auto c) { return c.where("t", Op::Less, FieldValue::serverTimestamp()); }, {}, "invalid-argument");
    row(
        "field deletion as an operand refused",
        [](auto c) { return c.where("n", Op::Equal, FieldValue::deleteField()); }, {}, "invalid-argument");
    row(
        "array union inside an in list refused",
        [](auto c) {
            return c.where("n", Op::In, DocumentList { 1, FieldValue::arrayUnion({ 2 }) });
        },
        {}, "invalid-argument");
    row(
        "increment inside a map operand refused",
        [](auto c) {
            return c.where("accountsMap", Op::Equal, DocumentMap { { "acc1", FieldValue::increment(1) } });
        },
        {}, "invalid-argument");
}

void TestDocumentQueries::results()
{
    QFETCH(QueryMaker, query);
    QFETCH(QStringList, ids);
    QFETCH(QString, errorCode);

    const Outcome<QuerySnapshot> snapshot
        = StoreFixture::await(query(fixture_->admin->collection("items")).get());
    if (!errorCode.isEmpty()) {
        QVERIFY(!snapshot.ok());
        QCOMPARE(snapshot.error().code(), errorCode);
        // A live query of it ends with the same error instead of any snapshot.
        std::optional<Error> ended;
        int snapshots = 0;
        // Both callbacks write to locals by reference, so those are declared before the
        // registration and are destroyed after it.
        const ListenerRegistration listening = query(fixture_->admin->collection("items"))
                                                   .snapshots([&](const QuerySnapshot&) { ++snapshots; },
                                                       [&](const Error& error) { ended = error; });
        // The error arrives through a callback, so this keeps the event loop running until it
        // comes or the wait times out.
        QTRY_VERIFY(ended.has_value());
        QCOMPARE(ended->code(), errorCode);
        QCOMPARE(snapshots, 0);
        return;
    }
    // The conditional keeps error() from being called on a successful outcome, even where the
    // macro evaluates its message up front.
    QVERIFY2(snapshot.ok(), snapshot.ok() ? "" : qPrintable(snapshot.error().toString()));
    QStringList found;
    for (const DocumentSnapshot& document : snapshot.value().documents()) {
        found.append(document.id());
    }
    QCOMPARE(found, ids);
    QVERIFY(!snapshot.value().fromCache());
}

void TestDocumentQueries::heartbeatLikeQueriesUseTheIndexAfterUpdates()
{
    // The index follows updates: a value that moves leaves its old index entry behind.
    StoreFixture fixture;
    const CollectionReference beats = fixture.admin->collection("beats");
    for (int i = 0; i < 20; ++i) {
        // The zero-padded ids b00 to b19 sort as text just as their numbers do. Heartbeat i falls
        // on second 1000 + i.
        QVERIFY(StoreFixture::await(beats.doc(QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0')))
                                        .set({ { "deviceId", i % 2 == 0 ? "even" : "odd" },
                                            { "lastHeartBeatAt", Timestamp(1000 + i, 0) } }))
                    .ok());
    }
    QVERIFY(StoreFixture::await(beats.doc("b00").update(DocumentMap { { "deviceId", "odd" } })).ok());
    // From second 1004 on, the even devices are b04 to b18, eight documents, newest first. b00 at
    // second 1000 lies below the bound, so this result is the same with or without its update.
    const Query query = beats.where("deviceId", QueryOperator::Equal, "even")
                            .where("lastHeartBeatAt", QueryOperator::GreaterOrEqual, Timestamp(1004, 0))
                            .orderBy("lastHeartBeatAt", true);
    QStringList found;
    const Outcome<QuerySnapshot> result = StoreFixture::await(query.get());
    for (const DocumentSnapshot& document : result.value().documents()) {
        found.append(document.id());
    }
    QCOMPARE(found, (QStringList { "b18", "b16", "b14", "b12", "b10", "b08", "b06", "b04" }));
    const Query latest
        = beats.where("deviceId", QueryOperator::Equal, "odd").orderBy("lastHeartBeatAt", true).limit(1);
    QCOMPARE(StoreFixture::await(latest.get()).value().documents().first().id(), QStringLiteral("b19"));
    // This query depends on the update: b00 is the oldest odd heartbeat only once its new value is
    // indexed. Without that entry the answer would be b01.
    const Query oldestOdd
        = beats.where("deviceId", QueryOperator::Equal, "odd").orderBy("lastHeartBeatAt").limit(1);
    QCOMPARE(StoreFixture::await(oldestOdd.get()).value().documents().first().id(), QStringLiteral("b00"));
}

void TestDocumentQueries::indexBuiltOnFirstUseFollowsEveryConnectionsWrites()
{
    // A field is indexed when a query first uses it. A second engine on the file, which opened
    // before the index existed, keeps it up to date with its own writes, and both engines
    // (and a later open) answer alike.
    StoreFixture fixture;
    if (!fixture.isSqlite() && !fixture.isRemote()) {
        QSKIP("Two engines on one store file: the SQLite store's own");
    }
    Outcome<std::shared_ptr<SqliteDocumentStore>> opened = SqliteDocumentStore::open(fixture.filePath());
    QVERIFY(opened.ok());
    const std::shared_ptr<DocumentDatabase> other
        = DocumentDatabase::create(opened.takeValue(), Principal::admin());
    // tags mixes a text with the number i, so among the first six documents the search for 4 finds
    // only b4.
    auto beat = [](int i, const char* device) {
        return DocumentMap { { "deviceId", device }, { "at", Timestamp(1000 + i, 0) },
            { "tags", DocumentList { device, i } } };
    };
    for (int i = 0; i < 6; ++i) {
        QVERIFY(StoreFixture::await(
            fixture.admin->doc(QStringLiteral("beats/b%1").arg(i)).set(beat(i, i % 2 == 0 ? "even" : "odd")))
                    .ok());
    }
    auto ids = [](const std::shared_ptr<DocumentDatabase>& database,
                   const std::function<Query(const CollectionReference&)>& make) {
        const Outcome<QuerySnapshot> result = StoreFixture::await(make(database->collection("beats")).get());
        QStringList found;
        for (const DocumentSnapshot& document : result.value().documents()) {
            found.append(document.id());
        }
        return found;
    };
    using Op = QueryOperator;
    const auto even = [](const CollectionReference& c) { return c.where("deviceId", Op::Equal, "even"); };
    const auto latestOdd = [](const CollectionReference& c) {
        return c.where("deviceId", Op::Equal, "odd").orderBy("at", true).limit(1);
    };
    const auto tagged = [](const CollectionReference& c) { return c.where("tags", Op::ArrayContains, 4); };
    const auto late
        = [](const CollectionReference& c) { return c.where("at", Op::GreaterOrEqual, Timestamp(1004, 0)); };
    // The first queries run after the second engine has opened and before it writes. The late
    // query is held back until after those writes.
    QCOMPARE(ids(fixture.admin, even), (QStringList { "b0", "b2", "b4" }));
    QCOMPARE(ids(fixture.admin, latestOdd), (QStringList { "b5" }));
    QCOMPARE(ids(fixture.admin, tagged), (QStringList { "b4" }));

    // The writes change the answers in different ways: b6 joins the even ones, b0 moves from even
    // to odd, b7 becomes the newest odd one, and b4 drops out of the even, tagged and late
    // results.
    QVERIFY(StoreFixture::await(other->doc("beats/b6").set(beat(6, "even"))).ok());
    QVERIFY(StoreFixture::await(other->doc("beats/b0").update(DocumentMap { { "deviceId", "odd" } })).ok());
    QVERIFY(StoreFixture::await(other->doc("beats/b7").set(beat(7, "odd"))).ok());
    QVERIFY(StoreFixture::await(other->doc("beats/b4").remove()).ok());
    // b8 has no deviceId and no at, so only the tag query may find it, and the doubled 4 must not
    // list it twice.
    QVERIFY(StoreFixture::await(other->doc("beats/b8").set(DocumentMap { { "tags", DocumentList { 4, 4 } } }))
                .ok());

    // The braces copy both pointers for the length of the loop only, so the loop holds no
    // reference to the first database when the fixture reopens.
    for (const std::shared_ptr<DocumentDatabase>& database : { fixture.admin, other }) {
        QCOMPARE(ids(database, even), (QStringList { "b2", "b6" }));
        QCOMPARE(ids(database, latestOdd), (QStringList { "b7" }));
        QCOMPARE(ids(database, tagged), (QStringList { "b8" }));
        // b4 stood exactly on the bound of 1004 and is gone; seconds 1005 to 1007 remain.
        QCOMPARE(ids(database, late), (QStringList { "b5", "b6", "b7" }));
    }
    fixture.reopen();
    QCOMPARE(ids(fixture.admin, even), (QStringList { "b2", "b6" }));
    QCOMPARE(ids(fixture.admin, latestOdd), (QStringList { "b7" }));
}

// Provides a main() with a QCoreApplication, which gives an event loop without needing a display.
// The .moc include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDocumentQueries)
#include "test_document_queries.moc"
