#pragma once

#include <QHashFunctions>

namespace zentavo {

// One 256-pixel square of the web-Mercator world at a whole zoom level.
struct MapTileKey {
    int zoom = 0;
    int x = 0;
    int y = 0;

    bool operator==(const MapTileKey&) const = default;
};

inline size_t qHash(const MapTileKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.zoom, key.x, key.y);
}

} // namespace zentavo
