/*
 * Checks HeightIndex, which turns lines into top positions and positions back into lines, against
 * heights added up one by one. A reset sets the line count, an estimated height and optional lines
 * of a fixed height; setHeight then overrides single lines, and resetHeights drops those
 * overrides. Several tests put one index through a series of resets, so their order matters: each
 * step leaves behind heights that the next must not see.
 */
#include "widgets/layout/height_index.h"

#include <QList>
#include <QTest>

#include <vector>

using namespace zentavo;

namespace {

// Lines given a new height: (line, height).
using Changes = QList<std::pair<int, int>>;
using Lines = std::vector<int>;

} // namespace

class TestHeightIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every top and every position's line, against sums made one line at a time.
    void topsAndLinesMatchTheHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<Lines>("fixedLines");
        QTest::addColumn<int>("fixedHeight");
        QTest::addColumn<Changes>("changes");
        QTest::newRow("one line") << 1 << 48 << Lines {} << 0 << Changes {};
        QTest::newRow("even heights, odd count") << 13 << 48 << Lines {} << 0 << Changes {};
        QTest::newRow("changed first, middle and last")
            << 17 << 30 << Lines {} << 0 << Changes { { 0, 5 }, { 8, 100 }, { 16, 1 } };
        QTest::newRow("lines of no height")
            << 9 << 20 << Lines {} << 0 << Changes { { 3, 0 }, { 4, 0 }, { 8, 0 } };
        QTest::newRow("a power of two") << 16 << 10 << Lines {} << 0 << Changes { { 15, 70 }, { 7, 3 } };
        QTest::newRow("changed twice, back to the estimate")
            << 12 << 25 << Lines {} << 0 << Changes { { 4, 60 }, { 4, 10 }, { 9, 7 }, { 9, 25 } };
        QTest::newRow("fixed lines first, within and last")
            << 15 << 40 << Lines { 0, 5, 6, 14 } << 12 << Changes {};
        QTest::newRow("fixed and changed lines")
            << 20 << 40 << Lines { 0, 7, 13 } << 48 << Changes { { 1, 90 }, { 7, 60 }, { 8, 3 }, { 13, 48 } };
        QTest::newRow("a fixed line given its estimate's height")
            << 6 << 30 << Lines { 2 } << 10 << Changes { { 2, 30 }, { 3, 10 } };
        QTest::newRow("every line fixed") << 5 << 30 << Lines { 0, 1, 2, 3, 4 } << 8 << Changes { { 2, 1 } };
    }
    void topsAndLinesMatchTheHeights()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(Lines, fixedLines);
        QFETCH(int, fixedHeight);
        QFETCH(Changes, changes);
        HeightIndex index;
        index.reset(count, height, fixedLines, fixedHeight);
        // The plain model of what the index should hold, filled in the same order of precedence:
        // estimate, fixed height, then own height.
        QList<int> heights(count, height);
        for (const int line : fixedLines)
            heights[line] = fixedHeight;
        for (const auto& [line, h] : changes) {
            index.setHeight(line, h);
            heights[line] = h;
        }
        long long top = 0;
        for (int line = 0; line < count; ++line) {
            QCOMPARE(index.height(line), heights[line]);
            QCOMPARE(index.top(line), top);
            // A line owns the positions from its top up to, but not including, the next top; a
            // line of height 0 is skipped here.
            for (long long y = top; y < top + heights[line]; ++y)
                QCOMPARE(index.lineAt(y), line);
            top += heights[line];
        }
        QCOMPARE(index.total(), top);
        // A position before the list gives the same line as position 0, and one past the end gives
        // the last line.
        QCOMPARE(index.lineAt(-5), heights[0] == 0 ? index.lineAt(0) : 0);
        QCOMPARE(index.lineAt(top + 1000), count - 1);
    }

    // Reset, every line is even again (or its fixed height), whatever it was given before,
    // and whatever the list's length was.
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
        // Setting a line to the height it already has must leave nothing behind when the list
        // grows: 12 * 20 = 240.
        index.setHeight(9, 20);
        index.reset(12, 20);
        QCOMPARE(index.total(), 240LL);
        QCOMPARE(index.lineAt(239), 11);
        index.setHeight(11, 5);
        index.setHeight(2, 70);
        index.reset(4, 10, { 1 }, 30);
        QCOMPARE(index.total(), 60LL);
        QCOMPARE(index.height(2), 10);
        index.setHeight(3, 1);
        index.reset(30, 10);
        QCOMPARE(index.total(), 300LL);
        QCOMPARE(index.height(1), 10);
        QCOMPARE(index.top(29), 290LL);
    }

    // Forgetting the lines' own heights keeps the fixed lines and takes the new estimate.
    void resetHeightsKeepsTheFixedLines()
    {
        HeightIndex index;
        index.reset(8, 40, { 0, 4 }, 48);
        index.setHeight(1, 100);
        index.setHeight(4, 10);
        index.resetHeights(30);
        QCOMPARE(index.count(), 8);
        QCOMPARE(index.height(1), 30);
        QCOMPARE(index.height(4), 48);
        QCOMPARE(index.top(5), 48LL + 3 * 30 + 48);
        QCOMPARE(index.total(), 2 * 48LL + 6 * 30);
        QCOMPARE(index.lineAt(48 + 3 * 30), 4);
    }

    void noLinesHaveNoLine()
    {
        HeightIndex index;
        index.reset(0, 48);
        QCOMPARE(index.total(), 0LL);
        // With no last line to fall back on, the answer is -1 and not a clamped line.
        QCOMPARE(index.lineAt(0), -1);
    }
};

QTEST_MAIN(TestHeightIndex)
#include "test_height_index.moc"
