#include "services/heartbeat_metrics_service.h"

#include "cloud/document_database.h"
#include "cloud/firestore_provider.h"
#include "services/record_stream.h"

namespace zentavo {

namespace {

const QString lastHeartBeatAt = QStringLiteral("lastHeartBeatAt");

} // namespace

HeartbeatMetricsService::HeartbeatMetricsService(FirestoreProvider& provider, LogService& log)
    : log_(log)
    , collection_(provider.firestore()->collection(collectionName))
{
}

std::optional<Stream<QList<AppHeartbeatMetric>>> HeartbeatMetricsService::streamApp(
    const QString& deviceId, const Timestamp& since) const
{
    const QString methodName = QStringLiteral("streamApp");
    const RecordStream::Context context { &log_, className, methodName, false };
    LogService* log = &log_;
    const auto rows = RecordStream::live<std::optional<AppHeartbeatMetric>>(
        className + QLatin1Char('.') + methodName,
        collection_.where(QStringLiteral("deviceId"), QueryOperator::Equal, DocumentValue(deviceId))
            .where(lastHeartBeatAt, QueryOperator::GreaterOrEqual, DocumentValue(since))
            .orderBy(lastHeartBeatAt, true),
        [log](const DocumentSnapshot& document) {
            return AppHeartbeatMetric::fromDocumentSnapshot(document.id(), document.data(), *log);
        },
        context);
    if (!rows)
        return std::nullopt;
    return RecordStream::map<QList<std::optional<AppHeartbeatMetric>>, QList<AppHeartbeatMetric>>(
        *rows,
        [](const QList<std::optional<AppHeartbeatMetric>>& list) {
            QList<AppHeartbeatMetric> metrics;
            for (const std::optional<AppHeartbeatMetric>& metric : list) {
                if (metric)
                    metrics.append(*metric);
            }
            return metrics;
        },
        context);
}

std::optional<Stream<std::optional<AppHeartbeatMetric>>> HeartbeatMetricsService::lastAvatarHeartbeat(
    const QString& avatarId) const
{
    const QString methodName = QStringLiteral("lastAvatarHeartbeat");
    const RecordStream::Context context { &log_, className, methodName, false };
    LogService* log = &log_;
    const auto rows = RecordStream::live<std::optional<AppHeartbeatMetric>>(
        className + QLatin1Char('.') + methodName,
        collection_.where(QStringLiteral("avatarId"), QueryOperator::Equal, DocumentValue(avatarId))
            .orderBy(lastHeartBeatAt, true)
            .limit(1),
        [log](const DocumentSnapshot& document) {
            return AppHeartbeatMetric::fromDocumentSnapshot(document.id(), document.data(), *log);
        },
        context);
    if (!rows)
        return std::nullopt;
    return RecordStream::map<QList<std::optional<AppHeartbeatMetric>>, std::optional<AppHeartbeatMetric>>(
        *rows,
        [](const QList<std::optional<AppHeartbeatMetric>>& list) {
            return list.isEmpty() ? std::nullopt : list.first();
        },
        context);
}

} // namespace zentavo
