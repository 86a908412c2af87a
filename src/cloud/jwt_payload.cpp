#include "cloud/jwt_payload.h"

#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QStringList>

namespace zentavo::jwt_payload {

std::optional<DocumentMap> decode(const QString& token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    QByteArray payload = parts.at(1).toLatin1();
    payload.replace('-', '+').replace('_', '/');
    if (payload.size() % 4 == 2) {
        payload += "==";
    } else if (payload.size() % 4 == 3) {
        payload += "=";
    }
    const auto bytes = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        const DocumentValue value = JsonCodec::parse(*bytes);
        if (value.isMap()) {
            return value.toMap();
        }
    } catch (const Exception&) {
    }
    return std::nullopt;
}

} // namespace zentavo::jwt_payload
