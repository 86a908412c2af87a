#pragma once

#include "model/avatar.h"
#include "ui/maps/location_tooltip.h"

#include <QWidget>

namespace zentavo {

class TimeService;

// The child's newest position in the history: a pin holding the child's picture, with the
// amber time of the last update in a pill above it once the position is stale. A tap opens
// the tooltip of the current place.
class MapCurrentMarkerWidget : public QWidget {
    Q_OBJECT

public:
    MapCurrentMarkerWidget(GoogleGeocodingService& geocoding, SelectedDependenciesService& hub,
        const TimeService& time, Avatar avatar, LocationTooltip::Params place, QWidget* parent = nullptr);

    // Whether the newest stay's last report is less than 120 s from now.
    static bool isRecentLocation(const TimeService& time, const AvatarBreadcrumb& newest);
    static double width(bool recent) { return recent ? 43.75 : 96; }
    static double height(bool recent) { return recent ? 62.5 : 87.5; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GoogleGeocodingService& geocoding_;
    SelectedDependenciesService& hub_;
    LocationTooltip::Params place_;
};

} // namespace zentavo
