/*
 * Pins down how DocumentValue and DocumentMap print, compare, hash, convert and share storage.
 * Most tests come in pairs: a _data slot fills a table and the slot of the same name runs once per
 * row. The rules lean on each other: integers and doubles stay distinct in text, equality and
 * hash, while key order counts for iteration and identical() but not for ==. The later tests deal
 * with copies, which share one block until a write, and build maps on both sides of the size where
 * a key index begins, so that changing one copy can be shown to leave the others untouched.
 */
#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/type_error.h"
#include "support/foundation/document_value_printing.h"

#include <QHash>
#include <QTest>

#include <limits>

using namespace zentavo;

class TestDocumentValue : public QObject {
    Q_OBJECT

private slots:
    void textForm_data();
    void textForm();
    void equality_data();
    void equality();
    void integerSevenIsNotDoubleSeven();
    void mapKeepsInsertionOrder();
    void absentKeyDiffersFromStoredNull();
    void identicalAlsoComparesOrderAndKinds();
    void wrongKindAccessorThrows_data();
    void wrongKindAccessorThrows();
    void doubleAccessorAcceptsIntegers();
    void copiesShareListsAndMaps();
    void aChangedMapCopyLeavesTheOtherAlone_data();
    void aChangedMapCopyLeavesTheOtherAlone();
    void equalMapsAreOneHashKey();
    void largeMapsFindEveryKeyAcrossTheirIndex_data();
    void largeMapsFindEveryKeyAcrossTheirIndex();
    void withValuesKeepsTheKeysAndLeavesTheShapeAlone();
    void emptyListsAndMapsHoldNoStorage_data();
    void emptyListsAndMapsHoldNoStorage();
    void aGrowingMapLeavesEarlierCopiesAlone_data();
    void aGrowingMapLeavesEarlierCopiesAlone();
};

void TestDocumentValue::textForm_data()
{
    QTest::addColumn<DocumentValue>("value");
    QTest::addColumn<QString>("text");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("integer") << DocumentValue(7) << "7";
    QTest::newRow("negative integer") << DocumentValue(-42) << "-42";
    // The magnitude of this value does not fit in a qint64, so printing it by negating first would
    // overflow.
    QTest::newRow("smallest integer")
        << DocumentValue(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
    // The .0 is what tells the double 7.0 from the integer 7 in text.
    QTest::newRow("whole double keeps .0") << DocumentValue(7.0) << "7.0";
    QTest::newRow("0.1 shortest") << DocumentValue(0.1) << "0.1";
    // Doubles print with as many digits as are needed to read the same value back: 0.1 needs one,
    // this sum needs seventeen.
    QTest::newRow("0.1 + 0.2 round-trips") << DocumentValue(0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("negative zero") << DocumentValue(-0.0) << "-0.0";
    // Large doubles change to exponent form at 1e21. 1e20 is still written out in full and then
    // gets the .0 of a whole double, which the exponent form does without.
    QTest::newRow("1e21 exponent") << DocumentValue(1e21) << "1e+21";
    QTest::newRow("1.5e21 exponent") << DocumentValue(1.5e21) << "1.5e+21";
    QTest::newRow("just under 1e21 plain") << DocumentValue(1e20) << "100000000000000000000.0";
    // On the small side the change lies between 1e-6, written plainly, and 1e-7. A negative
    // exponent has no padding zero: e-7, not e-07.
    QTest::newRow("1e-7 exponent") << DocumentValue(1e-7) << "1e-7";
    QTest::newRow("-2.5e-10 exponent") << DocumentValue(-2.5e-10) << "-2.5e-10";
    QTest::newRow("1e-6 plain") << DocumentValue(1e-6) << "0.000001";
    QTest::newRow("fraction above one") << DocumentValue(123.456) << "123.456";
    QTest::newRow("largest double") << DocumentValue(std::numeric_limits<double>::max())
                                    << "1.7976931348623157e+308";
    QTest::newRow("NaN") << DocumentValue(nan) << "NaN";
    QTest::newRow("Infinity") << DocumentValue(inf) << "Infinity";
    QTest::newRow("-Infinity") << DocumentValue(-inf) << "-Infinity";
    QTest::newRow("null") << DocumentValue() << "null";
    QTest::newRow("true") << DocumentValue(true) << "true";
    QTest::newRow("false") << DocumentValue(false) << "false";
    // Text is neither quoted nor escaped, so the printed form is for reading and cannot be parsed
    // back without ambiguity.
    QTest::newRow("text as is") << DocumentValue("a, b: {c}") << "a, b: {c}";
    QTest::newRow("utf-8 text") << DocumentValue("Grüße") << QStringLiteral("Grüße");
    QTest::newRow("list") << DocumentValue(DocumentList { 1, 2.0, "a", nullptr }) << "[1, 2.0, a, null]";
    QTest::newRow("empty list") << DocumentValue(DocumentList {}) << "[]";
    // Keys print in insertion order at every level: z before a, and k before j inside.
    QTest::newRow("nested map in order") << DocumentValue(DocumentMap {
        { "z", 1 }, { "a", DocumentMap { { "k", DocumentList { true, 0.5 } }, { "j", "x" } } } })
                                         << "{z: 1, a: {k: [true, 0.5], j: x}}";
    QTest::newRow("empty map") << DocumentValue(DocumentMap {}) << "{}";
    QTest::newRow("timestamp") << DocumentValue(Timestamp(1700000000, 5))
                               << "Timestamp(seconds=1700000000, nanoseconds=5)";
    // The length is given explicitly because the literal starts with a zero byte, at which a plain
    // C string would end. The bytes print as base64.
    QTest::newRow("bytes") << DocumentValue::fromBytes(QByteArray("\x00\xff\x10", 3)) << "Bytes(AP8Q)";
    QTest::newRow("geo point") << DocumentValue(GeoPoint { 52.5, 13.0 }) << "GeoPoint(52.5, 13.0)";
}

void TestDocumentValue::textForm()
{
    QFETCH(DocumentValue, value);
    QFETCH(QString, text);
    QCOMPARE(value.toString(), text);
}

void TestDocumentValue::equality_data()
{
    QTest::addColumn<DocumentValue>("a");
    QTest::addColumn<DocumentValue>("b");
    QTest::addColumn<bool>("equal");

    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Unlike plain C++ doubles, NaN equals NaN here, whatever its sign. Otherwise a value holding
    // NaN would not equal itself and could not be found again as a hash key.
    QTest::newRow("NaN equals NaN") << DocumentValue(nan) << DocumentValue(-nan) << true;
    // These two are equal although they print differently, as 0.0 and -0.0, so equality cannot be
    // decided by comparing text forms.
    QTest::newRow("0.0 equals -0.0") << DocumentValue(0.0) << DocumentValue(-0.0) << true;
    QTest::newRow("text \"7\" is not 7") << DocumentValue("7") << DocumentValue(7) << false;
    QTest::newRow("null is not false") << DocumentValue() << DocumentValue(false) << false;
    QTest::newRow("empty text is not null") << DocumentValue("") << DocumentValue() << false;
    QTest::newRow("empty list is not empty map")
        << DocumentValue(DocumentList {}) << DocumentValue(DocumentMap {}) << false;
    QTest::newRow("lists element-wise")
        << DocumentValue(DocumentList { 1, "a" }) << DocumentValue(DocumentList { 1, "a" }) << true;
    QTest::newRow("list order matters")
        << DocumentValue(DocumentList { 1, 2 }) << DocumentValue(DocumentList { 2, 1 }) << false;
    QTest::newRow("list of 7 vs list of 7.0")
        << DocumentValue(DocumentList { 7 }) << DocumentValue(DocumentList { 7.0 }) << false;
    QTest::newRow("maps ignore key order") << DocumentValue(DocumentMap { { "a", 1 }, { "b", 2 } })
                                           << DocumentValue(DocumentMap { { "b", 2 }, { "a", 1 } }) << true;
    // The swapped keys sit both in the inner map and in a map inside a list, so the order has to
    // be ignored all the way down, while the order of the list itself still counts.
    QTest::newRow("nested maps ignore key order")
        << DocumentValue(DocumentMap { { "m",
               DocumentMap {
                   { "x", 1 }, { "y", DocumentList { DocumentMap { { "p", 1 }, { "q", 2 } } } } } } })
        << DocumentValue(DocumentMap { { "m",
               DocumentMap {
                   { "y", DocumentList { DocumentMap { { "q", 2 }, { "p", 1 } } } }, { "x", 1 } } } })
        << true;
    // A key stored with null is not the same as a missing key, so {a: 1} and {a: 1, b: null}
    // differ.
    QTest::newRow("map with an extra key")
        << DocumentValue(DocumentMap { { "a", 1 } })
        << DocumentValue(DocumentMap { { "a", 1 }, { "b", nullptr } }) << false;
    // Both maps have one entry with the value null. A comparison that looked up a in the second
    // map and took a miss for null would wrongly call them equal.
    QTest::newRow("map: stored null vs other key")
        << DocumentValue(DocumentMap { { "a", nullptr } }) << DocumentValue(DocumentMap { { "b", nullptr } })
        << false;
    QTest::newRow("timestamps by nanoseconds")
        << DocumentValue(Timestamp(10, 1)) << DocumentValue(Timestamp(10, 2)) << false;
    QTest::newRow("bytes") << DocumentValue::fromBytes("ab") << DocumentValue::fromBytes("ab") << true;
    QTest::newRow("bytes are not text") << DocumentValue::fromBytes("ab") << DocumentValue("ab") << false;
    QTest::newRow("geo points") << DocumentValue(GeoPoint { 1, 2 }) << DocumentValue(GeoPoint { 1, 2 })
                                << true;
    // Found by fuzzing: a point with a NaN part, as a damaged stored row can hold, did not
    // equal itself, so its document never read back as the one written.
    QTest::newRow("geo points with NaN parts")
        << DocumentValue(GeoPoint { nan, 2 }) << DocumentValue(GeoPoint { -nan, 2 }) << true;
    // A NaN in one part must not decide the whole comparison: here the NaN parts match, and 2
    // against 3 still makes the points differ.
    QTest::newRow("geo points by each part")
        << DocumentValue(GeoPoint { nan, 2 }) << DocumentValue(GeoPoint { nan, 3 }) << false;
}

void TestDocumentValue::equality()
{
    QFETCH(DocumentValue, a);
    QFETCH(DocumentValue, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    // Equality has to hold in both directions; a map comparison that checks just the keys of its
    // left side would fail this for the extra-key row.
    QCOMPARE(b == a, equal);
    if (equal) {
        // Equal values must hash alike under the same seed, which covers NaN, the two zeros and
        // reordered maps. Unequal values may collide, so nothing is asked of their hashes.
        QCOMPARE(qHash(a, 17), qHash(b, 17));
    }
}

void TestDocumentValue::integerSevenIsNotDoubleSeven()
{
    const DocumentValue integer(7);
    const DocumentValue real(7.0);
    QVERIFY(integer.isInteger());
    QVERIFY(real.isDouble());
    QVERIFY(integer != real);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro argument at the commas inside them.
    QVERIFY((DocumentMap { { "n", 7 } } != DocumentMap { { "n", 7.0 } }));
    QCOMPARE(integer.toString(), "7");
    QCOMPARE(real.toString(), "7.0");
}

void TestDocumentValue::mapKeepsInsertionOrder()
{
    DocumentMap map;
    map.insert("c", 1);
    map.insert("a", 2);
    map.insert("b", 3);
    QCOMPARE(map.keys(), QStringList({ "c", "a", "b" }));

    // Inserting under an existing key replaces the value in place, so a keeps its position between
    // c and b.
    map.insert("a", "replaced");
    QCOMPARE(map.keys(), QStringList({ "c", "a", "b" }));
    QCOMPARE(map.value("a"), DocumentValue("replaced"));

    // The result of remove tells whether the key was there: true the first time, false once it is
    // gone.
    QVERIFY(map.remove("c"));
    QVERIFY(!map.remove("c"));
    // A removed key does not get its old place back; it is appended like a new one, so c moves
    // from first to last.
    map.insert("c", 4);
    QCOMPARE(map.keys(), QStringList({ "a", "b", "c" }));
    // Lookups still find every key after the removal moved the others.
    QCOMPARE(map.value("a"), DocumentValue("replaced"));
    QCOMPARE(map.value("b"), DocumentValue(3));
    QCOMPARE(map.value("c"), DocumentValue(4));
    QCOMPARE(DocumentValue(map).toString(), "{a: replaced, b: 3, c: 4}");

    QStringList iterated;
    for (const auto& [key, value] : map) {
        iterated << key;
    }
    QCOMPARE(iterated, map.keys());
}

void TestDocumentValue::absentKeyDiffersFromStoredNull()
{
    const DocumentMap map { { "stored", nullptr } };
    QVERIFY(map.contains("stored"));
    // A lookup has two different null results: no pointer at all for an absent key, and a valid
    // pointer to a null value for a key stored with null.
    QVERIFY(map.find("stored") != nullptr);
    QVERIFY(map.find("stored")->isNull());
    QVERIFY(!map.contains("absent"));
    QVERIFY(map.find("absent") == nullptr);
    QCOMPARE(map.value("absent", "fallback"), DocumentValue("fallback"));
    // The fallback stands in for a missing key, not for a stored null.
    QCOMPARE(map.value("stored", "fallback"), DocumentValue());
}

// Contrasts == with identical(): both tell 7 from 7.0, but identical() also requires the same key
// order, in nested maps too.
void TestDocumentValue::identicalAlsoComparesOrderAndKinds()
{
    const DocumentMap ab { { "a", 1 }, { "b", DocumentMap { { "x", 1 }, { "y", 2 } } } };
    const DocumentMap abSwappedInside { { "a", 1 }, { "b", DocumentMap { { "y", 2 }, { "x", 1 } } } };
    const DocumentMap ba { { "b", DocumentMap { { "x", 1 }, { "y", 2 } } }, { "a", 1 } };
    QVERIFY(ab == ba);
    QVERIFY(ab == abSwappedInside);
    QVERIFY(ab.identical(DocumentMap(ab)));
    QVERIFY(!ab.identical(ba));
    QVERIFY(!ab.identical(abSwappedInside));
    QVERIFY(!DocumentMap({ { "a", 7 } }).identical(DocumentMap { { "a", 7.0 } }));
}

void TestDocumentValue::wrongKindAccessorThrows_data()
{
    QTest::addColumn<DocumentValue>("value");
    QTest::addColumn<int>("accessor");

    // The switch in wrongKindAccessorThrows() relies on this order. The enum is local, so that
    // switch repeats the values as bare numbers, Bool as 0 up to List as 7, with Map, 8, in the
    // default branch. A kind inserted in the middle shifts the later numbers and needs the same
    // change there.
    enum { Bool, Integer, Double, Text, TimestampKind, Bytes, Geo, List, Map };
    QTest::newRow("integer as text") << DocumentValue(7) << int(Text);
    // Even a whole double is refused as an integer; the opposite direction is allowed, see
    // doubleAccessorAcceptsIntegers().
    QTest::newRow("double as integer") << DocumentValue(7.0) << int(Integer);
    QTest::newRow("text as double") << DocumentValue("7") << int(Double);
    QTest::newRow("null as bool") << DocumentValue() << int(Bool);
    // Accessors do not convert: a number of seconds is no timestamp, and in the rows below text is
    // no bytes and a map with latitude and longitude is no geo point.
    QTest::newRow("integer as timestamp") << DocumentValue(1700000000) << int(TimestampKind);
    QTest::newRow("text as bytes") << DocumentValue("AAAA") << int(Bytes);
    QTest::newRow("map as geo point")
        << DocumentValue(DocumentMap { { "latitude", 1.0 }, { "longitude", 2.0 } }) << int(Geo);
    QTest::newRow("map as list") << DocumentValue(DocumentMap {}) << int(List);
    QTest::newRow("list as map") << DocumentValue(DocumentList {}) << int(Map);
}

void TestDocumentValue::wrongKindAccessorThrows()
{
    QFETCH(DocumentValue, value);
    QFETCH(int, accessor);
    // The accessors return different types, so each result is cast to void to give the lambda one
    // return type.
    const auto read = [&] {
        switch (accessor) {
        case 0:
            return void(value.toBool());
        case 1:
            return void(value.toInteger());
        case 2:
            return void(value.toDouble());
        case 3:
            return void(value.toText());
        case 4:
            return void(value.toTimestamp());
        case 5:
            return void(value.toBytes());
        case 6:
            return void(value.toGeoPoint());
        case 7:
            return void(value.toList());
        default:
            return void(value.toMap());
        }
    };
    QVERIFY_THROWS_EXCEPTION(TypeError, read());
}

void TestDocumentValue::doubleAccessorAcceptsIntegers()
{
    QCOMPARE(DocumentValue(7).toDouble(), 7.0);
    QCOMPARE(DocumentValue(7).toNumber(), 7.0);
    QCOMPARE(DocumentValue(2.5).toNumber(), 2.5);
    QVERIFY(DocumentValue(7).isNumber());
    QVERIFY(!DocumentValue("7").isNumber());
}

void TestDocumentValue::copiesShareListsAndMaps()
{
    const DocumentValue list(DocumentList { 1, 2 });
    // It has to be a real copy: the reference suggested by the suppressed check would refer to the
    // same object and prove nothing about sharing.
    const DocumentValue copy = list; // NOLINT(performance-unnecessary-copy-initialization)
    const DocumentValue equalList(DocumentList { 1, 2 });
    QVERIFY(list.sharesDataWith(copy));
    // Sharing is about storage, not content: a list built separately is equal and still shares
    // nothing.
    QVERIFY(!list.sharesDataWith(equalList));
    QCOMPARE(list, equalList);

    const DocumentValue map(DocumentMap { { "a", 1 } });
    QVERIFY(map.sharesDataWith(DocumentValue(map)));
    QVERIFY(!map.sharesDataWith(DocumentValue(DocumentMap { { "a", 1 } })));
    // Scalars have no shared storage, so even equal integers report false.
    QVERIFY(!DocumentValue(1).sharesDataWith(DocumentValue(1)));
}

// Runs the same four changes on both sides, eight rows in all, since a map must separate from its
// copy no matter which of the two is written first. The last two columns describe the changed map:
// its keys and the value it should have under b.
void TestDocumentValue::aChangedMapCopyLeavesTheOtherAlone_data()
{
    QTest::addColumn<bool>("changeTheCopy");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("changedKeys");
    QTest::addColumn<DocumentValue>("changedB");

    for (const bool copy : { true, false }) {
        const char* side = copy ? "copy" : "original";
        QTest::addRow("%s gains a key", side)
            << copy << "insert c" << QStringList { "a", "b", "c" } << DocumentValue(2);
        QTest::addRow("%s replaces a value", side)
            << copy << "replace b" << QStringList { "a", "b" } << DocumentValue("x");
        QTest::addRow("%s loses a key", side)
            << copy << "remove a" << QStringList { "b" } << DocumentValue(2);
        // Removing a key that is not there must leave the content as it was, so this is the change
        // after which both maps are still equal.
        QTest::addRow("%s removes an absent key", side)
            << copy << "remove z" << QStringList { "a", "b" } << DocumentValue(2);
    }
}

void TestDocumentValue::aChangedMapCopyLeavesTheOtherAlone()
{
    QFETCH(bool, changeTheCopy);
    QFETCH(QString, change);
    QFETCH(QStringList, changedKeys);
    QFETCH(DocumentValue, changedB);

    DocumentMap original { { "a", 1 }, { "b", 2 } };
    DocumentMap copy = original;
    // Both maps share one block at this point. The references pick the side to write, so the
    // checks below read the same for both directions.
    DocumentMap& changed = changeTheCopy ? copy : original;
    const DocumentMap& other = changeTheCopy ? original : copy;
    if (change == "insert c") {
        changed.insert("c", 3);
    } else if (change == "replace b") {
        changed.insert("b", "x");
    } else {
        // Takes the key from behind the space: "remove a" gives a, "remove z" gives z.
        changed.remove(change.section(' ', 1));
    }

    QCOMPARE(changed.keys(), changedKeys);
    QCOMPARE(changed.value("b"), changedB);
    QCOMPARE(changed.contains("a"), changedKeys.contains("a"));
    QCOMPARE(other.keys(), QStringList({ "a", "b" }));
    QCOMPARE(other.value("a"), DocumentValue(1));
    QCOMPARE(other.value("b"), DocumentValue(2));
    QVERIFY(!other.contains("c"));
    // The maps may be equal just when the change had no effect, that is when the keys are still a
    // and b and b is still 2.
    QCOMPARE(changed == other, changedKeys == QStringList({ "a", "b" }) && changedB == DocumentValue(2));
}

void TestDocumentValue::equalMapsAreOneHashKey()
{
    QHash<DocumentValue, int> counts;
    counts[DocumentValue(DocumentMap { { "a", 1 }, { "b", DocumentList { 2.0, "x" } } })] += 1;
    counts[DocumentValue(DocumentMap { { "b", DocumentList { 2.0, "x" } }, { "a", 1 } })] += 1;
    // The double 1.0 makes this a different key. The first two maps, which differ in key order
    // alone, fall together, so the hash holds two entries with counts 2 and 1.
    counts[DocumentValue(DocumentMap { { "a", 1.0 }, { "b", DocumentList { 2.0, "x" } } })] += 1;
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts.value(DocumentValue(DocumentMap { { "a", 1 }, { "b", DocumentList { 2.0, "x" } } })), 2);
}

void TestDocumentValue::largeMapsFindEveryKeyAcrossTheirIndex_data()
{
    // Small maps are searched entry by entry; past 16 entries a key index is kept.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("removed");
    // The rows stand around the limit: 16 is the last size without an index and 17 the first with
    // one. The removals then go from 17 back to 16, from 40 to 30 with the index still in use, and
    // from 40 to 10 across the limit.
    QTest::addRow("16, none removed") << 16 << 0;
    QTest::addRow("17, none removed") << 17 << 0;
    QTest::addRow("17, back to 16") << 17 << 1;
    QTest::addRow("40, down to 30") << 40 << 10;
    QTest::addRow("40, down to 10") << 40 << 30;
}

// Keeps a plain list of the expected keys beside the map and applies the same removals to both,
// then asks the map for every key ever inserted. A stale position in the index would show up as a
// wrong value, a missing key or a removed key still found.
void TestDocumentValue::largeMapsFindEveryKeyAcrossTheirIndex()
{
    QFETCH(int, size);
    QFETCH(int, removed);
    const auto key = [](int i) { return QStringLiteral("field%1").arg(i); };
    DocumentMap map;
    for (int i = 0; i < size; ++i) {
        map.insert(key(i), i);
    }
    const DocumentMap before = map;
    map.insert(key(0), "replaced"); // in place, and only in this copy
    // Every other key from the front, then from the back: the positions behind each move.
    QStringList expected;
    for (int i = 0; i < size; ++i) {
        expected << key(i);
    }
    for (int n = 0; n < removed; ++n) {
        // With 40 entries this removes field1, field39, field2, field38 and so on. Position 0 is
        // never picked because at least ten keys remain, so field0 and its replaced value survive
        // for the check below. The key is copied, since it has to outlive its place in the list.
        const QString gone = n % 2 == 0 ? expected.at(1) : expected.last();
        QVERIFY(map.remove(gone));
        expected.removeOne(gone);
    }
    QCOMPARE(map.keys(), expected);
    for (int i = 0; i < size; ++i) {
        const bool kept = expected.contains(key(i));
        QCOMPARE(map.contains(key(i)), kept);
        if (kept) {
            QCOMPARE(map.value(key(i)), i == 0 ? DocumentValue("replaced") : DocumentValue(i));
        }
        // The earlier copy must still hold all the original values, field0 included, whatever was
        // replaced or removed since.
        QCOMPARE(before.value(key(i)), DocumentValue(i));
    }
    QVERIFY(!map.contains(QStringLiteral("absent")));
    // A new key after the removals has to land at the end and be found, whether the map is now
    // above or below the limit.
    map.insert(QStringLiteral("added"), true);
    QCOMPARE(map.value(QStringLiteral("added")), DocumentValue(true));
    QCOMPARE(map.keys().last(), QStringLiteral("added"));
    QCOMPARE(before.size(), size);
}

void TestDocumentValue::withValuesKeepsTheKeysAndLeavesTheShapeAlone()
{
    // The sizes cover an empty map, a small one searched entry by entry, and one large enough for
    // a key index.
    for (const int size : { 0, 3, 20 }) {
        DocumentMap shape;
        QList<DocumentValue> values;
        for (int i = 0; i < size; ++i) {
            shape.insert(QStringLiteral("k%1").arg(i), nullptr);
            values.append(DocumentValue(i * 10));
        }
        // withValues() gets a bare pointer and no count, so the array must hold one value per key
        // of the shape, in the order of its keys.
        DocumentMap map = shape.withValues(values.data());
        QCOMPARE(map.keys(), shape.keys());
        for (int i = 0; i < size; ++i) {
            QCOMPARE(map.value(QStringLiteral("k%1").arg(i)), DocumentValue(i * 10));
        }
        // Writes to the new map, adding a key and removing one, so that the checks on the shape
        // would notice if the two still affected each other.
        map.insert(QStringLiteral("extra"), 1);
        if (size > 0) {
            map.remove(QStringLiteral("k0"));
        }
        QCOMPARE(shape.size(), size);
        QVERIFY(!shape.contains(QStringLiteral("extra")));
        for (int i = 0; i < size; ++i) {
            QVERIFY(shape.value(QStringLiteral("k%1").arg(i)).isNull());
        }
    }
}

void TestDocumentValue::emptyListsAndMapsHoldNoStorage_data()
{
    // Empty lists and maps never written allocate nothing, and two of them count as sharing
    // (no) storage; a map emptied by removes, or one given room, still holds its block.
    QTest::addColumn<DocumentValue>("empty");
    QTest::addColumn<bool>("sharesWithANewEmptyOne");
    DocumentMap emptied { { "a", 1 } };
    emptied.remove("a");
    DocumentMap reserved;
    reserved.reserve(4);
    QTest::addRow("list") << DocumentValue(DocumentList()) << true;
    // The lambda is called on the spot to build the row's value. Its spare room must not survive
    // the move: an empty list counts as holding no storage even after reserve().
    QTest::addRow("list reserved, moved in") << [] {
        DocumentList list;
        list.reserve(8);
        return DocumentValue(std::move(list));
    }() << true;
    QTest::addRow("map never written") << DocumentValue(DocumentMap()) << true;
    QTest::addRow("map emptied by a remove") << DocumentValue(emptied) << false;
    QTest::addRow("map with room") << DocumentValue(reserved) << false;
}

void TestDocumentValue::emptyListsAndMapsHoldNoStorage()
{
    QFETCH(DocumentValue, empty);
    QFETCH(bool, sharesWithANewEmptyOne);

    const DocumentValue fresh = empty.isList() ? DocumentValue(DocumentList()) : DocumentValue(DocumentMap());
    // Equality and hash must depend on content alone, so an empty map that still holds a block
    // matches a new one.
    QCOMPARE(empty, fresh);
    QCOMPARE(qHash(empty), qHash(fresh));
    QCOMPARE(empty.sharesDataWith(fresh), sharesWithANewEmptyOne);
    const DocumentValue copy = empty; // NOLINT(performance-unnecessary-copy-initialization)
    // A copy shares with its source in every row, also where the map holds a block of its own.
    QVERIFY(empty.sharesDataWith(copy));
    QCOMPARE(empty.toString(), empty.isList() ? QStringLiteral("[]") : QStringLiteral("{}"));
    if (empty.isList()) {
        QVERIFY(empty.toList().isEmpty());
        DocumentList written = empty.toList();
        written.append(1);
        QVERIFY(empty.toList().isEmpty());
        QCOMPARE(DocumentValue(written).toList().size(), 1);
        // The remaining checks are for maps, and toMap() on a list would throw.
        return;
    }
    QVERIFY(empty.toMap().isEmpty());
    QVERIFY(empty.toMap().begin() == empty.toMap().end());
    QVERIFY(empty.toMap().identical(DocumentMap()));
    QVERIFY(!empty.toMap().contains("a"));
    DocumentMap written = empty.toMap();
    // In the row with room, the block has free space and is shared with both empty and copy.
    // Writing into that space without separating first would make the key appear in them as well.
    written.insert("a", 1);
    written.insert("b", 2);
    QCOMPARE(written.keys(), QStringList({ "a", "b" }));
    QVERIFY(empty.toMap().isEmpty());
    QVERIFY(copy.toMap().isEmpty());
}

void TestDocumentValue::aGrowingMapLeavesEarlierCopiesAlone_data()
{
    // A map's entries sit in its block, which a write outgrowing it replaces: copies taken
    // before keep theirs, whether taken from a map made key by key or at its final size.
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("reserved");
    // The sizes take in a single entry, repeated growth, and both sides of the 16-entry limit of
    // the index.
    for (const int size : { 1, 2, 5, 16, 17, 40 }) {
        QTest::addRow("%d keys, one at a time", size) << size << false;
        QTest::addRow("%d keys, room made first", size) << size << true;
    }
}

void TestDocumentValue::aGrowingMapLeavesEarlierCopiesAlone()
{
    QFETCH(int, size);
    QFETCH(bool, reserved);
    const auto key = [](int i) { return QStringLiteral("key%1").arg(i); };
    DocumentMap map;
    if (reserved) {
        map.reserve(size);
    }
    QList<DocumentMap> copies;
    for (int i = 0; i < size; ++i) {
        // The copy is taken before the insert, so copies.at(n) holds exactly the first n keys, and
        // every insert meets a block that is shared.
        copies.append(map);
        // The values are lists, which are shared storage themselves, so moving entries to another
        // block has to carry them over intact.
        map.insert(key(i), DocumentValue(DocumentList { i, key(i) }));
    }
    QCOMPARE(map.size(), size);
    for (int i = 0; i < size; ++i) {
        QCOMPARE(map.value(key(i)), DocumentValue(DocumentList { i, key(i) }));
    }
    for (int n = 0; n < copies.size(); ++n) {
        const DocumentMap& copy = copies.at(n);
        QCOMPARE(copy.size(), n);
        for (int i = 0; i < size; ++i) {
            // With n = 2, for example, key0 and key1 must be found and key2 onwards must not.
            QCOMPARE(copy.contains(key(i)), i < n);
        }
        // At least one insert followed each copy, so none of them may still share the block of the
        // finished map, not even one taken from a map with room.
        QCOMPARE(DocumentValue(copy).sharesDataWith(DocumentValue(map)), n == 0 && size == 0);
    }
    const DocumentMap whole = map;
    QVERIFY(DocumentValue(whole).sharesDataWith(DocumentValue(map)));
    // The key exists already, so nothing has to grow; the write must still separate the map,
    // because whole uses the same block.
    map.insert(key(0), "changed");
    QVERIFY(!DocumentValue(whole).sharesDataWith(DocumentValue(map)));
    QCOMPARE(whole.value(key(0)), DocumentValue(DocumentList { 0, key(0) }));
    QCOMPARE(map.value(key(0)), DocumentValue("changed"));
    QCOMPARE(map.keys(), whole.keys());
}

QTEST_GUILESS_MAIN(TestDocumentValue)
#include "test_document_value.moc"
