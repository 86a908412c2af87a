#pragma once

#include <QRectF>

class QPainter;

namespace zentavo {

// What the kit draws where an activity's, a goal's or any other picture is missing, or could not
// be loaded: the item's own mark in the brand's blue, large enough to read as the item, on the
// light blue ground the picture boxes have. A small white picture sign on that ground read as an
// empty grey box.
class PlaceholderArt {
public:
    enum class Kind { picture, activity, goal };

    PlaceholderArt() = delete;
    // Draws the mark of `kind` centred in `box`, at a share of its shorter side.
    static void paint(QPainter& painter, const QRectF& box, Kind kind);
    // The side of the mark drawn in a box of that shorter side.
    static int markSide(double boxSide);
};

} // namespace zentavo
