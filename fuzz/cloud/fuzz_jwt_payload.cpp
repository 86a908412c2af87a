// A token's payload as read from any text (tokens come back from the sign-in service and
// from files): a map or nothing; a token remade from the map's JSON reads as the same map.

#include "fuzz/fuzz_target.h"

#include "cloud/jwt_payload.h"
#include "foundation/json_codec.h"

using namespace zentavo;

ZENTAVO_FUZZ_TARGET(jwt_payload)
{
    const auto payload = jwt_payload::decode(fuzz::text(data, size));
    if (!payload)
        return 0;
    const QByteArray middle = JsonCodec::serialize(DocumentValue(*payload))
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const auto again
        = jwt_payload::decode(QStringLiteral("e30.") + QString::fromLatin1(middle) + QStringLiteral(".sig"));
    ZENTAVO_FUZZ_CHECK(again && again->identical(*payload));
    return 0;
}
