#include "services/google_tile_session.h"

namespace zentavo {

DocumentMap GoogleTileSession::toJson() const
{
    return DocumentMap { { QStringLiteral("session"), session },
        { QStringLiteral("expiry"), expiry.toMillisecondsSinceEpoch() },
        { QStringLiteral("tileWidth"), qint64(tileWidth) },
        { QStringLiteral("tileHeight"), qint64(tileHeight) },
        { QStringLiteral("imageFormat"), imageFormat } };
}

std::optional<GoogleTileSession> GoogleTileSession::fromJson(const DocumentMap& json)
{
    const DocumentValue token = json.value(QStringLiteral("session"));
    const DocumentValue expiry = json.value(QStringLiteral("expiry"));
    const DocumentValue width = json.value(QStringLiteral("tileWidth"));
    const DocumentValue height = json.value(QStringLiteral("tileHeight"));
    const DocumentValue format = json.value(QStringLiteral("imageFormat"));
    if (!token.isText() || !expiry.isInteger() || !width.isInteger() || !height.isInteger()
        || !format.isText())
        return std::nullopt;
    return GoogleTileSession { token.toText(), Timestamp::fromMillisecondsSinceEpoch(expiry.toInteger()),
        int(width.toInteger()), int(height.toInteger()), format.toText() };
}

} // namespace zentavo
