#include "services/google_map_tile_service.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/document_map.h"
#include "foundation/json_codec.h"

namespace zentavo {

namespace {
QString reasonForStatus(int status)
{
    switch (status) {
    case 401:
        return QStringLiteral("expired");
    case 403:
        return QStringLiteral("forbidden");
    case 429:
        return QStringLiteral("rateLimitExceeded");
    default:
        return QStringLiteral("unknown");
    }
}
} // namespace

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

GoogleTileApiException GoogleMapTileService::classifyResponse(
    int status, const std::optional<QByteArray>& body)
{
    QString message = body ? QString::fromUtf8(*body) : QStringLiteral("HTTP %1").arg(status);
    std::optional<QString> reason;
    if (body && !body->isEmpty()) {
        try {
            const DocumentValue parsed = JsonCodec::parse(*body);
            const DocumentValue error
                = parsed.isMap() ? parsed.toMap().value(QStringLiteral("error")) : DocumentValue();
            const DocumentMap fields = error.isMap() ? error.toMap() : DocumentMap {};
            const DocumentValue errors = fields.value(QStringLiteral("errors"));
            if (errors.isList() && !errors.toList().isEmpty() && errors.toList().first().isMap()) {
                const DocumentValue first = errors.toList().first().toMap().value(QStringLiteral("reason"));
                if (first.isText())
                    reason = first.toText();
            }
            const DocumentValue text = fields.value(QStringLiteral("message"));
            if (text.isText())
                message = text.toText();
        } catch (const std::exception&) {
            // An unreadable body stays the message; the status decides the reason.
        }
    }
    const QString chosen = reason.value_or(reasonForStatus(status));
    return GoogleTileApiException(chosen, GoogleTileApiException::actionFor(chosen), message);
}

} // namespace zentavo
