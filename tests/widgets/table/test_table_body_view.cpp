#include "widgets/table/table_body_view.h"

#include <QLabel>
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
