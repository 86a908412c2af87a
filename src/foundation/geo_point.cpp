#include "foundation/geo_point.h"

#include "foundation/document_value.h"

#include <QHashFunctions>

namespace zentavo {

QString GeoPoint::toString() const
{
    return QStringLiteral("GeoPoint(%1, %2)")
        .arg(DocumentValue::doubleText(latitude), DocumentValue::doubleText(longitude));
}

size_t GeoPoint::hash(size_t seed) const
{
    // 0.0 and -0.0 compare equal, so they must hash alike.
    return qHashMulti(seed, latitude == 0.0 ? 0.0 : latitude, longitude == 0.0 ? 0.0 : longitude);
}

} // namespace zentavo
