/*
 * Compares two routes from a CellValue to lower-cased text: lowering the result of toString, and
 * writing straight onto an existing string with appendLowerText. Each data row pairs one value
 * with its expected text, and the test function runs once per row. Both results are held to the
 * same expectation, so the two routes cannot drift apart unnoticed for these values.
 */
#include "widgets/table/cell_value.h"

#include <QTest>
#include <QTimeZone>

using namespace zentavo;
using namespace std::chrono_literals;

// Makes the type known to Qt's meta-object system, through which addColumn and QFETCH store and
// check the value column.
Q_DECLARE_METATYPE(zentavo::CellValue)

class TestCellValue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The search's lower-cased text is the text form lower-cased, appended after what is there.
    void theLowerTextIsTheTextFormLowerCased_data()
    {
        QTest::addColumn<CellValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << CellValue() << "null";
        QTest::newRow("ASCII text") << CellValue("Minecraft AT 9:00") << "minecraft at 9:00";
        QTest::newRow("text beyond ASCII")
            << CellValue(QStringLiteral("\u00C4RGER \u0130stanbul \u03A3\u039F\u03A6"))
            << QStringLiteral("\u00C4RGER \u0130stanbul \u03A3\u039F\u03A6").toLower();
        QTest::newRow("negative number") << CellValue(qint64 { -1234567890123 }) << "-1234567890123";
        QTest::newRow("real") << CellValue(2.0) << "2.0";
        QTest::newRow("flag") << CellValue(false) << "false";
        // 90,061,007 ms is 25 h, 1 min, 1 s and 7 ms: the hours run past 24 and the fraction has
        // six digits.
        QTest::newRow("duration") << CellValue(std::chrono::milliseconds(90'061'007)) << "25:01:01.007000";
        QTest::newRow("negative duration") << CellValue(-61'500ms) << "-0:01:01.500000";
        QTest::newRow("timestamp") << CellValue(Timestamp(1'772'800'000, 5'000'000))
                                   << "timestamp(seconds=1772800000, nanoseconds=5000000)";
        QTest::newRow("date-time") << CellValue(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9, 120),
            QTimeZone::utc())) << "2026-03-07t14:05:09.120+00:00";
        QTest::newRow("enumeration") << CellValue(EnumCellValue { "Kind", "GAME", 2, "Game" }) << "kind.game";
        QTest::newRow("nested list") << CellValue(CellValue::List { CellValue("A"),
            CellValue(CellValue::List { CellValue(true), CellValue() }), CellValue(CellValue::List {}) })
                                     << "[a, [true, null], []]";
    }
    void theLowerTextIsTheTextFormLowerCased()
    {
        QFETCH(CellValue, value);
        QFETCH(QString, expected);
        QCOMPARE(value.toString().toLower(), expected);
        // The text already there shows that the call appends without clearing or lowering what it
        // finds: the capital B must survive.
        QString out = QStringLiteral("Before|");
        value.appendLowerText(out);
        QCOMPARE(out, QStringLiteral("Before|") + expected);
    }
};

QTEST_GUILESS_MAIN(TestCellValue)
#include "test_cell_value.moc"
