/*
 * Checks two small layout helpers: a wrapper that reports its size through a callback after
 * layout, and a labelled wrapper that steps aside when there is no label. The size reports are
 * gathered in a list, so both their values and their number can be tested.
 */
#include "widgets/layout/labeled_container.h"
#include "widgets/layout/measure_size.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

class TestMeasureSize : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reportsTheFirstLayoutAndEveryChangeAfterIt()
    {
        QWidget window;
        auto* content = new QLabel(QStringLiteral("content"), &window);
        QList<QSize> reports;
        QWidget* measured
            = UIExtension::wrapMeasureSize(content, [&](const QSize& size) { reports.append(size); });
        window.show();
        measured->resize(200, 100);
        // Reported in a later turn, never during the layout itself.
        QVERIFY(reports.isEmpty());
        // Waits for the last report to match, not for a number of reports, as showing the window
        // may report another size first.
        QTRY_VERIFY(!reports.isEmpty() && reports.last() == QSize(200, 100));
        const qsizetype reported = reports.size();
        // The same size again must add no report, even after the events have run.
        measured->resize(200, 100);
        QCoreApplication::processEvents();
        QCOMPARE(reports.size(), reported);
        measured->resize(560, 100);
        QTRY_COMPARE(reports.size(), reported + 1);
        QCOMPARE(reports.last(), QSize(560, 100));
    }

    void wrapLabelWithoutALabelGivesTheViewItself()
    {
        QLabel view(QStringLiteral("v"));
        QCOMPARE(LabeledContainer::wrapLabel(&view, std::nullopt), &view);
        QWidget parent;
        auto* inner = new QLabel(QStringLiteral("v"), &parent);
        QWidget* wrapped = LabeledContainer::wrapLabel(inner, QStringLiteral("Mode"));
        QVERIFY(wrapped != inner);
        QVERIFY(wrapped->findChildren<QLabel*>().size() == 2);
        // The label must come first among the children, before the wrapped view.
        QCOMPARE(wrapped->findChildren<QLabel*>().first()->text(), QStringLiteral("Mode"));
    }
};

QTEST_MAIN(TestMeasureSize)
#include "test_measure_size.moc"
