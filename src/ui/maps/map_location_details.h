#pragma once

#include "model/avatar_breadcrumb.h"
#include "model/device.h"

#include <QWidget>

#include <optional>

namespace zentavo {

class GoogleGeocodingService;
class MapAddressLabel;
class TimeService;

// Where a child is, as the children's maps tell it beside or below the map: the device that
// reported (its picture and name, "not tracked" for a known untracked device), the address
// line ("now" while the position is fresh, else "last known"), optionally since when the child
// stays there, and the last update's time with how long ago it was (amber once stale).
class MapLocationDetails : public QWidget {
    Q_OBJECT

public:
    struct Params {
        AvatarBreadcrumb breadcrumb;
        std::optional<Device> device;
        bool recent = true;
        // The "since" line below the address (the history's panel).
        bool withSince = false;
    };

    MapLocationDetails(
        GoogleGeocodingService& geocoding, const TimeService& time, Params params, QWidget* parent = nullptr);

    // Whether the device counts as tracked: tracking switched on, or unset on a child's device.
    static bool isTracked(const Device& device);
    MapAddressLabel* addressLabel() const { return address_; }

private:
    MapAddressLabel* address_ = nullptr;
};

} // namespace zentavo
