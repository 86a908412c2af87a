#pragma once

#include "cloud/collection_reference.h"
#include "foundation/stream.h"
#include "foundation/timestamp.h"
#include "model/app_heartbeat_metric.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

class FirestoreProvider;
class LogService;

// Reads the per-minute health records the backend keeps of every device
// ("device_healthcheck"); the program never writes them.
class HeartbeatMetricsService {
public:
    static inline const QString className = QStringLiteral("HeartbeatMetricsService");
    static inline const QString collectionName = QStringLiteral("device_healthcheck");

    HeartbeatMetricsService(FirestoreProvider& provider, LogService& log);

    // The device's records from `since` on, newest first; unreadable records are left out.
    std::optional<Stream<QList<AppHeartbeatMetric>>> streamApp(
        const QString& deviceId, const Timestamp& since) const;
    // The child's newest record, or none when there is none or it cannot be read.
    std::optional<Stream<std::optional<AppHeartbeatMetric>>> lastAvatarHeartbeat(
        const QString& avatarId) const;

private:
    LogService& log_;
    CollectionReference collection_;
};

} // namespace zentavo
