#pragma once

#include "foundation/map_lat_lng.h"
#include "model/avatar_breadcrumb.h"

#include <QList>
#include <QWidget>

namespace zentavo {

class GoogleGeocodingService;
class SelectedDependenciesService;

// The box a tap on a history marker opens: the place's address (the coordinates without one)
// and one line per stay there, oldest first, with its visit range and the device's name; the
// stays of a shared place carry their numbers.
class LocationTooltip : public QWidget {
    Q_OBJECT

public:
    struct Params {
        MapLatLng position;
        // Display indices and stays of the place, newest first.
        QList<qint64> indices;
        QList<AvatarBreadcrumb> breadcrumbs;
    };

    LocationTooltip(GoogleGeocodingService& geocoding, SelectedDependenciesService& hub, Params params,
        QWidget* parent = nullptr);

    QStringList stayLines() const { return lines_; }

    // "09:00 — 10:30 (1h 30m)": the friendly times of a same-day stay, else the friendly dates
    // and times, then the duration unless it has no friendly form.
    static QString visitRange(const AvatarBreadcrumb& breadcrumb);
    // Opens the tooltip in a dark box above `anchor`; it closes on the next click elsewhere.
    static QWidget* popUp(QWidget* anchor, LocationTooltip* tooltip);

private:
    QStringList lines_;
};

} // namespace zentavo
