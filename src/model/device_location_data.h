#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <optional>

namespace zentavo {

// Network addresses and position of a device ("locationData"; the longitude is stored under
// "lan"). Has no value equality: a device compares it by identity.
class DeviceLocationData {
public:
    struct Changes {
        std::optional<QString> ipAddressExternal {};
        std::optional<QString> ipAddressInternal {};
        std::optional<double> lat {};
        std::optional<double> lan {};
    };

    DeviceLocationData(std::optional<QString> ipAddressExternal = std::nullopt,
        std::optional<QString> ipAddressInternal = std::nullopt, std::optional<double> lat = std::nullopt,
        std::optional<double> lan = std::nullopt);

    const std::optional<QString>& ipAddressExternal() const { return ipAddressExternal_; }
    const std::optional<QString>& ipAddressInternal() const { return ipAddressInternal_; }
    const std::optional<double>& lat() const { return lat_; }
    const std::optional<double>& lan() const { return lan_; }

    // Coordinates may be stored as reals or as whole numbers (taken at their value); any
    // other type is a TypeError.
    static DeviceLocationData fromJson(const DocumentMap& map);
    DocumentMap forRequest() const;
    DocumentMap toJson() const { return forRequest(); }
    DeviceLocationData copyWith(Changes changes) const;

private:
    std::optional<QString> ipAddressExternal_;
    std::optional<QString> ipAddressInternal_;
    std::optional<double> lat_;
    std::optional<double> lan_;
};

} // namespace zentavo
