#include "services/google_tile_api_exception.h"

namespace zentavo {

namespace {
QString textForm(const QString& reason, GoogleTileErrorAction action, const QString& message)
{
    return QStringLiteral("GoogleTileApiException: ") + reason + QStringLiteral(" (GoogleTileErrorAction.")
        + name(action) + QStringLiteral("): ") + message;
}

} // namespace

GoogleTileApiException::GoogleTileApiException(QString reason, GoogleTileErrorAction action, QString message)
    : Exception(textForm(reason, action, message))
    , reason_(std::move(reason))
    , action_(action)
    , detail_(std::move(message))
{
}

GoogleTileErrorAction GoogleTileApiException::actionFor(const QString& reason)
{
    if (reason == QLatin1String("expired"))
        return GoogleTileErrorAction::sessionExpired;
    if (reason == QLatin1String("quotaExceeded") || reason == QLatin1String("rateLimitExceeded"))
        return GoogleTileErrorAction::rateLimited;
    return GoogleTileErrorAction::nonRetryable;
}

} // namespace zentavo
