/*
 * Checks how a list of rows is cut into groups and laid out as lines, with a header line before
 * the first row of its group. A predicate that marks the group starts goes into find(), and the
 * index that comes back is read through its lines, its groups and its totals. Both tests work on
 * plain numbers, without widgets.
 */
#include "widgets/table/table_group_index.h"

#include <QList>
#include <QTest>

using namespace zentavo;

class TestTableGroupIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lines of a list, written out: "H<group>" for a header, "R<row>" for a row.
    void linesPutEachHeaderBeforeItsFirstRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no groups") << 3 << QList<int> {} << QStringList { "R0", "R1", "R2" };
        QTest::newRow("each row its own group")
            << 3 << QList<int> { 0, 1, 2 } << QStringList { "H0", "R0", "H1", "R1", "H2", "R2" };
        QTest::newRow("rows before the first group")
            << 4 << QList<int> { 2 } << QStringList { "R0", "R1", "H0", "R2", "R3" };
        QTest::newRow("two groups") << 5 << QList<int> { 0, 3 }
                                    << QStringList { "H0", "R0", "R1", "R2", "H1", "R3", "R4" };
        QTest::newRow("no rows") << 0 << QList<int> {} << QStringList {};
    }
    void linesPutEachHeaderBeforeItsFirstRow()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, starts);
        QFETCH(QStringList, lines);
        // Counts the predicate's calls: find() must ask once per row, so grouping a list costs one
        // pass.
        int asked = 0;
        const TableGroupIndex index = TableGroupIndex::find(rows, [&](int i) {
            ++asked;
            return starts.contains(i);
        });
        QCOMPARE(asked, rows);
        QCOMPARE(index.lineCount(), lines.size());
        QStringList shown;
        for (int line = 0; line < index.lineCount(); ++line) {
            const TableGroupIndex::Line at = index.line(line);
            shown.append(
                at.isHeader() ? QStringLiteral("H%1").arg(at.group) : QStringLiteral("R%1").arg(at.row));
            if (!at.isHeader())
                QCOMPARE(index.lineOfRow(at.row), line);
        }
        QCOMPARE(shown, lines);
        std::vector<int> headers;
        for (int line = 0; line < lines.size(); ++line) {
            if (lines.at(line).startsWith(QLatin1Char('H')))
                headers.push_back(line);
        }
        QCOMPARE(index.headerLines(), headers);
        for (int g = 0; g < index.groupCount(); ++g) {
            // A group runs to the next start, the last one to the end of the list: 5 rows with
            // starts 0 and 3 give counts 3 and 2.
            const int end = g + 1 < starts.size() ? starts.at(g + 1) : rows;
            QCOMPARE(index.group(g).start, starts.at(g));
            QCOMPARE(index.group(g).count, end - starts.at(g));
        }
    }

    void totalsAreComputedOncePerGroup()
    {
        // Groups start at 0, 4 and 8, so group 2 holds rows 8 and 9 and its sum is 8 * 100 + 2 =
        // 802.
        const TableGroupIndex index = TableGroupIndex::find(10, [](int i) { return i % 4 == 0; });
        QList<std::pair<int, int>> computed;
        const auto sum = [&computed](int start, int count) {
            computed.append({ start, count });
            return QVariant(start * 100 + count);
        };
        QCOMPARE(index.totals(2, sum), QVariant(802));
        QCOMPARE(index.totals(2, sum), QVariant(802));
        QCOMPARE(index.group(2).totals, QVariant(802));
        QCOMPARE(index.totals(0, sum), QVariant(4));
        // Three totals() calls on two groups leave two entries, in the order of asking: the repeat
        // was answered from the stored value.
        QCOMPARE(computed, (QList<std::pair<int, int>> { { 8, 2 }, { 0, 4 } }));
    }
};

QTEST_MAIN(TestTableGroupIndex)
#include "test_table_group_index.moc"
