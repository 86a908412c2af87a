#pragma once

#include "foundation/stream.h"
#include "model/app_heartbeat_metric.h"

#include <QList>

#include <optional>

namespace zentavo {

// Holds the heartbeat streams a screen may want to keep across rebuilds; the root lets go of
// them when the application is detached.
class AppHeartbeatStreamManager {
public:
    static AppHeartbeatStreamManager& instance();

    std::optional<Stream<QList<AppHeartbeatMetric>>> appStream;
    std::optional<Stream<std::optional<AppHeartbeatMetric>>> avatarStream;

    void dispose();

private:
    AppHeartbeatStreamManager() = default;
};

} // namespace zentavo
