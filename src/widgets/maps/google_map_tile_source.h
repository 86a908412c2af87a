#pragma once

#include "services/google_tile_session.h"
#include "widgets/maps/map_tile_source.h"

#include <QSet>

#include <optional>

namespace zentavo {

class GoogleMapTileService;
class HttpClient;

// Road-map tiles of the map-tile web service: a session first (the source is loading until
// it comes, failed when it cannot be had, and not tried again by itself), then each tile at
// the service's address for the session, through the program's HTTP client. A tile refused
// with 401 means the session expired: the source drops it and gets a new one; any other
// failure leaves that tile unanswered.
class GoogleMapTileSource : public MapTileSource {
    Q_OBJECT

public:
    static inline const QString attributionText = QStringLiteral("Google Maps");

    GoogleMapTileSource(GoogleMapTileService& service, HttpClient& http, QObject* parent = nullptr);

    void load() override;
    void fetch(const MapTileKey& key) override;
    QString attribution() const override { return attributionText; }

    // "ZentavoMapRenderer/1.0 (<package id>)": names the renderer and the program.
    static QByteArray userAgent();

private:
    void tileFailed(int status);

    GoogleMapTileService& service_;
    HttpClient& http_;
    std::optional<GoogleTileSession> session_;
    // Counts the sessions asked for, so an answer to an older request is dropped.
    quint64 generation_ = 0;
};

} // namespace zentavo
