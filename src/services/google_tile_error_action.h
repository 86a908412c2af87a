#pragma once

#include <QString>

namespace zentavo {

// What the caller of the map-tile service does about a failed request.
enum class GoogleTileErrorAction {
    sessionExpired, // the session must be replaced
    rateLimited, // may be tried again after a wait
    nonRetryable, // not tried again
};

inline QString name(GoogleTileErrorAction action)
{
    switch (action) {
    case GoogleTileErrorAction::sessionExpired:
        return QStringLiteral("sessionExpired");
    case GoogleTileErrorAction::rateLimited:
        return QStringLiteral("rateLimited");
    case GoogleTileErrorAction::nonRetryable:
        break;
    }
    return QStringLiteral("nonRetryable");
}

} // namespace zentavo
