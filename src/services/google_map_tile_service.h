#pragma once

#include "services/google_tile_api_exception.h"
#include "services/google_tile_session.h"

#include <QByteArray>

#include <QString>

#include <optional>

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

    // The failure a reply stands for: the reason and message of the reply's JSON error when it
    // has them, else a reason from the status (401 "expired", 403 "forbidden", 429
    // "rateLimitExceeded", otherwise "unknown"). Without a body the message is "HTTP <status>".
    static GoogleTileApiException classifyResponse(int status, const std::optional<QByteArray>& body);

private:
    QString baseUrl_;
    QString apiKey_;
};

} // namespace zentavo
