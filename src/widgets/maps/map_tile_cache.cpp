/*
 * Keeps tile images within a byte budget by pairing a hash, which finds a tile, with a list in
 * order of use, whose back is evicted first. Each slot holds its key's list iterator, so both
 * containers must change together.
 */
#include "widgets/maps/map_tile_cache.h"

namespace zentavo {

MapTileCache::MapTileCache(qint64 budgetBytes)
    : budget_(budgetBytes)
{
}

const MapTileCache::Entry* MapTileCache::find(const MapTileKey& key)
{
    auto found = entries_.find(key);
    if (found == entries_.end())
        return nullptr;
    // Splicing relinks the node without invalidating the iterator kept in the slot.
    order_.splice(order_.begin(), order_, found->use);
    return &found->entry;
}

void MapTileCache::insert(const MapTileKey& key, QImage image, qint64 arrivedMs)
{
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        bytes_ -= found->entry.image.sizeInBytes();
        order_.erase(found->use);
        entries_.erase(found);
    }
    bytes_ += image.sizeInBytes();
    order_.push_front(key);
    entries_.insert(key, Slot { Entry { std::move(image), arrivedMs }, order_.begin() });
    // Stopping at one entry keeps the newest tile even when it alone exceeds the budget.
    while (bytes_ > budget_ && order_.size() > 1) {
        const MapTileKey oldest = order_.back();
        order_.pop_back();
        auto gone = entries_.find(oldest);
        bytes_ -= gone->entry.image.sizeInBytes();
        entries_.erase(gone);
    }
}

void MapTileCache::clear()
{
    entries_.clear();
    order_.clear();
    bytes_ = 0;
}

} // namespace zentavo
