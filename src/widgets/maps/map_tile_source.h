#pragma once

#include "widgets/maps/map_tile_key.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace zentavo {

// Where the desktop map's tiles come from. A source may need to get ready first (the tile
// service's session); the map shows a spinner while it is loading and an error view with a
// retry button when it failed. Tiles come back through tileLoaded, possibly before fetch
// returns; a tile that cannot be had is never answered, and the map leaves it empty.
class MapTileSource : public QObject {
    Q_OBJECT

public:
    enum class State { loading, ready, failed };

    ~MapTileSource() override;

    State state() const { return state_; }
    // Starts (or starts again, after a failure) getting ready.
    virtual void load() = 0;
    // Asks for one tile of the current readiness; ignored while not ready.
    virtual void fetch(const MapTileKey& key) = 0;
    // The credit the map shows over its bottom left corner; empty for none.
    virtual QString attribution() const { return {}; }

Q_SIGNALS:
    // The state changed; a source that became ready again after a renewal forgets every tile
    // it answered before (the map drops them too).
    void stateChanged(zentavo::MapTileSource::State state);
    void tileLoaded(zentavo::MapTileKey key, QImage image);

protected:
    explicit MapTileSource(QObject* parent = nullptr);
    void setState(State state);

private:
    State state_ = State::loading;
};

} // namespace zentavo
