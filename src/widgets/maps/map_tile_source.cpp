/*
 * Stores the state before announcing it, so slots that call state() see the new value.
 */
#include "widgets/maps/map_tile_source.h"

namespace zentavo {

MapTileSource::MapTileSource(QObject* parent)
    : QObject(parent)
{
}

MapTileSource::~MapTileSource() = default;

void MapTileSource::setState(State state)
{
    state_ = state;
    Q_EMIT stateChanged(state);
}

} // namespace zentavo

#include "moc_map_tile_source.cpp"
