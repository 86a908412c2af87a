#include "model/avatar_breadcrumb.h"

#include "foundation/parsing_utils.h"
#include "foundation/text_form.h"
#include "foundation/timestamp_extensions.h"
#include "model/record_reading.h"

#include <cmath>
#include <numbers>

namespace zentavo {

namespace {
constexpr double kEarthDiameterMetres = 1.2742e7;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

int compareMs(const Timestamp& a, const Timestamp& b)
{
    const qint64 left = a.toMillisecondsSinceEpoch();
    const qint64 right = b.toMillisecondsSinceEpoch();
    return left < right ? -1 : (left > right ? 1 : 0);
}
} // namespace

AvatarBreadcrumb::AvatarBreadcrumb(QString id, Fields fields)
    : id_(std::move(id))
    , fields_(std::move(fields))
{
}

std::optional<AvatarBreadcrumb> AvatarBreadcrumb::fromDocumentSnapshot(
    const QString& documentId, const DocumentMap& data, LogService& log)
{
    try {
        const auto startAt = ParsingUtils::parseTimestampNullable(data, QStringLiteral("startAt"));
        const auto lastRecordedAt
            = ParsingUtils::parseTimestampNullable(data, QStringLiteral("lastRecordedAt"));
        if (!startAt || !lastRecordedAt)
            return std::nullopt;
        return AvatarBreadcrumb(documentId,
            Fields {
                .avatarId = ParsingUtils::parseString(data, QStringLiteral("avatarId"), QString()),
                .deviceId = ParsingUtils::parseString(data, QStringLiteral("deviceId"), QString()),
                .lat = ParsingUtils::parseDouble(data, QStringLiteral("lat")),
                .lon = ParsingUtils::parseDouble(data, QStringLiteral("lon")),
                .accuracy = ParsingUtils::parseDouble(data, QStringLiteral("accuracy"), unknownAccuracy),
                .startAt = *startAt,
                .lastRecordedAt = *lastRecordedAt,
            });
    } catch (const std::exception& error) {
        RecordReading::logReadError(QStringLiteral("AvatarBreadcrumb"), error, log);
        return std::nullopt;
    }
}

DocumentMap AvatarBreadcrumb::forRequest() const
{
    return DocumentMap { { QStringLiteral("avatarId"), fields_.avatarId },
        { QStringLiteral("deviceId"), fields_.deviceId }, { QStringLiteral("lat"), fields_.lat },
        { QStringLiteral("lon"), fields_.lon }, { QStringLiteral("accuracy"), fields_.accuracy },
        { QStringLiteral("startAt"), fields_.startAt },
        { QStringLiteral("lastRecordedAt"), fields_.lastRecordedAt } };
}

AvatarBreadcrumb AvatarBreadcrumb::copyWith(const Timestamp& lastRecordedAt) const
{
    Fields fields = fields_;
    fields.lastRecordedAt = lastRecordedAt;
    return AvatarBreadcrumb(id_, std::move(fields));
}

MapLatLng AvatarBreadcrumb::latLng() const
{
    return MapLatLng { fields_.lat, fields_.lon }.normalized();
}

double AvatarBreadcrumb::distanceTo(const MapLatLng& position) const
{
    const double lat1 = fields_.lat * kRadiansPerDegree;
    const double lat2 = position.latitude * kRadiansPerDegree;
    const double halfLat = std::sin((lat2 - lat1) / 2);
    const double halfLon = std::sin((position.longitude - fields_.lon) * kRadiansPerDegree / 2);
    const double a = halfLat * halfLat + std::cos(lat1) * std::cos(lat2) * halfLon * halfLon;
    return kEarthDiameterMetres * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

bool AvatarBreadcrumb::overlaps(const AvatarBreadcrumb& other) const
{
    return compareMs(startAt(), other.lastRecordedAt()) < 0
        && compareMs(other.startAt(), lastRecordedAt()) < 0;
}

std::optional<std::chrono::milliseconds> AvatarBreadcrumb::timeGapTo(const AvatarBreadcrumb& other) const
{
    if (overlaps(other))
        return std::nullopt;
    const qint64 gap
        = std::max(startAt().toMillisecondsSinceEpoch() - other.lastRecordedAt().toMillisecondsSinceEpoch(),
            other.startAt().toMillisecondsSinceEpoch() - lastRecordedAt().toMillisecondsSinceEpoch());
    if (gap < 0)
        return std::nullopt;
    return std::chrono::milliseconds(gap);
}

bool AvatarBreadcrumb::canMergeWith(const AvatarBreadcrumb& other) const
{
    const auto gap = timeGapTo(other);
    if (!gap)
        return false;
    const qint64 seconds = std::max<qint64>(1, gap->count() / 1000);
    // A NaN distance compares false.
    return distanceTo(other.latLng()) <= double(seconds) * mergeMetresPerSecond;
}

int AvatarBreadcrumb::compareByTimeTo(const AvatarBreadcrumb& other) const
{
    const int byEnd = compareMs(other.lastRecordedAt(), lastRecordedAt());
    return byEnd != 0 ? byEnd : compareMs(other.startAt(), startAt());
}

Tuple3<QDateTime, QDateTime, std::chrono::milliseconds> AvatarBreadcrumb::getTiming() const
{
    return { TimestampExtensions::toDateTime(startAt()), TimestampExtensions::toDateTime(lastRecordedAt()),
        std::chrono::milliseconds(
            lastRecordedAt().toMillisecondsSinceEpoch() - startAt().toMillisecondsSinceEpoch()) };
}

QString AvatarBreadcrumb::toString() const
{
    return QStringLiteral("AvatarBreadcrumb{id: ") + id_ + QStringLiteral(", avatarId: ") + fields_.avatarId
        + QStringLiteral(", deviceId: ") + fields_.deviceId + QStringLiteral(", lat: ")
        + textFormOf(fields_.lat) + QStringLiteral(", lon: ") + textFormOf(fields_.lon)
        + QStringLiteral(", accuracy: ") + textFormOf(fields_.accuracy) + QStringLiteral(", startAt: ")
        + fields_.startAt.toString() + QStringLiteral(", lastRecordedAt: ")
        + fields_.lastRecordedAt.toString() + QLatin1Char('}');
}

bool AvatarBreadcrumb::operator==(const AvatarBreadcrumb& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    return id_ == other.id_ && a.avatarId == b.avatarId && a.deviceId == b.deviceId && a.lat == b.lat
        && a.lon == b.lon && a.accuracy == b.accuracy && a.startAt == b.startAt
        && a.lastRecordedAt == b.lastRecordedAt;
}

} // namespace zentavo
