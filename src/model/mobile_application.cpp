/*
 * Builds a mobile application from its document map plus a device id given by the caller, and
 * writes all three values back into one map.
 */
#include "model/mobile_application.h"

#include "model/record_reading.h"

namespace zentavo {

using RecordReading::optionalOf;

MobileApplication::MobileApplication(QString id, QString appName, QString deviceId)
    : id_(std::move(id))
    , appName_(std::move(appName))
    , deviceId_(std::move(deviceId))
{
}

MobileApplication MobileApplication::fromJson(const DocumentMap& map, const QString& deviceId)
{
    // A "deviceId" inside the map is ignored; the argument decides.
    return MobileApplication(RecordReading::required<QString>(map, QStringLiteral("id")),
        RecordReading::required<QString>(map, QStringLiteral("appName")), deviceId);
}

DocumentMap MobileApplication::toMap() const
{
    return DocumentMap { { QStringLiteral("id"), id_ }, { QStringLiteral("appName"), appName_ },
        { QStringLiteral("deviceId"), deviceId_ } };
}

QString MobileApplication::toString() const
{
    // The three-argument arg() replaces the markers in one pass, so an application name containing
    // "%3" is printed as it stands.
    return QStringLiteral("MobileApplication{id: %1, appName: %2, deviceId: %3}")
        .arg(id_, appName_, deviceId_);
}

} // namespace zentavo
