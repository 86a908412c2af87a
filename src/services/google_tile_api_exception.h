#pragma once

#include "foundation/exception.h"
#include "services/google_tile_error_action.h"

#include <QString>

namespace zentavo {

// A classified failure of the map-tile web service. Its message is the text form
// "GoogleTileApiException: <reason> (GoogleTileErrorAction.<action>): <message>".
class GoogleTileApiException : public Exception {
public:
    GoogleTileApiException(QString reason, GoogleTileErrorAction action, QString message);

    // The action a reason calls for: "expired" a new session, "quotaExceeded" and
    // "rateLimitExceeded" a wait, anything else nothing.
    static GoogleTileErrorAction actionFor(const QString& reason);

    const QString& reason() const noexcept { return reason_; }
    GoogleTileErrorAction action() const noexcept { return action_; }
    const QString& detail() const noexcept { return detail_; }

private:
    QString reason_;
    GoogleTileErrorAction action_;
    QString detail_;
};

} // namespace zentavo
