#include "widgets/layout/height_index.h"

#include <QList>
#include <QTest>

using namespace zentavo;

namespace {

// Lines given a new height: (line, height).
using Changes = QList<std::pair<int, int>>;

} // namespace

class TestHeightIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every top and every position's line, against sums made one line at a time.
    void topsAndLinesMatchTheHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<Changes>("changes");
        QTest::newRow("one line") << 1 << 48 << Changes {};
        QTest::newRow("even heights, odd count") << 13 << 48 << Changes {};
        QTest::newRow("changed first, middle and last")
            << 17 << 30 << Changes { { 0, 5 }, { 8, 100 }, { 16, 1 } };
        QTest::newRow("lines of no height") << 9 << 20 << Changes { { 3, 0 }, { 4, 0 }, { 8, 0 } };
        QTest::newRow("a power of two") << 16 << 10 << Changes { { 15, 70 }, { 7, 3 } };
    }
    void topsAndLinesMatchTheHeights()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(Changes, changes);
        HeightIndex index;
        index.reset(count, height);
        QList<int> heights(count, height);
        for (const auto& [line, h] : changes) {
            index.setHeight(line, h);
            heights[line] = h;
        }
        long long top = 0;
        for (int line = 0; line < count; ++line) {
            QCOMPARE(index.height(line), heights[line]);
            QCOMPARE(index.top(line), top);
            for (long long y = top; y < top + heights[line]; ++y)
                QCOMPARE(index.lineAt(y), line);
            top += heights[line];
        }
        QCOMPARE(index.total(), top);
        QCOMPARE(index.lineAt(-5), heights[0] == 0 ? index.lineAt(0) : 0);
        QCOMPARE(index.lineAt(top + 1000), count - 1);
    }

    // Reset to what it holds, the index stays; reset after a line changed, every line is
    // even again.
    void resetGivesEvenLinesAgain()
    {
        HeightIndex index;
        index.reset(10, 20);
        index.reset(10, 20);
        QCOMPARE(index.total(), 200LL);
        index.setHeight(3, 50);
        index.reset(10, 20);
        QCOMPARE(index.height(3), 20);
        QCOMPARE(index.top(5), 100LL);
        QCOMPARE(index.total(), 200LL);
        index.setHeight(9, 20);
        index.reset(12, 20);
        QCOMPARE(index.total(), 240LL);
        QCOMPARE(index.lineAt(239), 11);
    }

    void noLinesHaveNoLine()
    {
        HeightIndex index;
        index.reset(0, 48);
        QCOMPARE(index.total(), 0LL);
        QCOMPARE(index.lineAt(0), -1);
    }
};

QTEST_MAIN(TestHeightIndex)
#include "test_height_index.moc"
