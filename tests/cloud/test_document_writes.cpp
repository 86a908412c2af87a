/*
 * Drives a document store through single writes, batches, transactions and injected faults, and
 * checks after them what the store really holds. Table functions fill rows that the test of the
 * same name fetches column by column. Each test builds its own StoreFixture, so no stored state
 * passes from one row to the next. Work goes out through the fixture's admin handle and
 * StoreFixture::await() turns the pending task into an Outcome, which is checked before a separate
 * read looks at the documents. Where the clock matters, a FakeClock is created before the fixture
 * and so outlives it.
 */
#include "cloud/field_value.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/document_value_printing.h"
#include "support/foundation/fake_clock.h"

#include <QtTest>
#include <sqlite3.h>

#include <optional>

using namespace zentavo;

namespace {

// The way a row's data is written. apply() turns each value into one call on a document reference;
// Merge has no call of its own and is set() with SetOptions::Merge.
enum class Write { Set, Merge, Update, Create, Delete };

using OptionalMap = std::optional<DocumentMap>;

// Starting document for most writeKinds rows. It holds a text, a map with two keys and a number,
// so that a row can show a key kept beside a changed one ("x" beside "y") and a path that runs
// into a value that is not a map ("count").
const DocumentMap kDevice { { "name", "Desk" }, { "settings", DocumentMap { { "x", 1 }, { "y", 2 } } },
    { "count", 1 } };

} // namespace

// Table cells pass through Qt's meta-type system, so the column types are declared to it. The
// macro has to stand at global scope, which is why these lines follow the unnamed namespace
// instead of sitting in it.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(OptionalMap)

// The field updates of one explicit-path update, as one table value.
struct ExplicitUpdate {
    // A list and not a DocumentMap, because the paths are FieldPath values whose segments are
    // given one by one, and because a row must be able to name the same field twice.
    QList<FieldUpdate> fields;
};
Q_DECLARE_METATYPE(ExplicitUpdate)

class TestDocumentWrites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test treats this as global data: the whole set of test functions, with all their own
    // rows, runs once for every row added here. A test therefore has to hold for each engine or
    // skip itself.
    void initTestCase_data() { StoreFixture::addEngineRows(); }
    void init()
    {
        // init() runs before each test function and each of its rows, so a skip here leaves out
        // just the runs of an engine that can't be used and lets the others go on.
        if (const QString reason = StoreFixture::engineUnavailable(); !reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
    }
    void writeKinds_data();
    void writeKinds();
    void sentinels_data();
    void sentinels();
    void refusedWrites_data();
    void refusedWrites();
    void overlappingFieldPathsRefused_data();
    void overlappingFieldPathsRefused();
    void batchFailureLeavesNothing();
    void largeBatchBuildsOnEachDocumentsStoredState();
    void batchAcrossManyCollectionsBuildsOnStoredState();
    void batchRowsAndChangeLogNameEachDocument();
    void batchOfNewDocumentsMeetingStoredOnes_data();
    void batchOfNewDocumentsMeetingStoredOnes();
    void batchOverFiveHundredRefused();
    void batchWithOneBadPathRefused_data();
    void batchWithOneBadPathRefused();
    void transactionRerunsOnContention();
    void transactionRerunsWhenItsQueryResultChanges();
    void transactionAbortsAfterFiveAttempts();
    void failingTransactionBodyWritesNothing();
    void transactionReadAfterWriteRefused();
    void addTakesRandomTwentyCharacterId();
    void injectedWriteFailureAppliesNothing();
    void injectedFailureCanArriveLater();

private:
    static Outcome<void> apply(
        StoreFixture& fixture, Write write, const QString& id, const DocumentMap& data);
};

// Sends one write to the document with this id in "devices" and waits for its outcome. Errors are
// returned and not checked here, so the same helper serves to seed a document and to make a write
// that is expected to fail. For Delete the data is ignored.
Outcome<void> TestDocumentWrites::apply(
    StoreFixture& fixture, Write write, const QString& id, const DocumentMap& data)
{
    const DocumentReference document = fixture.admin->collection("devices").doc(id);
    switch (write) {
    case Write::Set:
        return StoreFixture::await(document.set(data));
    case Write::Merge:
        return StoreFixture::await(document.set(data, SetOptions::Merge));
    case Write::Update:
        return StoreFixture::await(document.update(data));
    case Write::Create:
        return StoreFixture::await(document.create(data));
    case Write::Delete:
        return StoreFixture::await(document.remove());
    }
    // Each enumerator returns inside the switch, so control gets here only with a value outside
    // the enumeration.
    return Outcome<void>::success();
}

// "before" without a value means the document is not there when the write comes, and "after"
// without a value means it must not be there afterwards. An empty errorCode means the write must
// succeed. Failing rows fill "after" as well, which checks that a refused write left the document
// as it was.
void TestDocumentWrites::writeKinds_data()
{
    QTest::addColumn<OptionalMap>("before");
    QTest::addColumn<Write>("write");
    QTest::addColumn<DocumentMap>("data");
    QTest::addColumn<QString>("errorCode");
    QTest::addColumn<OptionalMap>("after");

    // The null is a value to be stored, not a request to remove the field: the rows that write
    // this map expect "gone" to come back as null.
    const DocumentMap fresh { { "name", "New" }, { "gone", nullptr } };
    QTest::newRow("set on missing") << OptionalMap() << Write::Set << fresh << QString()
                                    << OptionalMap(fresh);
    QTest::newRow("set replaces") << OptionalMap(kDevice) << Write::Set << fresh << QString()
                                  << OptionalMap(fresh);
    QTest::newRow("merge on missing")
        << OptionalMap() << Write::Merge << fresh << QString() << OptionalMap(fresh);
    // Maps are merged key by key: settings {x 1, y 2} with {y 3, z 4} gives {x 1, y 3, z 4}.
    // "name" is not mentioned and stays, while "count" is overwritten with null and not dropped.
    QTest::newRow("merge deep, nulls stored")
        << OptionalMap(kDevice) << Write::Merge
        << DocumentMap { { "settings", DocumentMap { { "y", 3 }, { "z", 4 } } }, { "count", nullptr },
               { "extra", true } }
        << QString()
        << OptionalMap(DocumentMap { { "name", "Desk" },
               { "settings", DocumentMap { { "x", 1 }, { "y", 3 }, { "z", 4 } } }, { "count", nullptr },
               { "extra", true } });
    // Merging goes down only where both sides are maps. "name" holds the text "Desk", so the
    // incoming map takes its place whole.
    QTest::newRow("merge replaces non-map with map")
        << OptionalMap(kDevice) << Write::Merge
        << DocumentMap { { "name", DocumentMap { { "first", "A" } } } } << QString()
        << OptionalMap(DocumentMap { { "name", DocumentMap { { "first", "A" } } },
               { "settings", DocumentMap { { "x", 1 }, { "y", 2 } } }, { "count", 1 } });
    // kDevice has no "mobileData". A deletion below it has nothing to remove, and it must not
    // create the parent as an empty map along the way.
    QTest::newRow("merge deleting below a missing parent changes nothing")
        << OptionalMap(kDevice) << Write::Merge
        << DocumentMap { { "mobileData", DocumentMap { { "shared", FieldValue::deleteField() } } } }
        << QString() << OptionalMap(kDevice);
    // "count" is the number 1, so neither "value" nor "deeper.x" exists below it. A map made of
    // deletions alone writes nothing, and the number must not be turned into an empty map.
    QTest::newRow("merge deleting below a non-map keeps the value")
        << OptionalMap(kDevice) << Write::Merge
        << DocumentMap { { "count",
               DocumentMap { { "value", FieldValue::deleteField() },
                   { "deeper", DocumentMap { { "x", FieldValue::deleteField() } } } } } }
        << QString() << OptionalMap(kDevice);
    // One deletion hits and one misses: "x" goes and leaves settings as {y 2}, while "nested" was
    // never there and must not show up as an empty map.
    QTest::newRow("merge deleting two levels below a map writes no empty map")
        << OptionalMap(kDevice) << Write::Merge
        << DocumentMap { { "settings",
               DocumentMap { { "x", FieldValue::deleteField() },
                   { "nested", DocumentMap { { "y", FieldValue::deleteField() } } } } } }
        << QString()
        << OptionalMap(DocumentMap {
               { "name", "Desk" }, { "settings", DocumentMap { { "y", 2 } } }, { "count", 1 } });
    // The counterpart of the rows that hold deletions alone: here the incoming map also carries a
    // real value, "n", so the number 1 gives way to {n 2}. The deletion of "value" leaves no
    // trace.
    QTest::newRow("merge writing beside a deletion below a non-map makes the map")
        << OptionalMap(kDevice) << Write::Merge
        << DocumentMap { { "count", DocumentMap { { "value", FieldValue::deleteField() }, { "n", 2 } } } }
        << QString()
        << OptionalMap(
               DocumentMap { { "name", "Desk" }, { "settings", DocumentMap { { "x", 1 }, { "y", 2 } } },
                   { "count", DocumentMap { { "n", 2 } } } });
    // Update needs a stored document, unlike set and merge, and the refusal must not create one.
    QTest::newRow("update on missing") << OptionalMap() << Write::Update << DocumentMap { { "name", "A" } }
                                       << QString("not-found") << OptionalMap();
    // In an update a key is split at its dots, so "settings.x" changes one entry and "y" keeps its
    // 2. Changed fields stay at their place in the document and the new field "last" goes to the
    // end.
    QTest::newRow("update dotted keeps key order")
        << OptionalMap(kDevice) << Write::Update
        << DocumentMap { { "settings.x", 5 }, { "count", nullptr }, { "last", 1 } } << QString()
        << OptionalMap(DocumentMap { { "name", "Desk" },
               { "settings", DocumentMap { { "x", 5 }, { "y", 2 } } }, { "count", nullptr }, { "last", 1 } });
    // Without a dotted path an update does not merge: the whole of settings becomes {z 1} and both
    // "x" and "y" are lost. A merge with the same data would have kept them.
    QTest::newRow("update map value replaces the map")
        << OptionalMap(kDevice) << Write::Update << DocumentMap { { "settings", DocumentMap { { "z", 1 } } } }
        << QString()
        << OptionalMap(DocumentMap {
               { "name", "Desk" }, { "settings", DocumentMap { { "z", 1 } } }, { "count", 1 } });
    QTest::newRow("update through missing parent")
        << OptionalMap(kDevice) << Write::Update << DocumentMap { { "mobileData.shared", true } } << QString()
        << OptionalMap(
               DocumentMap { { "name", "Desk" }, { "settings", DocumentMap { { "x", 1 }, { "y", 2 } } },
                   { "count", 1 }, { "mobileData", DocumentMap { { "shared", true } } } });
    // Setting a value below the number 1 replaces the number by a map, since the path can't be
    // followed through it. The update succeeds and does not report an error.
    QTest::newRow("update through non-map parent")
        << OptionalMap(kDevice) << Write::Update << DocumentMap { { "count.value", 2 } } << QString()
        << OptionalMap(
               DocumentMap { { "name", "Desk" }, { "settings", DocumentMap { { "x", 1 }, { "y", 2 } } },
                   { "count", DocumentMap { { "value", 2 } } } });
    QTest::newRow("create on missing")
        << OptionalMap() << Write::Create << fresh << QString() << OptionalMap(fresh);
    // The error must come with the old document intact: "after" is kDevice and not the new data.
    QTest::newRow("create on present") << OptionalMap(kDevice) << Write::Create << fresh
                                       << QString("already-exists") << OptionalMap(kDevice);
    QTest::newRow("delete present") << OptionalMap(kDevice) << Write::Delete << DocumentMap() << QString()
                                    << OptionalMap();
    // Deleting is settled by the end state, so a document that is already gone gives success and
    // not "not-found".
    QTest::newRow("delete missing") << OptionalMap() << Write::Delete << DocumentMap() << QString()
                                    << OptionalMap();
}

void TestDocumentWrites::writeKinds()
{
    QFETCH(OptionalMap, before);
    QFETCH(Write, write);
    QFETCH(DocumentMap, data);
    QFETCH(QString, errorCode);
    QFETCH(OptionalMap, after);

    StoreFixture fixture;
    // The starting document is put in place with a plain set, so rows for other kinds of write
    // rest on set working. A missing "before" leaves the fresh store untouched.
    if (before) {
        QVERIFY(apply(fixture, Write::Set, "d1", *before).ok());
    }
    const Outcome<void> outcome = apply(fixture, write, "d1", data);
    // Success is mapped to an empty string so that one comparison covers both kinds of row, and
    // error() is asked only of a failed outcome.
    QCOMPARE(outcome.ok() ? QString() : outcome.error().code(), errorCode);
    const Outcome<DocumentSnapshot> read
        = StoreFixture::await(fixture.admin->collection("devices").doc("d1").get());
    QVERIFY(read.ok());
    QCOMPARE(read.value().exists(), after.has_value());
    if (after) {
        // The data is compared with identical() and not with the equality used for single values
        // in sentinels(). On a mismatch the message shows the stored document.
        QVERIFY2(
            read.value().data().identical(*after), qPrintable(DocumentValue(read.value().data()).toString()));
    }
}

void TestDocumentWrites::sentinels_data()
{
    QTest::addColumn<DocumentMap>("before");
    QTest::addColumn<Write>("write");
    QTest::addColumn<DocumentMap>("data");
    QTest::addColumn<DocumentValue>("field"); // the value of "f" after; an invalid map means missing

    const DocumentMap base { { "f", 3 }, { "text", "x" },
        { "list", DocumentList { 3, DocumentMap { { "a", 1 }, { "b", 2 } } } } };
    // Marks rows in which "f" must be gone afterwards, since a DocumentValue column has no cell
    // for absence. sentinels() builds the same map again to recognise it, so both places must
    // change together and no row can expect this map as a real value.
    const DocumentValue missing = DocumentMap { { "missing", true } };
    QTest::newRow("increment missing field")
        << base << Write::Update << DocumentMap { { "g", FieldValue::increment(2) }, { "f", 3 } }
        << DocumentValue(3);
    // 3 + 5 = 8 is expected as an integer operand meeting an integer field; the next row adds 0.5
    // to the same 3 and expects the double 3.5.
    QTest::newRow("increment integer stays integer")
        << base << Write::Update << DocumentMap { { "f", FieldValue::increment(5) } } << DocumentValue(8);
    QTest::newRow("increment by double gives double")
        << base << Write::Update << DocumentMap { { "f", FieldValue::increment(0.5) } } << DocumentValue(3.5);
    // Text can't be added to, so the field is treated as if it held nothing and takes the operand:
    // "x" becomes 2, with no error.
    QTest::newRow("increment of text becomes operand")
        << DocumentMap { { "f", "x" } } << Write::Update << DocumentMap { { "f", FieldValue::increment(2) } }
        << DocumentValue(2);
    // A replacing set drops the old document first, so the increment does not see the stored 3.
    // The result is 2 and not 5; the merge row below, with the same base, does see it and gives 3
    // - 4 = -1.
    QTest::newRow("increment in replacing set is the operand")
        << base << Write::Set << DocumentMap { { "f", FieldValue::increment(2) } } << DocumentValue(2);
    QTest::newRow("increment in merge adds")
        << base << Write::Merge << DocumentMap { { "f", FieldValue::increment(-4) } } << DocumentValue(-1);
    // The number is the time sentinels() gives to its FakeClock. The two must stay equal, for the
    // stored timestamp is compared to the millisecond.
    QTest::newRow("server timestamp")
        << base << Write::Merge << DocumentMap { { "f", FieldValue::serverTimestamp() } }
        << DocumentValue(Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'123));
    QTest::newRow("delete field") << base << Write::Update
                                  << DocumentMap { { "f", FieldValue::deleteField() } } << missing;
    QTest::newRow("delete field in merge")
        << base << Write::Merge << DocumentMap { { "f", FieldValue::deleteField() } } << missing;
    // The missing field counts as an empty list, and repeats inside the operand are dropped too:
    // 1, 2, 1 is stored as 1, 2.
    QTest::newRow("array union on missing")
        << DocumentMap {} << Write::Merge << DocumentMap { { "f", FieldValue::arrayUnion({ 1, 2, 1 }) } }
        << DocumentValue(DocumentList { 1, 2 });
    // Elements are matched by value across integer and double, so 3.0 counts as already present
    // and the stored 3 is kept.
    QTest::newRow("array union of 3.0 into [3] adds nothing")
        << DocumentMap { { "f", DocumentList { 3 } } } << Write::Update
        << DocumentMap { { "f", FieldValue::arrayUnion({ 3.0 }) } } << DocumentValue(DocumentList { 3 });
    // Map elements are equal whatever the order of their keys. {b 2, a 1} therefore adds nothing,
    // the stored {a 1, b 2} stays, and "new" goes to the end.
    QTest::newRow("array union of reordered map adds nothing")
        << DocumentMap { { "f", DocumentList { DocumentMap { { "a", 1 }, { "b", 2 } } } } } << Write::Update
        << DocumentMap { { "f", FieldValue::arrayUnion({ DocumentMap { { "b", 2 }, { "a", 1 } }, "new" }) } }
        << DocumentValue(DocumentList { DocumentMap { { "a", 1 }, { "b", 2 } }, "new" });
    QTest::newRow("array union on non-array")
        << DocumentMap { { "f", "x" } } << Write::Update
        << DocumentMap { { "f", FieldValue::arrayUnion({ 1 }) } } << DocumentValue(DocumentList { 1 });
    // Removal takes out every match and not just the first: from 1, 2, 1.0, "1" both the integer
    // and the double go. The text "1" stays, as text never equals a number.
    QTest::newRow("array remove every equal element")
        << DocumentMap { { "f", DocumentList { 1, 2, 1.0, "1" } } } << Write::Update
        << DocumentMap { { "f", FieldValue::arrayRemove({ 1 }) } } << DocumentValue(DocumentList { 2, "1" });
    // Removing from a field that is not there still writes it, as an empty list.
    QTest::newRow("array remove on missing")
        << DocumentMap {} << Write::Merge << DocumentMap { { "f", FieldValue::arrayRemove({ 1 }) } }
        << DocumentValue(DocumentList {});
    QTest::newRow("sentinel inside a nested map of a set")
        << DocumentMap {} << Write::Set
        << DocumentMap { { "f", DocumentMap { { "n", FieldValue::increment(1) } } } }
        << DocumentValue(DocumentMap { { "n", 1 } });
}

void TestDocumentWrites::sentinels()
{
    QFETCH(DocumentMap, before);
    QFETCH(Write, write);
    QFETCH(DocumentMap, data);
    QFETCH(DocumentValue, field);

    // Fixes the time that a server timestamp takes. It has to exist before the fixture so that no
    // write in this test sees another time.
    FakeClock clock(1'700'000'000'123);
    StoreFixture fixture;
    QVERIFY(apply(fixture, Write::Set, "d1", before).ok());
    const Outcome<void> outcome = apply(fixture, write, "d1", data);
    // The message asks for error() only when the write failed, because a successful outcome has
    // none to give.
    QVERIFY2(outcome.ok(), outcome.ok() ? "" : qPrintable(outcome.error().toString()));
    const Outcome<DocumentSnapshot> read
        = StoreFixture::await(fixture.admin->collection("devices").doc("d1").get());
    QVERIFY(read.ok());
    const DocumentValue* value = read.value().data().find("f");
    // The marker from the table stands for absence, and find() reports an absent field as a null
    // pointer. In the other rows the pointer is checked before it is followed.
    if (field == DocumentValue(DocumentMap { { "missing", true } })) {
        QVERIFY(value == nullptr);
    } else {
        QVERIFY(value != nullptr);
        QCOMPARE(*value, field);
    }
}

// Each row has one thing wrong with the path, the id or the data, and must end in
// "invalid-argument". The collection and id are columns of their own because some rows need paths
// that apply() can't express.
void TestDocumentWrites::refusedWrites_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("id");
    QTest::addColumn<Write>("write");
    QTest::addColumn<DocumentMap>("data");

    const DocumentMap plain { { "a", 1 } };
    QTest::newRow("empty id") << "devices"
                              << "" << Write::Set << plain;
    QTest::newRow("id with slash") << "devices"
                                   << "a/b" << Write::Set << plain;
    QTest::newRow("dot id") << "devices"
                            << "." << Write::Set << plain;
    QTest::newRow("dot dot id") << "devices"
                                << ".." << Write::Create << plain;
    // The limit counts bytes and not characters: the character takes two bytes in UTF-8, so 751 of
    // them make 1502 bytes.
    QTest::newRow("id over 1500 bytes") << "devices" << QString(751, QChar(0x00E9)) << Write::Set << plain;
    // A collection path has an odd number of segments, as in "items" or "a/b/c". "devices/x" has
    // two, which is the form of a document path.
    QTest::newRow("collection path with even segments") << "devices/x"
                                                        << "y" << Write::Set << plain;
    QTest::newRow("empty field name") << "devices"
                                      << "d" << Write::Set << DocumentMap { { "", 1 } };
    QTest::newRow("reserved field name") << "devices"
                                         << "d" << Write::Set << DocumentMap { { "__name__", 1 } };
    QTest::newRow("array in array") << "devices"
                                    << "d" << Write::Set
                                    << DocumentMap { { "a", DocumentList { 1, DocumentList { 2 } } } };
    // This row and the two after it repeat checks made above at the top level, now one map further
    // down, so a check that looks at the outer fields alone would not pass.
    QTest::newRow("reserved field name in a nested map")
        << "devices"
        << "d" << Write::Set << DocumentMap { { "a", 1 }, { "m", DocumentMap { { "__x__", 1 } } } };
    QTest::newRow("empty field name in a nested map")
        << "devices"
        << "d" << Write::Set << DocumentMap { { "m", DocumentMap { { "b", true }, { "", 1 } } } };
    QTest::newRow("array in array in a nested map")
        << "devices"
        << "d" << Write::Set
        << DocumentMap { { "m", DocumentMap { { "a", DocumentList { 1, DocumentList { 2 } } } } } };
    QTest::newRow("sentinel in array")
        << "devices"
        << "d" << Write::Set << DocumentMap { { "a", DocumentList { FieldValue::serverTimestamp() } } };
    // A replacing set starts from nothing, so there is no field to delete. The same value is
    // accepted in a merge or an update.
    QTest::newRow("delete field in replacing set")
        << "devices"
        << "d" << Write::Set << DocumentMap { { "a", FieldValue::deleteField() } };
    QTest::newRow("empty dotted segment") << "devices"
                                          << "d" << Write::Update << DocumentMap { { "a..b", 1 } };
    // Both entries would write into "a", and the result would hang on their order. The next row
    // turns the order round and mixes in a deletion; both are refused.
    QTest::newRow("update of a field and a field inside it")
        << "devices"
        << "d" << Write::Update << DocumentMap { { "a", 1 }, { "a.b", 2 } };
    QTest::newRow("update of a field inside a field and the field")
        << "devices"
        << "d" << Write::Update << DocumentMap { { "s.x.y", 1 }, { "s.x", FieldValue::deleteField() } };
    QTest::newRow("dotted path with ~") << "devices"
                                        << "d" << Write::Update << DocumentMap { { "a~b", 1 } };
    QTest::newRow("dotted path with *") << "devices"
                                        << "d" << Write::Update << DocumentMap { { "a.*", 1 } };
    QTest::newRow("dotted path with /") << "devices"
                                        << "d" << Write::Update << DocumentMap { { "a/b", 1 } };
    QTest::newRow("dotted path with [ and ]") << "devices"
                                              << "d" << Write::Update << DocumentMap { { "a[0]", 1 } };
    // The text alone is 1024 * 1024 = 1048576 bytes, so the document passes the limit as soon as
    // anything beside that text is counted.
    QTest::newRow("over 1 MiB") << "devices"
                                << "d" << Write::Set
                                << DocumentMap { { "big", QString(1024 * 1024, QLatin1Char('x')) } };
}

void TestDocumentWrites::refusedWrites()
{
    QFETCH(QString, collection);
    QFETCH(QString, id);
    QFETCH(Write, write);
    QFETCH(DocumentMap, data);

    StoreFixture fixture;
    // Puts a known document at devices/d, the address used by the rows whose path is good, so that
    // a refused write which still got through would be seen below.
    QVERIFY(apply(fixture, Write::Set, "d", { { "a", 0 } }).ok());
    // Built straight from the two strings, so that an even path or an id with a slash arrives
    // unchanged at the write under test.
    const DocumentReference document(fixture.admin, collection, id);
    Outcome<void> outcome = Outcome<void>::success();
    switch (write) {
    case Write::Set:
        outcome = StoreFixture::await(document.set(data));
        break;
    case Write::Update:
        outcome = StoreFixture::await(document.update(data));
        break;
    case Write::Create:
        outcome = StoreFixture::await(document.create(data));
        break;
    // The table uses set, update and create. A row with another kind stops here and can't pass
    // unnoticed on the success that outcome starts with.
    default:
        QFAIL("unexpected row");
    }
    QVERIFY(!outcome.ok());
    QCOMPARE(outcome.error().code(), QStringLiteral("invalid-argument"));
    const Outcome<DocumentSnapshot> read
        = StoreFixture::await(fixture.admin->collection("devices").doc("d").get());
    QVERIFY(read.value().data().identical(DocumentMap { { "a", 0 } }));
    // A read by a bad id is refused the same way.
    const Outcome<DocumentSnapshot> badRead = StoreFixture::await(document.get());
    // Sorts the rows by what is wrong in them. If the address is good and just the data is bad,
    // reading it succeeds; otherwise the read must fail too. The length test is enough for this
    // table, whose ids have at most three characters or 751. A new row with another kind of bad
    // address needs its own condition here.
    if (!id.isEmpty() && collection == QLatin1String("devices") && id != QLatin1String(".")
        && id != QLatin1String("..") && !id.contains('/') && id.size() < 700) {
        QVERIFY(badRead.ok());
    } else {
        QCOMPARE(badRead.error().code(), QStringLiteral("invalid-argument"));
    }
}

// Two updates clash when the segments of one path begin the other, whichever comes first. The last
// three rows look alike as text but do not clash: {a, b} against the single name "a.b", the
// siblings a.b and a.c, and "a" against "ab".
void TestDocumentWrites::overlappingFieldPathsRefused_data()
{
    QTest::addColumn<ExplicitUpdate>("update");
    QTest::addColumn<bool>("refused");

    const FieldPath a({ "a" });
    const FieldPath ab({ "a", "b" });
    const FieldPath dotted({ "a.b" }); // one field whose name holds a dot
    QTest::newRow("the same field twice") << ExplicitUpdate { { { a, 1 }, { a, 2 } } } << true;
    QTest::newRow("a field, then one inside it") << ExplicitUpdate { { { a, 1 }, { ab, 2 } } } << true;
    QTest::newRow("a field inside, then the field") << ExplicitUpdate { { { ab, 1 }, { a, 2 } } } << true;
    QTest::newRow("a name with a dot is another field")
        << ExplicitUpdate { { { ab, 1 }, { dotted, 2 } } } << false;
    QTest::newRow("siblings") << ExplicitUpdate { { { ab, 1 }, { FieldPath({ "a", "c" }), 2 } } } << false;
    QTest::newRow("a prefix of the name only")
        << ExplicitUpdate { { { a, 1 }, { FieldPath({ "ab" }), 2 } } } << false;
}

void TestDocumentWrites::overlappingFieldPathsRefused()
{
    QFETCH(ExplicitUpdate, update);
    QFETCH(bool, refused);

    StoreFixture fixture;
    const DocumentMap before { { "a", DocumentMap { { "b", 0 } } }, { "z", 0 } };
    QVERIFY(apply(fixture, Write::Set, "d", before).ok());
    WriteBatch batch = fixture.admin->batch();
    // A write that is good by itself, placed before the doubtful update. In the refused rows its
    // absence afterwards shows that nothing of the batch was applied.
    batch.set(fixture.admin->doc("devices/other"), { { "x", 1 } });
    batch.update(fixture.admin->doc("devices/d"), update.fields);
    const Outcome<void> outcome = StoreFixture::await(batch.commit());
    QCOMPARE(!outcome.ok(), refused);
    if (refused) {
        QCOMPARE(outcome.error().code(), QStringLiteral("invalid-argument"));
        // The read result can be dereferenced because devices/d was stored at the start and a
        // refused batch doesn't remove it.
        QVERIFY(fixture.read("devices", "d")->identical(before));
        QVERIFY(!fixture.read("devices", "other").has_value()); // the whole batch is refused
    }
}

void TestDocumentWrites::batchFailureLeavesNothing()
{
    StoreFixture fixture;
    WriteBatch batch = fixture.admin->batch();
    const CollectionReference items = fixture.admin->collection("items");
    // 489 good writes and one bad one make 490, which stays under the limit of 500, so the error
    // can come only from the missing document. The bad write is last, when all the others are
    // already in the batch.
    for (int i = 0; i < 489; ++i) {
        batch.set(items.doc(QStringLiteral("i%1").arg(i)), { { "n", i } });
    }
    batch.update(items.doc("missing"), DocumentMap { { "n", 1 } });
    QCOMPARE(batch.size(), 490);
    const Outcome<void> outcome = StoreFixture::await(batch.commit());
    QCOMPARE(outcome.error().code(), QStringLiteral("not-found"));
    QCOMPARE(StoreFixture::await(items.get()).value().size(), 0);
}

void TestDocumentWrites::largeBatchBuildsOnEachDocumentsStoredState()
{
    StoreFixture fixture;
    const CollectionReference items = fixture.admin->collection("items");
    WriteBatch seed = fixture.admin->batch();
    // Gives i0 to i99 their own number as "n", so that a document which later builds on another
    // one's state shows a wrong sum.
    for (int i = 0; i < 100; ++i) {
        seed.set(items.doc(QStringLiteral("i%1").arg(i)), { { "n", i } });
    }
    seed.set(fixture.admin->doc("other/i1"), { { "n", 5 } });
    QVERIFY(StoreFixture::await(seed.commit()).ok());

    // Stored and new documents mixed, more than a few dozen of each, one of them twice, one
    // deleted, the same id in another collection and a collection not made yet.
    WriteBatch batch = fixture.admin->batch();
    // The first 100 of these are stored and the other 50 are new. An increment gives 1000 + i for
    // the stored ones and plain 1000 for the new ones.
    for (int i = 0; i < 150; ++i) {
        batch.set(items.doc(QStringLiteral("i%1").arg(i)), { { "n", FieldValue::increment(1000) } },
            SetOptions::Merge);
    }
    // The second write to i7 must build on the first one in the same batch and not on the stored
    // state: 7 + 1000 + 1000 = 2007. If it started from the stored 7, the result would be 1007.
    batch.set(items.doc("i7"), { { "n", FieldValue::increment(1000) } }, SetOptions::Merge);
    // i9 was merged earlier in this batch, so the order of the writes decides: the removal comes
    // later and the document must end up gone.
    batch.remove(items.doc("i9"));
    // The id i1 exists in "items" as well. The expected 5 + 1 = 6 shows that stored state is
    // looked up by collection and id together; with the wrong one of the two the result would be 2
    // or 1002.
    batch.update(fixture.admin->doc("other/i1"), DocumentMap { { "n", FieldValue::increment(1) } });
    batch.set(fixture.admin->doc("fresh/i1"), { { "n", 1 } });
    QVERIFY(StoreFixture::await(batch.commit()).ok());

    const QList<DocumentSnapshot> stored = StoreFixture::await(items.get()).value().documents();
    // 150 documents were written under "items" and i9 was removed again. The second write to i7
    // adds none.
    QCOMPARE(stored.size(), 149);
    for (const DocumentSnapshot& document : stored) {
        // The number is taken back out of the id by dropping the leading letter, so "i42" gives 42
        // and an expected value of 1042.
        const int i = document.id().mid(1).toInt();
        const qint64 expected = i == 7 ? 2007 : i < 100 ? 1000 + i : 1000;
        QCOMPARE(document.data().value("n").toInteger(), expected);
    }
    QVERIFY(!StoreFixture::await(items.doc("i9").get()).value().exists());
    QCOMPARE(StoreFixture::await(fixture.admin->doc("other/i1").get()).value().data().value("n"),
        DocumentValue(6));
    QCOMPARE(StoreFixture::await(fixture.admin->doc("fresh/i1").get()).value().data().value("n"),
        DocumentValue(1));
}

void TestDocumentWrites::batchAcrossManyCollectionsBuildsOnStoredState()
{
    StoreFixture fixture;
    const auto collection = [&](int c) { return fixture.admin->collection(QStringLiteral("c%1").arg(c)); };
    WriteBatch seed = fixture.admin->batch();
    for (int c = 0; c < 12; ++c) {
        for (int i = 0; i < 5; ++i) {
            // With i below 5, c * 10 + i is different for each of the 60 documents, so a value
            // taken from the wrong collection or id can't match by chance.
            seed.set(collection(c).doc(QStringLiteral("d%1").arg(i)), { { "n", c * 10 + i } });
        }
    }
    QVERIFY(StoreFixture::await(seed.commit()).ok());

    // The collections change from one write to the next, each id is in every collection, and
    // the first document of each is written twice.
    WriteBatch batch = fixture.admin->batch();
    // The collection is the inner loop, so neighbouring writes never share one. Swapping the loops
    // would group the writes by collection and lose the case under test.
    for (int i = 0; i < 5; ++i) {
        for (int c = 0; c < 12; ++c) {
            batch.set(collection(c).doc(QStringLiteral("d%1").arg(i)),
                { { "n", FieldValue::increment(1000) } }, SetOptions::Merge);
        }
    }
    for (int c = 0; c < 12; ++c) {
        batch.set(collection(c).doc("d0"), { { "n", FieldValue::increment(1000) } }, SetOptions::Merge);
    }
    QVERIFY(StoreFixture::await(batch.commit()).ok());

    for (int c = 0; c < 12; ++c) {
        for (int i = 0; i < 5; ++i) {
            const DocumentSnapshot read
                = StoreFixture::await(collection(c).doc(QStringLiteral("d%1").arg(i)).get()).value();
            // Document d0 was incremented twice and the others once: c3/d0 ends at 30 + 2000 =
            // 2030 and c3/d4 at 34 + 1000 = 1034.
            QCOMPARE(read.data().value("n").toInteger(), c * 10 + i + (i == 0 ? 2000 : 1000));
        }
    }
}

void TestDocumentWrites::batchRowsAndChangeLogNameEachDocument()
{
    StoreFixture fixture;
    // The second half of this test opens the store's file with SQLite directly, which has no
    // counterpart for these two engines.
    if (fixture.engineKind() == StoreEngine::Postgres || fixture.engineKind() == StoreEngine::Sharded) {
        QSKIP("the change log read here is the SQLite file's");
    }
    // Rows of two collections in turn, then of one: the inserts take rows many to a
    // statement, with the collection bound for each row or once for all of them.
    QList<std::pair<QString, QString>> written;
    for (int i = 0; i < 40; ++i) {
        written.append(
            { i % 2 == 0 ? QStringLiteral("left") : QStringLiteral("right"), QStringLiteral("m%1").arg(i) });
    }
    for (int i = 0; i < 64; ++i) {
        written.append({ QStringLiteral("single"), QStringLiteral("s%1").arg(i) });
    }
    WriteBatch batch = fixture.admin->batch();
    for (const auto& [collection, id] : std::as_const(written)) {
        // Each document stores the name of its own collection, so a row bound to the wrong
        // collection is found by reading it back, even when its id is right.
        batch.set(fixture.admin->collection(collection).doc(id), { { "in", collection } });
    }
    QVERIFY(StoreFixture::await(batch.commit()).ok());

    for (const auto& [collection, id] : std::as_const(written)) {
        const DocumentSnapshot read
            = StoreFixture::await(fixture.admin->collection(collection).doc(id).get()).value();
        QVERIFY2(read.exists(), qPrintable(collection + QLatin1Char('/') + id));
        QCOMPARE(read.data().value("in").toText(), collection);
    }
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(fixture.filePath().toUtf8().constData(), &db), SQLITE_OK);
    // The check macros return from the function on failure, so the handle is closed by a guard.
    // The guard for the statement is declared later and thus runs first, as it must: sqlite3_close
    // refuses while a statement is still open.
    const auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
    sqlite3_stmt* log = nullptr;
    // Each change-log row names its document, and the document's version is its row's number.
    QCOMPARE(sqlite3_prepare_v2(db,
                 "SELECT c.coll, c.id, c.deleted, d.version = c.seq FROM changes c"
                 " LEFT JOIN collections k ON k.path = c.coll"
                 " LEFT JOIN documents d ON d.coll = k.id AND d.id = c.id ORDER BY c.seq",
                 -1, &log, nullptr),
        SQLITE_OK);
    const auto finalize = qScopeGuard([log] { sqlite3_finalize(log); });
    QList<std::pair<QString, QString>> logged;
    while (sqlite3_step(log) == SQLITE_ROW) {
        // The text is copied into a QString at once, because SQLite's pointer holds good only
        // until the next step.
        logged.append({ QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(log, 0))),
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(log, 1))) });
        QCOMPARE(sqlite3_column_int(log, 2), 0);
        // The left joins keep a log row even if no document matches it. The comparison is then
        // NULL, which reads as 0, and so fails here instead of dropping out of the result.
        QCOMPARE(sqlite3_column_int(log, 3), 1);
    }
    // Compares the last 104 log rows with the batch, in order: 40 from the two collections in turn
    // and 64 from the single one. Rows logged earlier would not disturb this.
    QCOMPARE(logged.mid(logged.size() - written.size()), written);
}

void TestDocumentWrites::batchOfNewDocumentsMeetingStoredOnes_data()
{
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("afterAnotherBatch"); // committed with it in one turn, before it
    QTest::newRow("sets") << false << false;
    QTest::newRow("sets after another batch") << false << true;
    QTest::newRow("creates") << true << false;
    QTest::newRow("creates after another batch") << true << true;
}

void TestDocumentWrites::batchOfNewDocumentsMeetingStoredOnes()
{
    QFETCH(bool, create);
    QFETCH(bool, afterAnotherBatch);
    StoreFixture fixture;
    const CollectionReference items = fixture.admin->collection("items");
    const CollectionReference others = fixture.admin->collection("others");
    // Counts by an equality query on "kind" and not by reading the documents, so a leftover or
    // missing index entry shows up as a wrong number.
    const auto kinds = [&](const char* kind) {
        return StoreFixture::await(items.where("kind", QueryOperator::Equal, kind).get()).value().size();
    };
    // A batch of new documents first, so that the next batch in the collection is taken as new
    // too; then "kind" is indexed.
    WriteBatch seed = fixture.admin->batch();
    seed.set(items.doc("stored"), { { "kind", "old" }, { "n", 1 } });
    seed.set(items.doc("same"), { { "kind", "same" }, { "n", 2 } });
    QVERIFY(StoreFixture::await(seed.commit()).ok());
    QCOMPARE(kinds("old"), 1);

    // New documents, more than a statement's rows, and among them a stored one changed and a
    // stored one written as it is.
    WriteBatch batch = fixture.admin->batch();
    // Both variants write the same documents in the same order and differ in the call alone: set
    // may overwrite a stored document, create may not.
    const auto write = [&](const DocumentReference& document, const DocumentMap& data) {
        if (create) {
            batch.create(document, data);
        } else {
            batch.set(document, data);
        }
    };
    for (int i = 0; i < 40; ++i) {
        write(items.doc(QStringLiteral("new%1").arg(i)), { { "kind", "new" }, { "n", i } });
        // The two stored documents come after new20, in the middle of the batch, so new documents
        // stand on both sides of them. With them the batch has 42 writes.
        if (i == 20) {
            write(items.doc("stored"), { { "kind", "new" }, { "n", 100 } });
            write(items.doc("same"), { { "kind", "same" }, { "n", 2 } });
        }
    }
    std::optional<QCoro::Task<Outcome<void>>> before;
    if (afterAnotherBatch) {
        WriteBatch first = fixture.admin->batch();
        for (int i = 0; i < 20; ++i) {
            first.set(others.doc(QStringLiteral("o%1").arg(i)), { { "n", i } });
        }
        // The commit is started here but awaited only after the second one, so both are under way
        // together. The task is kept in an optional because the rows without a first batch have
        // none.
        before = first.commit();
    }
    const Outcome<void> outcome = StoreFixture::await(batch.commit());
    // This is checked before the branch on create: the first batch must be stored in full even
    // when the batch behind it fails.
    if (before.has_value()) {
        QVERIFY(StoreFixture::await(std::move(*before)).ok());
        QCOMPARE(StoreFixture::await(others.get()).value().size(), 20);
    }

    const DocumentMap stored = StoreFixture::await(items.doc("stored").get()).value().data();
    // Two stored documents among the 42 are enough to refuse all the creates. The collection still
    // has its two seed documents, the old values are in place and the query finds no "new" entry.
    if (create) {
        QCOMPARE(outcome.error().code(), QStringLiteral("already-exists"));
        QCOMPARE(StoreFixture::await(items.get()).value().size(), 2);
        QCOMPARE(stored.value("n"), DocumentValue(1));
        QCOMPARE(kinds("old"), 1);
        QCOMPARE(kinds("new"), 0);
        return;
    }
    QVERIFY(outcome.ok());
    // 40 new documents and the two stored ones make 42. Of these, 41 have the kind "new", since
    // "stored" changed over to it, and "same" kept its own.
    QCOMPARE(StoreFixture::await(items.get()).value().size(), 42);
    QCOMPARE(stored.value("n"), DocumentValue(100));
    QCOMPARE(kinds("old"), 0); // the stored document's old index entry is gone
    QCOMPARE(kinds("new"), 41);
    QCOMPARE(kinds("same"), 1);
    if (fixture.engineKind() == StoreEngine::Postgres || fixture.engineKind() == StoreEngine::Sharded) {
        return; // the change log read below is the SQLite file's
    }
    // The document written as it was is no change: the log holds its first write only.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(fixture.filePath().toUtf8().constData(), &db), SQLITE_OK);
    const auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
    sqlite3_stmt* count = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db,
                 "SELECT id, count(*) FROM changes WHERE coll = 'items' AND id IN ('same', 'stored')"
                 " GROUP BY id ORDER BY id",
                 -1, &count, nullptr),
        SQLITE_OK);
    const auto finalize = qScopeGuard([count] { sqlite3_finalize(count); });
    // The rows come sorted by id, so "same" is first and "stored" second. An id without any log
    // row would have no group, and one of the two steps would then fail.
    QCOMPARE(sqlite3_step(count), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(count, 1), 1); // "same"
    QCOMPARE(sqlite3_step(count), SQLITE_ROW);
    // One entry from the seed and one from the change to n = 100.
    QCOMPARE(sqlite3_column_int(count, 1), 2); // "stored"
}

void TestDocumentWrites::batchOverFiveHundredRefused()
{
    StoreFixture fixture;
    WriteBatch batch = fixture.admin->batch();
    // 501 is one more than a batch may hold. The refusal covers all of it; the first 500 are not
    // written either.
    for (int i = 0; i < 501; ++i) {
        batch.set(fixture.admin->collection("items").doc(QString::number(i)), { { "n", i } });
    }
    QCOMPARE(StoreFixture::await(batch.commit()).error().code(), QStringLiteral("invalid-argument"));
    QCOMPARE(StoreFixture::await(fixture.admin->collection("items").get()).value().size(), 0);
}

void TestDocumentWrites::batchWithOneBadPathRefused_data()
{
    // Each write's collection path and id; the batch holds one bad path among good ones.
    QTest::addColumn<QList<QStringList>>("writes");
    // The bad path stands last, in the middle and first in turn, so a check can't pass by looking
    // at one end of the batch, nor by checking a collection once and then skipping the ids in it.
    QTest::newRow("a bad collection after good ones in one")
        << QList<QStringList> { { "items", "a" }, { "items", "b" }, { "items/x", "c" } };
    QTest::newRow("a bad collection between good ones")
        << QList<QStringList> { { "items", "a" }, { "items/x", "b" }, { "items", "c" } };
    QTest::newRow("a bad collection first")
        << QList<QStringList> { { "items/x", "a" }, { "items", "b" }, { "items", "c" } };
    QTest::newRow("a bad id in a collection already checked")
        << QList<QStringList> { { "items", "a" }, { "items", "b" }, { "items", ".." } };
    QTest::newRow("an empty collection segment after another collection")
        << QList<QStringList> { { "other", "a" }, { "items//x/y", "b" }, { "items", "c" } };
}

void TestDocumentWrites::batchWithOneBadPathRefused()
{
    QFETCH(QList<QStringList>, writes);

    StoreFixture fixture;
    WriteBatch batch = fixture.admin->batch();
    for (const QStringList& write : writes) {
        // The reference is made from the raw strings, so a bad path is carried into the batch and
        // has to be refused by commit().
        batch.set(DocumentReference(fixture.admin, write.at(0), write.at(1)), { { "n", 1 } });
    }
    const Outcome<void> outcome = StoreFixture::await(batch.commit());
    QVERIFY(!outcome.ok());
    QCOMPARE(outcome.error().code(), QStringLiteral("invalid-argument"));
    // The good writes of the rows go to "items" and "other", so both must be empty: one bad path
    // keeps out those before it as well as those after it.
    QCOMPARE(StoreFixture::await(fixture.admin->collection("items").get()).value().size(), 0);
    QCOMPARE(StoreFixture::await(fixture.admin->collection("other").get()).value().size(), 0);
}

void TestDocumentWrites::transactionRerunsOnContention()
{
    StoreFixture fixture;
    const DocumentReference counter = fixture.admin->collection("counters").doc("c");
    QVERIFY(StoreFixture::await(counter.set({ { "n", 1 } })).ok());
    int runs = 0;
    const Outcome<qint64> result = StoreFixture::await(
        fixture.admin->runTransaction<qint64>([&](Transaction& transaction) -> QCoro::Task<Outcome<qint64>> {
            ++runs;
            const Outcome<DocumentSnapshot> read = co_await transaction.get(counter);
            const qint64 n = read.value().data().value("n").toInteger();
            // The interference is limited to the first run, so that the second can commit. It goes
            // through counter and not through the transaction, which makes it a separate writer.
            if (runs == 1) {
                // Another writer commits between the read and the commit.
                const DocumentMap ten { { "n", 10 } };
                const Outcome<void> other = co_await counter.set(ten);
                Q_UNUSED(other);
            }
            // The first run computes 1 + 1 = 2 from a value that is out of date by now, and that
            // write must be thrown away. The second run reads 10 and writes 11.
            transaction.set(counter, { { "n", n + 1 } });
            co_return n + 1;
        }));
    QVERIFY(result.ok());
    QCOMPARE(runs, 2);
    QCOMPARE(result.value(), qint64(11));
    QCOMPARE(StoreFixture::await(counter.get()).value().data().value("n"), DocumentValue(11));
}

// The change here is a document that did not exist when the query ran, so comparing just the
// documents that were read would miss it. The transaction has to notice that the query's result is
// different.
void TestDocumentWrites::transactionRerunsWhenItsQueryResultChanges()
{
    StoreFixture fixture;
    const CollectionReference seats = fixture.admin->collection("seats");
    QVERIFY(StoreFixture::await(seats.doc("a").set({ { "taken", true } })).ok());
    const Query taken = seats.where("taken", QueryOperator::Equal, true);
    int runs = 0;
    // Takes a seat while fewer than two are taken; another writer takes one in between.
    const Outcome<bool> result = StoreFixture::await(
        fixture.admin->runTransaction<bool>([&](Transaction& transaction) -> QCoro::Task<Outcome<bool>> {
            ++runs;
            QCoro::Task<Outcome<QuerySnapshot>> counting = transaction.get(taken);
            const Outcome<QuerySnapshot> count = co_await std::move(counting);
            if (runs == 1) {
                const DocumentMap seat { { "taken", true } };
                const Outcome<void> other = co_await seats.doc("b").set(seat);
                Q_UNUSED(other);
            }
            // The first run counted one seat before "b" was taken, so it goes on to take "c" and
            // must fail at its commit. The second run counts two and gives up.
            if (count.value().size() >= 2) {
                co_return false;
            }
            transaction.set(seats.doc("c"), { { "taken", true } });
            co_return true;
        }));
    QVERIFY(result.ok());
    QCOMPARE(runs, 2);
    // The transaction itself succeeds; false is the answer of its second run. Seat "c" must be
    // free, since the write of the first run was dropped with it.
    QVERIFY(!result.value());
    QVERIFY(!fixture.read("seats", "c").has_value());
}

void TestDocumentWrites::transactionAbortsAfterFiveAttempts()
{
    StoreFixture fixture;
    const DocumentReference counter = fixture.admin->collection("counters").doc("c");
    int runs = 0;
    const Outcome<bool> result = StoreFixture::await(
        fixture.admin->runTransaction<bool>([&](Transaction& transaction) -> QCoro::Task<Outcome<bool>> {
            ++runs;
            const Outcome<DocumentSnapshot> read = co_await transaction.get(counter);
            Q_UNUSED(read);
            const DocumentMap next { { "n", runs } };
            // Changes the document after it was read in every run, so no attempt can commit. In
            // the first run the conflict is that the document, missing when read, has come into
            // being.
            const Outcome<void> other = co_await counter.set(next);
            Q_UNUSED(other);
            transaction.set(counter, { { "n", -1 } });
            co_return true;
        }));
    QCOMPARE(result.error().code(), QStringLiteral("aborted"));
    QCOMPARE(runs, 5);
    // 5 is what the outside writer stored in the fifth run. The transaction's own -1 must never
    // reach the store.
    QCOMPARE(StoreFixture::await(counter.get()).value().data().value("n"), DocumentValue(5));
}

void TestDocumentWrites::failingTransactionBodyWritesNothing()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("counters").doc("c");
    const Outcome<int> result = StoreFixture::await(
        fixture.admin->runTransaction<int>([&](Transaction& transaction) -> QCoro::Task<Outcome<int>> {
            transaction.set(document, { { "n", 1 } });
            // The error turns into a failed Outcome and ends the transaction. It must come out
            // unchanged, and the set before it must not be applied.
            co_return Error("failed-precondition", "no");
        }));
    QCOMPARE(result.error().code(), QStringLiteral("failed-precondition"));
    QVERIFY(!StoreFixture::await(document.get()).value().exists());
}

void TestDocumentWrites::transactionReadAfterWriteRefused()
{
    StoreFixture fixture;
    const DocumentReference document = fixture.admin->collection("counters").doc("c");
    const Outcome<bool> result = StoreFixture::await(
        fixture.admin->runTransaction<bool>([&](Transaction& transaction) -> QCoro::Task<Outcome<bool>> {
            transaction.set(document, { { "n", 1 } });
            const Outcome<DocumentSnapshot> read = co_await transaction.get(document);
            // The refusal reaches the body as a failed read. Handing it on makes it the result of
            // the transaction, whose earlier set is then dropped as well.
            if (!read.ok()) {
                co_return read.error();
            }
            co_return true;
        }));
    QCOMPARE(result.error().code(), QStringLiteral("invalid-argument"));
    QVERIFY(!StoreFixture::await(document.get()).value().exists());
}

// Two adds with the same data must give two documents, so the id can't depend on the content. The
// anchored pattern demands exactly twenty letters and digits.
void TestDocumentWrites::addTakesRandomTwentyCharacterId()
{
    StoreFixture fixture;
    const Outcome<DocumentReference> first
        = StoreFixture::await(fixture.admin->collection("actions").add({ { "a", 1 } }));
    const Outcome<DocumentReference> second
        = StoreFixture::await(fixture.admin->collection("actions").add({ { "a", 1 } }));
    QVERIFY(first.ok() && second.ok());
    QVERIFY(first.value().id() != second.value().id());
    QVERIFY(QRegularExpression("^[A-Za-z0-9]{20}$").match(first.value().id()).hasMatch());
    QCOMPARE(StoreFixture::await(fixture.admin->collection("actions").get()).value().size(), 2);
}

void TestDocumentWrites::injectedWriteFailureAppliesNothing()
{
    StoreFixture fixture;
    // Arms one failure for writes whose path starts with "devices/d". The write to other/x in
    // between must neither fail nor use it up; devices/d1 then meets it, and the same write
    // repeated goes through.
    fixture.engine->faults().failNext(FaultInjector::Operation::Write, "devices/d", "unavailable");
    const DocumentReference other = fixture.admin->collection("other").doc("x");
    QVERIFY(StoreFixture::await(other.set({ { "a", 1 } })).ok()); // does not match the prefix
    const Outcome<void> failed = apply(fixture, Write::Set, "d1", { { "a", 1 } });
    QCOMPARE(failed.error().code(), QStringLiteral("unavailable"));
    QVERIFY(!StoreFixture::await(fixture.admin->collection("devices").doc("d1").get()).value().exists());
    QVERIFY(apply(fixture, Write::Set, "d1", { { "a", 1 } }).ok()); // only the next one fails
}

void TestDocumentWrites::injectedFailureCanArriveLater()
{
    FakeClock clock;
    StoreFixture fixture;
    fixture.engine->faults().failNext(FaultInjector::Operation::Write, "devices/", "deadline-exceeded", 5000);
    std::optional<Outcome<void>> result;
    // The result is collected by a callback and not by await(), which would wait for an answer
    // that comes only once this test moves the clock.
    fixture.admin->collection("devices").doc("d1").set({ { "a", 1 } }).then([&](Outcome<void> outcome) {
        result = outcome;
    });
    // Lets pending events run, so that a failure delivered without its delay would show up in the
    // check that follows.
    QCoreApplication::processEvents();
    QVERIFY(!result.has_value());
    // Stops one millisecond short of the 5000 that were asked for; the next advance completes
    // them.
    clock.advance(4999);
    QVERIFY(!result.has_value());
    clock.advance(1);
    // Keeps running the event loop for a while, because the callback may come some time after the
    // clock has moved and not inside advance().
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->error().code(), QStringLiteral("deadline-exceeded"));
    // A late failure is still a failure: the write must not have been applied while the answer was
    // on its way.
    QVERIFY(!StoreFixture::await(fixture.admin->collection("devices").doc("d1").get()).value().exists());
}

// The tests need an event loop but no windows, so the main function is the one without a GUI. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestDocumentWrites)
#include "test_document_writes.moc"
