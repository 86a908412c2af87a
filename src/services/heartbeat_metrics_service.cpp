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

namespace {

using Rows = QList<std::optional<AppHeartbeatMetric>>;

// The tracked live query read into metrics, an unreadable document as none, and the query's
// context for the log.
std::optional<Stream<Rows>> liveRows(
    const Query& query, LogService& log, const RecordStream::Context& context)
{
    LogService* sink = &log;
    return RecordStream::live<std::optional<AppHeartbeatMetric>>(
        context.className + QLatin1Char('.') + context.methodName, query,
        [sink](const DocumentSnapshot& document) {
            return AppHeartbeatMetric::fromDocumentSnapshot(document.id(), document.data(), *sink);
        },
        context);
}

} // namespace

std::optional<Stream<QList<AppHeartbeatMetric>>> HeartbeatMetricsService::streamApp(
    const QString& deviceId, const Timestamp& since) const
{
    const RecordStream::Context context { &log_, className, QStringLiteral("streamApp"), false };
    const auto rows = liveRows(
        collection_.where(QStringLiteral("deviceId"), QueryOperator::Equal, DocumentValue(deviceId))
            .where(lastHeartBeatAt, QueryOperator::GreaterOrEqual, DocumentValue(since))
            .orderBy(lastHeartBeatAt, true),
        log_, context);
    if (!rows)
        return std::nullopt;
    return RecordStream::map<Rows, QList<AppHeartbeatMetric>>(
        *rows,
        [](const Rows& list) {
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
    const RecordStream::Context context { &log_, className, QStringLiteral("lastAvatarHeartbeat"), false };
    const auto rows = liveRows(
        collection_.where(QStringLiteral("avatarId"), QueryOperator::Equal, DocumentValue(avatarId))
            .orderBy(lastHeartBeatAt, true)
            .limit(1),
        log_, context);
    if (!rows)
        return std::nullopt;
    return RecordStream::map<Rows, std::optional<AppHeartbeatMetric>>(
        *rows, [](const Rows& list) { return list.isEmpty() ? std::nullopt : list.first(); }, context);
}

} // namespace zentavo
