#pragma once

#include "widgets/maps/map_tile_key.h"

#include <QHash>
#include <QImage>

#include <list>

namespace zentavo {

// The desktop map's tiles in memory, with the moment each arrived (for its fade-in). Bounded
// by the bytes of its images: the least recently used tile goes first.
class MapTileCache {
public:
    static constexpr qint64 defaultBudgetBytes = 64LL * 1024 * 1024;

    struct Entry {
        QImage image;
        qint64 arrivedMs = 0;
    };

    explicit MapTileCache(qint64 budgetBytes = defaultBudgetBytes);

    // The tile, marked as used now; nullptr when it is not kept.
    const Entry* find(const MapTileKey& key);
    bool contains(const MapTileKey& key) const { return entries_.contains(key); }
    void insert(const MapTileKey& key, QImage image, qint64 arrivedMs);
    void clear();
    int count() const { return int(entries_.size()); }
    qint64 bytes() const { return bytes_; }

private:
    struct Slot {
        Entry entry;
        std::list<MapTileKey>::iterator use;
    };

    qint64 budget_;
    qint64 bytes_ = 0;
    QHash<MapTileKey, Slot> entries_;
    // Most recently used first.
    std::list<MapTileKey> order_;
};

} // namespace zentavo
