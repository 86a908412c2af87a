/*
 * Runs JsonCodec in both directions: JSON bytes are parsed into DocumentValue trees, and trees are
 * serialized back to exact bytes. The tables cover one value per row, and the plain tests cover
 * key order, repeated keys, nesting depth and indented output. A refusal in either direction must
 * come as a FormatError. The tests share no state, so they can run in any order.
 */
#include "foundation/document_map.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "support/foundation/document_value_printing.h"

#include <QTest>

#include <limits>

using namespace zentavo;

class TestJsonCodec : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills the table, then its namesake runs
    // once per row. Renaming one without the other breaks the pair.
    void readsLiterals_data();
    void readsLiterals();
    void roundTripKeepsNumberKindsAndOrder();
    void duplicateKeyKeepsLastValueAtFirstPlace();
    void refusesMalformedText_data();
    void refusesMalformedText();
    void refusesDeepNestingWithoutCrashing();
    void writes_data();
    void writes();
    void refusesNonFiniteNumbers_data();
    void refusesNonFiniteNumbers();
    void writesIndented();
};

void TestJsonCodec::readsLiterals_data()
{
    // Cells must have exactly the column's type, so each JSON text is wrapped in QByteArray. A
    // bare literal would be stored as a QString and not fit this column.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<DocumentValue>("expected");

    QTest::newRow("integer") << QByteArray("3") << DocumentValue(3);
    // With no fraction or exponent the number stays an integer, and integers have no negative
    // zero, so the sign is dropped. The double -0.0 keeps its sign, as the writing table below
    // shows.
    QTest::newRow("negative zero integer") << QByteArray("-0") << DocumentValue(0);
    QTest::newRow("fraction is double") << QByteArray("3.0") << DocumentValue(3.0);
    QTest::newRow("exponent is double") << QByteArray("1e2") << DocumentValue(100.0);
    QTest::newRow("negative exponent") << QByteArray("25E-1") << DocumentValue(2.5);
    QTest::newRow("largest integer") << QByteArray("9223372036854775807")
                                     << DocumentValue(std::numeric_limits<qint64>::max());
    QTest::newRow("smallest integer")
        << QByteArray("-9223372036854775808") << DocumentValue(std::numeric_limits<qint64>::min());
    // One more than the largest qint64, 9223372036854775807. The value moves to double instead of
    // wrapping to a negative number, and as a power of two it is held exactly.
    QTest::newRow("2^63 becomes double")
        << QByteArray("9223372036854775808") << DocumentValue(9223372036854775808.0);
    QTest::newRow("beyond uint64 becomes double")
        << QByteArray("-99999999999999999999") << DocumentValue(-1e20);
    QTest::newRow("null") << QByteArray(" null ") << DocumentValue();
    QTest::newRow("flags") << QByteArray("[true,false]") << DocumentValue(DocumentList { true, false });
    // The raw string hands the backslashes to the parser. The last two escapes are one surrogate
    // pair: 0x10000 + 0x3d * 0x400 + 0x200 = 0x1F600, a single character in the expected text.
    QTest::newRow("escaped text") << QByteArray(R"("a\"b\\c\n\u00fc\ud83d\ude00")")
                                  << DocumentValue(QStringLiteral("a\"b\\c\nü\U0001F600"));
    QTest::newRow("utf-8 text") << QByteArray("\"Grüße\"") << DocumentValue(QStringLiteral("Grüße"));
    QTest::newRow("nested") << QByteArray(R"({"a":[1,{"b":null}],"c":{}})")
                            << DocumentValue(DocumentMap {
                                   { "a", DocumentList { 1, DocumentMap { { "b", nullptr } } } },
                                   { "c", DocumentMap {} } });
}

void TestJsonCodec::readsLiterals()
{
    QFETCH(QByteArray, json);
    QFETCH(DocumentValue, expected);
    const DocumentValue parsed = JsonCodec::parse(json);
    QCOMPARE(parsed, expected);
    // Compares the kind separately, so that 3.0 read as the integer 3 fails even if the equality
    // above accepts mixed number kinds.
    QCOMPARE(parsed.kind(), expected.kind());
}

void TestJsonCodec::roundTripKeepsNumberKindsAndOrder()
{
    // Neither the outer keys nor those of "w" are in alphabetical order, so a parser that sorts
    // keys would fail here.
    const QByteArray json = R"({"z":3,"y":3.0,"x":[0.1,1e+21,-7],"w":{"k2":"v","k1":true}})";
    const DocumentValue parsed = JsonCodec::parse(json);
    const DocumentMap& map = parsed.toMap();
    QCOMPARE(map.keys(), QStringList({ "z", "y", "x", "w" }));
    QVERIFY(map.value("z").isInteger());
    QVERIFY(map.value("y").isDouble());
    QCOMPARE(map.value("w").toMap().keys(), QStringList({ "k2", "k1" }));

    // Byte equality holds because the input is already in the serializer's own form: no spaces,
    // 3.0 with its fraction, and 1e+21 with a plus sign. Input written as 1e21 would come back as
    // 1e+21.
    QCOMPARE(JsonCodec::serialize(parsed), json);
    QVERIFY(JsonCodec::parse(JsonCodec::serialize(parsed)).toMap().identical(map));
}

void TestJsonCodec::duplicateKeyKeepsLastValueAtFirstPlace()
{
    // "a" takes the first place with 1, "b" the second, and the repeated "a" replaces 1 with 3
    // without moving. Removing and appending instead would give {"b":2,"a":3}. The serialized
    // bytes check that order directly.
    const DocumentValue parsed = JsonCodec::parse(R"({"a":1,"b":2,"a":3})");
    QVERIFY(parsed.toMap().identical(DocumentMap { { "a", 3 }, { "b", 2 } }));
    QCOMPARE(JsonCodec::serialize(parsed), QByteArray(R"({"a":3,"b":2})"));
}

void TestJsonCodec::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only spaces") << QByteArray("   ");
    QTest::newRow("trailing comma") << QByteArray("[1,]");
    QTest::newRow("unclosed object") << QByteArray(R"({"a":1)");
    QTest::newRow("single quotes") << QByteArray("{'a':1}");
    QTest::newRow("bare NaN") << QByteArray("NaN");
    QTest::newRow("leading zero") << QByteArray("01");
    QTest::newRow("two values") << QByteArray("1 2");
    // Not a raw string: C++ turns \n into a real line feed inside the JSON string, where JSON
    // allows only the escaped form.
    QTest::newRow("unescaped control character") << QByteArray("\"a\nb\"");
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8.
    QTest::newRow("invalid utf-8") << QByteArray("\"\xff\xfe\"");
    // The raw string passes the escape on unchanged. It is a high surrogate with no low one after
    // it, so it stands for no character.
    QTest::newRow("lone surrogate escape") << QByteArray(R"("\ud800")");
}

void TestJsonCodec::refusesMalformedText()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatError, JsonCodec::parse(json));
}

void TestJsonCodec::refusesDeepNestingWithoutCrashing()
{
    const int allowed = JsonCodec::maxDepth;
    // Opens and closes exactly maxDepth lists, so the limit itself is still accepted.
    const QByteArray deepest = QByteArray(allowed, '[') + QByteArray(allowed, ']');
    QVERIFY(JsonCodec::parse(deepest).isList());

    // One level more, and still balanced, so depth is the only reason left to refuse it.
    const QByteArray tooDeep = QByteArray(allowed + 1, '[') + QByteArray(allowed + 1, ']');
    QVERIFY_THROWS_EXCEPTION(FormatError, JsonCodec::parse(tooDeep));
    // Hostile input far beyond the limit fails the same way instead of exhausting the stack.
    QVERIFY_THROWS_EXCEPTION(FormatError, JsonCodec::parse(QByteArray(1'000'000, '[')));
}

void TestJsonCodec::writes_data()
{
    QTest::addColumn<DocumentValue>("value");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("integer and double") << DocumentValue(DocumentList { 3, 3.0 }) << QByteArray("[3,3.0]");
    // Large exponents get a plus sign and small ones no zero padding: 1e+21 and 1e-7. The sign of
    // -0.0 survives, and its ".0" makes it read back as a double.
    QTest::newRow("shortest doubles")
        << DocumentValue(DocumentList { 0.1, 1e21, 1e-7, -0.0 }) << QByteArray("[0.1,1e+21,1e-7,-0.0]");
    QTest::newRow("keys in insertion order")
        << DocumentValue(DocumentMap { { "b", 1 }, { "a", nullptr } }) << QByteArray(R"({"b":1,"a":null})");
    QTest::newRow("escapes") << DocumentValue(QStringLiteral("\"\\\n\t\x01/ü"))
                             << QByteArray("\"\\\"\\\\\\n\\t\\u0001/\xc3\xbc\"");
    QTest::newRow("timestamp") << DocumentValue(Timestamp(1700000000, 250))
                               << QByteArray(R"({"_seconds":1700000000,"_nanoseconds":250})");
    // The length 3 is given because the first byte is zero, where a length taken from the C string
    // would stop. The bits of 00 ff 10 split into 0, 15, 60 and 16, which are A, P, 8 and Q in
    // base64.
    QTest::newRow("bytes as base64") << DocumentValue::fromBytes(QByteArray("\x00\xff\x10", 3))
                                     << QByteArray(R"("AP8Q")");
    QTest::newRow("geo point") << DocumentValue(GeoPoint { 52.5, -13.0 })
                               << QByteArray(R"({"latitude":52.5,"longitude":-13.0})");
    QTest::newRow("empty containers")
        << DocumentValue(DocumentMap { { "l", DocumentList {} }, { "m", DocumentMap {} } })
        << QByteArray(R"({"l":[],"m":{}})");
}

void TestJsonCodec::writes()
{
    QFETCH(DocumentValue, value);
    QFETCH(QByteArray, json);
    QCOMPARE(JsonCodec::serialize(value), json);
}

void TestJsonCodec::refusesNonFiniteNumbers_data()
{
    QTest::addColumn<DocumentValue>("value");

    QTest::newRow("NaN") << DocumentValue(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("Infinity") << DocumentValue(std::numeric_limits<double>::infinity());
    // The bad number sits in a list inside a map, so the check has to reach every level, not just
    // the top value.
    QTest::newRow("-Infinity nested") << DocumentValue(
        DocumentMap { { "a", DocumentList { 1, -std::numeric_limits<double>::infinity() } } });
    QTest::newRow("NaN in a geo point")
        << DocumentValue(GeoPoint { std::numeric_limits<double>::quiet_NaN(), 0.0 });
}

void TestJsonCodec::refusesNonFiniteNumbers()
{
    QFETCH(DocumentValue, value);
    QVERIFY_THROWS_EXCEPTION(FormatError, JsonCodec::serialize(value));
    // The indented form must refuse the same values as the compact one.
    QVERIFY_THROWS_EXCEPTION(FormatError, JsonCodec::serialize(value, true));
}

void TestJsonCodec::writesIndented()
{
    const DocumentValue value(
        DocumentMap { { "a", 1 }, { "b", DocumentList { true, DocumentMap {} } }, { "c", DocumentList {} } });
    // Each level indents by two spaces, empty containers stay on one line, and no line feed
    // follows the last brace.
    const QByteArray expected = "{\n"
                                "  \"a\": 1,\n"
                                "  \"b\": [\n"
                                "    true,\n"
                                "    {}\n"
                                "  ],\n"
                                "  \"c\": []\n"
                                "}";
    QCOMPARE(JsonCodec::serialize(value, true), expected);
    QCOMPARE(JsonCodec::parse(expected), value);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestJsonCodec)
#include "test_json_codec.moc"
