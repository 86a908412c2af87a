#pragma once

#include "foundation/document_map.h"
#include "foundation/map_lat_lng.h"
#include "foundation/timestamp.h"
#include "foundation/tuple3.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace zentavo {

class LogService;

// One stay of a child at a place ("accounts"/a/"avatar_location_breadcrumbs"/id): a position
// with its accuracy and the span during which the device kept reporting it. Read only.
class AvatarBreadcrumb {
public:
    static constexpr double unknownAccuracy = 999.0;
    // The speed up to which two stays count as one place, in metres per second of their gap.
    static constexpr double mergeMetresPerSecond = 30.0;

    struct Fields {
        QString avatarId {};
        QString deviceId {};
        double lat = 0;
        double lon = 0;
        double accuracy = unknownAccuracy;
        Timestamp startAt {};
        Timestamp lastRecordedAt {};
    };

    AvatarBreadcrumb(QString id, Fields fields);

    // Nothing (without logging) when "startAt" or "lastRecordedAt" is not a timestamp; any
    // other failure gives nothing and one error line in `log`.
    static std::optional<AvatarBreadcrumb> fromDocumentSnapshot(
        const QString& documentId, const DocumentMap& data, LogService& log);

    // The stored form, as the phones write it.
    DocumentMap forRequest() const;

    AvatarBreadcrumb copyWith(const Timestamp& lastRecordedAt) const;

    const QString& id() const { return id_; }
    const Fields& fields() const { return fields_; }
    const Timestamp& startAt() const { return fields_.startAt; }
    const Timestamp& lastRecordedAt() const { return fields_.lastRecordedAt; }

    // The position for the map: latitude clamped, longitude wrapped into [-180, 180).
    MapLatLng latLng() const;
    // Great-circle metres from the stored position to `position` (haversine, earth radius
    // 6371 km).
    double distanceTo(const MapLatLng& position) const;
    // Whether the two spans share time (merely touching spans do not).
    bool overlaps(const AvatarBreadcrumb& other) const;
    // The time between two stays that do not overlap.
    std::optional<std::chrono::milliseconds> timeGapTo(const AvatarBreadcrumb& other) const;
    // Whether moving from one to the other needs at most 30 m per second of the gap (a gap
    // under a second counting as one).
    bool canMergeWith(const AvatarBreadcrumb& other) const;
    // Negative when this stay sorts first: the newest end first, then the latest start.
    int compareByTimeTo(const AvatarBreadcrumb& other) const;
    // Start and end in the current zone, and the time between them.
    Tuple3<QDateTime, QDateTime, std::chrono::milliseconds> getTiming() const;

    QString toString() const;
    bool operator==(const AvatarBreadcrumb& other) const;

private:
    QString id_;
    Fields fields_;
};

} // namespace zentavo
