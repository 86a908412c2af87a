/*
 * Shows a two-line ClampedLabel at 160 pixels and checks that a short text passes through
 * untouched while a longer one is cut. The rows give a text and whether it must be cut; the test
 * then reads the wrapped lines back from the label's own text and measures them in the label's
 * font.
 */
#include "widgets/text/clamped_label.h"

#include <QFontMetrics>
#include <QtTest>

using namespace zentavo;

// A name in a table cell: wrapped to its lines, cut with "…" past them, whole in the tooltip.
class TestClampedLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLongNameEndsInAnEllipsisOnItsLastLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("short") << QStringLiteral("Free time") << false;
        QTest::newRow("160 characters")
            << QString(QStringLiteral("Extra screen time for every chore done this week "))
                   .repeated(4)
                   .left(160)
            << true;
        // Without a blank to wrap at, the cut has to fall inside the word.
        QTest::newRow("one long word") << QString(120, QLatin1Char('W')) << true;
    }
    void aLongNameEndsInAnEllipsisOnItsLastLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, clamped);
        ClampedLabel label(text, 2);
        label.resize(160, 200);
        label.show();
        QCoreApplication::processEvents();
        QCOMPARE(label.isClamped(), clamped);
        const QFontMetrics metrics(label.font());
        // The label keeps its wrapping as line feeds in its text, so the lines can be measured one
        // by one.
        const QStringList lines = label.text().split(QLatin1Char('\n'));
        if (!clamped) {
            QCOMPARE(label.text(), text);
            QVERIFY(label.toolTip().isEmpty());
            return;
        }
        QVERIFY(label.text().endsWith(QStringLiteral("…")));
        QVERIFY(lines.size() <= 2);
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= 160, qPrintable(line));
        QVERIFY(label.toolTip().contains(text.left(20)));
        QCOMPARE(label.heightForWidth(160), 2 * metrics.lineSpacing());
    }
};

QTEST_MAIN(TestClampedLabel)
#include "test_clamped_label.moc"
