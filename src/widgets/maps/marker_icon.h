#pragma once

#include <QByteArray>

namespace zentavo {

// A map-marker picture: PNG bytes drawn at `pixelRatio`, shown by the map at its logical size.
struct MarkerIcon {
    QByteArray png;
    double logicalWidth = 0;
    double logicalHeight = 0;
    double pixelRatio = 1;
};

} // namespace zentavo
