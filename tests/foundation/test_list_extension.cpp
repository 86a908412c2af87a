/*
 * Tests the list helpers in ListExtension with short lists whose results can be counted by hand.
 * Most of them mark a missing element with an empty optional, so the edge cases are empty lists,
 * indexes outside the list and searches without a match. mapIndex differs in returning a view that
 * computes its elements on reading, which its test proves by counting calls.
 */
#include "foundation/argument_error.h"
#include "foundation/list_extension.h"

#include <QTest>

#include <stdexcept>

namespace ListExtension = zentavo::ListExtension;
using Row = QList<std::optional<int>>;

class TestListExtension : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toMatrixFillsRowsAndLeavesTheRestEmpty()
    {
        const QList<int> seven { 1, 2, 3, 4, 5, 6, 7 };
        // Seven items at three per row need three rows; the last holds 7 and two empty cells, so
        // every row has the full width.
        const auto rows = ListExtension::toMatrix(seven, 3);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (Row { 1, 2, 3 }));
        QCOMPARE(rows[1], (Row { 4, 5, 6 }));
        QCOMPARE(rows[2], (Row { 7, std::nullopt, std::nullopt }));
        QCOMPARE(ListExtension::toMatrix(QList<int> {}, 3).size(), 0);
        QCOMPARE(ListExtension::toMatrix(QList<int> { 1, 2, 3 }, 3), (QList<Row> { Row { 1, 2, 3 } }));
        QVERIFY_THROWS_EXCEPTION(zentavo::ArgumentError, ListExtension::toMatrix(seven, 0));
        // The width is checked even when the list is empty, so an empty list does not hide a bad
        // argument.
        QVERIFY_THROWS_EXCEPTION(zentavo::ArgumentError, ListExtension::toMatrix(QList<int> {}, -1));
    }

    void getOrNullOutsideTheList_data()
    {
        QTest::addColumn<qsizetype>("index");
        // Zero can stand for "nothing" because the list under test, 10, 20, 30, does not contain
        // it.
        QTest::addColumn<int>("expected"); // 0: nothing
        QTest::newRow("first") << qsizetype(0) << 10;
        QTest::newRow("last") << qsizetype(2) << 30;
        QTest::newRow("minus one") << qsizetype(-1) << 0;
        QTest::newRow("the length") << qsizetype(3) << 0;
    }
    void getOrNullOutsideTheList()
    {
        QFETCH(qsizetype, index);
        QFETCH(int, expected);
        const auto got = ListExtension::getOrNull(QList<int> { 10, 20, 30 }, index);
        QCOMPARE(got, expected == 0 ? std::nullopt : std::optional<int>(expected));
    }

    void smartJoinPutsTheSeparatorBetween()
    {
        using ListExtension::smartJoin;
        const QString sep = QStringLiteral("|");
        QCOMPARE(smartJoin(QStringList {}, sep), QStringList {});
        QCOMPARE(smartJoin(QStringList { "a" }, sep), QStringList { "a" });
        // Separators become elements of their own, not part of the strings: three items give five
        // entries, with none at either end.
        QCOMPARE(smartJoin(QStringList { "a", "b", "c" }, sep), (QStringList { "a", "|", "b", "|", "c" }));
    }

    void firstWhereOrNullTakesTheFirstMatch()
    {
        // Both 4 and 6 are even, so a search from the back would return the wrong one.
        const QList<int> list { 1, 4, 6, 9 };
        QCOMPARE(
            ListExtension::firstWhereOrNull(list, [](int v) { return v % 2 == 0; }), std::optional<int>(4));
        QCOMPARE(ListExtension::firstWhereOrNull(list, [](int v) { return v > 9; }), std::nullopt);
        // An exception from the predicate must reach the caller and not be taken for "no match".
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ListExtension::firstWhereOrNull(list, [](int) -> bool {
            throw std::runtime_error("test failed");
        }));
    }

    void mapIndexComputesOnlyWhatIsRead()
    {
        int calls = 0;
        auto view
            = ListExtension::mapIndex(QStringList { "a", "b", "c" }, [&calls](qsizetype i, const QString& s) {
                  ++calls;
                  return QStringLiteral("%1%2").arg(i).arg(s);
              });
        QCOMPARE(calls, 0);
        // Steps over the first element without reading it, so the function runs for "b" alone and
        // the count is 1. A list built in advance would already have counted 3.
        QCOMPARE(*std::ranges::next(view.begin(), 1), QStringLiteral("1b"));
        QCOMPARE(calls, 1);
        QStringList all;
        for (const QString& s : view) {
            all << s;
        }
        QCOMPARE(all, (QStringList { "0a", "1b", "2c" }));
    }
};

QTEST_GUILESS_MAIN(TestListExtension)
#include "test_list_extension.moc"
