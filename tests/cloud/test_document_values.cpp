/*
 * Checks document values in three respects: they survive storage, their encoded bytes stay fixed,
 * and they compare in the order queries rely on. The round-trip test goes through a real store
 * that is closed and opened again, while the encoding test calls ValueCodec directly and the order
 * test calls ValueOrder directly. A last test overwrites a stored document from outside and
 * expects the engine to answer with an error code. The data functions supply the rows, and the
 * store tests create a fresh fixture for each case, so no case depends on another.
 */
#include "cloud/value_codec.h"
#include "cloud/value_order.h"
#include "support/cloud/postgres_test_cluster.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/document_value_printing.h"

#include <QtTest>

#include <sqlite3.h>

#include <cmath>
#include <limits>

using namespace zentavo;

class TestDocumentValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // These rows apply to the whole class, so the codec and order tests also repeat per engine,
    // although they never touch a store.
    void initTestCase_data() { StoreFixture::addEngineRows(); }
    void init()
    {
        // Runs before every case, including those without a store: an engine that is unavailable
        // skips them all.
        if (const QString reason = StoreFixture::engineUnavailable(); !reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
    }
    void roundTripsThroughReopenedFile_data();
    void roundTripsThroughReopenedFile();
    void storedFormReadsBackIdentically_data();
    void storedFormReadsBackIdentically();
    void queryOrder_data();
    void queryOrder();
    void damagedStoredDocumentReportsDataLoss();
};

void TestDocumentValues::roundTripsThroughReopenedFile_data()
{
    QTest::addColumn<DocumentMap>("data");
    // This row and the next differ only in kind. Queries treat 3 and 3.0 as equal, so the check
    // after reading uses identical() and not the query order.
    QTest::newRow("integer three") << DocumentMap { { "v", 3 } };
    QTest::newRow("double three") << DocumentMap { { "v", 3.0 } };
    // The maximum, 2^63 - 1, has no exact double: a detour through floating point would turn it
    // into 2^63.
    QTest::newRow("int64 limits") << DocumentMap { { "max", std::numeric_limits<qint64>::max() },
        { "min", std::numeric_limits<qint64>::min() } };
    QTest::newRow("NaN and infinities")
        << DocumentMap { { "nan", std::nan("") }, { "inf", std::numeric_limits<double>::infinity() },
               { "-inf", -std::numeric_limits<double>::infinity() }, { "-0", -0.0 } };
    // Nanoseconds count forward from the second, also before the epoch: -1 second plus 999999999
    // nanoseconds is one nanosecond before zero.
    QTest::newRow("timestamp nanoseconds") << DocumentMap { { "t", Timestamp(1700000000, 123456789) },
        { "before epoch", Timestamp(-1, 999999999) } };
    QTest::newRow("null stays, missing stays missing") << DocumentMap { { "a", nullptr } };
    // The explicit length of 4 matters, since without it the array would end at the first zero
    // byte and hold only "a".
    QTest::newRow("bytes with zeros")
        << DocumentMap { { "b", DocumentValue::fromBytes(QByteArray("a\0b\xff", 4)) } };
    QTest::newRow("geo point") << DocumentMap { { "g", GeoPoint { 47.5, -122.25 } } };
    QTest::newRow("array with null and map")
        << DocumentMap { { "a", DocumentList { 1, nullptr, DocumentMap { { "k", "v" } }, 2.5, "x" } },
               { "empty", DocumentList {} } };
    QTest::newRow("non-ASCII text") << DocumentMap { { "name", QStringLiteral("Grüße 👋 日本") },
        { "ключ", "значение" } };
    // The keys are deliberately unsorted, z, a, m outside and y, b inside, so a store that sorted
    // them would show.
    QTest::newRow("key order kept") << DocumentMap { { "z", 1 },
        { "a", DocumentMap { { "y", 1 }, { "b", DocumentMap {} } } }, { "m", true } };
}

void TestDocumentValues::roundTripsThroughReopenedFile()
{
    QFETCH(DocumentMap, data);
    // A new store for each row, so the document "one" never holds fields from an earlier row.
    StoreFixture fixture;
    QVERIFY(StoreFixture::await(fixture.admin->collection("values").doc("one").set(data)).ok());
    // Reopening before the read makes the values come from what was stored and not from anything
    // the first engine still held in memory.
    fixture.reopen();
    const Outcome<DocumentSnapshot> read
        = StoreFixture::await(fixture.admin->collection("values").doc("one").get());
    QVERIFY(read.ok());
    QVERIFY(read.value().exists());
    QVERIFY2(read.value().data().identical(data), qPrintable(DocumentValue(read.value().data()).toString()));
    // Only the row with a null under "a" gets here; other rows have a list or a map under that
    // key. find() tells the cases apart by its pointer: non-null for a stored null, null for the
    // key that was never written.
    if (data.contains("a") && data.value("a").isNull()) {
        QVERIFY(read.value().data().find("a") != nullptr);
        QVERIFY(read.value().data().find("b") == nullptr);
    }
    // -0.0 == 0.0 is true in floating point, so a comparison by value can't show a lost sign. The
    // sign bit can.
    if (data.contains("-0")) {
        QVERIFY(std::signbit(read.value().data().value("-0").toDouble()));
    }
}

namespace {

// Builds k0, k1 and so on up to keys - 1, each mapped to its own number and inserted in counting
// order. From k10 on the names are one character longer, so the larger documents mix key lengths.
DocumentMap numbered(int keys)
{
    DocumentMap map;
    for (int i = 0; i < keys; ++i) {
        map.insert(QStringLiteral("k%1").arg(i), i);
    }
    return map;
}

} // namespace

// The stored form byte for byte: files written by earlier versions hold exactly these bytes,
// so a faster encoder or decoder must write and read them unchanged.
void TestDocumentValues::storedFormReadsBackIdentically_data()
{
    QTest::addColumn<DocumentMap>("data");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("empty document") << DocumentMap {} << QByteArray::fromHex("0100");
    QTest::newRow("integer and double three") << DocumentMap { { "i", 3 },
        { "d", 3.0 } } << QByteArray::fromHex("010201696903000000000000000164640000000000000840");
    QTest::newRow("int64 limits") << DocumentMap {
        { "max", std::numeric_limits<qint64>::max() }, { "min", std::numeric_limits<qint64>::min() }
    } << QByteArray::fromHex("0102036d617869ffffffffffffff7f036d696e690000000000000080");
    // 5e-324 is the smallest positive double, a subnormal that would become zero if such values
    // were flushed. Fixing the bytes also fixes the NaN's bit pattern and the sign of -0.0, which
    // a comparison of numbers would not do.
    QTest::newRow("doubles bit for bit")
        << DocumentMap { { "nan", std::nan("") }, { "inf", std::numeric_limits<double>::infinity() },
               { "-0", -0.0 }, { "tiny", 5e-324 } }
        << QByteArray::fromHex(
               "0104036e616e64000000000000f87f03696e6664000000000000f07f022d306400000000000000800474696e"
               "79640100000000000000");
    QTest::newRow("null false true") << DocumentMap { { "n", nullptr }, { "f", false }, { "t", true } }
                                     << QByteArray::fromHex("0103016e6e016666017474");
    QTest::newRow("timestamps")
        << DocumentMap { { "t", Timestamp(1700000000, 123456789) },
               { "before epoch", Timestamp(-1, 999999999) } }
        << QByteArray::fromHex(
               "010201745400f153650000000015cd5b070c6265666f72652065706f636854ffffffffffffffffffc99a3b");
    // Keys are texts as well, so the Cyrillic pair tests both sides of an entry. The waving hand
    // is two UTF-16 units but four UTF-8 bytes, which means the length in units can't serve as the
    // length in bytes.
    QTest::newRow("texts")
        << DocumentMap { { "empty", "" }, { "ascii", "plain" },
               { "non-ASCII", QStringLiteral("Grüße 👋 日本") }, { "ключ", "значение" },
               { "long", QString(200, QLatin1Char('x')) } }
        << QByteArray::fromHex(
               "010505656d70747973000561736369697305706c61696e096e6f6e2d415343494973134772c3bcc39f6520f0"
               "9f918b20e697a5e69cac08d0bad0bbd18ed1877310d0b7d0bdd0b0d187d0b5d0bdd0b8d0b5046c6f6e6773c8"
               "0178787878787878787878787878787878787878787878787878787878787878787878787878787878787878"
               "7878787878787878787878787878787878787878787878787878787878787878787878787878787878787878"
               "7878787878787878787878787878787878787878787878787878787878787878787878787878787878787878"
               "7878787878787878787878787878787878787878787878787878787878787878787878787878787878787878"
               "78787878787878787878787878787878787878787878787878");
    // ASCII texts are written a group of UTF-16 units at a time (two overlapping groups of
    // four for four to seven units): a unit past 0x7F anywhere in a group (or one whose high
    // byte alone is set) still makes them UTF-8.
    QTest::newRow("texts around groups of four units")
        << DocumentMap { { "abcdefgh", "abcdefgh" }, { QStringLiteral("abcdefgh\u00e9"), "x" },
               { QStringLiteral("\u0100b"), QStringLiteral("abc\u0100defg") },
               { QStringLiteral("wxyz\u007f"), QStringLiteral("abcdefg\u0080") },
               { "long wide", QString(130, QLatin1Char('y')) + QStringLiteral("\u00e9") } }
        << QByteArray::fromHex(
               "0105086162636465666768730861626364656667680a6162636465666768c3a973017803c480627309616263"
               "c48064656667057778797a7f730961626364656667c280096c6f6e6720776964657384017979797979797979"
               "7979797979797979797979797979797979797979797979797979797979797979797979797979797979797979"
               "7979797979797979797979797979797979797979797979797979797979797979797979797979797979797979"
               "79797979797979797979797979797979797979797979797979797979797979797979c3a9");
    // And eight at a time, the last eight overlapping the ones before: a unit past 0x7F only
    // in the overlap, or in the second of two groups, still makes them UTF-8.
    QTest::newRow("texts around groups of eight units")
        << DocumentMap { { QStringLiteral("abcde\u00e9"), "x" },
               { "k", QStringLiteral("abcdefghijklmno\u00e9") }, { "l", "abcdefghijklmnopq" },
               { "m", QStringLiteral("abcdefghij\u0100") },
               { "abcdefghijklmnopqrstuvw", QStringLiteral("\u00e9bcd") } }
        << QByteArray::fromHex(
               "0105076162636465c3a9730178016b73116162636465666768696a6b6c6d6e6fc3a9016c7311616263646566"
               "6768696a6b6c6d6e6f7071016d730c6162636465666768696ac480176162636465666768696a6b6c6d6e6f70"
               "717273747576777305c3a9626364");
    // "none" is a byte value of length zero and has to come back as one, not as a missing entry.
    QTest::newRow("bytes with zeros")
        << DocumentMap { { "b", DocumentValue::fromBytes(QByteArray("a\0b\xff", 4)) },
               { "none", DocumentValue::fromBytes(QByteArray()) } }
        << QByteArray::fromHex("010201626204610062ff046e6f6e656200");
    QTest::newRow("geo point") << DocumentMap { { "g", GeoPoint { 47.5, -122.25 } } }
                               << QByteArray::fromHex("01010167670000000000c047400000000000905ec0");
    QTest::newRow("lists")
        << DocumentMap { { "a", DocumentList { 1, nullptr, DocumentMap { { "k", "v" } }, 2.5, "x" } },
               { "empty", DocumentList {} } }
        << QByteArray::fromHex(
               "0102016161056901000000000000006e6d01016b73017664000000000000044073017805656d7074796100");
    // The inner b is an empty map followed by m in the outer map, so the decoder has to return to
    // the right level after a map without entries.
    QTest::newRow("nested maps in writer's order") << DocumentMap {
        { "z", 1 }, { "a", DocumentMap { { "y", 1 }, { "b", DocumentMap {} } } }, { "m", true }
    } << QByteArray::fromHex("0103017a69010000000000000001616d02017969010000000000000001626d00016d74");
    QTest::newRow("seventeen keys")
        << numbered(17)
        << QByteArray::fromHex(
               "0111026b30690000000000000000026b31690100000000000000026b32690200000000000000026b33690300"
               "000000000000026b34690400000000000000026b35690500000000000000026b36690600000000000000026b"
               "37690700000000000000026b38690800000000000000026b39690900000000000000036b3130690a00000000"
               "000000036b3131690b00000000000000036b3132690c00000000000000036b3133690d00000000000000036b"
               "3134690e00000000000000036b3135690f00000000000000036b3136691000000000000000");
    QTest::newRow("thirty-three keys")
        << numbered(33)
        << QByteArray::fromHex(
               "0121026b30690000000000000000026b31690100000000000000026b32690200000000000000026b33690300"
               "000000000000026b34690400000000000000026b35690500000000000000026b36690600000000000000026b"
               "37690700000000000000026b38690800000000000000026b39690900000000000000036b3130690a00000000"
               "000000036b3131690b00000000000000036b3132690c00000000000000036b3133690d00000000000000036b"
               "3134690e00000000000000036b3135690f00000000000000036b3136691000000000000000036b3137691100"
               "000000000000036b3138691200000000000000036b3139691300000000000000036b32306914000000000000"
               "00036b3231691500000000000000036b3232691600000000000000036b3233691700000000000000036b3234"
               "691800000000000000036b3235691900000000000000036b3236691a00000000000000036b3237691b000000"
               "00000000036b3238691c00000000000000036b3239691d00000000000000036b3330691e0000000000000003"
               "6b3331691f00000000000000036b3332692000000000000000");
    // a, b and c have the same keys in the same order, which lets remembered keys be reused within
    // a single document. d has them as y, x: keys remembered from the others would swap its
    // values, although the number still comes first and the text second.
    QTest::newRow("map values sharing a shape")
        << DocumentMap { { "a", DocumentMap { { "x", 1 }, { "y", "t" } } },
               { "b", DocumentMap { { "x", 2 }, { "y", "t" } } },
               { "c", DocumentMap { { "x", 3 }, { "y", "u" } } },
               { "d", DocumentMap { { "y", 4 }, { "x", "t" } } } }
        << QByteArray::fromHex(
               "010401616d020178690100000000000000017973017401626d02017869020000000000000001797301740163"
               "6d020178690300000000000000017973017501646d0201796904000000000000000178730174");
}

void TestDocumentValues::storedFormReadsBackIdentically()
{
    QFETCH(DocumentMap, data);
    QFETCH(QByteArray, stored);
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(ValueCodec::encodeDocument(data).toHex(), stored.toHex());
    // Three reads: the decoder remembers a map's keys on the second and builds from them on
    // the third.
    for (int read = 0; read < 3; ++read) {
        const DocumentMap decoded = ValueCodec::decodeDocument(stored);
        QVERIFY2(decoded.identical(data), qPrintable(DocumentValue(decoded).toString()));
        // Encoding the decoded map again must give the same bytes, which also catches a key order
        // or bit pattern changed by the decoder.
        QCOMPARE(ValueCodec::encodeDocument(decoded).toHex(), stored.toHex());
    }
}

void TestDocumentValues::queryOrder_data()
{
    QTest::addColumn<DocumentValue>("lower");
    QTest::addColumn<DocumentValue>("higher");
    QTest::addColumn<bool>("equal");
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Rows that step from one kind to the next often pair a high value with a low one, such as
    // infinity with Timestamp(0, 0) or "zzz" with empty bytes. The kind must decide before the
    // content is looked at.
    QTest::newRow("null before false") << DocumentValue() << DocumentValue(false) << false;
    QTest::newRow("false before true") << DocumentValue(false) << DocumentValue(true) << false;
    QTest::newRow("true before NaN") << DocumentValue(true) << DocumentValue(nan) << false;
    QTest::newRow("NaN before minus infinity") << DocumentValue(nan) << DocumentValue(-inf) << false;
    // Unlike ==, the query order treats NaN as equal to itself, which is what lets an equality
    // query find a stored NaN.
    QTest::newRow("NaN equals NaN") << DocumentValue(nan) << DocumentValue(nan) << true;
    QTest::newRow("3 equals 3.0") << DocumentValue(3) << DocumentValue(3.0) << true;
    QTest::newRow("zero equals minus zero") << DocumentValue(0) << DocumentValue(-0.0) << true;
    QTest::newRow("2.5 before 3") << DocumentValue(2.5) << DocumentValue(3) << false;
    QTest::newRow("-3 before -2.5") << DocumentValue(-3) << DocumentValue(-2.5) << false;
    // Converting the integer to double would round 9007199254740993 down to 9007199254740992 and
    // make the two equal, so mixed numbers need an exact comparison. The cast settles the integer
    // type, since the literal's own type depends on the platform.
    QTest::newRow("2^53 double before 2^53+1 integer")
        << DocumentValue(9007199254740992.0) << DocumentValue(qint64(9007199254740993)) << false;
    // As a double, the int64 maximum would round up to 2^63 and look equal. Going the other way
    // fails too, because 2^63 doesn't fit in an int64.
    QTest::newRow("int64 max before 2^63 double")
        << DocumentValue(std::numeric_limits<qint64>::max()) << DocumentValue(9223372036854775808.0) << false;
    // -2^63 is a power of two and has an exact double, so here the two really are equal.
    QTest::newRow("int64 min equals -2^63 double")
        << DocumentValue(std::numeric_limits<qint64>::min()) << DocumentValue(-9223372036854775808.0) << true;
    QTest::newRow("infinity before timestamp")
        << DocumentValue(inf) << DocumentValue(Timestamp(0, 0)) << false;
    QTest::newRow("timestamp nanoseconds")
        << DocumentValue(Timestamp(5, 1)) << DocumentValue(Timestamp(5, 2)) << false;
    QTest::newRow("negative timestamp first")
        << DocumentValue(Timestamp(-5, 0)) << DocumentValue(Timestamp(1, 0)) << false;
    QTest::newRow("timestamp before text")
        << DocumentValue(Timestamp(9999999999, 0)) << DocumentValue("") << false;
    QTest::newRow("empty text first") << DocumentValue("") << DocumentValue("a") << false;
    QTest::newRow("upper case before lower case") << DocumentValue("Z") << DocumentValue("a") << false;
    QTest::newRow("prefix first") << DocumentValue("a") << DocumentValue("ab") << false;
    // The length of 2 keeps the NUL in the text. A comparison that stopped at a NUL would see "a"
    // twice.
    QTest::newRow("text with NUL after prefix")
        << DocumentValue("a") << DocumentValue(QString::fromUtf8("a\0", 2)) << false;
    // In UTF-8, U+FFFF starts with byte EF and the emoji with F0, so the emoji is higher. In
    // UTF-16 the emoji starts with the surrogate D83D, which is below FFFF, and the order would be
    // reversed.
    QTest::newRow("UTF-8 order, not UTF-16")
        << DocumentValue(QString(QChar(0xFFFF))) << DocumentValue(QStringLiteral("😀")) << false;
    QTest::newRow("text before bytes")
        << DocumentValue("zzz") << DocumentValue::fromBytes(QByteArray()) << false;
    QTest::newRow("bytes before geo point")
        << DocumentValue::fromBytes("\xff") << DocumentValue(GeoPoint { -90, -180 }) << false;
    QTest::newRow("geo by latitude then longitude")
        << DocumentValue(GeoPoint { 1, 5 }) << DocumentValue(GeoPoint { 2, 0 }) << false;
    QTest::newRow("geo before array")
        << DocumentValue(GeoPoint { 90, 180 }) << DocumentValue(DocumentList {}) << false;
    // The first elements decide, 1 against 2, before the lengths count. Length matters only when
    // one array is a prefix of the other, as in the next row.
    QTest::newRow("array element-wise")
        << DocumentValue(DocumentList { 1, 9 }) << DocumentValue(DocumentList { 2 }) << false;
    QTest::newRow("shorter array first")
        << DocumentValue(DocumentList { 1 }) << DocumentValue(DocumentList { 1, 0 }) << false;
    QTest::newRow("arrays equal by value")
        << DocumentValue(DocumentList { 1, "a" }) << DocumentValue(DocumentList { 1.0, "a" }) << true;
    QTest::newRow("array before map")
        << DocumentValue(DocumentList { DocumentMap {} }) << DocumentValue(DocumentMap {}) << false;
    QTest::newRow("maps ignore key order") << DocumentValue(DocumentMap { { "a", 1 }, { "b", 2 } })
                                           << DocumentValue(DocumentMap { { "b", 2.0 }, { "a", 1 } }) << true;
    // The smallest keys are compared first: a is below b, so the left map comes first although it
    // is larger, was written with z in front and has the higher value.
    QTest::newRow("maps by sorted keys") << DocumentValue(DocumentMap { { "z", 0 }, { "a", 2 } })
                                         << DocumentValue(DocumentMap { { "b", 0 } }) << false;
    QTest::newRow("smaller map first") << DocumentValue(DocumentMap { { "a", 1 } })
                                       << DocumentValue(DocumentMap { { "a", 1 }, { "b", 0 } }) << false;
}

void TestDocumentValues::queryOrder()
{
    QFETCH(DocumentValue, lower);
    QFETCH(DocumentValue, higher);
    QFETCH(bool, equal);
    if (equal) {
        QCOMPARE(ValueOrder::compare(lower, higher), 0);
        QVERIFY(ValueOrder::queryEquals(lower, higher));
    } else {
        // Checked in both directions, because a comparison that always returned a negative number
        // would pass one of them. queryEquals() has to agree with compare() in every row.
        QVERIFY(ValueOrder::compare(lower, higher) < 0);
        QVERIFY(ValueOrder::compare(higher, lower) > 0);
        QVERIFY(!ValueOrder::queryEquals(lower, higher));
    }
}

void TestDocumentValues::damagedStoredDocumentReportsDataLoss()
{
    StoreFixture fixture;
    QVERIFY(StoreFixture::await(fixture.admin->collection("values").doc("one").set({ { "a", 1 } })).ok());
    // Damage the stored form behind the engine's back.
    if (const QStringList databases = StoreFixture::postgresDatabases(fixture.engineKind());
        !databases.isEmpty()) {
        for (const QString& database : databases) {
            // The doubled backslash is for C++: the server receives '\x0177', its hex notation for
            // bytes. The update has no WHERE clause because the test stored a single document.
            QVERIFY(
                PostgresTestCluster::instance()->execute(database, "UPDATE documents SET data = '\\x0177'"));
        }
    } else {
        sqlite3* db = nullptr;
        // sqlite3_open expects the path in UTF-8. This is a second connection beside the engine's
        // own, which stays open.
        QCOMPARE(sqlite3_open(fixture.filePath().toUtf8().constData(), &db), SQLITE_OK);
        // Outside a transaction SQLite commits the statement by itself, so the damage is in the
        // file before the connection closes.
        QCOMPARE(
            sqlite3_exec(db, "UPDATE documents SET data = x'0177'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // There is no reopen here: the engine that wrote the intact document has to notice the changed
    // bytes, and must report them as an error instead of returning a missing or partial document.
    const Outcome<DocumentSnapshot> read
        = StoreFixture::await(fixture.admin->collection("values").doc("one").get());
    QVERIFY(!read.ok());
    QCOMPARE(read.error().code(), QStringLiteral("data-loss"));
}

// The waits in the store tests need an application object but no display. The .moc file is
// included last, after the class it describes.
QTEST_GUILESS_MAIN(TestDocumentValues)
#include "test_document_values.moc"
