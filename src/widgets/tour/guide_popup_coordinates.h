#pragma once

#include <QRectF>
#include <optional>

namespace zentavo {

// Where a tour popup goes: its offsets from the window's edges, as for a positioned child of a
// full-window stack. An unset offset does not constrain the popup.
class GuidePopupCoordinates {
public:
    std::optional<double> left {};
    std::optional<double> top {};
    std::optional<double> right {};
    std::optional<double> bottom {};

    // Beside, below or above `target` by where its centre lies in the window. In the narrow
    // (phone and tablet-portrait) layout the popup spans the window's width; a target wider
    // than 60 % of the window is never flanked, and one taller than 60 % is flanked at its
    // centre height.
    static GuidePopupCoordinates calc(
        const QRectF& target, bool narrow, double screenWidth, double screenHeight);

    bool operator==(const GuidePopupCoordinates&) const = default;
};

} // namespace zentavo
