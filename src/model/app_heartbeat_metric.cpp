#include "model/app_heartbeat_metric.h"

#include "foundation/parsing_utils.h"
#include "model/record_reading.h"

namespace zentavo {

namespace {
constexpr int kSignedOut = 2;
constexpr int kDisplayDisconnected = 3;
constexpr int kLocked = 4;
constexpr int kInUse = 5;
} // namespace

AppHeartbeatMetric::AppHeartbeatMetric(Fields fields)
    : fields_(std::move(fields))
{
}

AppHeartbeatMetric AppHeartbeatMetric::emptyMinute(qint64 minute)
{
    return AppHeartbeatMetric(Fields { .minute = minute });
}

std::optional<AppHeartbeatMetric> AppHeartbeatMetric::fromDocumentSnapshot(
    const QString& documentId, const DocumentMap& data, LogService& log)
{
    using RecordReading::optionalOf;
    try {
        const auto locked = optionalOf<bool>(data, QStringLiteral("isDeviceLocked"));
        const auto displayOff = optionalOf<bool>(data, QStringLiteral("hdmiDisconnected"));
        Fields f;
        f.isDeviceLocked = locked;
        f.accountId = ParsingUtils::parseStringNullable(data, QStringLiteral("accountId"));
        f.avatarId = ParsingUtils::parseStringNullable(data, QStringLiteral("avatarId"));
        f.deviceId = ParsingUtils::parseString(data, QStringLiteral("deviceId"), documentId);
        f.lat = ParsingUtils::parseDoubleNullable(data, QStringLiteral("lat"));
        f.lon = ParsingUtils::parseDoubleNullable(data, QStringLiteral("lon"));
        f.lastHeartBeatAt = ParsingUtils::parseTimestampNullable(data, QStringLiteral("lastHeartBeatAt"));
        f.minute = RecordReading::required<Timestamp>(data, QStringLiteral("lastHeartBeatAt")).seconds() / 60;
        if (!f.accountId)
            f.state = kSignedOut;
        else if (displayOff.value_or(false))
            f.state = kDisplayDisconnected;
        else if (locked == false)
            f.state = kInUse;
        else
            f.state = kLocked;
        return AppHeartbeatMetric(std::move(f));
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("AppHeartbeatMetric"), error, log);
        return std::nullopt;
    }
}

int AppHeartbeatMetric::getValue(const QSet<qint64>& reachableMinutes) const
{
    if (fields_.state != 0)
        return fields_.state;
    return reachableMinutes.contains(fields_.minute) ? 1 : 0;
}

QString AppHeartbeatMetric::toString() const
{
    return QStringLiteral("hbM{") + QString::number(fields_.state) + QLatin1Char('}');
}

bool AppHeartbeatMetric::operator==(const AppHeartbeatMetric& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    return a.minute == b.minute && a.state == b.state && a.isDeviceLocked == b.isDeviceLocked
        && a.lastHeartBeatAt == b.lastHeartBeatAt && a.deviceId == b.deviceId && a.accountId == b.accountId
        && a.avatarId == b.avatarId && a.lat == b.lat && a.lon == b.lon;
}

} // namespace zentavo
