/*
 * Stores a route's path and query parameters, taken over by move, and looks parameters up by name.
 */
#include "foundation/routing_data.h"

namespace zentavo {

RoutingData::RoutingData(QString path, QMap<QString, QString> queryParameters)
    : path_(std::move(path))
    , queryParameters_(std::move(queryParameters))
{
}

std::optional<QString> RoutingData::operator[](const QString& key) const
{
    // One search serves both the test and the read. A parameter present with an empty value
    // returns an empty string, which differs from nothing.
    if (const auto found = queryParameters_.constFind(key); found != queryParameters_.constEnd())
        return *found;
    return std::nullopt;
}

} // namespace zentavo
