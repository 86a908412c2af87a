#include "foundation/polyline_smoother.h"

#include <algorithm>

namespace zentavo {

namespace {

double spline(double p0, double p1, double p2, double p3, double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return 0.5
        * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2
            + (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

} // namespace

QList<MapLatLng> PolylineSmoother::catmullRom(const QList<MapLatLng>& points)
{
    const qsizetype n = points.size();
    if (n < 3)
        return points;
    QList<MapLatLng> out;
    out.reserve(samplesPerSegment * (n - 1) + 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const MapLatLng& p0 = points[std::max<qsizetype>(i - 1, 0)];
        const MapLatLng& p1 = points[i];
        const MapLatLng& p2 = points[i + 1];
        const MapLatLng& p3 = points[std::min<qsizetype>(i + 2, n - 1)];
        for (int s = 0; s < samplesPerSegment; ++s) {
            const double t = static_cast<double>(s) / samplesPerSegment;
            out.append({ spline(p0.latitude, p1.latitude, p2.latitude, p3.latitude, t),
                spline(p0.longitude, p1.longitude, p2.longitude, p3.longitude, t) });
        }
    }
    out.append(points.last());
    return out;
}

} // namespace zentavo
