#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QWidget;

namespace zentavo {

// A marker the map screens hand to the desktop map view: a view drawn at a position with a
// size and an alignment, keyed by its id, tappable when a tap handler is given. A plain
// value: the view is made by the map view, under its own parent, each time it draws.
struct DesktopMapMarker {
    QString id;
    double latitude = 0;
    double longitude = 0;
    // Makes the view to draw; the map view owns what it returns through `parent`.
    std::function<QWidget*(QWidget* parent)> view;
    // Logical pixels.
    double width = 0;
    double height = 0;
    // Where the view sits relative to the position.
    Qt::Alignment alignment = Qt::AlignCenter;
    // Nothing when the marker does not react to taps.
    std::function<void()> onTap {};
};

} // namespace zentavo
