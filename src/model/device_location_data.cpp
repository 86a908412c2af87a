#include "model/device_location_data.h"

#include "model/record_reading.h"

namespace zentavo {

namespace {
const QString kExternal = QStringLiteral("ipAddressExternal");
const QString kInternal = QStringLiteral("ipAddressInternal");
const QString kLat = QStringLiteral("lat");
const QString kLan = QStringLiteral("lan");

// Peers store a whole-degree position as an integer; it is the same position.
std::optional<double> coordinate(const DocumentMap& map, const QString& key)
{
    const DocumentValue* value = map.find(key);
    if (value && value->isInteger())
        return static_cast<double>(value->toInteger());
    return RecordReading::optionalOf<double>(map, key);
}
} // namespace

DeviceLocationData::DeviceLocationData(std::optional<QString> ipAddressExternal,
    std::optional<QString> ipAddressInternal, std::optional<double> lat, std::optional<double> lan)
    : ipAddressExternal_(std::move(ipAddressExternal))
    , ipAddressInternal_(std::move(ipAddressInternal))
    , lat_(lat)
    , lan_(lan)
{
}

DeviceLocationData DeviceLocationData::fromJson(const DocumentMap& map)
{
    using RecordReading::optionalOf;
    return DeviceLocationData(optionalOf<QString>(map, kExternal), optionalOf<QString>(map, kInternal),
        coordinate(map, kLat), coordinate(map, kLan));
}

DocumentMap DeviceLocationData::forRequest() const
{
    return DocumentMap { { kExternal, toDocumentValue(ipAddressExternal_) },
        { kInternal, toDocumentValue(ipAddressInternal_) }, { kLat, toDocumentValue(lat_) },
        { kLan, toDocumentValue(lan_) } };
}

DeviceLocationData DeviceLocationData::copyWith(Changes changes) const
{
    return DeviceLocationData(changes.ipAddressExternal ? changes.ipAddressExternal : ipAddressExternal_,
        changes.ipAddressInternal ? changes.ipAddressInternal : ipAddressInternal_,
        changes.lat ? changes.lat : lat_, changes.lan ? changes.lan : lan_);
}

} // namespace zentavo
