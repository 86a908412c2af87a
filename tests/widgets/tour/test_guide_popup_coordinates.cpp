/*
 * Checks GuidePopupCoordinates::calc() as plain arithmetic: each row gives a target rectangle and
 * the narrow flag, and expects the popup edges that get pinned. Left and top are distances from
 * the window's left and top, right and bottom are distances from the opposite edges, and an unset
 * edge is left free. Where the popup stands beside, above or below the target, the gap is 20.
 */
#include "widgets/tour/guide_popup_coordinates.h"

#include <QtTest>

using namespace zentavo;

// Lets the struct travel through QVariant, which the data table's column and QFETCH rely on.
Q_DECLARE_METATYPE(GuidePopupCoordinates)

namespace {
using Offset = std::optional<double>;
// The order is left, top, right, bottom, unlike QRectF's x, y, width, height in the same rows.
GuidePopupCoordinates at(Offset left, Offset top, Offset right, Offset bottom)
{
    return { .left = left, .top = top, .right = right, .bottom = bottom };
}
constexpr std::nullopt_t none = std::nullopt;
} // namespace

class TestGuidePopupCoordinates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // All on a window of 1000 x 800 (centre 500, 400).
    void placesThePopupByTheTargetsRegion_data()
    {
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<GuidePopupCoordinates>("expected");
        // The target ends at x 200 and y 140, so the gap of 20 gives left 220 and top 160.
        QTest::newRow("top left: below, to the right")
            << QRectF(100, 100, 100, 40) << false << at(220, 160, none, none);
        QTest::newRow("top right: below, to the left")
            << QRectF(700, 100, 100, 40) << false << at(none, 160, 320, none);
        QTest::newRow("bottom left: above, to the right")
            << QRectF(100, 600, 100, 40) << false << at(220, none, none, 220);
        // Measured from the far edges: right is 1000 - 700 + 20 = 320 and bottom is 800 - 600 + 20
        // = 220.
        QTest::newRow("bottom right: above, to the left")
            << QRectF(700, 600, 100, 40) << false << at(none, none, 320, 220);
        // The target crosses the window's middle height, so top is its own centre, 380 + 20 = 400,
        // with no gap added.
        QTest::newRow("middle left: at half height")
            << QRectF(100, 380, 100, 40) << false << at(220, 400, none, none);
        QTest::newRow("middle right: at half height")
            << QRectF(700, 380, 100, 40) << false << at(none, 400, 320, none);
        QTest::newRow("top centred: below, from the middle")
            << QRectF(450, 100, 100, 40) << false << at(500, 160, none, none);
        QTest::newRow("dead centre: below, from the middle")
            << QRectF(450, 380, 100, 40) << false << at(500, 440, none, none);
        QTest::newRow("bottom centred: above, from the middle")
            << QRectF(450, 600, 100, 40) << false << at(500, none, none, 220);
        // The target crosses the middle line but its centre, 50 + 350 = 400, lies left of 500, so
        // the popup's left edge starts there. The next row mirrors it: centre 600, right 1000 -
        // 600 = 400.
        QTest::newRow("wide top left: below, from its centre")
            << QRectF(50, 100, 700, 40) << false << at(400, 160, none, none);
        QTest::newRow("wide bottom right: above, from its centre")
            << QRectF(250, 600, 700, 40) << false << at(none, none, 400, 220);
        QTest::newRow("tall upper left: beside at its centre height")
            << QRectF(100, 50, 100, 600) << false << at(220, 350, none, none);
        // The centre height is 170 + 300 = 470, in the lower half, so the bottom edge is pinned at
        // 800 - 470 = 330.
        QTest::newRow("tall lower right: beside at its centre height")
            << QRectF(700, 170, 100, 600) << false << at(none, none, 320, 330);
        QTest::newRow("tall and wide: below, never beside")
            << QRectF(0, 0, 700, 600) << false << at(350, 620, none, none);
        // Narrow pins both sides at 0, which is not the same as leaving them unset; only the
        // vertical edge still depends on the target.
        QTest::newRow("narrow, top half: spans, below")
            << QRectF(100, 100, 100, 40) << true << at(0, 160, 0, none);
        QTest::newRow("narrow, top right: spans, below")
            << QRectF(700, 100, 100, 40) << true << at(0, 160, 0, none);
        QTest::newRow("narrow, bottom: spans, above")
            << QRectF(100, 600, 100, 40) << true << at(0, none, 0, 220);
        QTest::newRow("narrow, middle left: at half height")
            << QRectF(100, 380, 100, 40) << true << at(0, 400, 0, none);
        QTest::newRow("narrow, dead centre: below")
            << QRectF(450, 380, 100, 40) << true << at(0, 440, 0, none);
    }
    void placesThePopupByTheTargetsRegion()
    {
        QFETCH(QRectF, target);
        QFETCH(bool, narrow);
        QFETCH(GuidePopupCoordinates, expected);
        const GuidePopupCoordinates c = GuidePopupCoordinates::calc(target, narrow, 1000, 800);
        // Comparing edge by edge makes a failure name the wrong one, and an unset edge never
        // equals 0.
        QCOMPARE(c.left, expected.left);
        QCOMPARE(c.top, expected.top);
        QCOMPARE(c.right, expected.right);
        QCOMPARE(c.bottom, expected.bottom);
    }
};

QTEST_GUILESS_MAIN(TestGuidePopupCoordinates)
#include "test_guide_popup_coordinates.moc"
