#pragma once

#include "foundation/document_map.h"

#include <QString>

#include <optional>

// Reading the claims of a three-part token without checking its signature (the
// backend checks it; the client only looks).
namespace zentavo::jwt_payload {

// The middle part as a JSON object: base64url, padded with "==" or "=" when its
// length modulo 4 is 2 or 3, then UTF-8 JSON. None for anything but three parts
// or a part that does not decode to an object.
std::optional<DocumentMap> decode(const QString& token);

} // namespace zentavo::jwt_payload
