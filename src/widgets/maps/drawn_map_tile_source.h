#pragma once

#include "widgets/maps/map_tile_source.h"

namespace zentavo {

// Tiles painted here, without any service: a plain ground, a graticule whose spacing follows
// the zoom with its degrees written along it, and faint tile edges. Ready at once; for
// machines without a tile service (the local development settings).
class DrawnMapTileSource : public MapTileSource {
    Q_OBJECT

public:
    explicit DrawnMapTileSource(QObject* parent = nullptr);

    void load() override;
    void fetch(const MapTileKey& key) override;

    // The tile's picture, 256 by 256.
    static QImage paintTile(const MapTileKey& key);
    // The graticule's spacing in degrees at a zoom level: about two lines a tile.
    static double gridStep(int zoom);
};

} // namespace zentavo
