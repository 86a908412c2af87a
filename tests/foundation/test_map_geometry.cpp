/*
 * Checks three pieces of map geometry: fitting a camera to positions, smoothing a polyline, and
 * bringing coordinates into range. The fit and the normalisation are table driven, with a _data
 * slot filling the rows that the slot of the same name fetches. The smoothing slots use fixed
 * point lists and compare sizes, positions and one point on the curve.
 */
#include "foundation/map_bounds_calculator.h"
#include "foundation/polyline_smoother.h"

#include <QTest>

#include <cmath>

using namespace zentavo;

// Lets the fit travel through a QTest data column, which stores its values as meta types.
Q_DECLARE_METATYPE(zentavo::MapCameraFit)

namespace QTest {
// Gives QCOMPARE readable coordinates in a failure message. QTest releases the text with delete[],
// so it has to be a qstrdup copy and not a pointer into the temporary byte array.
template <> char* toString(const zentavo::MapLatLng& p)
{
    return qstrdup(p.toString().toUtf8().constData());
}
} // namespace QTest

class TestMapGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void calculate_data()
    {
        QTest::addColumn<QList<MapLatLng>>("positions");
        QTest::addColumn<MapCameraFit>("fit");
        const double nan = std::nan("");
        QTest::newRow("empty") << QList<MapLatLng> {} << MapCameraFit(MapCameraFitNone {});
        QTest::newRow("one") << QList<MapLatLng> { { 1, 2 } }
                             << MapCameraFit(MapCameraFitPoint { { 1, 2 }, 15 });
        // Identical positions span no area, so they give the same point fit at 15 as a single
        // position.
        QTest::newRow("three identical") << QList<MapLatLng> { { 5, 6 }, { 5, 6 }, { 5, 6 } }
                                         << MapCameraFit(MapCameraFitPoint { { 5, 6 }, 15 });
        // Each axis is taken on its own: latitudes 10 and 12 and longitudes 20 and 18 give the
        // corners (10, 18) and (12, 20), neither of which is an input.
        QTest::newRow("two corners") << QList<MapLatLng> { { 10, 20 }, { 12, 18 } }
                                     << MapCameraFit(MapCameraFitBounds { { 10, 18 }, { 12, 20 } });
        QTest::newRow("NaN moves no bound") << QList<MapLatLng> { { 10, 20 }, { nan, nan }, { 12, 18 } }
                                            << MapCameraFit(MapCameraFitBounds { { 10, 18 }, { 12, 20 } });
    }
    void calculate()
    {
        QFETCH(QList<MapLatLng>, positions);
        QFETCH(MapCameraFit, fit);
        QVERIFY(MapBoundsCalculator::calculate(positions) == fit);
    }

    void catmullRomOfTwoPointsIsUnchanged()
    {
        const QList<MapLatLng> two { { 1, 1 }, { 2, 3 } };
        QCOMPARE(PolylineSmoother::catmullRom(two), two);
    }

    void catmullRomPassesThroughTheInputs()
    {
        const QList<MapLatLng> three { { 0, 0 }, { 1, 2 }, { 3, 1 } };
        const QList<MapLatLng> out = PolylineSmoother::catmullRom(three);
        // Two segments of 8 steps plus the starting point give 17 points, which puts the inputs at
        // indexes 0, 8 and 16.
        QCOMPARE(out.size(), 17);
        QCOMPARE(out[0], three[0]);
        QCOMPARE(out[8], three[1]);
        QCOMPARE(out[16], three[2]);
        // Between the inputs the curve is not a straight copy of either end.
        QVERIFY(out[4].latitude > 0 && out[4].latitude < 1);
    }

    void normalisation_data()
    {
        QTest::addColumn<MapLatLng>("in");
        QTest::addColumn<MapLatLng>("out");
        // Latitude is clamped, 95 to 90, while longitude wraps, 190 - 360 = -170.
        QTest::newRow("95, 190") << MapLatLng { 95, 190 } << MapLatLng { 90, -170 };
        // The longitude range is half open: -180 belongs to it and 180 does not.
        QTest::newRow("180 wraps to -180") << MapLatLng { 0, 180 } << MapLatLng { 0, -180 };
        QTest::newRow("-180 stays") << MapLatLng { -91, -180 } << MapLatLng { -90, -180 };
        QTest::newRow("-540") << MapLatLng { 10, -540 } << MapLatLng { 10, -180 };
        QTest::newRow("inside") << MapLatLng { 45.5, 179.5 } << MapLatLng { 45.5, 179.5 };
    }
    void normalisation()
    {
        QFETCH(MapLatLng, in);
        QFETCH(MapLatLng, out);
        QCOMPARE(in.normalized(), out);
    }
};

QTEST_GUILESS_MAIN(TestMapGeometry)
#include "test_map_geometry.moc"
