#pragma once

#include "ui/maps/location_tooltip.h"

#include <QWidget>

namespace zentavo {

// A place of the history where the child stayed: a white ring in navy with the stay's number,
// or three dots for a place of several stays. A tap opens the place's tooltip.
class MapStayMarkerWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int size = 22;

    MapStayMarkerWidget(GoogleGeocodingService& geocoding, SelectedDependenciesService& hub,
        LocationTooltip::Params place, QWidget* parent = nullptr);

    // The number shown, or empty for the three dots.
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GoogleGeocodingService& geocoding_;
    SelectedDependenciesService& hub_;
    LocationTooltip::Params place_;
};

} // namespace zentavo
