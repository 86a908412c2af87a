#pragma once

#include <QString>

namespace zentavo {

// A session of the 2D map-tile web service; tile addresses carry its token.
struct GoogleTileSession {
    QString session;

    bool operator==(const GoogleTileSession&) const = default;
};

} // namespace zentavo
