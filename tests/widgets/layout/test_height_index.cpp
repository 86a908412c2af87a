#include "widgets/layout/height_index.h"

#include <QList>
#include <QTest>

#include <vector>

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
        QTest::addColumn<bool>("assigned");
        // Each case twice: changed line by line after a reset, and given whole.
        for (const bool assigned : { false, true }) {
            const char* how = assigned ? ", given whole" : ", changed";
            QTest::addRow("one line%s", how) << 1 << 48 << Changes {} << assigned;
            QTest::addRow("even heights, odd count%s", how) << 13 << 48 << Changes {} << assigned;
            QTest::addRow("changed first, middle and last%s", how)
                << 17 << 30 << Changes { { 0, 5 }, { 8, 100 }, { 16, 1 } } << assigned;
            QTest::addRow("lines of no height%s", how)
                << 9 << 20 << Changes { { 3, 0 }, { 4, 0 }, { 8, 0 } } << assigned;
            QTest::addRow("a power of two%s", how)
                << 16 << 10 << Changes { { 15, 70 }, { 7, 3 } } << assigned;
        }
    }
    void topsAndLinesMatchTheHeights()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(Changes, changes);
        QFETCH(bool, assigned);
        HeightIndex index;
        QList<int> heights(count, height);
        if (assigned) {
            for (const auto& [line, h] : changes)
                heights[line] = h;
            index.assign(std::vector<int>(heights.cbegin(), heights.cend()));
        } else {
            index.reset(count, height);
            for (const auto& [line, h] : changes) {
                index.setHeight(line, h);
                heights[line] = h;
            }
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
