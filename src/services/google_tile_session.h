#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>

#include <optional>

namespace zentavo {

// A session of the 2D map-tile web service; tile addresses carry its token.
struct GoogleTileSession {
    QString session;
    Timestamp expiry {};
    int tileWidth = 256;
    int tileHeight = 256;
    QString imageFormat = QStringLiteral("png");

    // {"session", "expiry" (ms since the epoch), "tileWidth", "tileHeight", "imageFormat"}.
    DocumentMap toJson() const;
    // None unless all five keys are there with values of their kinds.
    static std::optional<GoogleTileSession> fromJson(const DocumentMap& json);

    bool operator==(const GoogleTileSession&) const = default;
};

} // namespace zentavo
