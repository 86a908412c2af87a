/*
 * Checks a table body that builds widgets just for the lines near its viewport, through a factory
 * passed to setRows. The tests count factory calls and built lines, move the scroll bar, and
 * replace the rows to see which widgets are reused. Each body is sized and shown before it gets
 * rows, because the lines to build depend on the viewport's height.
 */
#include "widgets/table/table_body_view.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

using namespace zentavo;

class TestTableBodyView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aHundredThousandRowsBuildOnlyAViewportsWorth()
    {
        TableBodyView body;
        body.resize(600, 480);
        body.show();
        int factoryCalls = 0;
        body.setRows(100'000, 48, [&](int index, QWidget* parent) {
            ++factoryCalls;
            return new QLabel(QStringLiteral("Row %1").arg(index), parent);
        });
        // 480 / 48 gives 10 full lines; the overscan is allowed above and below them, and one more
        // line covers a partly visible one.
        QVERIFY(body.builtRowCount() <= 480 / 48 + 2 * TableBodyView::overscanRows + 1);
        QCOMPARE(factoryCalls, body.builtRowCount());
        QVERIFY(body.rowWidget(0));
        QCOMPARE(body.rowWidget(0)->objectName(), QStringLiteral("item_0"));

        body.verticalScrollBar()->setValue(48 * 50'000);
        QVERIFY(!body.rowWidget(0));
        QWidget* middle = body.rowWidget(50'000);
        QVERIFY(middle);
        QCOMPARE(middle->objectName(), QStringLiteral("item_50000"));
        QCOMPARE(middle->geometry().top(), 0);
        QVERIFY(body.builtRowCount() <= 480 / 48 + 2 * TableBodyView::overscanRows + 1);
        QVERIFY(factoryCalls < 100);
    }

    // New lines take over the widgets that show them, also when the shorter list moves the
    // scroll bar; the others are built, and the old widgets nobody took go.
    void keptWidgetsFollowTheirLines()
    {
        TableBodyView body;
        body.resize(600, 480);
        body.show();
        const auto label = [](int index, QWidget* parent) {
            return new QLabel(QStringLiteral("Row %1").arg(index), parent);
        };
        body.setRows(100, 48, label);
        // A hundred lines are 4800 pixels high and ninety are 4320, so the shorter list lowers the
        // maximum by 480 and the bar has to move with it.
        body.verticalScrollBar()->setValue(body.verticalScrollBar()->maximum());
        // A QPointer turns null when its widget is deleted, and the count at the end relies on
        // that.
        QMap<int, QPointer<QWidget>> before;
        for (int line : body.builtLines())
            before.insert(line, body.rowWidget(line));
        QVERIFY(before.contains(99));

        // The first ten lines went: every line shows what stood ten lines further down, except
        // line 85, which is new.
        QList<std::pair<int, int>> placed;
        int built = 0;
        body.setRows(
            90, 48,
            [&](int index, QWidget* parent) {
                ++built;
                return label(index, parent);
            },
            {}, 0, [](int line) { return line == 85 ? std::optional<int>() : std::optional<int>(line + 10); },
            [&](int line, int from, QWidget*) {
                placed.append({ line, from });
            });
        QCOMPARE(built, 1);
        for (int line : body.builtLines()) {
            if (line == 85)
                continue;
            QCOMPARE(body.rowWidget(line), before.value(line + 10).data());
            QCOMPARE(body.rowWidget(line)->objectName(), QStringLiteral("item_%1").arg(line));
            QVERIFY(placed.contains(std::make_pair(line, line + 10)));
            QCOMPARE(body.rowWidget(line)->geometry().top(),
                int(body.lineTop(line)) - body.verticalScrollBar()->value());
        }
        // Deferred deletions wait for an event loop, which this test does not run, so they are
        // delivered by hand before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int gone = 0;
        for (const QPointer<QWidget>& widget : before)
            gone += widget ? 0 : 1;
        QCOMPARE(gone, before.size() - body.builtRowCount() + 1);
    }

    void fewRowsBuildThemAll()
    {
        TableBodyView body;
        body.resize(600, 480);
        body.show();
        body.setRows(3, 48, [](int, QWidget* parent) { return new QWidget(parent); });
        QCOMPARE(body.builtRowCount(), 3);
        body.setRows(0, 48, [](int, QWidget* parent) { return new QWidget(parent); });
        QCOMPARE(body.builtRowCount(), 0);
    }
};

QTEST_MAIN(TestTableBodyView)
#include "test_table_body_view.moc"
