#include "services/google_roadmap_tile_provider.h"

namespace zentavo {

GoogleRoadmapTileProvider::GoogleRoadmapTileProvider(
    const GoogleMapTileService& service, GoogleTileSession session)
    : service_(&service)
    , session_(std::move(session))
{
}

HttpRequest GoogleRoadmapTileProvider::getImage(int x, int y, int zoom) const
{
    HttpRequest request;
    request.url = QUrl(service_->tileUrl(session_, x, y, zoom));
    request.headers = headers_;
    return request;
}

} // namespace zentavo
