#include "services/google_map_tile_service.h"

#include "foundation/app_shared_preferences.h"

namespace zentavo {

GoogleMapTileService::GoogleMapTileService(QString baseUrl)
    : GoogleMapTileService(std::move(baseUrl), AppSharedPreferences::googleMapsTileApiKey())
{
}

GoogleMapTileService::GoogleMapTileService(QString baseUrl, QString apiKey)
    : baseUrl_(std::move(baseUrl))
    , apiKey_(std::move(apiKey))
{
}

QString GoogleMapTileService::tileUrl(const GoogleTileSession& session, int x, int y, int zoom) const
{
    return baseUrl_ + QStringLiteral("/v1/2dtiles/%1/%2/%3?session=").arg(zoom).arg(x).arg(y)
        + session.session + QStringLiteral("&key=") + apiKey_;
}

} // namespace zentavo
