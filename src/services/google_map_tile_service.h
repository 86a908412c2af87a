#pragma once

#include "services/google_tile_session.h"

#include <QString>

namespace zentavo {

// The addresses of the 2D map tiles. The base address is a setting of the build and the key
// comes from the build configuration; an address therefore holds the key and is never logged.
class GoogleMapTileService {
public:
    // The key defaults to the configuration's "googleMapsTileApiKey".
    explicit GoogleMapTileService(QString baseUrl);
    GoogleMapTileService(QString baseUrl, QString apiKey);

    // <base>/v1/2dtiles/<zoom>/<x>/<y>?session=<token>&key=<key>
    QString tileUrl(const GoogleTileSession& session, int x, int y, int zoom) const;

private:
    QString baseUrl_;
    QString apiKey_;
};

} // namespace zentavo
