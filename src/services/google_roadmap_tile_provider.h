#pragma once

#include "cloud/http_request.h"
#include "services/google_map_tile_service.h"
#include "services/google_tile_session.h"

namespace zentavo {

// The desktop map's tile source for one tile session: each tile is fetched from the address
// the tile service gives for the session. The request is handed to the map's HTTP client and
// never logged, since its address carries the key.
class GoogleRoadmapTileProvider {
public:
    GoogleRoadmapTileProvider(const GoogleMapTileService& service, GoogleTileSession session);

    HttpRequest getImage(int x, int y, int zoom) const;
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return headers_; }

private:
    const GoogleMapTileService* service_;
    GoogleTileSession session_;
    QList<QPair<QByteArray, QByteArray>> headers_;
};

} // namespace zentavo
