/*
 * Turns a session into tile images: load asks the service for a session, fetch builds each request
 * from it, and a reply that decodes leaves as tileLoaded. Both run as detached coroutines that
 * carry the generation current when they began, and drop their answer if it has moved on or the
 * source is gone. A tile without an image goes to tileFailed, which may run load again.
 */
#include "widgets/maps/google_map_tile_source.h"

#include "cloud/http_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/document_map.h"
#include "services/google_map_tile_service.h"
#include "services/google_roadmap_tile_provider.h"
#include "services/google_tile_api_exception.h"

#include <QCoreApplication>
#include <QPointer>

#include <QCoro/QCoroTask>

namespace zentavo {

GoogleMapTileSource::GoogleMapTileSource(GoogleMapTileService& service, HttpClient& http, QObject* parent)
    : MapTileSource(parent)
    , service_(service)
    , http_(http)
{
}

QByteArray GoogleMapTileSource::userAgent()
{
    const DocumentValue* package = AppSharedPreferences::env().find(QStringLiteral("androidPackageName"));
    const QString id = package && package->isText() && !package->toText().isEmpty()
        ? package->toText()
        : QCoreApplication::applicationName();
    return QByteArrayLiteral("ZentavoMapRenderer/1.0 (") + id.toUtf8() + ')';
}

void GoogleMapTileSource::load()
{
    // Without a session, fetch ignores requests until the new one arrives.
    session_.reset();
    // Raising the generation also disowns tile replies still in flight. When several tiles of one
    // session come back expired, the first starts the renewal and the others are dropped.
    const quint64 generation = ++generation_;
    setState(State::loading);
    // The coroutine takes parameters instead of captures because parameters are copied into its
    // frame, while captures would end with the temporary lambda at the first suspension. The
    // service is still a reference and must outlive the wait.
    [](QPointer<GoogleMapTileSource> self, GoogleMapTileService& service,
        quint64 generation) -> QCoro::Task<void> {
        const Outcome<GoogleTileSession> outcome = co_await service.getSession();
        if (!self || self->generation_ != generation)
            co_return;
        if (outcome.ok()) {
            self->session_ = outcome.value();
            self->setState(State::ready);
        } else {
            self->setState(State::failed);
        }
    }(this, service_, generation);
}

void GoogleMapTileSource::fetch(const MapTileKey& key)
{
    if (!session_)
        return;
    HttpRequest request = GoogleRoadmapTileProvider(service_, *session_).getImage(key.x, key.y, key.zoom);
    request.headers.append({ QByteArrayLiteral("User-Agent"), userAgent() });
    [](QPointer<GoogleMapTileSource> self, HttpClient& http, HttpRequest request, MapTileKey key,
        quint64 generation) -> QCoro::Task<void> {
        const Outcome<HttpReply> outcome = co_await http.send(std::move(request));
        if (!self || self->generation_ != generation)
            co_return;
        if (outcome.ok() && outcome.value().status == 200) {
            QImage image = QImage::fromData(outcome.value().body);
            if (!image.isNull()) {
                Q_EMIT self->tileLoaded(key, image);
                co_return;
            }
        }
        // Status 0 stands for a request that got no reply; a 200 whose body is not an image
        // arrives here as 200.
        self->tileFailed(outcome.ok() ? outcome.value().status : 0);
    }(this, http_, std::move(request), key, generation_);
}

void GoogleMapTileSource::tileFailed(int status)
{
    const GoogleTileApiException failure = GoogleMapTileService::classifyResponse(status, std::nullopt);
    if (failure.action() != GoogleTileErrorAction::sessionExpired)
        return;
    // The service must drop the refused session before load asks it for one.
    service_.invalidateSession();
    load();
}

} // namespace zentavo

#include "moc_google_map_tile_source.cpp"
