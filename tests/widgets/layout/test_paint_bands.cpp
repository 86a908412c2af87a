/*
 * Checks how PaintBands::ofFrame() cuts a region into bands for painting. The first test rebuilds
 * the region from the bands and checks overlap, height, coverage and number; the second gives it a
 * large region, which must come back as its own rectangles.
 */
#include "widgets/layout/paint_bands.h"

#include <QRegion>
#include <QtTest>

using namespace zentavo;

class TestPaintBands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An outline's bands cover the region exactly, once, and are short only across the
    // frame's first and last lines, where its round corners lie.
    void anOutlinesBandsAreShortOnlyAcrossTheFramesEdges_data()
    {
        QTest::addColumn<QRegion>("region");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("bands");
        const QRect square(0, 0, 144, 144);
        QTest::newRow("the whole square") << QRegion(square) << square << 6;
        QTest::newRow("a stretch of a side") << QRegion(140, 50, 4, 20) << square << 1;
        QTest::newRow("round the top right corner") << QRegion(120, 0, 24, 20) << square << 2;
        QTest::newRow("round the bottom left corner") << QRegion(0, 120, 24, 24) << square << 2;
        // The ring is 4 px wide: 144 less 4 on either side leaves the hole of 136. Beside the hole
        // the region has two separate stretches on each line, so it needs more bands than the
        // whole square.
        QTest::newRow("the border's ring")
            << QRegion(square).subtracted(QRegion(4, 4, 136, 136)) << square << 14;
        QTest::newRow("a square of an odd side") << QRegion(0, 0, 151, 151) << QRect(0, 0, 151, 151) << 7;
        QTest::newRow("a frame lower down") << QRegion(10, 50, 144, 144) << QRect(10, 50, 144, 144) << 6;
    }
    void anOutlinesBandsAreShortOnlyAcrossTheFramesEdges()
    {
        QFETCH(QRegion, region);
        QFETCH(QRect, frame);
        QFETCH(int, bands);
        const QList<QRect> cut = PaintBands::ofFrame(region, frame);
        QRegion covered;
        for (const QRect& band : cut) {
            // Tested before the band is added; afterwards each band would meet itself in the
            // covered region.
            QVERIFY(!covered.intersects(band));
            covered += band;
            // QRect::bottom() is the last line inside, 143 for a frame 144 high from 0. A band is
            // near an edge if it starts within the first outlineLines lines or ends within the
            // last.
            const bool nearEdge = band.top() < frame.top() + PaintBands::outlineLines
                || band.bottom() > frame.bottom() - PaintBands::outlineLines;
            QVERIFY2(band.height() <= (nearEdge ? PaintBands::outlineLines : PaintBands::sideLines),
                qPrintable(QStringLiteral("%1..%2").arg(band.top()).arg(band.bottom())));
        }
        // The exclusive or holds lines missed as well as lines painted outside the region, so it
        // must be empty.
        QVERIFY(covered.xored(region).isEmpty());
        QCOMPARE(cut.size(), bands);
    }

    // A large repaint (a whole page) is painted as it stands, where Qt's painting threads pay.
    void aLargeRegionIsPaintedAsItStands()
    {
        const QRegion page = QRegion(0, 0, 400, 300) + QRegion(0, 300, 200, 100);
        QCOMPARE(PaintBands::ofFrame(page, QRect(0, 0, 400, 400)), QList<QRect>(page.begin(), page.end()));
    }
};

QTEST_MAIN(TestPaintBands)
#include "test_paint_bands.moc"
