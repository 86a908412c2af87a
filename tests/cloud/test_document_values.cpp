#include "cloud/value_order.h"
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
    void roundTripsThroughReopenedFile_data();
    void roundTripsThroughReopenedFile();
    void queryOrder_data();
    void queryOrder();
    void damagedStoredDocumentReportsDataLoss();
};

void TestDocumentValues::roundTripsThroughReopenedFile_data()
{
    QTest::addColumn<DocumentMap>("data");
    QTest::newRow("integer three") << DocumentMap { { "v", 3 } };
    QTest::newRow("double three") << DocumentMap { { "v", 3.0 } };
    QTest::newRow("int64 limits") << DocumentMap { { "max", std::numeric_limits<qint64>::max() },
        { "min", std::numeric_limits<qint64>::min() } };
    QTest::newRow("NaN and infinities")
        << DocumentMap { { "nan", std::nan("") }, { "inf", std::numeric_limits<double>::infinity() },
               { "-inf", -std::numeric_limits<double>::infinity() }, { "-0", -0.0 } };
    QTest::newRow("timestamp nanoseconds") << DocumentMap { { "t", Timestamp(1700000000, 123456789) },
        { "before epoch", Timestamp(-1, 999999999) } };
    QTest::newRow("null stays, missing stays missing") << DocumentMap { { "a", nullptr } };
    QTest::newRow("bytes with zeros")
        << DocumentMap { { "b", DocumentValue::fromBytes(QByteArray("a\0b\xff", 4)) } };
    QTest::newRow("geo point") << DocumentMap { { "g", GeoPoint { 47.5, -122.25 } } };
    QTest::newRow("array with null and map")
        << DocumentMap { { "a", DocumentList { 1, nullptr, DocumentMap { { "k", "v" } }, 2.5, "x" } },
               { "empty", DocumentList {} } };
    QTest::newRow("non-ASCII text") << DocumentMap { { "name", QStringLiteral("Grüße 👋 日本") },
        { "ключ", "значение" } };
    QTest::newRow("key order kept") << DocumentMap { { "z", 1 },
        { "a", DocumentMap { { "y", 1 }, { "b", DocumentMap {} } } }, { "m", true } };
}

void TestDocumentValues::roundTripsThroughReopenedFile()
{
    QFETCH(DocumentMap, data);
    StoreFixture fixture;
    QVERIFY(StoreFixture::await(fixture.admin->collection("values").doc("one").set(data)).ok());
    fixture.reopen();
    const Outcome<DocumentSnapshot> read
        = StoreFixture::await(fixture.admin->collection("values").doc("one").get());
    QVERIFY(read.ok());
    QVERIFY(read.value().exists());
    QVERIFY2(read.value().data().identical(data), qPrintable(DocumentValue(read.value().data()).toString()));
    if (data.contains("a") && data.value("a").isNull()) {
        QVERIFY(read.value().data().find("a") != nullptr);
        QVERIFY(read.value().data().find("b") == nullptr);
    }
    if (data.contains("-0")) {
        QVERIFY(std::signbit(read.value().data().value("-0").toDouble()));
    }
}

void TestDocumentValues::queryOrder_data()
{
    QTest::addColumn<DocumentValue>("lower");
    QTest::addColumn<DocumentValue>("higher");
    QTest::addColumn<bool>("equal");
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("null before false") << DocumentValue() << DocumentValue(false) << false;
    QTest::newRow("false before true") << DocumentValue(false) << DocumentValue(true) << false;
    QTest::newRow("true before NaN") << DocumentValue(true) << DocumentValue(nan) << false;
    QTest::newRow("NaN before minus infinity") << DocumentValue(nan) << DocumentValue(-inf) << false;
    QTest::newRow("NaN equals NaN") << DocumentValue(nan) << DocumentValue(nan) << true;
    QTest::newRow("3 equals 3.0") << DocumentValue(3) << DocumentValue(3.0) << true;
    QTest::newRow("zero equals minus zero") << DocumentValue(0) << DocumentValue(-0.0) << true;
    QTest::newRow("2.5 before 3") << DocumentValue(2.5) << DocumentValue(3) << false;
    QTest::newRow("-3 before -2.5") << DocumentValue(-3) << DocumentValue(-2.5) << false;
    QTest::newRow("2^53 double before 2^53+1 integer")
        << DocumentValue(9007199254740992.0) << DocumentValue(qint64(9007199254740993)) << false;
    QTest::newRow("int64 max before 2^63 double")
        << DocumentValue(std::numeric_limits<qint64>::max()) << DocumentValue(9223372036854775808.0) << false;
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
    QTest::newRow("text with NUL after prefix")
        << DocumentValue("a") << DocumentValue(QString::fromUtf8("a\0", 2)) << false;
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
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(fixture.filePath().toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(
            sqlite3_exec(db, "UPDATE documents SET data = x'0177'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const Outcome<DocumentSnapshot> read
        = StoreFixture::await(fixture.admin->collection("values").doc("one").get());
    QVERIFY(!read.ok());
    QCOMPARE(read.error().code(), QStringLiteral("data-loss"));
}

QTEST_GUILESS_MAIN(TestDocumentValues)
#include "test_document_values.moc"
