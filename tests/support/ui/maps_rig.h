#pragma once

#include "support/ui/devices_rig.h"
#include "ui/maps/maps_services.h"

#include <memory>

namespace zentavo {

class AvatarLocationService;
class GoogleGeocodingService;

// The devices rig (the parent selected, a second child, heartbeats) with the children's maps'
// services: stays read from the family's store, addresses from a geocoder without a key (so
// the coordinates show), and maps drawn on the local tiles. Helpers write stays as the
// phones do.
struct MapsRig : DevicesRig {
    explicit MapsRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~MapsRig();

    // Starts the hub with the parent selected and fills the services.
    SelectedDependenciesService& start();
    // Stores a stay of the avatar, reported by the device, from `startMs` to `lastMs`.
    void putStay(const QString& id, const QString& avatarId, const QString& deviceId, double latitude,
        double longitude, qint64 startMs, qint64 lastMs);
    void removeStay(const QString& id);
    qint64 now() { return clock().nowMs(); }

    std::unique_ptr<AvatarLocationService> locations;
    std::unique_ptr<GoogleGeocodingService> geocoding;
    std::unique_ptr<MapsServices> maps;
};

} // namespace zentavo
